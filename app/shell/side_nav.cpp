/*
 * Builds the side drawer: a user card, language and level pickers, a catalogue of collapsible
 * sections, and the settings and logout rows. The catalogue is fixed data holding text keys and
 * page factories. SideNavState filters it by sign-in and learning language, remembers which
 * sections are open and turns it into widgets. SideNav throws its whole content away and builds it
 * again after a toggle or an app state callback, so nothing that must last may live in those
 * widgets. A tap that opens something looks up the page stack or tab first, closes the drawer, and
 * only then navigates.
 */
#include "shell/side_nav.h"

#include "account/account_pages.h"
#include "ui/values/user_display_name.h"
#include "api/api_client.h"
#include "citizenship/citizenship_pages.h"
#include "state/app_state.h"
#include "courses/courses_pages.h"
#include "exams/exams_pages.h"
#include "home/home_pages.h"
#include "ui/learning/course_home/learn_lang_switcher.h"
#include "lessons/lessons_pages.h"
#include "quiz/quiz_pages.h"
#include "social/social_pages.h"
#include "teacher/teacher_pages.h"
#include "ui/app_state_scope.h"
#include "ui/kit/app_bar.h"
#include "ui/kit/app_button.h"
#include "ui/kit/avatars.h"
#include "ui/kit/cards.h"
#include "ui/kit/elements.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/level_chip_bar.h"
#include "ui/kit/levels.h"
#include "ui/kit/navigator.h"
#include "ui/kit/overlays.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/ui_language.h"
#include "ui/values/digits.h"
#include "videos/videos_pages.h"
#include "vocab/vocab_pages.h"

#include <QHBoxLayout>
#include <QJsonValue>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace {

// QColor::fromRgb ignores the alpha byte, so six-digit values such as 0x38BDF8, whose alpha byte
// is zero, still come out opaque.
QColor rgb(QRgb v)
{
    return QColor::fromRgb(v);
}

// Returns a factory, not a page: the arguments are copied into the lambda and a new Page is made
// at each call. The cast gives the lambda the QWidget pointer type that NavEntry stores.
template <typename Page, typename... Args> std::function<QWidget *()> build(Args... args)
{
    return [=] { return static_cast<QWidget *>(new Page(args...)); };
}

// Leaves the tab unset, which is how openEntry tells a page from a tab. Without a gate the entry
// shows for every learning language. Icon and key pass through Latin-1, so they must stay plain
// ASCII names.
NavEntry pageEntry(const char *icon, QRgb colour, const char *key, std::function<QWidget *()> page,
    bool needsSignIn = false, std::optional<LangFeature> gate = std::nullopt)
{
    return NavEntry { QString::fromLatin1(icon), rgb(colour), QString::fromLatin1(key), std::move(page), std::nullopt,
        needsSignIn, gate };
}

// The page factory stays empty and the tab number is set. Such an entry has neither a sign-in
// condition nor a language gate, so isEntryVisible accepts it in every state.
NavEntry tabEntry(const char *icon, QRgb colour, const char *key, int tab)
{
    return NavEntry { QString::fromLatin1(icon), rgb(colour), QString::fromLatin1(key), {}, tab, false, std::nullopt };
}

// Counts follow the UI language's digits like every other number the app shows.
QString countText(int n)
{
    return localizeDigits(n);
}

// The thin accent line on the start side of an open section's entries, which it indents on
// that side (layout margins do not follow the reading direction by themselves).
class EntryRail : public QWidget {
public:
    EntryRail()
    {
        // buildSection casts this layout back to QVBoxLayout to add the rows, so its type must not
        // change without changing that cast.
        auto *col = new QVBoxLayout(this);
        col->setSpacing(0);
        indent();
    }

protected:
    void changeEvent(QEvent *e) override
    {
        // The rail is created without a parent and may learn its reading direction only when it is
        // placed in the drawer, so the indent is worked out again here.
        if (e->type() == QEvent::LayoutDirectionChange)
            indent();
        QWidget::changeEvent(e);
    }
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        // Mirrors the line for right-to-left text: at a width of 300 it stands at 279.5 instead of
        // 20.5. Both lie inside the 30 pixel indent, so the line never runs under the rows.
        const qreal x = isRightToLeft() ? width() - 20.5 : 20.5;
        p.setPen(QPen(kit::alpha(appPalette().accent, 0.55), 2));
        p.drawLine(QPointF(x, 2), QPointF(x, height() - 2));
    }

