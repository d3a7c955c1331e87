/*
 * Shows the learner what to practise next, drawn from the progress record: weak categories, weak
 * subcategories, untried categories and a way to past mistakes. FocusPageState loads the record
 * and emits changed(), and FocusPage answers each signal by rebuilding its whole body as an error,
 * loading or content view. The static functions of the state pick the entries out of the record
 * and keep nothing, so they can be called in any order. A tapped card goes to
 * startFocusPractice(), which starts a practice at the current downloaded level.
 */
#include "home/focus_page.h"

#include "api/api_client.h"
#include "state/app_state.h"
#include "db/content_repository.h"
#include "state/pack_manager.h"
#include "ui/learning/course_home/progress_boxes.h"
#include "home/progress_records.h"
#include "quiz/quiz_pages.h"
#include "ui/values/practice_category_rules.h"
#include "ui/kit/app_button.h"
#include "ui/kit/cards.h"
#include "ui/kit/elements.h"
#include "ui/kit/error_views.h"
#include "ui/kit/feature_views.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/overlays.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/ui_language.h"
#include "ui/values/digits.h"
#include "ui/values/json_values.h"
#include "ui/values/default_level.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>
#include <algorithm>

using namespace progressbox;

namespace {



// The fallbacks decide how an incomplete entry is judged. A tried category without a rating counts
// as 0 and so as weak, while a subcategory without an accuracy counts as 100 and is never listed
// as weak.
double attemptsOf(const QJsonObject &e) { return record::number(e, QStringLiteral("attempts"), 0); }
double ratingOf(const QJsonObject &e) { return record::number(e, QStringLiteral("rating"), 0); }
double totalOf(const QJsonObject &e) { return record::number(e, QStringLiteral("total"), 0); }
double accuracyOf(const QJsonObject &e) { return record::number(e, QStringLiteral("accuracy"), 100); }

// Passes on the number as the record holds it, for display. Whatever is not a JSON number, a
// missing key or a numeric string included, gives the fallback. Callers use the same fallbacks as
// the functions above, so that text and colour agree.
QVariant shownNumber(const QJsonObject &e, const QString &key, double fallback)
{
    const QJsonValue v = e.value(key);
    return v.isDouble() ? v.toVariant() : QVariant(fallback);
}

// The badge of a weak subcategory: its accuracy in a tinted, bordered square.
class AccuracyBadge : public QWidget {
public:
    AccuracyBadge(QString text, QColor colour) : m_text(std::move(text)), m_colour(colour)
    {
        setFixedSize(46, 46);
        setObjectName(QStringLiteral("accuracyBadge"));
        // The text is only painted, with no label behind it, so a screen reader depends on this
        // name.
        setAccessibleName(m_text);
    }
    QString text() const { return m_text; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(kit::alpha(m_colour, 0.35), 1.2));
        p.setBrush(kit::alpha(m_colour, 0.12));
        // The inset is half the pen width of 1.2. The border is centred on the outline, so in a 46
        // pixel badge it covers 0 to 1.2 at the edge instead of being cut off.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.6, 0.6, -0.6, -0.6), 12, 12);
        p.setPen(m_colour);
        p.setFont(kit::font(11.5, 900));
        p.drawText(rect(), Qt::AlignCenter, m_text);
    }

private:
    QString m_text;
    QColor m_colour;
};

QWidget *focusSectionHeader(const QString &icon, const QString &title, const QString &subtitle = QString())
{
    const Palette &pal = appPalette();
    auto *t = kit::label(title, 15, 800, pal.text);
    QList<QWidget *> col { hbox({ new IconView(icon, pal.accent, 20), t }, 8, { 0, 1 }) };
    // Without a subtitle no second row is added, which also avoids the gap above an empty line.
    if (!subtitle.isEmpty()) {
        auto *s = new ClampedText(subtitle, kit::font(12, 400), pal.textMuted);
        col << s;
    }
    return vbox(col, 4);
}

} // namespace

