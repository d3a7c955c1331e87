/*
 * Runs a timed mock exam on one page: a state object holds questions, answers, countdown and the
 * server's result, and the page draws what that state says. Taps in the exam view call the state,
 * which emits changed(); the page then queues a rebuild that swaps its whole content for the exam,
 * loading or result view. The countdown goes a separate way, through clockChanged(), and updates
 * the clock pill in place. The submit buttons pass through the page's confirmSubmit(), while the
 * clock calls the state's submit() directly. Coroutines can resume after their object is gone, so
 * they check a QPointer before touching members.
 */
#include "citizenship/citizenship_mock_exam_page.h"

#include "api/api_client.h"
#include "api/api_errors.h"
#include "citizenship/citizenship_result_view.h"
#include "citizenship/citizenship_view_parts.h"
#include "citizenship/exam_option_tile.h"
#include "state/app_state.h"
#include "core/clock.h"
#include "ui/learning/quiz_controls/quiz_controls.h"
#include "ui/kit/app_button.h"
#include "ui/kit/cards.h"
#include "ui/kit/control_trace.h"
#include "ui/kit/elements.h"
#include "ui/kit/error_views.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/report_dialog.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/values/digits.h"
#include "ui/values/json_values.h"
#include "ui/values/localized_field.h"
#include "ui/learning/word_views/tappable_text.h"
#include "ui/learning/word_views/word_popup.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

// ---------------------------------------------------------------- state

CitizenshipMockExamState::CitizenshipMockExamState(QJsonObject startMap, QObject *parent)
    : QObject(parent)
    , m_startMap(std::move(startMap))
    , m_questions(examQuestions(m_startMap))
    , m_timeLimit(examTimeLimit(m_startMap))
    , m_remaining(m_timeLimit)
    , m_startedAtMs(Clock::monotonicMs())
    , m_ticker(new QTimer(this))
    , m_generation(readAppState().generation())
{
    // The initializers above lean on the order in which the header declares the members:
    // m_startMap is filled before the questions and the time limit are read from it, and
    // m_timeLimit before m_remaining copies it. The one-second interval only sets how often tick()
    // looks at the clock; the time left does not come from counting ticks.
    m_ticker->setInterval(1000);
    connect(m_ticker, &QTimer::timeout, this, &CitizenshipMockExamState::tick);
    m_ticker->start();
}

// The ticker is a child object, so it still exists here; QObject's destructor deletes it
// afterwards.
CitizenshipMockExamState::~CitizenshipMockExamState() { stop(); }

std::optional<int> CitizenshipMockExamState::chosenFor(const QJsonObject &question) const
{
    return m_answers.chosenFor(examQuestionId(question));
}

bool CitizenshipMockExamState::tickerActive() const { return m_ticker->isActive(); }

qint64 CitizenshipMockExamState::elapsedSeconds() const
{
    // Integer division drops the started second: 1999 ms count as 1, so a limit of 3600 shows 3599
    // then. The lower bound of 0 keeps the shown time from exceeding the limit.
    return qMax<qint64>(0, (Clock::monotonicMs() - m_startedAtMs) / 1000);
}

void CitizenshipMockExamState::tick()
{
    if (m_result)
        return;
    // May fall below zero when a tick comes late. With a limit of 3600 and 3603 seconds elapsed,
    // left is -3, the pill shows 0 and the hand-in below still starts.
    const qint64 left = qint64(m_timeLimit) - elapsedSeconds();
    const int shown = int(qMax<qint64>(0, left));
    // Timer ticks are not exact, so two of them can fall within the same second; the second one
    // then emits nothing.
    if (shown != m_remaining) {
        m_remaining = shown;
        Q_EMIT clockChanged();
    }
    if (left < 1 && !m_autoSubmitted) {
        // Set before submit() so that the ticks after a failed hand-in, which find the ticker
        // still running, do not send the answers again every second. The learner can still hand in
        // with the button.
        m_autoSubmitted = true;
        m_timeUp = true;
        // A QCoro task starts at once and runs on after its handle is destroyed, so nothing has to
        // keep run alive.
        auto run = submit();
    }
}