private:
    void indent()
    {
        constexpr int start = 30;
        // The order is left, top, right, bottom: left-to-right gives 30, 0, 0, 4 and right-to-left
        // gives 0, 0, 30, 4.
        layout()->setContentsMargins(isRightToLeft() ? 0 : start, 0, isRightToLeft() ? start : 0, 4);
    }
};

// The arrow of a section header: down while closed, turned by half a turn while open.
class SectionArrow : public QWidget {
public:
    SectionArrow(qreal angle)
        : m_angle(angle)
    {
        setObjectName(QStringLiteral("sectionArrow"));
        setFixedSize(22, 22);
    }
    qreal angle() const { return m_angle; }
    // Plays once from one angle to the other. The arrow owns the animation, so a rebuild that
    // deletes the arrow in mid-turn ends the animation too; otherwise it deletes itself when it
    // stops.
    void turn(qreal from, qreal to)
    {
        auto *anim = new QVariantAnimation(this);
        anim->setDuration(180);
        anim->setEasingCurve(QEasingCurve::InOutCubic);
        anim->setStartValue(from);
        anim->setEndValue(to);
        connect(anim, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
            m_angle = v.toReal();
            update();
        });
        // Starts from the old angle, so a paint before the first animation step does not flash the
        // final position passed to the constructor.
        m_angle = from;
        anim->start(QAbstractAnimation::DeleteWhenStopped);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Moves the origin to the centre for the rotation and back again. Without this pair the
        // icon would turn about the top left corner and leave the widget at 180 degrees.
        p.translate(width() / 2.0, height() / 2.0);
        p.rotate(m_angle);
        p.translate(-width() / 2.0, -height() / 2.0);
        kit::paintIcon(p, QRectF(rect()), QStringLiteral("keyboard_arrow_down"), appPalette().textMuted);
    }

private:
    qreal m_angle;
};

// The signed-in user's card: avatar, name and level; tappable as a whole.
class UserCardButton : public QAbstractButton {
public:
    using QAbstractButton::QAbstractButton;

protected:
    // Paints only the rounded background and border; the avatar and texts are child widgets that
    // draw themselves on top. The half-pixel inset keeps the one-pixel border within the widget's
    // edge.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const Palette &pal = appPalette();
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
        p.fillPath(path, kit::alpha(pal.accent, pal.isDark ? 0.14 : 0.10));
        p.setPen(QPen(kit::alpha(pal.accent, 0.35), 1));
        p.drawPath(path);
    }
};

} // namespace

