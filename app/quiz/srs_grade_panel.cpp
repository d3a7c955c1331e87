/*
 * Draws the grade boxes after a judged answer and the summary at the end of a session. The panel
 * listens to the page state: each change runs rebuild, which makes new boxes only when its key
 * differs and otherwise just updates whether they can be tapped. A tap is held in m_tappedAt and
 * handed to the state's onGrade. The summary counts the given grades at once, then loads the due
 * counts through its own state object the first time it is shown, and adds their lines when that
 * state signals a change. Both use the same box class and grade order.
 */
#include "quiz/srs_grade_panel.h"

#include "api/api_client.h"
#include "db/content_repository.h"
#include "quiz/quiz_page_state.h"
#include "quiz/srs_interval_label.h"
#include "ui/kit/cards.h"
#include "ui/kit/kit_style.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/values/digits.h"
#include "ui/values/json_values.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QJsonObject>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <cmath>

namespace {

constexpr int kGradePanelGap = 6;
constexpr qreal kGradeBoxRadius = 12;

ClampedText *gradePanelNote(const QString &key)
{
    auto *note = new ClampedText(textFor(key), kit::font(12.5, 500), appPalette().textMuted, 2, 1.2, Qt::AlignHCenter);
    note->setObjectName(key);
    return note;
}

// Empties a layout for refilling. The widgets are hidden at once but deleted later, since a
// rebuild can start from a click on one of the boxes being removed, whose handler is then still
// running. After takeAt the layout no longer owns the item, hence the delete.
void gradePanelClear(QLayout *column)
{
    while (QLayoutItem *item = column->takeAt(0)) {
        if (QWidget *w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
}

// A due count from srs_overview: a JSON number (truncated) or a text holding an integer.
std::optional<int> gradeSummaryCount(const QJsonValue &value)
{
    if (value.isDouble()) {
        const std::optional<qint64> n = asWhole(value, wholeIntRange);
        return n ? std::optional<int>(int(*n)) : std::nullopt;
    }
    if (value.isString()) {
        // Surrounding blanks are allowed, but the rest must be a whole integer: " 12 " gives 12,
        // while "12.5" gives none.
        bool ok = false;
        const int n = value.toString().trimmed().toInt(&ok);
        if (ok)
            return n;
    }
    return std::nullopt;
}

ApiQuery gradeSummaryQuery()
{
    return { { QStringLiteral("limit"), QStringLiteral("1") } };
}

} // namespace

// The position in this list is also the index of the counts in countGrades and of the summary
// tiles, so a change of order moves all of them together.
const QStringList &srsGradeOrder()
{
    static const QStringList order { QStringLiteral("again"), QStringLiteral("hard"), QStringLiteral("good"),
        QStringLiteral("easy") };
    return order;
}

// ---------------------------------------------------------------- SrsGradeBox

SrsGradeBox::SrsGradeBox(QString grade, QString headline, QString detail, QColor colour, qreal borderAlpha,
    qreal fillAlpha, QFont headlineFont, QFont detailFont, QWidget *parent)
    : QAbstractButton(parent)
    , m_grade(std::move(grade))
    , m_headline(std::move(headline))
    , m_detail(std::move(detail))
    , m_colour(colour)
    , m_borderAlpha(borderAlpha)
    , m_fillAlpha(fillAlpha)
{
    setObjectName(QStringLiteral("grade_") + m_grade);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(m_headline);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(6, 10, 6, 10);
    col->setSpacing(3);
    auto *head = new ClampedText(m_headline, std::move(headlineFont), m_colour, 2, 1.1, Qt::AlignHCenter);
    head->setObjectName(QStringLiteral("headline"));
    auto *sub = new ClampedText(m_detail, std::move(detailFont), appPalette().textMuted, 2, 1.1, Qt::AlignHCenter);
    sub->setObjectName(QStringLiteral("detail"));
    for (QWidget *w : { static_cast<QWidget *>(head), static_cast<QWidget *>(sub) }) {
        // Mouse events pass through the labels to the button beneath, so the text is part of the
        // clickable area.
        w->setAttribute(Qt::WA_TransparentForMouseEvents);
        col->addWidget(w);
    }
}

void SrsGradeBox::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // The inset of 0.65 is half the 1.3 pen width, so the outer edge of the border falls on the
    // widget's edge and is not cut off.
    path.addRoundedRect(QRectF(rect()).adjusted(0.65, 0.65, -0.65, -0.65), kGradeBoxRadius, kGradeBoxRadius);
    if (m_fillAlpha > 0)
        p.fillPath(path, kit::alpha(m_colour, m_fillAlpha));
    else if (underMouse() && isEnabled())
        p.fillPath(path, kit::alpha(m_colour, 0.06));
    p.strokePath(path, QPen(kit::alpha(m_colour, m_borderAlpha), 1.3));
}

void SrsGradeBox::changeEvent(QEvent *e)
{
    if (e->type() == QEvent::EnabledChange) {
        if (isEnabled()) {
            setGraphicsEffect(nullptr);
        } else {
            auto *fade = new QGraphicsOpacityEffect(this);
            fade->setOpacity(0.5);
            setGraphicsEffect(fade);
        }
    }
    QAbstractButton::changeEvent(e);
}

// ---------------------------------------------------------------- SrsGradePanel

SrsGradePanel::SrsGradePanel(QuizPageState *state, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_column(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("srsGradePanel"));
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(8);
    if (m_state)
        connect(m_state, &QuizPageState::changed, this, &SrsGradePanel::rebuild);
    // The state may already hold a schedule, and without a state no signal would ever come to hide
    // the panel.
    rebuild();
}

// Applies the grade to the schedule from before the latest answer, so the box shows the interval
// that this grade would give, not one built on top of the grade already recorded while checking.
QString SrsGradePanel::intervalText(const SrsState &previous, const QString &grade)
{
    return srsIntervalLabel(previous.next(grade).interval_days, QStringLiteral("srs_gap_today"));
}

QList<SrsGradeBox *> SrsGradePanel::boxes() const
{
    QList<SrsGradeBox *> out;
    for (const QString &grade : srsGradeOrder())
        if (auto *box = findChild<SrsGradeBox *>(QStringLiteral("grade_") + grade); box && box->isVisibleTo(this))
            out << box;
    return out;
}

void SrsGradePanel::rebuild()
{
    const std::optional<PreviousSrs> prev = m_state ? m_state->previousSrs() : std::nullopt;
    const bool last = m_state && m_state->index() + 1 >= m_state->questions().size();
    // The key joins the schedule, the last-question flag, the index and the answer count, so two
    // questions with equal schedules still get boxes of their own. A change that leaves it alone,
    // such as the busy flag, rebuilds nothing.
    const QString key = !prev ? QStringLiteral("none")
                              : QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
                                    .arg(prev->lastCorrect)
                                    .arg(prev->state.interval_days)
                                    .arg(prev->state.ease)
                                    .arg(prev->state.reps)
                                    .arg(last)
                                    .arg(m_state->index())
                                    .arg(m_state->answers().size());
    // The tap's hold ends with the next answer, or when the page's own busy flag takes over (a
    // failed finish leaves the boxes usable again).
    if (m_state && m_tappedAt && (*m_tappedAt != m_state->answers().size() || m_state->busy()))
        m_tappedAt.reset();
    // The hold is released before this early return so that refreshEnabled sees the new state: a
    // tap made at 3 answers stays held while the count is 3 and the page is not busy, and ends at
    // 4.
    if (key == m_builtFor) {
        refreshEnabled();
        return;
    }
    m_builtFor = key;
    gradePanelClear(m_column);
    if (!prev) {
        hide();
        return;
    }
    show();
    const Palette &pal = appPalette();
    if (prev->lastCorrect) {
        m_column->addWidget(gradePanelNote(QStringLiteral("srs_question_grade")));
        auto *row = new QWidget(this);
        auto *boxes = new QHBoxLayout(row);
        boxes->setContentsMargins(0, 0, 0, 0);
        boxes->setSpacing(kGradePanelGap);
        for (const QString &grade : srsGradeOrder()) {
            auto *box
                = new SrsGradeBox(grade, textFor(QStringLiteral("srs_") + grade), intervalText(prev->state, grade),
                    pal.gradeColor(grade), 0.6, 0, kit::font(13.5, 900), kit::font(10.5, 500), row);
            connect(box, &QAbstractButton::clicked, this, [this, grade] { tap(grade); });
            boxes->addWidget(box, 1);
        }
        m_column->addWidget(row);
        m_column->addWidget(gradePanelNote(last ? QStringLiteral("srs_rate_finish") : QStringLiteral("srs_rate_next")));
    } else {
        // After a wrong answer there is nothing to choose: a single box, whose second line names
        // the next step in place of an interval.
        m_column->addWidget(gradePanelNote(QStringLiteral("srs_question_wrong")));
        const QString again = QStringLiteral("again");
        auto *box = new SrsGradeBox(again, textFor(QStringLiteral("srs_again")),
            textFor(last ? QStringLiteral("quiz_finish") : QStringLiteral("next")), pal.gradeColor(again), 0.6, 0.1,
            kit::font(15, 900), kit::font(12.5, 500), this);
        connect(box, &QAbstractButton::clicked, this, [this, again] { tap(again); });
        m_column->addWidget(box);
    }
    refreshEnabled();
}

void SrsGradePanel::refreshEnabled()
{
    const bool enabled = m_state && !m_state->busy() && !m_tappedAt;
    for (SrsGradeBox *box : findChildren<SrsGradeBox *>())
        box->setEnabled(enabled);
}

void SrsGradePanel::tap(const QString &grade)
{
    if (!m_state || m_state->busy() || m_tappedAt)
        return;
    // Sending a grade is not busy work for the page, so a second tap before the next question
    // would grade again and skip a question.
    m_tappedAt = m_state->answers().size();
    // The hold is set and shown before onGrade starts, because onGrade may signal a change and so
    // run rebuild while this call is still going.
    refreshEnabled();
    // The returned task need not be kept: a QCoro task starts at once and runs on after its handle
    // is destroyed.
    auto run = m_state->onGrade(grade);
}

// ---------------------------------------------------------------- SessionSummaryState

SessionSummaryState::SessionSummaryState(bool isLocal, QObject *parent)
    : QObject(parent)
    , m_isLocal(isLocal)
{ }

// Loads the two due counts once. m_started is set before the first wait, so a second call in the
// meantime sends nothing, and it stays set after a failure, so there is no second try.
QCoro::Task<void> SessionSummaryState::loadCounts()
{
    if (m_started)
        co_return;
    m_started = true;
    // This object can be destroyed while the request is out, so the results stay in locals and the
    // guarded pointer is tested before any member is touched again.
    QPointer<SessionSummaryState> self(this);
    std::optional<int> tomorrow, week;
    if (m_isLocal) {
        try {
            const QPair<int, int> counts = ContentRepository::instance().srsUpcomingCounts();
            tomorrow = counts.first;
            week = counts.second;
        } catch (...) { }
    } else {
        try {
            const QJsonValue answer
                = co_await ApiClient::instance().get(QStringLiteral("srs_overview"), gradeSummaryQuery());
            const QJsonObject counts = answer.toObject().value(QLatin1String("counts")).toObject();
            tomorrow = gradeSummaryCount(counts.value(QLatin1String("tomorrow")));
            week = gradeSummaryCount(counts.value(QLatin1String("week")));
        } catch (...) { }
    }
    if (!self)
        co_return;
    m_done = true;
    // Both counts or none: with tomorrow known and week unreadable, neither is stored and changed
    // is not sent, so the count lines stay hidden.
    if (!tomorrow || !week)
        co_return;
    m_tomorrow = tomorrow;
    m_week = week;
    Q_EMIT changed();
}

// ---------------------------------------------------------------- SessionSummary

SessionSummary::SessionSummary(const QList<QuizAnswer> &answers, bool isLocal, QWidget *parent)
    : QWidget(parent)
    , m_state(new SessionSummaryState(isLocal, this))
    , m_counts(countGrades(answers))
{
    setObjectName(QStringLiteral("sessionSummary"));
    const Palette &pal = appPalette();
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 14, 0, 0);
    auto *inner = new QWidget;
    auto *col = new QVBoxLayout(inner);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(10);
    auto *title = new ClampedText(
        textFor(QStringLiteral("sum_title")), kit::font(13, 700), pal.textMuted, 0, 1.2, Qt::AlignHCenter);
    title->setObjectName(QStringLiteral("sum_title"));
    col->addWidget(title);
    auto *row = new QWidget;
    auto *tiles = new QHBoxLayout(row);
    tiles->setContentsMargins(0, 0, 0, 0);
    tiles->setSpacing(kGradePanelGap);
    for (int i = 0; i < srsGradeOrder().size(); ++i) {
        const QString &grade = srsGradeOrder().at(i);
        // The box serves here as a plain tile: the count is the headline and the grade's name the
        // detail, and the lines below take away focus, clicks and the hand cursor.
        auto *tile = new SrsGradeBox(grade, localizeDigits(m_counts.value(i)), textFor(QStringLiteral("srs_") + grade),
            pal.gradeColor(grade), 0.55, 0, kit::font(18, 900), kit::font(11, 500), row);
        tile->setFocusPolicy(Qt::NoFocus);
        tile->setAttribute(Qt::WA_TransparentForMouseEvents);
        tile->setCursor(Qt::ArrowCursor);
        tiles->addWidget(tile, 1);
    }
    col->addWidget(row);
    m_countLines = new QWidget;
    m_countLines->setObjectName(QStringLiteral("sumCounts"));
    auto *lines = new QVBoxLayout(m_countLines);
    lines->setContentsMargins(0, 2, 0, 0);
    lines->setSpacing(4);
    m_countLines->hide();
    col->addWidget(m_countLines);
    outer->addWidget(new AppCard(inner, QMargins(14, 14, 14, 14)));
    connect(m_state, &SessionSummaryState::changed, this, &SessionSummary::rebuildCounts);
}