void CitizenshipMockExamState::choose(int position)
{
    // While a hand-in runs the answers must stay as they were sent, and after the result they are
    // final. With no questions, currentQuestion() would give an empty object and the answer would
    // be filed under an id that belongs to no question.
    if (m_result || m_submitting || m_questions.isEmpty())
        return;
    // Answers are keyed by question id, not by place in the list, so chosenFor() finds them from
    // the question object alone.
    m_answers.choose(examQuestionId(currentQuestion()), position);
    Q_EMIT changed();
}

void CitizenshipMockExamState::moveTo(int index)
{
    // All navigation ends here, so previous() on index 0 asks for -1 and next() on the last
    // question asks for questionCount(); both are dropped without a signal. An empty exam rejects
    // every index.
    if (index < 0 || index >= questionCount())
        return;
    m_index = index;
    m_showTranslation = false;
    Q_EMIT changed();
}

void CitizenshipMockExamState::previous() { moveTo(m_index - 1); }

void CitizenshipMockExamState::next() { moveTo(m_index + 1); }

void CitizenshipMockExamState::jump(int index) { moveTo(index); }

void CitizenshipMockExamState::toggleTranslation()
{
    // Without a translation the flag stays off, so it cannot be on for a question that has nothing
    // to show.
    if (!examPromptTranslation(currentQuestion()))
        return;
    m_showTranslation = !m_showTranslation;
    Q_EMIT changed();
}

void CitizenshipMockExamState::setOnlyWrong(bool on)
{
    if (m_onlyWrong == on)
        return;
    m_onlyWrong = on;
    Q_EMIT changed();
}

QCoro::Task<void> CitizenshipMockExamState::submit()
{
    // Single flight, and never a second hand-in once the server graded this exam.
    if (m_submitting || m_result)
        co_return;
    // Taken before the first suspension: the state can be deleted while the request is under way,
    // and this is then the one way to notice it.
    QPointer<CitizenshipMockExamState> self(this);
    m_submitting = true;
    Q_EMIT changed();
    // The body is complete before the coroutine suspends, so the elapsed seconds sent are those at
    // the moment of handing in, not those when the reply arrives.
    const QJsonObject body
        = mockSubmitBody(m_startMap.value(QStringLiteral("session_id")), m_answers, elapsedSeconds());
    QJsonValue answer;
    std::exception_ptr failure;
    try {
        answer = co_await ApiClient::instance().post(QStringLiteral("einb_mock_submit"), body);
    } catch (...) {
        // The exception is kept rather than handled here, so that success and failure both pass
        // the two checks below before any member is used or any toast is shown.
        failure = std::current_exception();
    }
    // Has to come before every use of a member; up to here only locals of the coroutine are
    // touched.
    if (!self)
        co_return;
    // m_generation was read when the exam began. If the app state has moved on since, neither the
    // result nor an error from this request is shown.
    if (!readAppState().isCurrent(m_generation)) {
        // Another learner signed in meanwhile: this exam is not theirs to show.
        m_submitting = false;
        stop();
        co_return;
    }
    if (failure) {
        m_submitting = false;
        // With m_submitting off and no result, the page goes back to the exam view, and the ticker
        // was not stopped, so the countdown goes on from the true start.
        Q_EMIT changed();
        showApiError(m_screen, failure);
        co_return;
    }
    m_ticker->stop();
    // The rest of the code asks whether m_result is set, not what it holds, so this assignment is
    // what ends the exam, even when the reply yields an empty map.
    m_result = asJsonMapOrEmpty(answer);
    m_submitting = false;
    Q_EMIT changed();
}

void CitizenshipMockExamState::stop() { m_ticker->stop(); }

// ---------------------------------------------------------------- clock pill