// The list is built at the first call and then kept for the life of the program. It therefore
// stores text keys, which buildSection resolves at every rebuild, and factories, so no page exists
// until it is opened. The order here is the order in the drawer. A section's title key also serves
// as its key in the set of open sections, so it must be unique.
const QList<NavSection> &sideNavSections()
{
    static const QList<NavSection> sections = [] {
        using F = LangFeature;
        QList<NavSection> s;
        s.append({ QStringLiteral("wn_sidenav_section_learn"), QStringLiteral("menu_book"), rgb(0x38BDF8),
            {
                pageEntry("map", 0x34D399, "wn_home_feature_path",
                    [] {
                        // Written out by hand because build only passes plain arguments to one
                        // page class, while this page has to be wrapped in a TitledPage.
                        return static_cast<QWidget *>(
                            TitledPage::fromKey(QStringLiteral("wn_home_feature_path"), new LearningPathPage));
                    }),
                pageEntry("bookmark", 0x818CF8, "wn_home_feature_grammar", build<GrammarPage>(), false, F::grammarHub),
                pageEntry("repeat", 0x38BDF8, "wn_home_feature_verbs", build<VerbHubPage>(), false, F::verbs),
                pageEntry("search", 0x2DD4BF, "wn_nav_dictionary", build<DictionaryPage>()),
                pageEntry("school", 0xF87171, "nav_hsk", build<HskCoursePage>(), false, F::hsk),
                pageEntry("grid_view", 0xFB7185, "nav_pinyin", build<PinyinChartPage>(), false, F::pinyin),
                pageEntry("school", 0xEF4444, "nav_tr_course", build<CourseLessonsPage>(QStringLiteral("tr")), false,
                    F::turkish),
                pageEntry("school", 0x38BDF8, "nav_en_course", build<CourseLessonsPage>(QStringLiteral("en")), false,
                    F::englishCourse),
                pageEntry("abc", 0xFB7185, "nav_tr_guide", build<TurkishGuidePage>(), false, F::turkish),
            } });
        // The video, music and podcast entries open the same page class and differ only in its
        // argument. The tab numbers go unchanged to the callback given to SideNav, so they have to
        // follow that callback's numbering.
        s.append({ QStringLiteral("menu_sec_practice"), QStringLiteral("fitness_center"), rgb(0xFB923C),
            {
                tabEntry("fitness_center", 0xFB923C, "nav_training", 2),
                pageEntry("videocam", 0xC084FC, "wn_nav_shadowing", build<MyVideosPage>(QStringLiteral("video")), true,
                    F::shadowing),
                pageEntry("music_note", 0x22D3EE, "nav_music", build<MyVideosPage>(QStringLiteral("music")), true,
                    F::shadowing),
                pageEntry("mic", 0xF59E0B, "nav_podcasts", build<MyVideosPage>(QStringLiteral("podcast")), true,
                    F::shadowing),
                tabEntry("layers", 0xF472B6, "wn_home_feature_flashcards", 3),
                pageEntry("replay", 0x2DD4BF, "nav_review", build<ReviewPage>(0)),
                pageEntry("checklist", 0x34D399, "qr_title", build<SrsQueuePage>(), true),
            } });
        // Every entry here has a language gate. When the learning language offers none of these
        // features, buildSection gets an empty list and the header disappears as well.
        s.append({ QStringLiteral("menu_sec_exams"), QStringLiteral("school"), rgb(0x34D399),
            {
                pageEntry("school", 0x34D399, "wn_nav_mock_exams", build<ExamHubPage>(), false, F::mockExams),
                pageEntry(
                    "school", 0xA78BFA, "wn_home_hero_placement_cta", build<PlacementPage>(), false, F::placement),
                pageEntry(
                    "account_balance", 0xEAB308, "wn_einb_nav", build<CitizenshipHomePage>(), true, F::einbuergerung),
                pageEntry(
                    "history", 0xFB7185, "wn_sidenav_exam_history", build<ExamHistoryPage>(), false, F::mockExams),
            } });
        s.append({ QStringLiteral("menu_sec_progress"), QStringLiteral("trending_up"), rgb(0x2DD4BF),
            {
                pageEntry("trending_up", 0x2DD4BF, "wn_home_feature_progress", build<ProgressPage>()),
                pageEntry("military_tech", 0xF472B6, "wn_home_feature_achievements", build<AchievementsPage>()),
            } });
        s.append({ QStringLiteral("wn_sidenav_section_community"), QStringLiteral("emoji_events"), rgb(0xFBBF24),
            {
                pageEntry("emoji_events", 0xFBBF24, "wn_nav_ranking", build<RankingPage>()),
                pageEntry("people", 0x38BDF8, "wn_nav_friends", build<FriendsPage>(), true),
            } });
        s.append({ QStringLiteral("wn_sidenav_section_account"), QStringLiteral("workspace_premium"), rgb(0xA78BFA),
            {
                pageEntry("palette", 0xF472B6, "wn_customize_title", build<CustomizeProfilePage>(), true),
                pageEntry("menu_book", 0x34D399, "wn_home_feature_my_courses", build<MyCoursesPage>(), true),
                pageEntry("co_present", 0x38BDF8, "wn_home_feature_teachers", build<TeachersPage>()),
            } });
        return s;
    }();
    return sections;
}

