/*
 * Loads the day's question set and shows it as an intro with a start button or, once done, as a
 * result card. The state object holds either the server's answer or the error and emits changed;
 * the page responds by building a fresh view from whatever the state then holds. Starting runs a
 * quiz page over this one and afterwards loads again, so the view follows the server's record and
 * not a local tally. Coroutines and button handlers hold guarded pointers, since the page may be
 * gone by the time they run.
 */
#include "home/daily_practice_page.h"

#include "api/api_client.h"
#include "api/api_error.h"
#include "home/daily_page_parts.h"
#include "home/home_rules.h"
#include "quiz/quiz_pages.h"
#include "state/app_state.h"
#include "ui/kit/app_button.h"
#include "ui/kit/cards.h"
#include "ui/kit/elements.h"
#include "ui/kit/error_views.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/overlays.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/ui_language.h"
#include "ui/values/digits.h"
#include "ui/values/json_values.h"

#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr int kDailyResultWidth = 520;
constexpr int kDailyIntroWidth = 620;

// A value that asWhole does not accept within wholeIntRange reads as 0, so callers can display the
// number without a check of their own.
int dailyNumber(const QJsonObject &map, const char *key)
{
    const QJsonValue v = map.value(QLatin1String(key));
    return int(asWhole(v, wholeIntRange).value_or(0));
}

QLabel *dailyLine(const QString &text, qreal size, int weight, const QColor &colour)
{
    QLabel *l = kit::label(text, size, weight, colour);
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignCenter);
    return l;
}

} // namespace

// ---------------------------------------------------------------- DailyPracticePageState

DailyPracticePageState::DailyPracticePageState(QWidget *screen, QObject *parent)
    : QObject(parent)
    , m_screen(screen)
{ }

// Parses the stored answer afresh on each call, so buildIntro keeps the list in a local. Without
// an answer, while loading or after a failure, the list is empty.
QList<Question> DailyPracticePageState::questions() const
{
    QList<Question> out;
    if (!m_data)
        return out;
    for (const QJsonObject &q : asMapItems(m_data->value(QStringLiteral("questions"))))
        out << Question::fromJson(q);
    return out;
}

int DailyPracticePageState::total() const
{
    if (!m_data)
        return 0;
    const QJsonValue t = m_data->value(QStringLiteral("total"));
    // A missing or null total falls back to the number of questions sent: 12 questions and no
    // total give 12, and the intro then has no resume line. A total that is present goes through
    // dailyNumber instead, without this fallback.
    if (t.isUndefined() || t.isNull())
        return int(asMapItems(m_data->value(QStringLiteral("questions"))).size());
    return dailyNumber(*m_data, "total");
}

bool DailyPracticePageState::done() const
{
    // The comparison includes the JSON type, so a 1 or the text "true" does not count as done.
    return m_data && m_data->value(QStringLiteral("done")) == QJsonValue(true);
}

QCoro::Task<void> DailyPracticePageState::load()
{
    QPointer<DailyPracticePageState> self(this);
    // Each load takes the next number, and a later load makes earlier ones stale. If load 1 is
    // still waiting when load 2 starts, m_generation is 2, so the answer to load 1 is dropped when
    // it arrives.
    const int generation = ++m_generation;
    // With both data and error cleared, the changed signal below makes the page show its loading
    // view while the request runs.
    m_data.reset();
    m_error = nullptr;
    Q_EMIT changed();
    std::exception_ptr failure;
    QJsonObject answer;
    try {
        ApiQuery query;
        query << std::pair { QStringLiteral("v"), QVariant(2) };
        const QString action = QStringLiteral("daily");
        const ApiReply reply = co_await ApiClient::instance().getReply(action, query);
        // A cached set may be yesterday's: its session cannot be started and its result is old.
        if (reply.fromCache)
            throw ApiError::noConnection();
        answer = reply.data.toObject();
    } catch (...) {
        // The exception is kept, not handled here, so that a stale load's failure is dropped by
        // the check below before it reaches AppState or the page. The cached-reply case arrives by
        // the same route.
        failure = std::current_exception();
    }
    // self must be tested first: the other two conditions read members, which are gone if the
    // state was destroyed during the wait.
    if (!self || !m_screen || generation != m_generation)
        co_return;
    if (failure) {
        AppState::instance().onApiError(failure);
        m_error = failure;
    } else {
        m_data = answer;
    }
    Q_EMIT changed();
}