ExamClockPill::ExamClockPill(int remaining, QWidget *parent)
    : QWidget(parent)
    , m_remaining(remaining)
{
    // The fixed size policy holds the pill at exactly sizeHint(), so the widths computed there and
    // the drawing in paintEvent() have to agree.
    setObjectName(QStringLiteral("examClock"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(text());
}

void ExamClockPill::setRemaining(int remaining)
{
    if (remaining == m_remaining)
        return;
    m_remaining = remaining;
    // The accessible name is not derived from the painting, so it has to follow the value by hand.
    setAccessibleName(text());
    update();
}

QString ExamClockPill::text() const
{
    const QString plain = formatClock(m_remaining);
    return uiLang() == Lang::fa ? toPersianDigits(plain) : plain;
}

// The limit itself is still amber: 300 seconds left give amber, 299 the wrong colour.
QColor ExamClockPill::color() const { return m_remaining >= kWarnBelow ? citizenshipAmber() : appPalette().wrong; }

namespace {
QFont clockFont() { return kit::font(15, 800); }

// The widest digit of the font: every digit gets a cell of that width, so the figures stand
// still while they count down.
qreal clockDigitCell(const QFontMetricsF &fm)
{
    qreal w = 0;
    for (QChar c : QStringLiteral("0123456789\u06F0\u06F1\u06F2\u06F3\u06F4\u06F5\u06F6\u06F7\u06F8\u06F9"))
        w = qMax(w, fm.horizontalAdvance(c));
    return w;
}
} // namespace

QSize ExamClockPill::sizeHint() const
{
    const QFontMetricsF fm(clockFont());
    // Room for four digit cells and a colon with 2 pixels of air, the same widths that
    // paintEvent() steps through. Around them go 12 before the icon, 18 for the icon, 6 after it
    // and 14 at the end; change these numbers in both places.
    const qreal textW = clockDigitCell(fm) * 4 + fm.horizontalAdvance(QLatin1Char(':')) + 2;
    return QSize(int(qCeil(12 + 18 + 6 + textW + 14)), 34);
}

void ExamClockPill::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor c = color();
    const QRectF box = QRectF(rect());
    QPainterPath path;
    path.addRoundedRect(box, box.height() / 2, box.height() / 2);
    p.fillPath(path, kit::alpha(c, 0.12));
    kit::paintIcon(p, QRectF(12, (box.height() - 18) / 2, 18, 18), QStringLiteral("timer"), c);
    const QFont f = clockFont();
    const QFontMetricsF fm(f);
    const qreal cell = clockDigitCell(fm);
    p.setFont(f);
    p.setPen(c);
    // mm:ss reads left to right in every language.
    qreal x = 12 + 18 + 6;
    for (QChar ch : text()) {
        // isDigit() is also true for Persian digits, so they get the same cell. Drawing character
        // by character from a growing x keeps the order fixed, where drawing the whole string
        // would leave it to the text direction.
        const qreal w = ch.isDigit() ? cell : fm.horizontalAdvance(ch) + 2;
        p.drawText(QRectF(x, 0, w, box.height()), Qt::AlignCenter, QString(ch));
        x += w;
    }
}

// ---------------------------------------------------------------- page

namespace {

// One numbered cell of the navigator: amber tint for an answered question, a stronger border for
// the current one.
class ExamNavigatorCell : public QWidget {
public:
    // A cell is a snapshot: its flags never change, and a new answer or move shows because the
    // rebuild makes new cells. The dynamic properties expose the same flags from outside, as the
    // class has no getters.
    ExamNavigatorCell(int index, bool answered, bool current, std::function<void()> onTap)
        : m_index(index)
        , m_answered(answered)
        , m_current(current)
        , m_onTap(std::move(onTap))
    {
        setObjectName(QStringLiteral("examNavCell"));
        setProperty("answered", answered);
        setProperty("current", current);
        setFixedSize(40, 40);
        setCursor(Qt::PointingHandCursor);
        setAccessibleName(localizeDigits(index + 1));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const Palette &pal = appPalette();
        const QColor amber = citizenshipAmber();
        const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
        QPainterPath path;
        path.addRoundedRect(box, 10, 10);
        const QColor neutral
            = pal.isDark ? QColor(255, 255, 255, qRound(0.05 * 255)) : QColor(0x0F, 0x17, 0x2A, qRound(0.04 * 255));
        p.fillPath(path, m_answered ? kit::alpha(amber, 0.18) : neutral);
        p.strokePath(path, QPen(m_current ? amber : pal.border, m_current ? 2.2 : 1));
        p.setFont(kit::font(13, 800));
        p.setPen(m_answered ? amber : pal.textMuted);
        p.drawText(box, Qt::AlignCenter, localizeDigits(m_index + 1));
    }
    // Accepting the press keeps it from passing on to the parent widgets.
    void mousePressEvent(QMouseEvent *e) override { e->accept(); }
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        // Sliding off the cell before letting go cancels the tap.
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) {
            // The copy keeps the callable and what it captured alive even if the call ends up
            // deleting this cell.
            auto handler = m_onTap;
            handler();
        }
    }

private:
    int m_index;
    bool m_answered;
    bool m_current;
    std::function<void()> m_onTap;
};

