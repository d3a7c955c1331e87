/*
 * Draws samples of the kit's widgets and overlays to PNG files, once for each pairing of two
 * languages with two brightnesses. The gallery pass walks a table of names, sizes and factories,
 * puts each product on a padded page, saves it and loads the file again. The overlay pass opens
 * dialogs and sheets over one host window, grabs the window while each is open, ends it and waits
 * for its task. Brightness and the online flag are shared state, and texts and colours are looked
 * up as widgets are built, so language and theme are set first. No pixel is compared: a run passes
 * when images can be written and tasks come to an end.
 */
#include "api/api_error.h"
#include "core/clock.h"
#include "kit_support.h"
#include "gallery_support.h"
#include "support/qv_test.h"
#include "support/test_env.h"
#include "support/test_paths.h"
#include "ui/kit/avatars.h"
#include "ui/kit/cards.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/elements.h"
#include "ui/kit/error_views.h"
#include "ui/kit/feature_views.h"
#include "ui/kit/level_chip_bar.h"
#include "ui/kit/level_picker_sheet.h"
#include "ui/kit/motion.h"
#include "ui/kit/press_controls.h"
#include "ui/kit/report_dialog.h"
#include "ui/kit/sign_in_gates.h"
#include "ui/kit/small_controls.h"
#include "ui/texts/text_lookup.h"
#include "ui/values/digits.h"

#include <QDir>
#include <QImage>
#include <QVBoxLayout>

// Renders every control of the kit in Persian and English, light and dark, to
// build/screens/kit_<control>_<theme>_<lang>.png for a look by eye.
class KitGalleryTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test pairs slots by name: gallery_data fills the rows, then gallery runs once per row.
    // Renaming one without the other breaks the pair, and QFETCH would find no data.
    void gallery_data();
    void gallery();
    void overlays_data();
    void overlays();
};