// A plain function, so it can be handed to openPage as a factory and also be called directly by
// runLogout. Each call makes a new page.
QWidget *titledSettingsPage()
{
    return TitledPage::fromKey(QStringLiteral("wn_nav_settings"), new SettingsPage);
}

// ---------------------------------------------------------------- SideNavRow

SideNavRow::SideNavRow(
    const QString &icon, const QColor &colour, const QString &title, bool header, bool danger, QWidget *parent)
    : QAbstractButton(parent)
{
    setText(title);
    setAccessibleName(title);
    setCursor(Qt::PointingHandCursor);
    const Palette &pal = appPalette();
    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(10, 7, 10, 7);
    m_row->setSpacing(10);
    auto *badge = new IconBadge(icon, colour, header ? 30 : 28, this);
    // Badge, title and trailing widgets let the mouse through, so hovering and clicking anywhere
    // on the row reach the button itself.
    badge->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_row->addWidget(badge);
    auto *label = new ClampedText(title, kit::font(header ? 14 : 13.5, header ? 800 : 500),
        danger ? pal.wrong : pal.text, 2, 1.1, Qt::AlignLeading, this);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setObjectName(QStringLiteral("rowTitle"));
    m_row->addWidget(label, 1);
}

// The row becomes the parent, hence the owner. Widgets line up after the stretching title in the
// order of the calls, so buildSection adds the count before the arrow.
void SideNavRow::addTrailing(QWidget *widget)
{
    widget->setParent(this);
    widget->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_row->addWidget(widget, 0, Qt::AlignVCenter);
}

QSize SideNavRow::sizeHint() const
{
    // Sets a floor for the tap area: a 28 pixel badge with 7 pixel margins above and below needs
    // 42, which is raised to 44.
    return layout()->sizeHint().expandedTo(QSize(120, 44));
}

void SideNavRow::paintEvent(QPaintEvent *)
{
    // At rest the row paints nothing of its own, since its icon and title are child widgets; only
    // hovering or pressing adds the faint wash.
    if (!underMouse() && !isDown())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()).adjusted(2, 1, -2, -1), 12, 12);
    p.fillPath(path, kit::alpha(appPalette().text, 0.06));
}

// ---------------------------------------------------------------- SideNavState

SideNavState::SideNavState(SideNav *nav)
    : QObject(nav)
    , m_nav(nav)
{ }

// Both conditions must hold: a shadowing entry needs a signed-in user and a learning language with
// that feature. The answer reflects the app state at the moment of the call, so a change shows
// only after a rebuild.
bool SideNavState::isEntryVisible(const NavEntry &entry) const
{
    const AppState &st = readAppState();
    if (entry.needsSignIn && !st.user())
        return false;
    if (entry.gate && !featureAvailable(st.currentLearnLang(), *entry.gate))
        return false;
    return true;
}

QList<NavEntry> SideNavState::visibleEntries(const NavSection &section) const
{
    QList<NavEntry> shown;
    for (const NavEntry &e : section.entries)
        if (isEntryVisible(e))
            shown.append(e);
    return shown;
}

void SideNavState::toggle(const QString &titleKey)
{
    // Removing succeeds only if the section was open; if nothing was removed, it was closed and is
    // now added to the open ones.
    if (!m_expanded.remove(titleKey))
        m_expanded.insert(titleKey);
    // Set only while changed is emitted. SideNav rebuilds directly inside that signal, so
    // buildSection finds the key and animates this one arrow. Clearing it afterwards keeps later
    // rebuilds, such as one after a level change, from playing the turn again. A queued connection
    // would find it already empty.
    m_justToggled = titleKey;
    Q_EMIT changed();
    m_justToggled.clear();
}