// One counter for each grade in srsGradeOrder; answers without a grade or with an unknown one are
// skipped. Grades good, good, again and one ungraded answer give 1, 0, 2, 0.
QList<int> SessionSummary::countGrades(const QList<QuizAnswer> &answers)
{
    QList<int> counts(srsGradeOrder().size(), 0);
    for (const QuizAnswer &a : answers)
        if (a.grade)
            if (const qsizetype i = srsGradeOrder().indexOf(*a.grade); i >= 0)
                ++counts[i];
    return counts;
}

void SessionSummary::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    // Runs at each show, but loadCounts acts only the first time; dropping the task does not stop
    // the load.
    auto load = m_state->loadCounts();
}

void SessionSummary::rebuildCounts()
{
    auto *lines = static_cast<QVBoxLayout *>(m_countLines->layout());
    gradePanelClear(lines);
    if (!m_state->loaded()) {
        m_countLines->hide();
        return;
    }
    const Palette &pal = appPalette();
    const int tomorrow = *m_state->tomorrow();
    const int week = *m_state->week();
    // A count of 0 is worded as nothing due tomorrow, and the second line appears only for a week
    // above 0: tomorrow 0 and week 5 give the "nothing" text followed by the line with 5.
    auto *first
        = new ClampedText(tomorrow < 1 ? textFor(QStringLiteral("sum_nothing_tomorrow"))
                                       : textFor(QStringLiteral("sum_tomorrow"), { { QStringLiteral("n"), tomorrow } }),
            kit::font(14, 800), pal.text, 0, 1.2, Qt::AlignHCenter);
    first->setObjectName(QStringLiteral("sumTomorrow"));
    lines->addWidget(first);
    if (week > 0) {
        auto *later = new ClampedText(textFor(QStringLiteral("sum_due_later"), { { QStringLiteral("n"), week } }),
            kit::font(12, 500), pal.textMuted, 0, 1.2, Qt::AlignHCenter);
        later->setObjectName(QStringLiteral("sumWeek"));
        lines->addWidget(later);
    }
    m_countLines->show();
}