namespace {
using gallerytest::column;
using gallerytest::Entry;
using gallerytest::pick;
using gallerytest::row;

// Builds only the table; no widget exists until an entry's make() is called. The lambdas capture
// nothing and ask for palette and texts themselves, so each call follows the theme and language of
// that moment. The name becomes part of the file name, so it has to be unique or two entries would
// aim at the same picture.
QList<Entry> entries()
{
    QList<Entry> out;
    out << Entry{"app_button", {620, 300}, [] {
        QList<QWidget *> rows;
        const BtnKind kinds[] = {BtnKind::primary, BtnKind::secondary, BtnKind::ghost, BtnKind::danger, BtnKind::success,
                                 BtnKind::signup};
        QList<QWidget *> a, b;
        // The first three kinds fill a and the rest fill b: primary, secondary and ghost make one
        // row, danger, success and signup the next.
        for (BtnKind k : kinds) {
            auto *btn = new AppButton(textFor(QStringLiteral("retry")), [] {}, k);
            btn->setIconName(QStringLiteral("refresh"));
            (a.size() < 3 ? a : b) << btn;
        }
        rows << row(a) << row(b);
        // A null callback, where the other samples pass an empty lambda. An empty lambda is still
        // something to call, so replacing this nullptr with one would lose the state this sample
        // is here to show.
        auto *off = new AppButton(textFor(QStringLiteral("rq_send")), nullptr, BtnKind::primary);
        auto *loading = new AppButton(textFor(QStringLiteral("rq_send")), [] {}, BtnKind::primary);
        loading->setLoading(true);
        auto *small = new AppButton(textFor(QStringLiteral("cancel")), [] {}, BtnKind::secondary);
        small->setSmall(true);
        auto *iconOnly = new AppButton(QString(), [] {}, BtnKind::secondary);
        iconOnly->setIconName(QStringLiteral("close"));
        rows << row({off, loading, small, iconOnly});
        auto *wide = new AppButton(textFor(QStringLiteral("match_challenge_start")), [] {}, BtnKind::primary);
        wide->setExpand(true).setIconName(QStringLiteral("send")).setIconAfter(true);
        rows << wide;
        return column(rows);
    }};
    out << Entry{"game_button", {560, 300}, [] {
        // The cap of 220 leaves the long label too little room on a page 560 wide. Without it the
        // layout could give the text more space and the tight case would not be seen.
        auto *longer = GameButton::green(pick("یک برچسب خیلی خیلی طولانی که جا نمی‌شود", "A very long label that will not fit here at all"), [] {}, false);
        longer->setMaximumWidth(220);
        return column({GameButton::amber(pick("بازی کن", "Play now"), [] {}),
                       row({GameButton::green(pick("برو", "Go"), [] {}), GameButton::green(pick("غیرفعال", "Disabled"), nullptr),
                            longer}),
                       GameButton::slate(pick("برگشت", "Back"), [] {}, true)}, 10);
    }};
    out << Entry{"press_scale_tap_card", {520, 200}, [] {
        const Palette &pal = appPalette();
        // QColor() is an invalid colour, so this card gets no third colour, while the next one
        // passes pal.success in the same place. The pair shows the card both ways.
        auto *card = new TapCard(kit::alpha(pal.accent, 0.5), pal.border, QColor(), 16, 1, QMargins(14, 12, 14, 12), [] {},
                                 kit::label(pick("گزینه‌ی اول", "First option"), 15, 800, pal.text));
        auto *accent = new TapCard(pal.surface, pal.border, pal.success, 16, 1, QMargins(14, 12, 14, 12), [] {},
                                   kit::label(pick("گزینه‌ی درست", "Right option"), 15, 800, pal.text));
        auto *chip = new PressScale(new LevelBadge(QStringLiteral("B1")), [] {});
        return column({card, accent, chip});
    }};
    out << Entry{"cards", {640, 560}, [] {
        const Palette &pal = appPalette();
        auto *card = new AppCard(kit::label(pick("یک کارت ساده", "A plain card"), 14, 700, pal.text));
        auto *banner = makeBannerCard(QStringLiteral("star"), pick("روزانه تمرین کن", "Practise daily"),
                                      pick("هر روز ده سؤال تازه", "Ten new questions every day"), [] {});
        // The second tile's text is much longer than the first's on purpose of contrast: the
        // picture shows how the grid handles neighbours with unequal content.
        auto *tiles = new TwoColumnGrid({new GridTileCard(QStringLiteral("search"), pick("دیکشنری", "Dictionary"),
                                                          pick("جست‌وجوی واژه‌ها", "Look up words"), QColor(0xFFA78BFA), [] {}, 3),
                                         new WordsHubTile(QStringLiteral("volume"), QColor(0xFF38D3E8), pick("تلفظ", "Pronunciation"),
                                                          pick("گوش بده و تکرار کن؛ هر واژه را بلند بخوان تا درست شود",
                                                               "Listen and repeat; read every word aloud until it sounds right"),
                                                          [] {})});
        auto *header = new HeaderCard(std::nullopt, new PageHeading(pick("پیشرفت امروز", "Today's progress"), pick("ادامه بده", "Keep going")),
                                      {new StatTile(QStringLiteral("star"), localizeDigits(12), pick("امتیاز", "Points")),
                                       new StatTile(QStringLiteral("check_circle"), localizeDigits(5), pick("درست", "Correct"), pal.success),
                                       new StatTile(QStringLiteral("error_circle"), localizeDigits(1), pick("غلط", "Wrong"), pal.wrong)});
        return column({card, banner, tiles, header});
    }};
    out << Entry{"headings_pills", {620, 360}, [] {
        const Palette &pal = appPalette();
        auto *section = new SectionHeader(pick("تمرین‌ها", "Practice"), pick("سطح خودت را انتخاب کن", "Pick your level"),
                                          new StatPill(pick("جدید", "New"), pal.success, QStringLiteral("star")));
        auto *pills = row({new LevelBadge(QStringLiteral("A1")), new LevelBadge(QStringLiteral("B2"), QStringLiteral("zh")),
                           makeLevelStatPill(QStringLiteral("C1"), QStringLiteral("de")),
                           new LevelTag(pick("همه", "All"), true, std::nullopt, [] {}),
                           new LevelTag(pick("اشتباه‌ها", "Mistakes"), false, std::nullopt, [] {})}, 8);
        auto *langs = row({new LearnLangChip(QStringLiteral("de")), new LearnLangChip(QStringLiteral("zh")),
                           new LearnLangChip(QStringLiteral("en")), new LearnLangChip(QStringLiteral("tr"))}, 8);
        auto *tabs = new PillTabBar({{QStringLiteral("a"), pick("همه", "All")}, {QStringLiteral("b"), pick("امروز", "Today")},
                                     {QStringLiteral("c"), pick("این هفته", "This week")}},
                                    QStringLiteral("b"), [](const QString &) {});
        return column({new PageHeading(pick("واژه‌ها", "Words"), pick("۲۰ واژه‌ی تازه", "20 new words")), section, pills, langs,
                       tabs});
    }};
    out << Entry{"level_chip_bar", {620, 180}, [] {
        const QStringList levels = {QStringLiteral("A1"), QStringLiteral("A2"), QStringLiteral("B1"), QStringLiteral("B2"),
                                    QStringLiteral("C1")};
        return column({new LevelChipBar(levels, QStringLiteral("B1"), QStringLiteral("de"), [](const QString &) {}),
                       new LevelChipBar(levels, QStringLiteral("A2"), QStringLiteral("zh"), [](const QString &) {}, true)});
    }};
    out << Entry{"progress", {560, 300}, [] {
        const Palette &pal = appPalette();
        // The ring's 0.62 and the label's 62 are two separate values, and nothing derives one from
        // the other. Change them together or the picture contradicts itself.
        auto *ring = new ProgressRing(0.62, pal.accent, 72, 7, kit::label(localizeDigits(QStringLiteral("62")), 15, 900, pal.text));
        // The counts 7, 2 and 1 add up to 10, an ordinary ratio. The ring beside it gets three
        // zeros, where there is no total to divide by, so the empty case is drawn as well.
        return column({row({ring, new AnswerRatioRing(7, 2, 1), new AnswerRatioRing(0, 0, 0)}),
                       new ProgressBar(0.4), new ProgressBar(0.8, pal.success, 10),
                       new AnswerSplitBar(12, 3, 5)});
    }};
    out << Entry{"message_panel_empty_state", {600, 620}, [] {
        const Palette &pal = appPalette();
        return column({new MessagePanel(QStringLiteral("star"), pick("هنوز چیزی نیست", "Nothing here yet"),
                                        pick("اولین تمرینت را شروع کن.", "Start your first practice."),
                                        new AppButton(pick("شروع", "Start"), [] {}, BtnKind::primary)),
                       makeEmptyStateCard(QStringLiteral("search"), pal.accent2, pick("نتیجه‌ای نیست", "No results"),
                                          pick("واژه‌ی دیگری را امتحان کن.", "Try another word."))});
    }};
    out << Entry{"action_rows_search", {600, 360}, [] {
        // The three rows cover different mixes: a callback without an extra widget, a ListenButton
        // without a callback, and a callback with the last flag set to true.
        return column({new SearchField(pick("جست‌وجوی واژه", "Search words"), [](const QString &) {}),
                       new ActionRowGroup({new ActionRow(QStringLiteral("volume"), std::nullopt, pick("صدای گوینده", "Narrator voice"),
                                                         pick("صدای خواندن جمله‌ها", "The voice that reads sentences"), nullptr, [] {}),
                                           new ActionRow(QStringLiteral("lock"), std::nullopt, pick("حریم خصوصی", "Privacy"), {},
                                                         new ListenButton(QStringLiteral("Haus"), true)),
                                           new ActionRow(QStringLiteral("delete"), std::nullopt, pick("حذف حساب", "Delete account"), {},
                                                         nullptr, [] {}, true)})});
    }};
    out << Entry{"tile_grid", {700, 260}, [] {
        QList<QWidget *> tiles;
        // Each pair is Persian first, English second, the order in which pick takes its arguments.
        // Five tiles are an uneven number, so with two or four to a row the last row stays partly
        // filled.
        const char *names[][2] = {{"تمرین", "Practice"}, {"مرور", "Review"}, {"آزمون", "Exam"}, {"داستان", "Stories"}, {"بازی", "Games"}};
        for (auto &n : names)
            tiles << new GridTileCard(QStringLiteral("star"), pick(n[0], n[1]), {}, QColor(0xFF88CAEC), [] {});
        return new TileGrid(tiles, 2, 4);
    }};
    out << Entry{"needs_internet_banner", {600, 120}, [] { return new NeedsInternetBanner(true); }};
    out << Entry{"online_only_view", {600, 620}, [] { return new OnlineOnlyView([] {}); }};
    out << Entry{"error_view_401", {600, 520}, [] {
        // make_exception_ptr wraps the error without a throw and catch. The same view gets status
        // 401 here and 500 in the next entry, so the two pictures can be compared.
        return new ErrorView(std::make_exception_ptr(ApiError(QStringLiteral("نشست شما تمام شده است"), 401)), [] {});
    }};
    out << Entry{"error_view_500", {600, 520}, [] {
        return new ErrorView(std::make_exception_ptr(ApiError(apitext::generic(), 500)), [] {});
    }};
    out << Entry{"loading_view", {600, 560}, [] { return new LoadingView; }};
    out << Entry{"staggered_bobbing", {500, 260}, [] {
        const Palette &pal = appPalette();
        return column({new StaggeredEntrance(new AppCard(kit::label(pick("ردیف اول", "First row"), 14, 700, pal.text)), 0),
                       new StaggeredEntrance(new AppCard(kit::label(pick("ردیف دوم", "Second row"), 14, 700, pal.text)), 1),
                       new BobbingMotion(new IconBadge(QStringLiteral("star"), std::nullopt, 40), 7)});
    }};
    out << Entry{"feature_views", {620, 400}, [] {
        // The start lies 65 seconds back, which is 1 minute and 5 seconds of recording: past the
        // first minute, and with a single-digit seconds part.
        return column({new VoiceRecordingBar(Clock::now().addSecs(-65), [] {}, [] {}),
                       row({new WordRainPreview, new ConnectionsEmblem, new ConnectionsFlashPill(textFor(QStringLiteral("conn_one_away")))}),
                       row({new CourseInfoTile(QStringLiteral("star"), pick("مدت", "Duration"), pick("۸ هفته", "8 weeks")),
                            new CourseInfoTile(QStringLiteral("user"), pick("ظرفیت", "Seats"), localizeDigits(12), QColor(0xFFFB923C))})});
    }};
    out << Entry{"avatars", {520, 140}, [] {
        // The names include two awkward ones. Three spaces are not an empty string, yet nothing is
        // left of them after trimming. The emoji lies outside the 16-bit range and takes two
        // QChars, so code that took just the first QChar as an initial would cut it in half.
        return row({new UserAvatar(QStringLiteral("Sara"), std::nullopt, 48),
                    new UserAvatar(QStringLiteral("مریم"), std::nullopt, 48, appPalette().gold),
                    new UserAvatar(QStringLiteral("   "), std::nullopt, 40),
                    new PersonAvatar(QStringLiteral("Ali"), std::nullopt, 48),
                    new PersonAvatar(QStringLiteral("\U0001F600"), std::nullopt, 48, QColor(0xFFFB7185))});
    }};
    out << Entry{"report_button", {200, 80}, [] { return row({new ReportQuestionButton(3), new ListenButton(QStringLiteral("x"))}); }};
    return out;
}

// Fills the rows for both tests: fa light, fa dark, en light, en dark. Column names and types must
// match the QFETCH lines in gallery and overlays, which is why lang is converted to QString before
// it is stored.
void addThemes()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<bool>("dark");
    for (const char *lang : {"fa", "en"})
        for (bool dark : {false, true})
            QTest::addRow("%s %s", lang, dark ? "dark" : "light") << QString::fromLatin1(lang) << dark;
}