// ---- state ----

FocusPageState::FocusPageState(QObject *parent)
    : QObject(parent)
{
}

// Only stores the choice and announces it. The record covers every level, so nothing is fetched
// again, and currentLevel() checks whether the choice can be used.
void FocusPageState::selectLevel(const QString &level)
{
    m_selectedLevel = level;
    Q_EMIT changed();
}

// Clears the old error but keeps the old data, so a refresh leaves the content in view, while a
// first load shows the loading view. Each call takes a new number: if load 2 starts while load 1
// is waiting, load 1 finds 2 in m_loadSeq and drops its answer.
QCoro::Task<void> FocusPageState::load()
{
    const int seq = ++m_loadSeq;
    m_error = nullptr;
    Q_EMIT changed();
    QPointer<FocusPageState> self(this);
    const QString action = QStringLiteral("progress");
    const FetchedRecord fetched = co_await fetchRecord(action);
    // The state may be gone after the await, so self is tested before its counter is read, and
    // everything below goes through self.
    if (!self || seq != self->m_loadSeq)
        co_return;
    // A failure leaves the earlier data in place. The page still shows the error, because
    // rebuild() asks for it first.
    if (fetched.failure)
        self->m_error = fetched.failure;
    else
        self->m_data = asJsonMapOrEmpty(fetched.data);
    Q_EMIT self->changed();
}

QList<QJsonObject> FocusPageState::triedCategories(const QJsonObject &data)
{
    QList<QJsonObject> out;
    for (const QJsonObject &e : record::maps(data, QStringLiteral("aspect_ratings")))
        if (attemptsOf(e) > 0)
            out << e;
    return out;
}

// Takes the three lowest ratings below 65, worst first: 60, 40, 70, 50 and 62 give 40, 50 and 60.
// The stable sort keeps equal ratings in the record's order, so the list does not shuffle between
// rebuilds.
QList<QJsonObject> FocusPageState::weakCategories(const QJsonObject &data)
{
    QList<QJsonObject> out;
    for (const QJsonObject &e : triedCategories(data))
        if (ratingOf(e) < 65)
            out << e;
    std::stable_sort(out.begin(), out.end(), [](const QJsonObject &a, const QJsonObject &b) { return ratingOf(a) < ratingOf(b); });
    return out.mid(0, 3);
}

std::optional<QJsonObject> FocusPageState::strongestCategory(const QJsonObject &data)
{
    const QList<QJsonObject> tried = triedCategories(data);
    // max_element gives the end iterator for an empty list, which must not be dereferenced. Among
    // equal ratings the first one wins.
    if (tried.isEmpty())
        return std::nullopt;
    return *std::max_element(tried.begin(), tried.end(),
        [](const QJsonObject &a, const QJsonObject &b) { return ratingOf(a) < ratingOf(b); });
}

// Asks for at least three answers, so one early slip does not make a topic weak: a total of 2 at
// 50 percent is skipped, a total of 3 at 67 percent is listed. Unlike the categories, these are
// not sorted; the first six in the record's order are taken.
QList<QJsonObject> FocusPageState::weakSubcategories(const QJsonObject &data)
{
    QList<QJsonObject> out;
    for (const QJsonObject &e : record::maps(data, QStringLiteral("subcategories")))
        if (totalOf(e) >= 3 && accuracyOf(e) < 70)
            out << e;
    return out.mid(0, 6);
}

// A missing attempts value counts as 0, so such an entry is listed here and not among the tried
// ones.
QList<QJsonObject> FocusPageState::untriedCategories(const QJsonObject &data)
{
    QList<QJsonObject> out;
    for (const QJsonObject &e : record::maps(data, QStringLiteral("aspect_ratings")))
        if (attemptsOf(e) == 0)
            out << e;
    return out.mid(0, 4);
}

// Also true for a record without any results, so buildContent() deals with that case before it
// asks.
bool FocusPageState::allStrong(const QJsonObject &data)
{
    return weakCategories(data).isEmpty() && weakSubcategories(data).isEmpty();
}