QCoro::Task<void> DailyPracticePageState::start()
{
    QPointer<DailyPracticePageState> self(this);
    // Without a session id there is nothing to start, so the call turns into a plain reload.
    const QString sessionId = m_data ? asText(m_data->value(QStringLiteral("session_id"))) : QString();
    if (sessionId.isEmpty() || !m_screen) {
        co_await load();
        co_return;
    }
    auto *source = new DailyQuizSource(questions(), sessionId, textFor(QStringLiteral("home_daily")));
    co_await pushPage(m_screen, new QuizPage(source));
    // Checked again after each wait, because the page and its state can be destroyed while the
    // quiz or the reload is in progress.
    if (!self || !m_screen)
        co_return;
    co_await load();
    if (!self || !m_screen)
        co_return;
    // The sync task is not awaited: dropping a QCoro task does not cancel it, so it carries on
    // after start has returned.
    auto syncing = AppState::instance().sync(true);
}

// ---------------------------------------------------------------- DailyPracticePage

DailyPracticePage::DailyPracticePage(QWidget *parent)
    : TitledPage(textFor(QStringLiteral("home_daily")), new DailyPageBody, parent)
{
    setObjectName(QStringLiteral("dailyPracticePage"));
    // The cast relies on body() returning the DailyPageBody handed to TitledPage above.
    m_bodySlot = static_cast<DailyPageBody *>(body());
    m_state = new DailyPracticePageState(this, this);
    // Connected before load, which emits changed once before its first wait; a later connection
    // would miss that signal.
    connect(m_state, &DailyPracticePageState::changed, this, &DailyPracticePage::rebuild);
    rebuild();
    auto loading = m_state->load();
}

void DailyPracticePage::rebuild()
{
    // The old start button goes away with the view about to be replaced, so the pointer is cleared
    // first. Only buildIntro sets it and m_resume again.
    m_start = nullptr;
    m_resume.clear();
    QPointer<DailyPracticePageState> state(m_state);
    const auto retry = [state] {
        if (state)
            auto loading = state->load();
    };
    // Past this point the state has data and no error, which the two build methods need because
    // they dereference data() unchecked.
    if (m_bodySlot->showLoadState(m_state->error(), m_state->data().has_value(), retry, m_shown))
        return;
    if (m_state->done()) {
        m_shown = QStringLiteral("result");
        m_bodySlot->show(buildResult(), kDailyResultWidth);
    } else {
        m_shown = QStringLiteral("intro");
        m_bodySlot->show(buildIntro(), kDailyIntroWidth);
    }
}

QWidget *DailyPracticePage::buildIntro()
{
    const Palette &pal = appPalette();
    const QJsonObject &data = *m_state->data();
    const QList<Question> questions = m_state->questions();
    const int total = m_state->total();
    const int streak = dailyNumber(data, "streak");

    auto *view = new QWidget;
    view->setObjectName(QStringLiteral("dailyIntro"));
    auto *col = new QVBoxLayout(view);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(16);
    auto *questionsTile = new StatTile(QStringLiteral("help"), localizeDigits(total),
        textFor(QStringLiteral("practice_stat_questions")), pal.accent);
    questionsTile->setObjectName(QStringLiteral("dailyQuestionsTile"));
    questionsTile->setAccessibleName(localizeDigits(total));
    auto *bonusTile = new StatTile(QStringLiteral("emoji_events"), localizeDigits(20),
        textFor(QStringLiteral("daily_stat_bonus")), pal.gold);
    auto *streakTile = new StatTile(QStringLiteral("local_fire_department"), localizeDigits(streak),
        textFor(QStringLiteral("stat_streak")), pal.streak);
    col->addWidget(new HeaderCard(pal.gold, nullptr, { questionsTile, bonusTile, streakTile }));
    // The gap between total and the questions sent is the n of the resume line: total 20 with 13
    // questions gives 7. Equal counts add no line.
    if (questions.size() < total) {
        m_resume = textFor(QStringLiteral("daily_resume"), { { QStringLiteral("n"), total - int(questions.size()) } });
        QLabel *resume = dailyLine(m_resume, 13.5, 500, pal.textMuted);
        resume->setObjectName(QStringLiteral("dailyResume"));
        col->addWidget(resume);
    }
    QPointer<DailyPracticePageState> state(m_state);
    std::function<void()> onStart;
    // With no questions onStart stays an empty function, so the button is created without a start
    // action.
    if (!questions.isEmpty())
        onStart = [state] {
            if (state)
                auto starting = state->start();
        };
    m_start = new AppButton(textFor(QStringLiteral("daily_start")), onStart, BtnKind::primary);
    m_start->setObjectName(QStringLiteral("dailyStart"));
    m_start->setIconName(QStringLiteral("play_arrow"));
    m_start->setExpand(true);
    col->addWidget(m_start);
    col->addStretch();
    return view;
}