// Puts the entry's name and theme into the base name, so tile_grid in dark becomes
// kit_tile_grid_dark, and hands the language on separately. The returned path is what gallery
// loads again to check the picture.
QString savePage(QWidget *page, const QString &name, bool dark, const QString &lang, QSize size)
{
    return qvtest::saveScreenshot(page, QStringLiteral("kit_%1_%2").arg(name, dark ? QStringLiteral("dark") : QStringLiteral("light")),
                                  lang, size);
}
} // namespace

void KitGalleryTest::gallery_data() { addThemes(); }

void KitGalleryTest::gallery()
{
    QFETCH(QString, lang);
    QFETCH(bool, dark);
    // Created before entries() is walked, because the factories look up their texts while they
    // run. The pages below are not placed in its window; it just stays alive for the whole loop.
    kittest::Host host(QSize(300, 200), lang);
    setThemeBrightness(dark ? ThemeBrightness::dark : ThemeBrightness::light);
    // AppState is a single shared instance, so the flag is set outright instead of relying on
    // whatever value it held before.
    AppState::instance().setOnline(true);
    for (const Entry &e : entries()) {
        auto *inner = new QWidget;
        auto *pad = new QVBoxLayout(inner);
        pad->setContentsMargins(16, 16, 16, 16);
        // pad is the layout of inner, so adding the sample makes it a child of inner, which then
        // owns it. The factories can therefore return plain new widgets.
        pad->addWidget(e.make());
        // A local, so each page ends with its turn of the loop, before the next sample is built.
        PageBackground page(inner);
        const QString path = savePage(&page, QString::fromLatin1(e.name), dark, lang, e.size);
        // Loading the file again covers both a missing and an undecodable picture, since QImage is
        // null in either case. The entry's name is the failure message, and a failure ends this
        // row before the later entries are drawn.
        QVERIFY2(!QImage(path).isNull(), e.name);
    }
    // Brightness outlives the test function, so every completed row leaves it dark, whichever
    // theme it drew.
    setThemeBrightness(ThemeBrightness::dark);
}