// Returns null when no entry is visible, and callers must check for that. Otherwise the box has no
// parent yet, and the caller takes it over by adding it to a layout.
QWidget *SideNavState::buildSection(const NavSection &section)
{
    const QList<NavEntry> shown = visibleEntries(section);
    if (shown.isEmpty())
        return nullptr;
    const bool open = isExpanded(section.titleKey);
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("section_") + section.titleKey);
    auto *col = new QVBoxLayout(box);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);

    auto *header = new SideNavRow(section.icon, section.colour, textFor(section.titleKey), true);
    header->setObjectName(QStringLiteral("header_") + section.titleKey);
    header->setAccessibleDescription(open ? QStringLiteral("expanded") : QStringLiteral("collapsed"));
    // The count covers visible entries only and gives way to the entries once the section is open.
    // Signed out, the practice section keeps three of its seven: training, flashcards and review.
    if (!open) {
        auto *pill = new StatPill(countText(int(shown.size())), section.colour);
        pill->setObjectName(QStringLiteral("countPill"));
        header->addTrailing(pill);
    }
    auto *arrow = new SectionArrow(open ? 180 : 0);
    header->addTrailing(arrow);
    // The section is already in its new state here, so the turn starts from the opposite one: just
    // opened goes from 0 to 180, just closed from 180 to 0.
    if (m_justToggled == section.titleKey && !kit::animationsOff())
        arrow->turn(open ? 0 : 180, open ? 180 : 0);
    const QString key = section.titleKey;
    connect(header, &QAbstractButton::clicked, this, [this, key] { toggle(key); });
    col->addWidget(header);

    if (open) {
        auto *rail = new EntryRail;
        rail->setObjectName(QStringLiteral("entries_") + section.titleKey);
        auto *entries = static_cast<QVBoxLayout *>(rail->layout());
        for (const NavEntry &e : shown) {
            auto *row = new SideNavRow(e.icon, e.colour, textFor(e.titleKey), false);
            row->setObjectName(QStringLiteral("entry_") + e.titleKey);
            // The lambda needs its own copy, because the list of shown entries is gone when the
            // row is tapped.
            const NavEntry entry = e;
            connect(row, &QAbstractButton::clicked, this, [this, entry] { openEntry(entry); });
            entries->addWidget(row);
        }
        col->addWidget(rail);
    }
    return box;
}

void SideNavState::openPage(const std::function<QWidget *()> &build)
{
    // Looked up before closing, because navigator searches from the drawer's place in the widget
    // tree. The guarded pointer turns null if the stack is deleted meanwhile.
    QPointer<PageStack> stack = m_nav->navigator();
    m_nav->close();
    // Checked before the factory runs, so no page is created without a stack to take it. The
    // drawer closes in either case.
    if (!stack || !build)
        return;
    auto pushing = pushPage(stack, build());
}

void SideNavState::openEntry(const NavEntry &entry)
{
    // Tests whether a tab is set, not its value, so tab 0 would work too. A tab takes precedence
    // over a page.
    if (entry.tab) {
        const int tab = *entry.tab;
        // Closing only schedules the drawer's removal, so its callbacks are still there.
        m_nav->close();
        m_nav->selectTab(tab);
        return;
    }
    if (entry.page)
        openPage(entry.page);
}