// The plain field serves as the Persian name and as the fallback when the translation is missing,
// empty or not a string. Every language other than Persian and English takes the German field. The
// result is for display; practice is filtered by the plain field.
QString FocusPageState::subcategoryLabel(const QJsonObject &e)
{
    const Lang lang = uiLang();
    const QString base = record::text(e, QStringLiteral("subcategory"));
    if (lang == Lang::fa)
        return base;
    const QJsonValue v = e.value(lang == Lang::en ? QStringLiteral("subcategory_en") : QStringLiteral("subcategory_de"));
    return v.isString() && !v.toString().isEmpty() ? v.toString() : base;
}

QString FocusPageState::categoryDisplayName(std::optional<qint64> categoryId, const QString &fallback)
{
    return categoryNameOr(categoryId, fallback);
}

QStringList FocusPageState::downloadedLevels()
{
    // A failure to read the packs is treated like having none, which the callers already handle.
    try {
        return PackManager::instance().downloadedLevels();
    } catch (...) {
        return {};
    }
}

// The user's choice counts only while that level is downloaded. It is not cleared when the pack
// goes, so it applies again once the level is back. An empty list gives an empty string.
QString FocusPageState::currentLevel(const QStringList &downloaded) const
{
    if (downloaded.isEmpty())
        return QString();
    if (m_selectedLevel && downloaded.contains(*m_selectedLevel))
        return *m_selectedLevel;
    return pickDefaultLevel(downloaded);
}

// title and subcategory are taken by value, because a coroutine can outlive its caller's
// variables. A practice without a subcategory draws on the whole category.
QCoro::Task<void> FocusPageState::startFocusPractice(QWidget *screen, QString title, qint64 categoryId,
    std::optional<QString> subcategory)
{
    const QStringList downloaded = downloadedLevels();
    if (downloaded.isEmpty()) {
        if (screen)
            showToast(screen, textFor(QStringLiteral("nopack_title")), true);
        co_return;
    }
    const QString level = currentLevel(downloaded);
    const QString ui = uiLanguageCode();
    m_lastPractice = PracticeRequest { title, categoryId, subcategory, level };
    // Everything is captured by value, since the builder may run after this point. Language and
    // level are fixed here, so a later change in the level bar does not alter a practice already
    // started.
    QuestionBuilder builder = [ui, level, categoryId, subcategory](int n) {
        return ContentRepository::instance().pickQuestions(n, ui, level, categoryId, subcategory);
    };
    const std::optional<qint64> category = categoryId;
    const std::optional<QString> practiceLevel = level;
    co_await startPractice(screen, QStringLiteral("quiz"), builder, title, 10, category, practiceLevel);
}

// ---- page ----

FocusPage::FocusPage(bool embedded, QWidget *parent)
    : TitledPage(textFor(QStringLiteral("w_focus_title")), new QWidget, parent)
    , m_embedded(embedded)
    , m_state(new FocusPageState(this))
{
    setObjectName(QStringLiteral("focusPage"));
    // Embedded in another page there is no app bar, and so no refresh button either.
    if (m_embedded) {
        setAppBarVisible(false);
    } else {
        auto *refresh = new IconButton(QStringLiteral("refresh"), textFor(QStringLiteral("a11y_refresh")), [this] {
            auto loading = m_state->load();
        });
        refresh->setObjectName(QStringLiteral("focusRefresh"));
        appBar()->addAction(refresh);
    }
    m_host = new QVBoxLayout(body());
    m_host->setContentsMargins(0, 0, 0, 0);
    // The order matters: load() emits changed() before it first waits, so the layout and this
    // connection must exist by then. The direct rebuild() gives the page a body without relying on
    // that signal.
    connect(m_state, &FocusPageState::changed, this, &FocusPage::rebuild);
    rebuild();
    auto loading = m_state->load();
}