void KitGalleryTest::overlays_data() { addThemes(); }

// Every dialog goes through the same steps: start the task, take the shot while it is open, finish
// the overlay, wait for the task. The shot has to come before finish(), and the wait before the
// next dialog starts, so that no picture shows two of them.
void KitGalleryTest::overlays()
{
    QFETCH(QString, lang);
    QFETCH(bool, dark);
    kittest::Host host(QSize(720, 640), lang);
    setThemeBrightness(dark ? ThemeBrightness::dark : ThemeBrightness::light);
    // Set on the window before anything is added, since child widgets inherit the layout direction
    // unless they set their own.
    host.w()->setLayoutDirection(lang == QLatin1String("fa") ? Qt::RightToLeft : Qt::LeftToRight);
    // The backdrop has no content and sits in no layout, so it gets its geometry by hand. The
    // explicit show() is needed because a child added to an already visible window stays hidden.
    auto *bg = new PageBackground(nullptr, host.w());
    bg->setGeometry(host.w()->rect());
    bg->show();
    const QString theme = dark ? QStringLiteral("dark") : QStringLiteral("light");
    // Grabs the whole window, children included, so the backdrop and the open dialog land in one
    // picture, for example kit_report_dialog_dark_fa.png. QVERIFY returns from the lambda alone: a
    // failed save marks the test as failed, but overlays() carries on and still ends the open
    // dialog.
    auto shoot = [&](const QString &name) {
        const QString dir = qvtest::buildPath("screens");
        QDir().mkpath(dir);
        const QString path = QStringLiteral("%1/kit_%2_%3_%4.png").arg(dir, name, theme, lang);
        QVERIFY(host.w()->grab().save(path));
    };
    // start() is given the address of this variable, so it is declared ahead of the task and
    // outlives it.
    std::optional<bool> answer;
    auto confirm = kittest::start(confirmDialog(host.w(), pick("این فهرست حذف شود؟", "Delete this list?"),
                                                pick("این کار برگشت‌پذیر نیست.", "This cannot be undone."), true), &answer);
    shoot(QStringLiteral("confirm_dialog"));
    // Ends the dialog without passing a choice. The wait that follows then checks that the task
    // itself has come to an end.
    host.overlay()->finish();
    QVERIFY(confirm.wait());

    // Started with startVoid, which takes no place to put a result, unlike the confirm dialog
    // above.
    auto report = kittest::startVoid(showReportDialog(host.w(), 1, 2));
    shoot(QStringLiteral("report_dialog"));
    host.overlay()->finish();
    QVERIFY(report.wait());

    auto login = kittest::startVoid(showLoginPrompt(host.w(), true));
    shoot(QStringLiteral("login_prompt"));
    host.overlay()->finish();
    QVERIFY(login.wait());

    std::optional<bool> guest;
    auto ask = kittest::start(askGuestOrLogin(host.w()), &guest);
    shoot(QStringLiteral("guest_or_login"));
    host.overlay()->finish();
    QVERIFY(ask.wait());

    // Both level pickers write to this one variable. That works because the first task has been
    // waited for before the second one is started.
    std::optional<QString> level;
    auto picker = kittest::start(showLevelPickerSheet(host.w(), {QStringLiteral("A1"), QStringLiteral("A2"), QStringLiteral("B1"),
                                                                 QStringLiteral("B2"), QStringLiteral("C1"), QStringLiteral("C2")},
                                                      QStringLiteral("B1"), LearnLang::de, std::nullopt,
                                                      textFor(QStringLiteral("match_challenge_start"))),
                                 &level);
    shoot(QStringLiteral("level_picker_sheet"));
    host.overlay()->finish();
    QVERIFY(picker.wait());
    // The second sheet uses a list with gaps, A1, B1 and C2, starts on its first level instead of
    // one in the middle, and leaves the remaining arguments at their defaults.
    auto pickerZh = kittest::start(showLevelPickerSheet(host.w(), {QStringLiteral("A1"), QStringLiteral("B1"), QStringLiteral("C2")},
                                                        QStringLiteral("A1"), LearnLang::zh),
                                   &level);
    shoot(QStringLiteral("level_picker_sheet_zh"));
    host.overlay()->finish();
    QVERIFY(pickerZh.wait());

    // Toasts are not tasks to wait for here: each shot follows its call directly, and the second
    // toast is shown without ending the first.
    showToast(host.w(), textFor(QStringLiteral("rq_sent")));
    shoot(QStringLiteral("toast_success"));
    showToast(host.w(), textFor(QStringLiteral("rq_short")), true);
    shoot(QStringLiteral("toast_error"));
    setThemeBrightness(ThemeBrightness::dark);
}

// The class with Q_OBJECT is defined in this .cpp, so the moc file has to be included by hand, and
// only after the class it refers to.
QV_TEST(KitGalleryTest)
#include "kit_gallery_test.moc"