QWidget *SideNavState::buildUserCard()
{
    const AppState &st = readAppState();
    // Signed out, the login button takes the card's place, so callers get a widget to add in both
    // cases.
    if (!st.user()) {
        auto *login = new AppButton(textFor(QStringLiteral("wn_auth_login")), {}, BtnKind::primary);
        login->setObjectName(QStringLiteral("sideNavLogin"));
        login->setExpand(true);
        login->setOnPressed([this] {
            // Named routes need a Navigator. On a plain PageStack the cast gives null, and the tap
            // only closes the drawer.
            Navigator *nav = qobject_cast<Navigator *>(m_nav->navigator());
            m_nav->close();
            if (nav)
                nav->pushNamed(QStringLiteral("/login"));
        });
        return login;
    }
    const UserProfile &user = *st.user();
    const Palette &pal = appPalette();
    auto *card = new UserCardButton;
    card->setObjectName(QStringLiteral("userCard"));
    card->setCursor(Qt::PointingHandCursor);
    auto *row = new QHBoxLayout(card);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(12);
    const QString name = userDisplayName(user);
    std::optional<QString> photo;
    // A missing or empty address leaves the photo unset, so the avatar is given only the name and
    // no empty address.
    const QString photoUrl = user.map().value(QLatin1String("photo_thumb_url")).toString();
    if (!photoUrl.isEmpty())
        photo = photoUrl;
    auto *avatar = new UserAvatar(name, photo, 44);
    avatar->setObjectName(QStringLiteral("userAvatar"));
    avatar->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(avatar, 0, Qt::AlignVCenter);
    auto *lines = new QVBoxLayout;
    lines->setSpacing(2);
    auto *nameText = new ClampedText(name, kit::font(15, 800), pal.text, 2, 1.1);
    nameText->setObjectName(QStringLiteral("userName"));
    nameText->setAttribute(Qt::WA_TransparentForMouseEvents);
    lines->addWidget(nameText);
    // Keeps a profile without this field apart from one that has it: the first passes no value to
    // learnLangFromCode, the second passes the stored text. The level shown thus follows the
    // profile's language, not currentLearnLang.
    const std::optional<QString> code = user.map().contains(QLatin1String("learn_lang"))
        ? std::optional<QString>(user.map().value(QLatin1String("learn_lang")).toString())
        : std::nullopt;
    const LearnLang lang = learnLangFromCode(code);
    // Drawn by the text itself: inside a button a label takes the button's text colour.
    auto *level = new ClampedText(hskLevelName(user.levelFor(lang), lang), kit::font(12.5, 700), pal.accent, 1);
    level->setObjectName(QStringLiteral("userLevel"));
    level->setAttribute(Qt::WA_TransparentForMouseEvents);
    lines->addWidget(level);
    row->addLayout(lines, 1);
    connect(card, &QAbstractButton::clicked, this, [this] { openPage(titledSettingsPage); });
    return card;
}

namespace {
// A free function on purpose of lifetime: the coroutine holds its own copy of the guarded pointer
// and uses nothing of the drawer, which may be deleted while the logout is still running.
QCoro::Task<void> runLogout(QPointer<PageStack> stack)
{
    const bool signedOut = co_await readAppState().logout();
    // The stack may have gone during the wait, so it must be checked again before any use.
    if (!stack)
        co_return;
    if (signedOut) {
        // Returns to the first page either way: a Navigator does it in one call, while a plain
        // stack is popped until pop reports that nothing more can go.
        if (auto *nav = qobject_cast<Navigator *>(stack.data()))
            nav->popToFirst();
        else
            while (stack->pop()) { }
        co_return;
    }
    // Answers are still queued: the settings page asks before a forced logout.
    auto pushing = pushPage(stack, titledSettingsPage());
}
} // namespace

QWidget *SideNavState::logoutButton()
{
    auto *row = new SideNavRow(
        QStringLiteral("logout"), appPalette().wrong, textFor(QStringLiteral("wn_auth_logout")), true, true);
    row->setObjectName(QStringLiteral("row_wn_auth_logout"));
    connect(row, &QAbstractButton::clicked, this, [this] {
        // The stack is fetched while the drawer is still in place, then handed on, as in openPage.
        QPointer<PageStack> stack = m_nav->navigator();
        m_nav->close();
        // A QCoro task starts at once and runs on after its handle is destroyed, so the local
        // going out of scope does not cancel the logout.
        auto running = runLogout(stack);
    });
    return row;
}

// ---------------------------------------------------------------- SideNav

SideNav::SideNav(std::function<void()> onClose, std::function<void(int)> onSelectTab, QWidget *parent)
    : QWidget(parent)
    , m_onClose(std::move(onClose))
    , m_onSelectTab(std::move(onSelectTab))
    , m_state(new SideNavState(this))
{
    setObjectName(QStringLiteral("sideNav"));
    // Must exist before the first rebuild, which adds the content through layout().
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    connect(m_state, &SideNavState::changed, this, &SideNav::rebuild);
    appStateOf(this, [this] { rebuild(); });
    rebuild();
}