// The scrolling part of a view: the view itself, or the column under the exam's top line.
QScrollArea *examScrollOf(QWidget *view)
{
    // Before the first build there is no content yet, so null is an ordinary input here and null
    // an ordinary answer.
    if (!view)
        return nullptr;
    if (auto *scroll = qobject_cast<QScrollArea *>(view))
        return scroll;
    // Found by the object name that buildExamView() gives its scroll column; the two strings must
    // stay equal. A view with no such child, such as the loading view, gives null.
    return view->findChild<QScrollArea *>(QStringLiteral("examScroll"));
}

} // namespace

CitizenshipMockExamPage::CitizenshipMockExamPage(QJsonObject startMap, QWidget *parent)
    : TitledPage(textFor(QStringLiteral("einb_mock_title")), new QWidget, parent)
    , m_state(new CitizenshipMockExamState(std::move(startMap), this))
{
    setObjectName(QStringLiteral("citizenshipMockExamPage"));
    setFocusPolicy(Qt::StrongFocus);
    m_state->setScreen(this);
    auto *close = new IconButton(QStringLiteral("close"), textFor(QStringLiteral("close")), [this] { backRequested(); });
    close->setObjectName(QStringLiteral("examClose"));
    appBar()->setLeading(close);
    m_box = new QVBoxLayout(body());
    m_box->setContentsMargins(0, 0, 0, 0);
    m_box->setSpacing(0);
    // For the tools that drive the real program.
    traceControlPlaces(this,
        { QStringLiteral("examOption_0"), QStringLiteral("examOption_1"), QStringLiteral("examNext"),
            QStringLiteral("examNavSubmit"), QStringLiteral("examClose") });
    connect(m_state, &CitizenshipMockExamState::changed, this, &CitizenshipMockExamPage::scheduleRebuild);
    connect(m_state, &CitizenshipMockExamState::clockChanged, this, [this] {
        // Only the pill repaints: a rebuild would close an open word popup and move the scroll.
        if (m_clock)
            m_clock->setRemaining(m_state->remaining());
    });
    connect(m_state, &CitizenshipMockExamState::changed, this, [this] {
        // The clock handed the exam in while the learner was being asked: the question is moot.
        if (m_state->result() && m_submitDialog)
            m_submitDialog->finish();
    });
    // The first build runs directly, so the page has content as soon as it is constructed. It
    // needs m_box and m_state to be in place.
    rebuild();
}

CitizenshipMockExamPage::~CitizenshipMockExamPage()
{
    // The state is a child of the page and is deleted only after this body, so it can still be
    // used. Stopping it first rules out a hand-in by the clock during the teardown.
    m_state->stop();
    // The dialog is built on window(), not inside this page, so it has to be ended explicitly.
    if (m_submitDialog)
        m_submitDialog->finish();
    closeWordPopupIfOwner(this);
}

void CitizenshipMockExamPage::scheduleRebuild()
{
    // Put off because changed() often comes from inside a tap on a tile, button or cell of the
    // very view that rebuild() replaces; replacing it at once would remove the widget whose
    // handler is still running.
    requestRebuildLater(this, m_rebuildQueued, [this] { rebuild(); });
}

void CitizenshipMockExamPage::rebuild()
{
    // Cleared first, so a change that arrives from here on can queue another rebuild.
    m_rebuildQueued = false;
    appBar()->setTitle(textFor(QStringLiteral("einb_mock_title")));
    QWidget *next = nullptr;
    int keepScroll = -1;
    // The scroll value has to be read before replaceShownContent() drops the old view.
    if (QScrollArea *old = examScrollOf(m_content))
        keepScroll = old->verticalScrollBar()->value();
    const QString before = m_phase;
    // The old pill goes away with the old content, so the pointer is cleared here and set again
    // only by buildExamView(). Otherwise the next clockChanged() would reach a deleted widget.
    m_clock = nullptr;
    // The result is tested before submitting, and the exam view is what remains when neither
    // holds.
    if (m_state->result()) {
        m_phase = QStringLiteral("result");
        QPointer<CitizenshipMockExamPage> self(this);
        next = buildResultView(m_state, [self] {
            if (self)
                self->closeSelf();
        });
    } else if (m_state->submitting()) {
        m_phase = QStringLiteral("submitting");
        next = new LoadingView(textFor(QStringLiteral("einb_submit")));
    } else {
        m_phase = QStringLiteral("exam");
        next = buildExamView();
    }
    // Choosing an option on question 3 keeps phase and index, so the scroll place is restored;
    // going to question 4 starts at the top. Coming back from the loading view after a failed
    // hand-in also starts at the top, as the phase before was another one. The index counts only
    // for the exam view.
    const bool sameView = before == m_phase && (m_phase != QLatin1String("exam") || m_shownIndex == m_state->index());
    m_shownIndex = m_state->index();
    replaceShownContent(m_box, m_content, next);
    // The same question or result again (an answer, the review filter): keep the place.
    QScrollArea *scroll = examScrollOf(m_content);
    if (sameView)
        restoreScrollPlace(scroll, keepScroll);
}