QWidget *FocusPage::buildLevelBar()
{
    // Read anew on every build, so a pack added or removed since the last one shows up. The same
    // list goes to the bar and to currentLevel(), which keeps the marked level among those
    // offered.
    const QStringList downloaded = FocusPageState::downloadedLevels();
    QPointer<FocusPageState> state(m_state);
    QPointer<FocusPage> self(this);
    auto *bar = new PracticeLevelBar(downloaded, m_state->currentLevel(downloaded),
        [state](const QString &level) {
            if (state)
                state->selectLevel(level);
        },
        [self] {
            if (self)
                self->rebuild();
        });
    bar->setObjectName(QStringLiteral("focusLevelBar"));
    return bar;
}

QWidget *FocusPage::buildContent(const QJsonObject &data)
{
    const Palette &pal = appPalette();
    const bool fa = uiLang() == Lang::fa;
    QPointer<FocusPage> self(this);
    // Returns the tap handler for one card. Its values are copied because the loop variables they
    // come from are gone by the time of the tap, and the page is guarded as it may be closed.
    const auto practise = [self](QString title, qint64 id, std::optional<QString> sub) {
        return [self, title, id, sub] {
            if (self)
                auto running = self->m_state->startFocusPractice(self, title, id, sub);
        };
    };
    QList<QWidget *> items;
    items << new PageHeading(textFor(QStringLiteral("w_focus_title")), textFor(QStringLiteral("w_focus_subtitle")));
    items << buildLevelBar();

    const QList<QJsonObject> tried = FocusPageState::triedCategories(data);
    const QList<QJsonObject> subs = record::maps(data, QStringLiteral("subcategories"));
    // Needs both lists empty: a record with subcategories alone still gets the full page. The
    // level bar is already in items and stays above the panel.
    if (tried.isEmpty() && subs.isEmpty()) {
        auto *cta = new AppButton(textFor(QStringLiteral("w_focus_none_cta")), [self] {
            if (self)
                auto pushing = pushPage(self, new TrainingHubPage);
        });
        cta->setIconName(QStringLiteral("fitness_center"));
        auto *panel = new MessagePanel(QStringLiteral("explore"), textFor(QStringLiteral("w_focus_none_title")),
            textFor(QStringLiteral("w_focus_none_subtitle")), cta);
        panel->setObjectName(QStringLiteral("focusNone"));
        items << panel;
        return pageList(items, false, 12);
    }

    const bool strong = FocusPageState::allStrong(data);
    auto *intro = new ClampedText(textFor(strong ? QStringLiteral("w_focus_all_strong_subtitle") : QStringLiteral("w_focus_intro")),
        kit::font(13, 500), pal.textSecondary);
    intro->setObjectName(QStringLiteral("focusIntro"));
    auto *introCard = new AppCard(hbox({ new IconBadge(QStringLiteral("lightbulb"), pal.gold, 36), intro }, 12, { 0, 1 }));
    items << introCard;

    // Uses the same limit of 65 as the weak list, so a category is never praised and listed as
    // weak at once. With a best rating of 64 the note is left out.
    if (const auto best = FocusPageState::strongestCategory(data); best && ratingOf(*best) >= 65) {
        const QString name = FocusPageState::categoryDisplayName(record::id(*best, QStringLiteral("category_id")),
            record::text(*best, QStringLiteral("name_fa")));
        auto *text = new ClampedText(textFor(QStringLiteral("w_focus_strength_note"), { { QStringLiteral("name"), name } }),
            kit::font(13, 600), pal.success);
        text->setObjectName(QStringLiteral("focusStrength"));
        items << hbox({ new IconView(QStringLiteral("auto_awesome"), pal.success, 18), text }, 8, { 0, 1 });
    }
    // Does not end the page. The two weak sections below are empty in this case, but the mistakes
    // card and the untried categories still follow.
    if (strong) {
        auto *muscle = kit::label(QStringLiteral("💪"), 34, 400, pal.text);
        muscle->setAlignment(Qt::AlignCenter);
        auto *title = kit::label(textFor(QStringLiteral("w_focus_all_strong_title")), 15, 800, pal.text);
        title->setAlignment(Qt::AlignCenter);
        title->setWordWrap(true);
        auto *card = new AppCard(vbox({ muscle, title }, 6));
        card->setObjectName(QStringLiteral("focusAllStrong"));
        items << card;
    }

    const QList<QJsonObject> weak = FocusPageState::weakCategories(data);
    if (!weak.isEmpty()) {
        items << focusSectionHeader(QStringLiteral("track_changes"), textFor(QStringLiteral("w_focus_weak_categories_title")));
        for (const QJsonObject &c : weak) {
            const std::optional<qint64> id = record::id(c, QStringLiteral("category_id"));
            const QString name = FocusPageState::categoryDisplayName(id, record::text(c, QStringLiteral("name_fa")));
            const QColor colour = parseHexColor(record::text(c, QStringLiteral("color")), pal.accent);
            const double rating = ratingOf(c);
            auto *title = new ClampedText(name, kit::font(14, 700), pal.text, 2);
            title->setObjectName(QStringLiteral("weakCategoryName"));
            const QString ratingText = localizeDigits(shownNumber(c, QStringLiteral("rating"), 0));
            // The attempts come as a double, and the cast makes them a whole number for display.
            const QString attemptsText = localizeDigits(qint64(attemptsOf(c)));
            auto *line = new QLabel;
            line->setObjectName(QStringLiteral("weakCategoryLine"));
            line->setTextFormat(Qt::RichText);
            line->setFont(kit::font(12, 500));
            // The label reads this as HTML, so each text is escaped before it goes in. One arg
            // call fills all places in a single pass: a percent sign with a digit inside a text is
            // not taken for a placeholder, and %1, the muted colour, serves both spans.
            line->setText(QStringLiteral("<span style='color:%1'>%2 </span><b style='color:%3'>%4</b><span style='color:%1'> · %5 %6</span>")
                              .arg(pal.textMuted.name(), textFor(QStringLiteral("w_focus_rating_label")).toHtmlEscaped(),
                                  scoreBandColour(rating / 100).name(), ratingText.toHtmlEscaped(), attemptsText.toHtmlEscaped(),
                                  textFor(QStringLiteral("w_focus_attempts_suffix")).toHtmlEscaped()));
            auto *pill = new StatPill(textFor(QStringLiteral("w_focus_practice_cta")), pal.accent, QStringLiteral("fitness_center"));
            auto *card = new AppCard(hbox({ new IconBadge(categoryIcon(record::text(c, QStringLiteral("icon"))), colour, 42),
                                         vbox({ title, line }, 4), pill },
                12, { 0, 1, 0 }));
            auto *tap = tappableCard(card, practise(name, id.value_or(0), std::nullopt));
            tap->setObjectName(QStringLiteral("weakCategory"));
            items << tap;
        }
    }

    const QList<QJsonObject> weakSubs = FocusPageState::weakSubcategories(data);
    if (!weakSubs.isEmpty()) {
        items << focusSectionHeader(QStringLiteral("track_changes"), textFor(QStringLiteral("w_focus_weak_subcats_title")));
        for (const QJsonObject &s : weakSubs) {
            const std::optional<qint64> id = record::id(s, QStringLiteral("category_id"));
            const double accuracy = accuracyOf(s);
            const QColor colour = scoreBandColour(accuracy / 100);
            // The accuracy is the record's own figure, not worked out from the correct and total
            // counts shown below it.
            auto *badge = new AccuracyBadge(percentText(shownNumber(s, QStringLiteral("accuracy"), 100)), colour);
            const QString name = FocusPageState::subcategoryLabel(s);
            auto *title = new ClampedText(name, kit::font(14, 700), pal.text, 2);
            title->setObjectName(QStringLiteral("weakSubcategoryName"));
            QString counts = countOfTotal(shownNumber(s, QStringLiteral("correct"), 0), shownNumber(s, QStringLiteral("total"), 0));
            if (fa)
                counts = toPersianDigits(counts);
            auto *below = new ClampedText(FocusPageState::categoryDisplayName(id, record::text(s, QStringLiteral("category_name_fa")))
                    + QStringLiteral(" · ") + counts,
                kit::font(12, 500), pal.textMuted, 2);
            below->setObjectName(QStringLiteral("weakSubcategoryLine"));
            auto *card = new AppCard(hbox({ badge, vbox({ title, below }, 4),
                                         new IconView(QStringLiteral("chevron_right"), pal.textMuted, 20, true) },
                12, { 0, 1, 0 }));
            // Practice needs a category id. Without one the handler stays empty and the card gets
            // a different object name. With one, the plain subcategory field is passed as the
            // filter, while the translated name is only the title.
            std::function<void()> onTap;
            if (id)
                onTap = practise(name, *id, record::text(s, QStringLiteral("subcategory")));
            auto *tap = tappableCard(card, onTap);
            tap->setObjectName(id ? QStringLiteral("weakSubcategory") : QStringLiteral("weakSubcategoryInert"));
            items << tap;
        }
    }

    auto *spacer = new QWidget;
    spacer->setFixedHeight(12);
    items << spacer;
    // Stands outside the conditions above, so it appears whenever the page got past the empty
    // panel.
    auto *mistakes = makeBannerCard(QStringLiteral("error_circle"), textFor(QStringLiteral("w_focus_mistakes_title")),
        textFor(QStringLiteral("w_focus_mistakes_desc")), [self] {
            if (self)
                auto pushing = pushPage(self, new MistakesPage(false));
        },
        pal.danger2);
    mistakes->setObjectName(QStringLiteral("focusMistakes"));
    items << mistakes;

    const QList<QJsonObject> untried = FocusPageState::untriedCategories(data);
    // The header is added only together with tiles, so a learner who has tried everything sees no
    // empty section.
    if (!untried.isEmpty()) {
        items << focusSectionHeader(QStringLiteral("explore"), textFor(QStringLiteral("w_focus_untried_title")),
            textFor(QStringLiteral("w_focus_untried_desc")));
        QList<QWidget *> tiles;
        for (const QJsonObject &c : untried) {
            const std::optional<qint64> id = record::id(c, QStringLiteral("category_id"));
            const QString name = FocusPageState::categoryDisplayName(id, record::text(c, QStringLiteral("name_fa")));
            auto *tile = new GridTileCard(categoryIcon(record::text(c, QStringLiteral("icon"))), name, QString(),
                parseHexColor(record::text(c, QStringLiteral("color")), pal.accent2), practise(name, id.value_or(0), std::nullopt));
            tile->setObjectName(QStringLiteral("untriedTile"));
            tiles << tile;
        }
        auto *grid = new TileGrid(tiles, 2, 4);
        grid->setObjectName(QStringLiteral("untriedGrid"));
        items << grid;
    }
    return pageList(items, false, 12);
}

// The error is asked for first, as data from an earlier load may still be there. While a retry
// runs the error is cleared, so that data comes back into view, or the loading view if there is
// none.
void FocusPage::rebuild()
{
    QWidget *next = nullptr;
    if (m_state->error()) {
        QPointer<FocusPageState> state(m_state);
        next = new ErrorView(m_state->error(), [state] {
            if (state)
                auto loading = state->load();
        });
        next->setObjectName(QStringLiteral("focusError"));
    } else if (!m_state->data()) {
        next = new LoadingView(textFor(QStringLiteral("w_focus_loading")));
        next->setObjectName(QStringLiteral("focusLoading"));
    } else {
        next = buildContent(*m_state->data());
        next->setObjectName(QStringLiteral("focusContent"));
    }
    // m_current has to follow the widget on show, because the next rebuild passes it in as the one
    // to replace.
    m_current = replaceBody(m_host, m_current, next);
}