PageStack *SideNav::navigator() const
{
    // Prefers the stack found from the drawer's own position and falls back to the one from
    // navigatorKey. The cast is needed because this method is const while the lookup takes a
    // non-const widget.
    if (PageStack *stack = PageStack::of(const_cast<SideNav *>(this)))
        return stack;
    return navigatorKey();
}

void SideNav::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), isLightTheme() ? Palette::light().surface : QColor(0x0B, 0x13, 0x17));
}

// Replaces the whole content and carries over only the scroll position. Open sections survive
// because SideNavState, which is not part of the content, remembers them.
void SideNav::rebuild()
{
    const AppState &st = readAppState();
    const Palette &pal = appPalette();
    int scrolled = 0;
    if (m_content) {
        // Finds the list by the object name given further down, so the two names must stay the
        // same or the scroll position is lost.
        if (auto *area = m_content->findChild<QScrollArea *>(QStringLiteral("sideNavList")))
            scrolled = area->verticalScrollBar()->value();
        // The old content may hold the control whose tap led here; it goes once that returns.
        m_content->hide();
        // Detaching also takes the old content out of the layout, so it does not share the space
        // with the new one until it is deleted.
        m_content->setParent(nullptr);
        m_content->deleteLater();
    }
    m_content = new QWidget(this);
    layout()->addWidget(m_content);
    auto *col = new QVBoxLayout(m_content);
    col->setContentsMargins(16, 14, 16, 10);
    col->setSpacing(12);

    auto *version = kit::label(
        uiText("نسخه‌ی ", "v", "v") + codeText(ApiClient::instance().appVersion()), 11, 800, rgb(0x5C5C6E));
    version->setObjectName(QStringLiteral("sideNavVersion"));
    col->addWidget(version);
    col->addWidget(m_state->buildUserCard());

    // Below the user card everything scrolls, so short windows reach every row.
    auto *area = new QScrollArea;
    area->setObjectName(QStringLiteral("sideNavList"));
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setStyleSheet(QStringLiteral(
        "QScrollArea { background: transparent; }"
        "QScrollBar:vertical { width: 6px; background: transparent; margin: 0; }"
        "QScrollBar::handle:vertical { background: rgba(128, 128, 128, 110); border-radius: 3px; min-height: 32px; }"
        "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
        "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: transparent; }"));
    area->viewport()->setAutoFillBackground(false);
    auto *list = new QWidget;
    list->setObjectName(QStringLiteral("sideNavListBody"));
    list->setAttribute(Qt::WA_TranslucentBackground);
    list->setStyleSheet(QStringLiteral("QWidget#sideNavListBody { background: transparent; }"));
    auto *lcol = new QVBoxLayout(list);
    lcol->setContentsMargins(0, 0, 0, 0);
    lcol->setSpacing(12);

    // Each language is named in itself, so people can find theirs even when the current interface
    // language is foreign to them. The first text of each pair is the code passed to
    // setUiLanguage.
    static const char *const uiLangs[][2] = { { "fa", "فارسی" }, { "en", "English" }, { "de", "Deutsch" },
        { "zh", "中文" }, { "ar", "العربية" }, { "hi", "हिन्दी" } };
    auto *chips = new LangChipWrap;
    chips->setObjectName(QStringLiteral("uiLangChips"));
    const QString uiCode = st.uiLangCode();
    for (const auto &l : uiLangs) {
        const QString code = QString::fromLatin1(l[0]);
        auto *chip = new LangChoiceChip(code, QString::fromUtf8(l[1]), code == uiCode);
        connect(chip, &QAbstractButton::clicked, this, [code] { setUiLanguage(code); });
        chips->addChip(chip);
    }
    lcol->addWidget(chips);
    lcol->addWidget(new LearnLangSwitcher);

    const LearnLang lang = st.currentLearnLang();
    const QStringList levels = st.allowedLevels(lang);
    // A language without allowed levels gets no picker at all, not an empty one with a caption.
    if (!levels.isEmpty()) {
        auto *picker = new QWidget;
        picker->setObjectName(QStringLiteral("levelPicker"));
        auto *pcol = new QVBoxLayout(picker);
        pcol->setContentsMargins(0, 0, 0, 0);
        pcol->setSpacing(6);
        auto *caption = new QHBoxLayout;
        caption->setSpacing(6);
        caption->addWidget(new IconView(QStringLiteral("speed"), pal.textMuted, 16));
        caption->addWidget(
            kit::label(textFor(QStringLiteral("level_picker_current")).toUpper(), 11, 800, pal.textMuted), 1);
        pcol->addLayout(caption);
        // The callback captures nothing and asks for the app state when a chip is tapped, so it
        // does not depend on this rebuild's local variables.
        pcol->addWidget(new LevelChipBar(
            levels, st.currentLevel(), learnLangCode(lang),
            [](const QString &level) { readAppState().setCurrentLevel(level); }, true));
        lcol->addWidget(picker);
    }

    // A column of its own lets the section and support rows sit 2 pixels apart while the blocks
    // above keep the 12 pixel gap.
    auto *catalogue = new QVBoxLayout;
    catalogue->setSpacing(2);
    lcol->addLayout(catalogue);
    for (const NavSection &section : sideNavSections())
        if (QWidget *box = m_state->buildSection(section))
            catalogue->addWidget(box);
    auto *support
        = new SideNavRow(QStringLiteral("support"), rgb(0x8A8A9A), textFor(QStringLiteral("wn_nav_support")), true);
    support->setObjectName(QStringLiteral("row_wn_nav_support"));
    // The state object is the context, so the connection ends with whichever goes first, the row
    // or the state.
    connect(support, &QAbstractButton::clicked, m_state,
        [this] { m_state->openPage([] { return static_cast<QWidget *>(new SupportTicketsPage); }); });
    catalogue->addWidget(support);
    if (st.user() && st.user()->role() == QLatin1String("teacher")) {
        auto *teacher = new SideNavRow(
            QStringLiteral("school"), rgb(0x00F0FF), textFor(QStringLiteral("w_teacher_dash_page_title")), true);
        teacher->setObjectName(QStringLiteral("row_w_teacher_dash_page_title"));
        connect(teacher, &QAbstractButton::clicked, m_state,
            [this] { m_state->openPage([] { return static_cast<QWidget *>(new TeacherHubPage); }); });
        catalogue->addWidget(teacher);
    }
    // Takes up the spare height when the list is shorter than the window, so the rows stay
    // together at the top.
    lcol->addStretch(1);
    area->setWidget(list);
    col->addWidget(area, 1);

    auto *line = new QWidget;
    line->setFixedHeight(1);
    // A plain widget paints its palette's window colour only with this switched on; without it the
    // line would be invisible.
    line->setAutoFillBackground(true);
    QPalette lp = line->palette();
    lp.setColor(QPalette::Window, pal.border);
    line->setPalette(lp);
    col->addWidget(line);
    // Settings and logout go into the outer column after the scroll area, so they stay in view
    // wherever the list is scrolled.
    auto *settings
        = new SideNavRow(QStringLiteral("settings"), rgb(0x8A8A9A), textFor(QStringLiteral("wn_nav_settings")), true);
    settings->setObjectName(QStringLiteral("row_wn_nav_settings"));
    connect(settings, &QAbstractButton::clicked, m_state, [this] { m_state->openPage(titledSettingsPage); });
    col->addWidget(settings);
    if (st.user())
        col->addWidget(m_state->logoutButton());

    m_content->show();
    if (scrolled > 0) {
        // A new scroll bar has no range yet and would clamp any value: 240 would become 0. Sizing
        // the list first gives the bar its range. If the new list is shorter than before, the
        // value stops at its end.
        area->widget()->adjustSize();
        area->verticalScrollBar()->setValue(scrolled);
    }
}