QWidget *CitizenshipMockExamPage::buildExamView()
{
    const Palette &pal = appPalette();
    auto *view = new QWidget;
    auto *col = new QVBoxLayout(view);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);

    // The counter and the clock stay above the scrolling question.
    auto *top = new QWidget;
    top->setMaximumWidth(760);
    auto *topRow = new QHBoxLayout(top);
    topRow->setContentsMargins(16, 10, 16, 8);
    auto *counter = kit::label(textFor(QStringLiteral("einb_q_of"),
                                   { { QStringLiteral("n"), m_state->index() + 1 },
                                       { QStringLiteral("total"), m_state->questionCount() } }),
        15, 800, pal.textSecondary);
    counter->setObjectName(QStringLiteral("examCounter"));
    topRow->addWidget(counter);
    topRow->addStretch(1);
    m_clock = new ExamClockPill(m_state->remaining());
    topRow->addWidget(m_clock);
    // The side stretches of 1 against 100 leave the row nearly the full width on a narrow window;
    // once it reaches its maximum of 760 the stretches share the rest and centre it.
    auto *topHolder = new QHBoxLayout;
    topHolder->addStretch(1);
    topHolder->addWidget(top, 100);
    topHolder->addStretch(1);
    col->addLayout(topHolder);

    QList<QWidget *> items;
    const QJsonObject question = m_state->currentQuestion();
    items << buildQuestionCard(question);

    // The handlers hold guarded pointers, so a button that outlives the state does nothing when
    // tapped.
    QPointer<CitizenshipMockExamState> state(m_state);
    auto *buttons = new QWidget;
    auto *buttonRow = new QHBoxLayout(buttons);
    buttonRow->setContentsMargins(0, 0, 0, 0);
    buttonRow->setSpacing(10);
    // Stays an empty function on the first question, as there is nothing to go back to.
    std::function<void()> onPrev;
    if (m_state->index() > 0)
        onPrev = [state] {
            if (state)
                state->previous();
        };
    auto *prev = new AppButton(textFor(QStringLiteral("einb_prev")), onPrev, BtnKind::secondary);
    prev->setIconName(QStringLiteral("chevron_left"));
    prev->setObjectName(QStringLiteral("examPrev"));
    prev->setExpand(true);
    buttonRow->addWidget(prev, 1);
    // With 33 questions, index 32 is the last. An empty exam compares 0 with -1 and also counts as
    // last, so it offers the submit button rather than a next button that could not move.
    const bool last = m_state->index() >= m_state->questionCount() - 1;
    AppButton *forward = nullptr;
    if (!last) {
        forward = new AppButton(textFor(QStringLiteral("einb_next")), [state] {
            if (state)
                state->next();
        });
        forward->setObjectName(QStringLiteral("examNext"));
        forward->setIconName(QStringLiteral("chevron_right")).setIconAfter(true);
    } else {
        QPointer<CitizenshipMockExamPage> self(this);
        forward = new AppButton(
            textFor(QStringLiteral("einb_submit")),
            [self] {
                if (self)
                    auto run = self->confirmSubmit();
            },
            BtnKind::success);
        forward->setObjectName(QStringLiteral("examSubmit"));
    }
    forward->setExpand(true);
    buttonRow->addWidget(forward, 1);
    items << buttons;
    items << buildNavigator();

    col->addWidget(citizenshipScrollColumn(items, 14, QStringLiteral("examScroll")), 1);
    return view;
}

