/*
 * Loads a learner's progress report and quiz history and draws them as one scrolling page.
 * ProgressPageState fetches both records, falls back to stored copies when either fetch fails, and
 * emits changed(), on which ProgressPage rebuilds its body as an error, a loading view or the
 * report. The state also builds most of the report's sections from the raw JSON, while the page
 * adds the coach card, the overall figures and the recent quizzes. Loads can overlap and can
 * outlive the page, so each one carries a sequence number, the app state's generation and a
 * QPointer, and checks them before it writes a result.
 */
#include "home/progress_page.h"

#include "api/api_client.h"
#include "state/app_state.h"
#include "db/local_db.h"
#include "home/activity_history_page.h"
#include "home/exam_readiness_page.h"
#include "ui/learning/course_home/progress_boxes.h"
#include "home/progress_records.h"
#include "ui/values/practice_category_rules.h"
#include "ui/kit/control_trace.h"
#include "ui/kit/cards.h"
#include "ui/kit/elements.h"
#include "ui/kit/error_views.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/levels.h"
#include "ui/kit/overlays.h"
#include "ui/painters/progress_chart.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/ui_language.h"
#include "ui/values/digits.h"
#include "ui/values/json_values.h"
#include "ui/values/server_time.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

using namespace progressbox;

namespace {

// Each key serves both as the name of the fetched record and as the name of its stored copy, so
// changing one also loses the copies stored under the old name.
const QString kProgressKey = QStringLiteral("progress");
const QString kHistoryKey = QStringLiteral("history");

// Gives nothing for an absent copy, for text that is not valid JSON and for JSON whose top level
// is not an object, such as a list. The caller can therefore treat a damaged copy like a missing
// one.
std::optional<QJsonObject> decodeCached(const std::optional<QString> &text)
{
    if (!text)
        return std::nullopt;
    QJsonParseError err {};
    const QJsonDocument doc = QJsonDocument::fromJson(text->toUtf8(), &err);
    if (err.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    return doc.object();
}

// Sections without data return this zero-sized widget instead of a null pointer, so buildReport()
// can append their result without a check.
QWidget *emptyItem()
{
    auto *w = new QWidget;
    w->setFixedSize(0, 0);
    w->setObjectName(QStringLiteral("emptySection"));
    return w;
}

QWidget *spacer(int h)
{
    auto *w = new QWidget;
    w->setFixedHeight(h);
    return w;
}




// A small square with a dot in the aspect's colour.
class AspectDot : public QWidget {
public:
    explicit AspectDot(QColor color) : m_color(color) { setFixedSize(26, 26); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(kit::alpha(m_color, 0.09));
        p.drawRoundedRect(QRectF(rect()), 8, 8);
        p.setBrush(m_color);
        // The centre and two radii of 4 make a dot 8 pixels wide in the 26 pixel square.
        p.drawEllipse(QRectF(rect()).center(), 4, 4);
    }

private:
    QColor m_color;
};


QString localizedRounded(double v)
{
    return localizeDigits(roundedScore(v));
}

} // namespace

// ---- ProgressPageState ----

ProgressPageState::ProgressPageState(QObject *parent)
    : QObject(parent)
    , m_random(QRandomGenerator::global()->generate())
{
}

// The state only flips the flag. The page's rebuild on changed() then draws the longer or shorter
// list.
void ProgressPageState::toggleSubcategories()
{
    m_subcategoriesExpanded = !m_subcategoriesExpanded;
    Q_EMIT changed();
}

// Composes the text on first use and keeps it, because coachText() picks its phrasing at random
// and the page asks again on every rebuild. Without the stored text, opening the subcategory list
// would also reword the coach. Before any report is there it returns an empty string and stores
// nothing, so a later call can still compose it.
QString ProgressPageState::shownCoachText()
{
    if (!m_coachText && m_progress)
        m_coachText = coachText(*m_progress);
    return m_coachText.value_or(QString());
}

// Fetches both records, then shows either the two fresh ones, the stored copies or an error. The
// steps after the awaits are ordered: first the generation check, then the database, then the
// check that this object still exists and that no newer load has begun, and only then the members.
QCoro::Task<void> ProgressPageState::load()
{
    // Numbers this load. If a second one starts before the first ends, the first holds 1 while
    // m_loadSeq is 2, so its late result is not shown.
    const int seq = ++m_loadSeq;
    m_error = nullptr;
    // With the error cleared, this moves the page from an error to the loading view at once, or
    // leaves an earlier report in place while the new one is fetched.
    Q_EMIT changed();
    QPointer<ProgressPageState> self(this);
    // The stored report belongs to the signed-in user of the learned language the load began
    // with: a load that ends after either changed keeps its hands off the database and the page.
    const quint64 generation = readAppState().generation();
    const bool signedIn = readAppState().isSignedIn();
    // Both calls are made before the first await. QCoro tasks start running when called, so the
    // two requests overlap and the wait is about that of the slower one, not the sum.
    QCoro::Task<FetchedRecord> progressCall = fetchRecord(kProgressKey);
    QCoro::Task<FetchedRecord> historyCall = fetchRecord(kHistoryKey);
    const FetchedRecord progress = co_await std::move(progressCall);
    const FetchedRecord history = co_await std::move(historyCall);
    // Must come before any use of the stored copies: after a change of user or learned language,
    // the write below would put one user's report where another's is expected.
    if (!readAppState().isCurrent(generation))
        co_return;
    // One failure is enough to leave this branch. If the progress arrives but the history does
    // not, both are taken from the stored copies, so a fresh report is not paired with an old
    // history.
    if (!progress.failure && !history.failure) {
        // Uses the sign-in state noted when the load began. Without a signed-in user nothing is
        // stored here and nothing is read back below.
        if (signedIn) {
            try {
                writeApiCache(kProgressKey, progress.data);
                writeApiCache(kHistoryKey, history.data);
            } catch (...) {
                // Only a later offline visit misses the copy.
            }
        }
        // Comes after the write on purpose: a page closed in the meantime still leaves its copy
        // for the next visit. From here on members are reached through self, which is known to be
        // alive.
        if (!self || seq != self->m_loadSeq)
            co_return;
        self->m_progress = asJsonMapOrEmpty(progress.data);
        self->m_history = asJsonMapOrEmpty(history.data);
        self->m_showingCached = false;
        Q_EMIT self->changed();
        co_return;
    }
    std::optional<QJsonObject> cachedProgress, cachedHistory;
    if (signedIn) {
        try {
            cachedProgress = decodeCached(readApiCache(kProgressKey));
            cachedHistory = decodeCached(readApiCache(kHistoryKey));
        } catch (...) {
            // The exception may come from the second read, after the first has already filled
            // cachedProgress. Clearing it sends the load to the error branch and not to a
            // half-read copy.
            cachedProgress.reset();
        }
    }
    if (!self || seq != self->m_loadSeq)
        co_return;
    // Only the stored progress is essential. If just the history is missing, the report is still
    // shown and simply has no list of recent quizzes.
    if (!cachedProgress) {
        // At least one of the two failures is set here; when both are, the one from the progress
        // request is shown.
        self->m_error = progress.failure ? progress.failure : history.failure;
    } else {
        self->m_progress = cachedProgress;
        self->m_history = cachedHistory;
        self->m_showingCached = true;
    }
    Q_EMIT self->changed();
}

// ---- coach ----

QString ProgressPageState::coachLine(const QString &base, int variants, const QList<std::pair<QString, QVariant>> &args)
{
    // bounded() excludes its upper limit, so 2 variants give 0 or 1 and n becomes 1 or 2. With the
    // base "progressdetail_coach_best" the key is then "w_progressdetail_coach_best_v1" or "_v2".
    // The count passed by a caller must match the texts that exist, since a number beyond them
    // would ask for a key without a text.
    const int n = 1 + int(m_random.bounded(quint32(std::max(1, variants))));
    return textFor(QStringLiteral("w_") + base + QStringLiteral("_v") + QString::number(n), args);
}

QString ProgressPageState::joinNames(const QStringList &names)
{
    if (names.isEmpty())
        return QString();
    if (names.size() == 1)
        return names.first();
    const Lang lang = uiLang();
    const QString comma = lang == Lang::fa ? QStringLiteral("، ") : QStringLiteral(", ");
    const QString word = lang == Lang::de ? QStringLiteral("und") : lang == Lang::en ? QStringLiteral("and")
                                                                                     : QStringLiteral("و");
    // Puts the separator between all names but the last two, which are joined by the word alone:
    // three names in German read "A, B und C", and two read "A und B".
    return names.mid(0, names.size() - 1).join(comma) + u' ' + word + u' ' + names.last();
}

// Builds the coach's advice from up to three sentences: a remark on inactivity if it applies, one
// on the strongest aspects, and one on what to do next. Without a single practised aspect it
// returns one sentence that suggests untried ones instead. The phrasing is random, so two calls
// with the same report can differ; shownCoachText() is the entry that keeps the result stable.
QString ProgressPageState::coachText(const QJsonObject &progress)
{
    const QList<QJsonObject> aspects = mapList(progress, QStringLiteral("aspect_ratings"));
    QList<QJsonObject> practised, untried;
    for (const QJsonObject &a : aspects) {
        // An entry whose attempts are neither above 0 nor equal to 0, such as a negative count,
        // goes into neither list and is not mentioned.
        const double attempts = record::number(a, QStringLiteral("attempts"));
        if (attempts > 0)
            practised << a;
        else if (attempts == 0)
            untried << a;
    }
    // Quotes and joins at most count names. A shorter list gives what it has, and an empty one
    // gives an empty string.
    const auto shown = [](const QList<QJsonObject> &list, int count) {
        QStringList names;
        for (int i = 0; i < list.size() && i < count; ++i)
            names << QStringLiteral("«") + aspectName(list.at(i)) + QStringLiteral("»");
        return joinNames(names);
    };
    const auto rating = [](const QJsonObject &a) { return record::number(a, QStringLiteral("rating")); };
    if (practised.isEmpty())
        return coachLine(QStringLiteral("progressdetail_coach_nodata"), 2, { { QStringLiteral("names"), shown(untried, 3) } });

    QStringList sentences;
    const QList<QJsonObject> timeline = mapList(progress, QStringLiteral("timeline"));
    // Takes the end of the list as the latest days. The max() keeps the start at 0 for short
    // lists: with two days, 2 - 3 would be -1, and both days are used.
    const QList<QJsonObject> lastDays = timeline.mid(std::max<qsizetype>(0, timeline.size() - 3));
    // std::all_of is true for an empty range, so without the first test a report with no timeline
    // would be called inactive.
    if (!lastDays.isEmpty()
        && std::all_of(lastDays.begin(), lastDays.end(),
            [](const QJsonObject &d) { return record::number(d, QStringLiteral("points")) == 0; }))
        sentences << coachLine(QStringLiteral("progressdetail_coach_inactive"), 2);

    // Sorts a copy, highest rating first; the stable sort leaves equal ratings in the order of the
    // report. Ratings 70, 90 and 88 become 90, 88 and 70, so the strong list below holds 90 and
    // 88.
    QList<QJsonObject> sorted = practised;
    std::stable_sort(sorted.begin(), sorted.end(),
        [&](const QJsonObject &a, const QJsonObject &b) { return rating(a) > rating(b); });
    QList<QJsonObject> strong;
    for (const QJsonObject &a : sorted)
        if (rating(a) >= 85)
            strong << a;
    if (!strong.isEmpty())
        sentences << coachLine(QStringLiteral("progressdetail_coach_strong"), 4, { { QStringLiteral("names"), shown(strong, 2) } });
    else
        sentences << coachLine(QStringLiteral("progressdetail_coach_best"), 2, { { QStringLiteral("name"), shown(sorted, 1) } });

    // Weak means below 65, and the weakest come first, so the cut to three names keeps those that
    // need practice most. Ratings from 65 up to 85 count as neither weak nor strong.
    QList<QJsonObject> weak;
    for (const QJsonObject &a : practised)
        if (rating(a) < 65)
            weak << a;
    std::stable_sort(weak.begin(), weak.end(), [&](const QJsonObject &a, const QJsonObject &b) { return rating(a) < rating(b); });
    if (!weak.isEmpty()) {
        // The last sentence has a fixed priority: weak aspects first, then untried ones, and the
        // balanced remark only if there are neither.
        sentences << coachLine(QStringLiteral("progressdetail_coach_weak"), 4, { { QStringLiteral("names"), shown(weak, 3) } });
    } else if (!untried.isEmpty()) {
        sentences << coachLine(
            QStringLiteral("progressdetail_coach_try_untried"), 2, { { QStringLiteral("names"), shown(untried, 3) } });
    } else {
        const QJsonValue overall = progress.value(QStringLiteral("overall_rating"));
        const QVariant shownRating = overall.isDouble() ? overall.toVariant() : QVariant(0);
        sentences << coachLine(QStringLiteral("progressdetail_coach_balanced"), 2, { { QStringLiteral("rating"), shownRating } });
    }
    return sentences.join(u' ');
}

// ---- shared pieces ----

QList<QJsonObject> ProgressPageState::mapList(const QJsonObject &rec, const QString &key)
{
    return record::maps(rec, key);
}

QString ProgressPageState::aspectName(const QJsonObject &aspect)
{
    // A missing id becomes 0, and the name from the report is passed along for categoryNameOr() to
    // use.
    const qint64 id = record::id(aspect, QStringLiteral("category_id")).value_or(0);
    return categoryNameOr(id, record::text(aspect, QStringLiteral("name_fa")));
}

// English and German have their own fields. If the field is absent, not a string or empty, the
// plain "subcategory" field is used, which is also the direct choice for the remaining language.
QString ProgressPageState::subcategoryName(const QJsonObject &row)
{
    const Lang lang = uiLang();
    const QString key = lang == Lang::en ? QStringLiteral("subcategory_en")
        : lang == Lang::de               ? QStringLiteral("subcategory_de")
                                         : QString();
    if (!key.isEmpty()) {
        const QJsonValue v = row.value(key);
        if (v.isString() && !v.toString().isEmpty())
            return v.toString();
    }
    return record::text(row, QStringLiteral("subcategory"));
}

QString ProgressPageState::categoryLabel(const QJsonObject &row)
{
    const qint64 id = record::id(row, QStringLiteral("category_id")).value_or(0);
    return categoryNameOr(id, record::text(row, QStringLiteral("category_name_fa")));
}

QWidget *ProgressPageState::counterText(const QString &labelKey, const QJsonValue &value, const QColor &color)
{
    const Palette &pal = appPalette();
    auto *label = kit::label(textFor(labelKey) + QStringLiteral(": "), 10.5, 400, pal.textMuted);
    // A value that is not a number is shown as 0, so a missing count still gives a complete label.
    auto *number = kit::label(localizeDigits(value.isDouble() ? value.toVariant() : QVariant(0)), 10.5, 700, color);
    number->setObjectName(QStringLiteral("counterValue"));
    auto *w = hbox({ label, number }, 0);
    w->setObjectName(QStringLiteral("counter_") + labelKey);
    return w;
}

QWidget *ProgressPageState::sectionTitle(const QString &title, const QString &icon, const QColor &color)
{
    const Palette &pal = appPalette();
    QList<QWidget *> items;
    if (!icon.isEmpty())
        items << new IconView(icon, color.isValid() ? color : pal.accent, 20);
    auto *label = kit::label(title, 15, 800, pal.text);
    label->setObjectName(QStringLiteral("sectionTitle"));
    items << label;
    auto *row = hbox(items, 8, { 0, 1 });
    // The stretch list { 0, 1 } expects an icon first and the label second. Without an icon the
    // label sits at position 0 and would get no stretch, so it is set here. The cast relies on
    // hbox() making a QHBoxLayout.
    if (items.size() == 1)
        static_cast<QHBoxLayout *>(row->layout())->setStretch(0, 1);
    auto *w = vbox({ row, spacer(10) }, 0);
    return w;
}

QWidget *ProgressPageState::sectionCard(QWidget *body)
{
    return new AppCard(body, QMargins(16, 16, 16, 16));
}

// ---- pure steps ----

double ProgressPageState::explainerFill(const QJsonObject &ex)
{
    const double floor = record::number(ex, QStringLiteral("band_floor"), 0);
    const double ceil = record::number(ex, QStringLiteral("band_ceil"), 100);
    const double rating = record::number(ex, QStringLiteral("rating"), 0);
    // An empty or reversed band gives an empty bar and keeps the division below from having a zero
    // divisor.
    if (floor >= ceil)
        return 0;
    // The share of the band already covered: with a band from 40 to 60, a rating of 45 gives 5 /
    // 20 = 0.25. A rating outside the band is held at 0 or 1.
    return std::clamp((rating - floor) / (ceil - floor), 0.0, 1.0);
}

// Chooses between three outcomes: without a next level, the sentence for the highest level; with a
// next level but no count, an empty string; otherwise the template with the count of correct
// answers still needed.
QString ProgressPageState::nextLevelSentence(const QJsonObject &ex, const QString &level)
{
    const QJsonValue next = ex.value(QStringLiteral("next_level"));
    if (next.isNull() || next.isUndefined())
        return textFor(QStringLiteral("w_progressdetail_maxlevel_text"));
    const QJsonValue needed = ex.value(QStringLiteral("correct_needed_for_next_level"));
    if (needed.isNull() || needed.isUndefined())
        return QString();
    return textFor(QStringLiteral("w_progressdetail_correct_needed_template"),
        { { QStringLiteral("n"), needed.toVariant() }, { QStringLiteral("next_level"), isolated(asText(next)) },
            { QStringLiteral("label"), isolated(level) } });
}

// Practised aspects come first, best rating on top, and the untried follow in the order of the
// report. Ratings of 60 and 80 with an untried aspect between them come out as 80, 60, untried. As
// in coachText(), an entry whose attempts are neither positive nor 0 is dropped, so it gets no
// row.
QList<QJsonObject> ProgressPageState::orderedAspects(const QList<QJsonObject> &aspects)
{
    QList<QJsonObject> practised, untried;
    for (const QJsonObject &a : aspects) {
        const double attempts = record::number(a, QStringLiteral("attempts"));
        if (attempts > 0)
            practised << a;
        else if (attempts == 0)
            untried << a;
    }
    std::stable_sort(practised.begin(), practised.end(), [](const QJsonObject &a, const QJsonObject &b) {
        return record::number(a, QStringLiteral("rating")) > record::number(b, QStringLiteral("rating"));
    });
    return practised + untried;
}

// Each practised entry overwrites the one before, so the last one wins. This is the hardest only
// if the list runs from easy to hard: with A1 at 12 attempts, A2 at 3 and B1 at 0 the result is
// A2. Nothing practised gives no value, and the caller then leaves out its whole section.
std::optional<QString> ProgressPageState::hardestLevel(const QList<QJsonObject> &breakdown)
{
    std::optional<QString> hardest;
    for (const QJsonObject &e : breakdown)
        if (record::number(e, QStringLiteral("attempts")) > 0)
            hardest = record::text(e, QStringLiteral("level"));
    return hardest;
}

// Turns a date into month/day without leading zeros, so the seventh of March becomes 3/7 in the
// digits of the interface. Text that cannot be parsed is returned unchanged, which leaves the
// chart with a label in any case.
QString ProgressPageState::dayLabel(const QString &day)
{
    const auto parsed = parseIsoDateTime(day);
    if (!parsed)
        return day;
    const QDate d = parsed->date();
    return localizeDigits(d.month()) + u'/' + localizeDigits(d.day());
}

QList<QJsonObject> ProgressPageState::recentQuizzes(const QJsonObject &history)
{
    // Takes the first 40 entries in the order received, without sorting, so "recent" depends on
    // the list starting with the newest. Shorter lists are returned whole.
    return record::maps(history, QStringLiteral("solo")).mid(0, 40);
}

// ---- sections ----

QWidget *ProgressPageState::ratingExplainerSection(const QJsonObject &progress)
{
    const auto ex = record::map(progress, QStringLiteral("rating_explainer"));
    if (!ex)
        return emptyItem();
    const Palette &pal = appPalette();
    // The explainer's own level has priority; the level of the whole report is used when the key
    // is absent or null. The badge, the colour and both sentences all use this one value, so they
    // cannot disagree.
    const QString level = ex->contains(QStringLiteral("level")) && !ex->value(QStringLiteral("level")).isNull()
        ? record::text(*ex, QStringLiteral("level"))
        : record::text(progress, QStringLiteral("level"));
    const QColor colour = levelColorWarm(level);
    // The defaults 0, 100 and 0 repeat those in explainerFill(). They must stay the same there, or
    // the bar would not match the numbers printed beside it.
    const double floor = record::number(*ex, QStringLiteral("band_floor"), 0);
    const double ceil = record::number(*ex, QStringLiteral("band_ceil"), 100);
    const double rating = record::number(*ex, QStringLiteral("rating"), 0);

    auto *band = kit::label(textFor(QStringLiteral("w_progressdetail_band_prefix")) + u' ' + isolated(level) + QStringLiteral(": ")
            + localizedRounded(floor) + u' ' + textFor(QStringLiteral("w_progressdetail_band_to")) + u' '
            + localizedRounded(ceil),
        12.5, 500, pal.textMuted);
    band->setWordWrap(true);
    auto *value = named(kit::label(localizedRounded(rating), 18, 900, colour), QStringLiteral("explainerRating"));
    auto *top = hbox({ new LevelBadge(level), band, value }, 10, { 0, 1, 0 });
    auto *bar = new ProgressBar(explainerFill(*ex), colour, 10);
    bar->setObjectName(QStringLiteral("explainerBar"));
    auto *next = named(kit::label(nextLevelSentence(*ex, level), 13, 500, pal.textSecondary), QStringLiteral("explainerNext"));
    next->setWordWrap(true);
    QList<QWidget *> rows { top, bar, next, divider() };
    for (const char *key : { "w_progressdetail_bullet_1", "w_progressdetail_bullet_2", "w_progressdetail_bullet_2b",
             "w_progressdetail_bullet_3" }) {
        auto *line = kit::label(QStringLiteral("• ") + textFor(QString::fromLatin1(key)), 12.5, 400, pal.textMuted);
        line->setWordWrap(true);
        rows << line;
    }
    auto *section = vbox({ sectionTitle(textFor(QStringLiteral("w_progressdetail_rating_title"))), sectionCard(vbox(rows, 10)) }, 0);
    section->setObjectName(QStringLiteral("ratingExplainer"));
    return section;
}

QWidget *ProgressPageState::timelineSection(const QJsonObject &progress)
{
    const QList<QJsonObject> days = mapList(progress, QStringLiteral("timeline"));
    if (days.isEmpty())
        return emptyItem();
    const Palette &pal = appPalette();
    QList<qreal> values;
    QStringList labels;
    // Fills both lists in step, one entry for each day, because the chart and the callback below
    // match days, values and labels by index.
    for (const QJsonObject &d : days) {
        values << record::number(d, QStringLiteral("points"));
        labels << dayLabel(record::text(d, QStringLiteral("day")));
    }
    auto *chart = new ProgressChart(
        values, labels, [](int v) { return localizeDigits(v); },
        [days, labels](int i) {
            // The callback holds copies of days and labels, since it runs after this function has
            // returned. An index outside the list gives an empty text and no access to the lists.
            if (i < 0 || i >= days.size())
                return QString();
            const QJsonValue pts = days.at(i).value(QStringLiteral("points"));
            return localizeDigits(pts.isDouble() ? pts.toVariant() : QVariant(0)) + u' '
                + textFor(QStringLiteral("w_home_stat_points")) + QStringLiteral(" · ") + labels.at(i);
        });
    chart->setObjectName(QStringLiteral("timelineChart"));
    auto *body = vbox({ sectionTitle(textFor(QStringLiteral("w_progress_page_timeline_title")), QStringLiteral("trending_up"), pal.accent),
        chart }, 0);
    auto *section = sectionCard(body);
    section->setObjectName(QStringLiteral("timeline"));
    return section;
}

QWidget *ProgressPageState::abilitiesSection(const QJsonObject &progress)
{
    const QList<QJsonObject> aspects = mapList(progress, QStringLiteral("aspect_ratings"));
    if (aspects.isEmpty())
        return emptyItem();
    const Palette &pal = appPalette();
    QList<QWidget *> rows;
    for (const QJsonObject &a : orderedAspects(aspects)) {
        const bool practised = record::number(a, QStringLiteral("attempts")) > 0;
        const double rating = record::number(a, QStringLiteral("rating"));
        // The aspect's own colour is used only for the dot. The bar and the number take their
        // colour from the score.
        const QColor colour = parseHexColor(record::text(a, QStringLiteral("color")), pal.accent);
        auto *name = new ClampedText(aspectName(a), kit::font(12.5, 600), pal.textSecondary, 3);
        name->setObjectName(QStringLiteral("abilityName"));
        // The fixed widths of the name here and the value below give the bars the same start and
        // end in every row.
        name->setFixedWidth(92);
        const QColor band = scoreBandColour(rating / 100);
        // A practised aspect gets at least 3 percent of the bar: a rating of 1 is drawn as 0.03,
        // while its number still reads 1. An untried one has an empty bar and a dash, which keeps
        // it apart from a practised one rated 0.
        auto *bar = new ProgressBar(practised ? std::max(rating, 3.0) / 100 : 0, practised ? band : QColor(0x3F, 0x3F, 0x4A), 10);
        bar->setObjectName(QStringLiteral("abilityBar"));
        auto *value = practised ? kit::label(localizedRounded(rating), 12.5, 800, band)
                                : kit::label(QStringLiteral("—"), 12.5, 800, pal.textMuted);
        value->setObjectName(QStringLiteral("abilityValue"));
        value->setFixedWidth(30);
        value->setAlignment(Qt::AlignCenter);
        auto *row = hbox({ new AspectDot(colour), name, bar, value }, 10, { 0, 0, 1, 0 });
        row->setObjectName(QStringLiteral("abilityRow"));
        rows << row;
    }
    auto *body = vbox({ sectionTitle(textFor(QStringLiteral("w_progress_page_abilities_title")), QStringLiteral("bar_chart"), pal.accent2),
        vbox(rows, 12) }, 0);
    auto *section = sectionCard(body);
    section->setObjectName(QStringLiteral("abilities"));
    return section;
}

// Returns a list and not one widget, so that an unpractised report adds nothing at all, while
// otherwise the gap, the title, the card and the closing line each become items of the page.
QList<QWidget *> ProgressPageState::levelBreakdownSection(const QJsonObject &progress)
{
    const QList<QJsonObject> entries = mapList(progress, QStringLiteral("level_breakdown"));
    const auto hardest = hardestLevel(entries);
    if (!hardest)
        return {};
    const Palette &pal = appPalette();
    QList<QWidget *> rows;
    for (const QJsonObject &e : entries) {
        const QString level = record::text(e, QStringLiteral("level"));
        const double attempts = record::number(e, QStringLiteral("attempts"));
        const QString text = attempts > 0
            ? textFor(QStringLiteral("w_progressdetail_x_of_y_correct"),
                  { { QStringLiteral("a"), e.value(QStringLiteral("correct")).isDouble() ? e.value(QStringLiteral("correct")).toVariant() : QVariant(0) },
                      { QStringLiteral("b"), e.value(QStringLiteral("attempts")).toVariant() } })
            : textFor(QStringLiteral("w_progressdetail_no_practice"));
        auto *label = named(kit::label(text, 12.5, 500, pal.textMuted), QStringLiteral("levelText"));
        QList<QWidget *> top { new LevelBadge(level), label };
        // The percentage depends on the accuracy being present, not on the attempts. Without it
        // the label is left out and the bar is empty; hbox() ignores the third stretch factor
        // then.
        const bool hasAccuracy = record::hasNumber(e, QStringLiteral("accuracy"));
        const double accuracy = record::number(e, QStringLiteral("accuracy"));
        if (hasAccuracy)
            top << named(kit::label(percentText(e.value(QStringLiteral("accuracy")).toVariant()), 13, 900,
                             scoreBandColour(accuracy / 100)),
                QStringLiteral("levelAccuracy"));
        // Accuracy is on a scale of 0 to 100 and the bar expects 0 to 1, so 80 becomes 0.8.
        auto *row = vbox({ hbox(top, 10, { 0, 1, 0 }), new ProgressBar(hasAccuracy ? accuracy / 100 : 0, levelColorWarm(level), 6) }, 6);
        row->setObjectName(QStringLiteral("levelRow"));
        rows << row;
    }
    auto *closing = named(kit::label(textFor(QStringLiteral("w_progressdetail_hardest_prefix")) + u' ' + isolated(*hardest) + u' '
                                  + textFor(QStringLiteral("w_progressdetail_hardest_suffix")),
                              12.5, 500, pal.textMuted),
        QStringLiteral("hardestLevel"));
    closing->setWordWrap(true);
    auto *card = sectionCard(vbox(rows, 12));
    card->setObjectName(QStringLiteral("levelBreakdown"));
    return { spacer(18), sectionTitle(textFor(QStringLiteral("w_progressdetail_level_breakdown_title"))), card, closing };
}

QWidget *ProgressPageState::subcategorySection(const QJsonObject &progress)
{
    const Palette &pal = appPalette();
    const QList<QJsonObject> subs = mapList(progress, QStringLiteral("subcategories"));
    QList<QWidget *> items { sectionTitle(textFor(QStringLiteral("w_progressdetail_subcat_title"))) };
    if (subs.isEmpty()) {
        auto *panel = new MessagePanel(QStringLiteral("search"), textFor(QStringLiteral("w_progressdetail_subcat_empty_title")),
            textFor(QStringLiteral("w_progressdetail_subcat_empty_subtitle")));
        panel->setObjectName(QStringLiteral("subcatEmpty"));
        items << panel;
    } else {
        QList<QWidget *> rows;
        // With 9 entries the closed list shows 6 and the open one 9; with 4 entries both show 4.
        // The 6 here and the one in the test for the toggle button belong together.
        const qsizetype shown = m_subcategoriesExpanded ? subs.size() : std::min<qsizetype>(6, subs.size());
        for (qsizetype i = 0; i < shown; ++i) {
            const QJsonObject &s = subs.at(i);
            const double accuracy = record::number(s, QStringLiteral("accuracy"));
            const QColor band = scoreBandColour(accuracy / 100);
            auto *name = new ClampedText(subcategoryName(s) + QStringLiteral(" — ") + categoryLabel(s), kit::font(13, 600), pal.text, 2);
            name->setObjectName(QStringLiteral("subcatName"));
            auto *pct = named(kit::label(percentText(s.value(QStringLiteral("accuracy")).isDouble()
                                                 ? s.value(QStringLiteral("accuracy")).toVariant()
                                                 : QVariant(0)),
                                  13, 900, band),
                QStringLiteral("subcatAccuracy"));
            auto *counters = new QWidget;
            auto *flow = new QHBoxLayout(counters);
            flow->setContentsMargins(0, 0, 0, 0);
            flow->setSpacing(12);
            flow->addWidget(counterText(QStringLiteral("w_progressdetail_subcat_answered"), s.value(QStringLiteral("total")), pal.textSecondary));
            flow->addWidget(counterText(QStringLiteral("w_progressdetail_subcat_correct"), s.value(QStringLiteral("correct")), pal.success));
            flow->addWidget(counterText(QStringLiteral("w_progressdetail_subcat_incorrect"), s.value(QStringLiteral("incorrect")), pal.wrong));
            flow->addWidget(counterText(QStringLiteral("w_progressdetail_subcat_new"), s.value(QStringLiteral("new_count")), pal.gold));
            flow->addStretch(1);
            auto *row = vbox({ hbox({ name, pct }, 10, { 1, 0 }), new ProgressBar(accuracy / 100, band, 6), counters }, 6);
            row->setObjectName(QStringLiteral("subcatRow"));
            rows << row;
        }
        // With exactly 6 entries nothing is hidden, so no button is offered.
        if (subs.size() > 6) {
            const QString label = m_subcategoriesExpanded
                ? textFor(QStringLiteral("w_progressdetail_show_less"))
                : textFor(QStringLiteral("w_progressdetail_show_all"), { { QStringLiteral("count"), int(subs.size()) } });
            auto *toggle = new QPushButton(label);
            toggle->setObjectName(QStringLiteral("subcatToggle"));
            toggle->setFlat(true);
            toggle->setCursor(Qt::PointingHandCursor);
            toggle->setFont(kit::font(13, 700));
            toggle->setStyleSheet(QStringLiteral("QPushButton{color:%1;border:none;background:transparent;padding:4px;}")
                                      .arg(pal.accent.name()));
            QPointer<ProgressPageState> self(this);
            // The click leads through changed() to ProgressPage::rebuild(), which replaces the
            // report that this button is part of. Nothing after the call should count on the
            // button.
            QObject::connect(toggle, &QPushButton::clicked, toggle, [self] {
                if (self)
                    self->toggleSubcategories();
            });
            rows << toggle;
        }
        auto *card = sectionCard(vbox(rows, 14));
        card->setObjectName(QStringLiteral("subcategories"));
        items << card;
    }
    auto *section = vbox(items, 0);
    section->setObjectName(QStringLiteral("subcategorySection"));
    return section;
}

// ---- ProgressPage ----

ProgressPage::ProgressPage(QWidget *parent)
    : TitledPage(textFor(QStringLiteral("progress_title")), new QWidget, parent)
    , m_state(new ProgressPageState(this))
{
    setObjectName(QStringLiteral("progressPage"));
    // For the tools that drive the real program: the report's first section, once it is shown.
    traceControlPlaces(this, { QStringLiteral("ratingExplainer") });
    auto *refresh = new IconButton(QStringLiteral("refresh"), textFor(QStringLiteral("a11y_refresh")), [this] {
        m_state->clearCoachText();
        auto loading = m_state->load();
    });
    refresh->setObjectName(QStringLiteral("progressRefresh"));
    appBar()->addAction(refresh);
    // The layout must exist before the first rebuild(), which puts its view into it.
    m_host = new QVBoxLayout(body());
    m_host->setContentsMargins(0, 0, 0, 0);
    connect(m_state, &ProgressPageState::changed, this, &ProgressPage::rebuild);
    // The learned language and the interface language change what the report says.
    connect(&AppState::instance(), &AppState::changed, this, &ProgressPage::rebuild);
    // There is no report yet, so this first build shows the loading view. The signal is connected
    // before load() starts, because load() emits changed() before its first await.
    rebuild();
    auto loading = m_state->load();
}

// Assembles the report from top to bottom; the order in which items are appended is the order on
// the page. The progress reference points into the state object, so nothing called while building
// may replace the state's report.
QWidget *ProgressPage::buildReport(const QJsonObject &progress)
{
    const Palette &pal = appPalette();
    QList<QWidget *> items;
    items << new SectionHeader(textFor(QStringLiteral("w_home_feature_progress")), textFor(QStringLiteral("w_progress_page_subtitle")));

    // Coach.
    auto *coachLabel = kit::label(textFor(QStringLiteral("w_progress_page_coach_label")), 11.5, 600, pal.textMuted);
    auto *coach = new ClampedText(m_state->shownCoachText(), kit::font(13.5, 500), pal.text);
    coach->setObjectName(QStringLiteral("coachText"));
    auto *coachCard = makeTintCard(hbox({ new IconBadge(QStringLiteral("lightbulb"), pal.gold, 40), vbox({ coachLabel, coach }, 4) }, 12, { 0, 1 }),
        QMargins(16, 16, 16, 16));
    coachCard->setObjectName(QStringLiteral("coachCard"));
    items << coachCard;

    // Overall figures.
    const auto cell = [&](const QString &value, const QString &labelKey, const QColor &colour, const QString &name) {
        auto *v = named(kit::label(value, 20, 900, colour), name);
        v->setAlignment(Qt::AlignCenter);
        auto *l = new ClampedText(textFor(labelKey), kit::font(11.5, 500), pal.textMuted, 2, 1.0, Qt::AlignHCenter);
        return vbox({ v, l }, 4);
    };
    const QString level = record::text(progress, QStringLiteral("level"));
    const QJsonValue points = progress.value(QStringLiteral("points"));
    const QJsonValue wins = progress.value(QStringLiteral("wins"));
    const double overall = record::number(progress, QStringLiteral("overall_rating"));
    auto *overallRow = hbox({ cell(level, QStringLiteral("w_pr_level_label"), levelColorWarm(level), QStringLiteral("overallLevel")),
                                cell(localizeDigits(points.isDouble() ? points.toVariant() : QVariant(0)), QStringLiteral("w_home_stat_points"), pal.accent, QStringLiteral("overallPoints")),
                                cell(localizeDigits(wins.isDouble() ? wins.toVariant() : QVariant(0)), QStringLiteral("w_home_stat_wins"), pal.success, QStringLiteral("overallWins")),
                                cell(localizeDigits(roundedScore(overall)), QStringLiteral("w_progress_page_stat_overall"), scoreBandColour(overall / 100), QStringLiteral("overallRating")) },
        8, { 1, 1, 1, 1 });
    auto *overallCard = makeTintCard(overallRow, QMargins(12, 16, 12, 16));
    overallCard->setObjectName(QStringLiteral("overallCard"));
    items << overallCard;

    items << m_state->ratingExplainerSection(progress);
    items << m_state->timelineSection(progress);
    items << m_state->abilitiesSection(progress);
    items << m_state->levelBreakdownSection(progress);
    items << m_state->subcategorySection(progress);

    // The card is added only if the learned language offers the readiness feature. The page behind
    // it is created on the tap.
    if (featureAvailable(readAppState().currentLearnLang(), LangFeature::readiness)) {
        auto *text = kit::label(textFor(QStringLiteral("wn_home_feature_readiness")), 14, 700, pal.text);
        auto *chevron = new IconView(QStringLiteral("chevron_right"), pal.textMuted, 20, true);
        auto *card = new AppCard(hbox({ new IconBadge(QStringLiteral("verified"), pal.success, 36), text, chevron }, 12, { 0, 1, 0 }));
        QPointer<ProgressPage> self(this);
        auto *tap = tappableCard(card, [self] {
            if (self)
                auto pushing = pushPage(self, new ExamReadinessPage);
        });
        tap->setObjectName(QStringLiteral("readinessCard"));
        items << tap;
    }

    // Set only by a load that fell back to the stored copies; the next successful load clears it
    // and the notice goes away.
    if (m_state->showingCached()) {
        auto *note = hbox({ new IconView(QStringLiteral("cloud_off"), pal.textMuted, 16),
                              named(kit::label(textFor(QStringLiteral("path_cached")), 12, 500, pal.textMuted), QStringLiteral("cachedText")) },
            6, { 0, 1 });
        note->setObjectName(QStringLiteral("cachedNotice"));
        items << note;
    }

    // The history can be absent even though the report is shown, namely when only the progress had
    // a stored copy. In that case, and for an empty list, the header is left out together with the
    // rows.
    if (m_state->history()) {
        const QList<QJsonObject> quizzes = ProgressPageState::recentQuizzes(*m_state->history());
        if (!quizzes.isEmpty()) {
            auto *all = new QPushButton(textFor(QStringLiteral("w_home_solo")));
            all->setObjectName(QStringLiteral("historyAll"));
            all->setFlat(true);
            all->setCursor(Qt::PointingHandCursor);
            all->setStyleSheet(QStringLiteral("QPushButton{color:%1;border:none;background:transparent;font-weight:700;}").arg(pal.accent.name()));
            QPointer<ProgressPage> self(this);
            connect(all, &QPushButton::clicked, all, [self] {
                if (self)
                    auto pushing = pushPage(self, new ActivityHistoryPage(QStringLiteral("solo")));
            });
            items << new SectionHeader(textFor(QStringLiteral("progress_history")), QString(), all);
            QList<QWidget *> rows;
            const bool fa = uiLang() == Lang::fa;
            for (const QJsonObject &q : quizzes) {
                const double correct = record::number(q, QStringLiteral("correct"), 0);
                const double total = record::number(q, QStringLiteral("total"), 1);
                // Compares without dividing, so a total of 0 does no harm. Half right is enough
                // for the success colour: 5 of 10 gives 10 >= 10, while 4 of 9 gives 8 >= 9 and
                // the other colour. The defaults make an entry without numbers 0 of 1.
                const QColor colour = 2 * correct >= total ? pal.success : pal.danger2;
                const qint64 categoryId = record::id(q, QStringLiteral("category_id")).value_or(0);
                // The Persian interface shows the name stored in the record. The others look it up
                // by the id, and an unknown id leaves the title empty.
                const QString title = fa ? record::text(q, QStringLiteral("category_name_fa")) : localCategoryName(categoryId).value_or(QString());
                const QString created = record::text(q, QStringLiteral("created_at"));
                // Only the part of the timestamp before the first space is passed on; text without
                // a space goes through whole.
                const QString subtitle = record::text(q, QStringLiteral("level")) + QStringLiteral(" · ") + localDateTimeText(created.section(u' ', 0, 0));
                const QJsonValue c = q.value(QStringLiteral("correct")), t = q.value(QStringLiteral("total"));
                auto *score = kit::label(countOfTotal(c.isDouble() ? c.toVariant() : QVariant(0), t.isDouble() ? t.toVariant() : QVariant(0)),
                    14, 900, pal.text);
                score->setObjectName(QStringLiteral("quizScore"));
                // Keeps the count before the total when the interface runs from right to left.
                score->setLayoutDirection(Qt::LeftToRight);
                auto *row = new ActionRow(QStringLiteral("quiz"), colour, title, subtitle, score);
                row->setObjectName(QStringLiteral("quizRow"));
                rows << row;
            }
            auto *group = new ActionRowGroup(rows);
            group->setObjectName(QStringLiteral("recentQuizzes"));
            items << group;
        }
    }
    return pageList(items, false, 14);
}

void ProgressPage::rebuild()
{
    QWidget *next = nullptr;
    // The error is tested first because an earlier report may still be held: a failed refresh with
    // no stored copy shows the error and not the old figures. The loading view therefore appears
    // only when there is neither an error nor a report.
    if (m_state->error()) {
        QPointer<ProgressPageState> state(m_state);
        // The retry needs no rebuild of its own, since load() clears the error and emits changed()
        // at the start.
        next = new ErrorView(m_state->error(), [state] {
            if (state)
                auto loading = state->load();
        });
        next->setObjectName(QStringLiteral("progressError"));
    } else if (!m_state->progress()) {
        next = new LoadingView;
        next->setObjectName(QStringLiteral("progressLoading"));
    } else {
        next = buildReport(*m_state->progress());
        next->setObjectName(QStringLiteral("progressReport"));
    }
    // Remembers the view now shown, so that the next rebuild can pass it on as the one to replace.
    m_current = replaceBody(m_host, m_current, next);
}