// The score and points come from the nested result map, the streak from the answer itself. A
// missing result map makes the first three 0, and the card is still built.
QWidget *DailyPracticePage::buildResult()
{
    const Palette &pal = appPalette();
    const QJsonObject &data = *m_state->data();
    const QJsonObject result = asJsonMapOrEmpty(data.value(QStringLiteral("result")));
    const int correct = dailyNumber(result, "correct");
    const int total = dailyNumber(result, "total");
    const int points = dailyNumber(result, "points");
    const int streak = dailyNumber(data, "streak");
    m_scoreColour = dailyScoreColour(correct, total);
    m_scoreText = countOfTotal(correct, total);

    auto *inner = new QWidget;
    auto *col = new QVBoxLayout(inner);
    col->setContentsMargins(8, 8, 8, 8);
    col->setSpacing(10);
    col->addWidget(new IconView(QStringLiteral("emoji_events"), pal.gold, 64), 0, Qt::AlignHCenter);
    col->addWidget(dailyLine(textFor(QStringLiteral("w_daily_result_streak_kept")), 12, 600, pal.textMuted));
    col->addWidget(dailyLine(textFor(QStringLiteral("w_daily_result_title")), 20, 800, pal.text));

    // The score reads left to right in every language: "17/20".
    auto *score = new QWidget;
    score->setObjectName(QStringLiteral("dailyScore"));
    score->setLayoutDirection(Qt::LeftToRight);
    auto *scoreRow = new QHBoxLayout(score);
    scoreRow->setContentsMargins(0, 0, 0, 0);
    scoreRow->setSpacing(2);
    // This stretch and its twin at the end hold the two labels together in the centre; bottom
    // alignment sets the smaller total against the lower edge of the large score.
    scoreRow->addStretch();
    QLabel *correctLabel = kit::label(localizeDigits(correct), 44, 900, m_scoreColour);
    correctLabel->setObjectName(QStringLiteral("dailyScoreCorrect"));
    scoreRow->addWidget(correctLabel, 0, Qt::AlignBottom);
    scoreRow->addWidget(
        kit::label(QStringLiteral("/") + localizeDigits(total), 22, 700, pal.textMuted), 0, Qt::AlignBottom);
    scoreRow->addStretch();
    col->addWidget(score);

    auto *pills = new QHBoxLayout;
    pills->setSpacing(8);
    pills->addStretch();
    auto *pointsPill = new StatPill(QStringLiteral("+") + localizeDigits(points), pal.gold, QStringLiteral("emoji_events"));
    pointsPill->setObjectName(QStringLiteral("dailyPointsPill"));
    pills->addWidget(pointsPill);
    auto *streakPill = new StatPill(localizeDigits(streak) + QLatin1Char(' ') + textFor(QStringLiteral("w_daily_streak_days_suffix")),
        pal.streak, QStringLiteral("local_fire_department"));
    streakPill->setObjectName(QStringLiteral("dailyStreakPill"));
    pills->addWidget(streakPill);
    pills->addStretch();
    col->addLayout(pills);
    col->addWidget(dailyLine(textFor(QStringLiteral("w_daily_result_tomorrow")), 13, 500, pal.textMuted));
    // Guards the page, not the button, since the page is what the handler closes. If no PageStack
    // is found for it, the press does nothing.
    QPointer<QWidget> self(this);
    auto *home = new AppButton(textFor(QStringLiteral("w_nav_home")), [self] {
        if (self)
            if (PageStack *stack = PageStack::of(self))
                stack->closePage(self);
    }, BtnKind::ghost);
    home->setObjectName(QStringLiteral("dailyHome"));
    home->setIconName(QStringLiteral("home"));
    col->addWidget(home, 0, Qt::AlignHCenter);
    AppCard *card = makeTintCard(inner, QMargins(18, 22, 18, 22), pal.gold);
    card->setObjectName(QStringLiteral("dailyResult"));
    return card;
}