QWidget *CitizenshipMockExamPage::buildQuestionCard(const QJsonObject &question)
{
    const Palette &pal = appPalette();
    auto *inner = new QWidget;
    auto *col = new QVBoxLayout(inner);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(12);

    auto *head = new QHBoxLayout;
    head->setSpacing(8);
    if (const auto tag = examQuestionTag(question)) {
        auto *pill = new StatPill(*tag, citizenshipAmber());
        pill->setObjectName(QStringLiteral("examTag"));
        head->addWidget(pill);
    }
    const std::optional<QString> translation = examPromptTranslation(question);
    if (translation) {
        QPointer<CitizenshipMockExamState> state(m_state);
        auto *translate = new AppButton(
            textFor(m_state->showTranslation() ? QStringLiteral("einb_show_original") : QStringLiteral("einb_translate")),
            [state] {
                if (state)
                    state->toggleTranslation();
            },
            BtnKind::ghost);
        translate->setObjectName(QStringLiteral("examTranslate"));
        translate->setIconName(QStringLiteral("translate")).setSmall(true);
        head->addWidget(translate);
    }
    head->addStretch(1);
    // The same id that the answers are filed under, so a report names the question just as the
    // hand-in does.
    const qint64 id = examQuestionId(question);
    auto *report = new ReportQuestionButton(id);
    report->setObjectName(QStringLiteral("examReport"));
    head->addWidget(report);
    col->addLayout(head);

    // Trimmed so that a missing or blank address adds no picture widget.
    const QString image = asText(question.value(QStringLiteral("image_url"))).trimmed();
    if (!image.isEmpty()) {
        auto *picture = new QuestionImage(image);
        picture->setObjectName(QStringLiteral("examImage"));
        col->addWidget(picture);
    }

    const QFont promptFont = kit::font(18, 800);
    // Both are needed: the flag alone does not prove that this question has a text to show, and
    // dereferencing an empty optional is undefined.
    if (m_state->showTranslation() && translation) {
        auto *label = kit::label(*translation, 18, 800, pal.text);
        label->setObjectName(QStringLiteral("examPromptTranslation"));
        label->setWordWrap(true);
        label->setLayoutDirection(uiLang() == Lang::fa ? Qt::RightToLeft : Qt::LeftToRight);
        // AlignLeading follows the label's own direction set above: right edge in Persian, left
        // edge otherwise.
        label->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
        col->addWidget(label);
    } else {
        TappableTextOptions options;
        options.lookupLanguage = QStringLiteral("de");
        options.alignment = Qt::AlignLeft;
        auto *prompt
            = new TappableText(asText(question.value(QStringLiteral("prompt_de"))), promptFont, pal.text, options);
        prompt->setObjectName(QStringLiteral("examPrompt"));
        // The prompt is German whatever the interface language, so its direction is fixed here
        // instead of being inherited from the page.
        prompt->setLayoutDirection(Qt::LeftToRight);
        col->addWidget(prompt);
    }

    const std::optional<int> chosen = m_state->chosenFor(question);
    const QStringList options = examOptions(question);
    QPointer<CitizenshipMockExamState> state(m_state);
    for (int i = 0; i < options.size(); ++i) {
        // An unanswered question has an empty optional, which equals no i, so all tiles stay idle.
        // The tile's i is the position that choose() stores, so the tiles must keep the order of
        // examOptions().
        auto *tile = new ExamOptionTile(i, options[i], chosen == i ? ExamOptionState::chosen : ExamOptionState::idle,
            [state, i] {
                if (state)
                    state->choose(i);
            });
        tile->setObjectName(QStringLiteral("examOption_%1").arg(i));
        col->addWidget(tile);
    }
    auto *card = new AppCard(inner, QMargins(16, 16, 16, 16), 20);
    card->setObjectName(QStringLiteral("examQuestionCard"));
    return card;
}

QWidget *CitizenshipMockExamPage::buildNavigator()
{
    auto *inner = new QWidget;
    auto *col = new QVBoxLayout(inner);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(14);
    auto *cells = new QWidget;
    cells->setObjectName(QStringLiteral("examNavigator"));
    auto *flow = new FlowLayout(cells, 8, 8);
    QPointer<CitizenshipMockExamState> state(m_state);
    for (int i = 0; i < m_state->questionCount(); ++i) {
        // The index is in range because questionCount() is the size of this same list.
        const bool answered = m_state->chosenFor(m_state->questions().at(i)).has_value();
        flow->addWidget(new ExamNavigatorCell(i, answered, i == m_state->index(), [state, i] {
            if (state)
                state->jump(i);
        }));
    }
    col->addWidget(cells);
    QPointer<CitizenshipMockExamPage> self(this);
    auto *submit = new AppButton(
        textFor(QStringLiteral("einb_submit")),
        [self] {
            if (self)
                auto run = self->confirmSubmit();
        },
        BtnKind::secondary);
    submit->setObjectName(QStringLiteral("examNavSubmit"));
    submit->setExpand(true);
    col->addWidget(submit);
    auto *card = new AppCard(inner, QMargins(16, 16, 16, 16), 20);
    card->setObjectName(QStringLiteral("examNavigatorCard"));
    return card;
}

QCoro::Task<void> CitizenshipMockExamPage::confirmSubmit()
{
    // An open dialog counts as a hand-in in progress, so a tap on the other submit button does not
    // open a second one.
    if (m_state->submitting() || m_state->result() || m_submitDialog)
        co_return;
    QPointer<CitizenshipMockExamPage> self(this);
    const int unanswered = m_state->unanswered();
    // With 33 questions and 30 answers, n is 3 and the dialog asks; with none open the answers go
    // straight to submit().
    if (unanswered > 0) {
        if (!window())
            co_return;
        // The content needs its callback before the overlay that it must close exists. The shared
        // holder is empty at first, gets the overlay right after it is built, and turns null again
        // if the overlay is deleted.
        auto holder = std::make_shared<QPointer<ModalOverlay>>();
        QWidget *content = buildConfirmContent(textFor(QStringLiteral("einb_submit")),
            textFor(QStringLiteral("einb_submit_unanswered"), { { QStringLiteral("n"), unanswered } }), false,
            textFor(QStringLiteral("einb_confirm_yes")), [holder](bool yes) {
                if (*holder)
                    (*holder)->finish(yes);
            });
        auto *overlay = new ModalOverlay(window(), content);
        overlay->setObjectName(QStringLiteral("examSubmitDialog"));
        *holder = overlay;
        m_submitDialog = overlay;
        // The countdown goes on while this waits, so the exam may be handed in by the clock before
        // an answer comes.
        const QVariant answer = co_await runModal(overlay);
        if (!self)
            co_return;
        m_submitDialog = nullptr;
        // An invalid value means the dialog ended without an answer, which counts as no.
        if (!answer.isValid() || !answer.toBool())
            co_return;
    }
    // submit() checks its own flags again, so a yes that comes after the clock's hand-in sends
    // nothing. No member is used after this wait, so the page may be gone by then.
    co_await m_state->submit();
}

void CitizenshipMockExamPage::backRequested() { auto run = confirmLeaveExam(); }

QCoro::Task<void> CitizenshipMockExamPage::confirmLeaveExam()
{
    // A hand-in still under way has no result, so leaving is asked about then too.
    if (m_state->result()) {
        closeSelf();
        co_return;
    }
    // Pressing back again while the question is open does not stack a second dialog.
    if (m_leaving)
        co_return;
    m_leaving = true;
    QPointer<CitizenshipMockExamPage> self(this);
    const QString title = textFor(QStringLiteral("einb_leave_title"));
    const QString body = textFor(QStringLiteral("einb_leave_body"));
    const QString leave = textFor(QStringLiteral("einb_leave"));
    // The exam is not paused by the question: the ticker runs on, and the time can run out behind
    // the dialog.
    const bool yes = co_await confirmDialog(this, title, body, true, leave);
    if (!self)
        co_return;
    m_leaving = false;
    if (yes)
        closeSelf();
}

void CitizenshipMockExamPage::closeSelf()
{
    // The close button, the result view and a confirmed leave all end here, so the page asks the
    // stack to close it once at most.
    if (m_closed)
        return;
    m_closed = true;
    // Stopped before the page is taken off the stack, so the clock cannot hand in an exam that the
    // learner has just left.
    m_state->stop();
    if (PageStack *stack = PageStack::of(parentWidget()))
        stack->closePage(this);
}

void CitizenshipMockExamPage::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Escape || e->key() == Qt::Key_Back) {
        // The stack hands the back action to this page; without one the page takes it here.
        if (PageStack::of(parentWidget())) {
            // Qt passes an ignored key event on to the parent widget, which is how it gets from
            // here towards the stack.
            e->ignore();
        } else {
            backRequested();
            e->accept();
        }
        return;
    }
    TitledPage::keyPressEvent(e);
}
