/*
 * Loads a fresh set of vocabulary questions, shows how many there are and hands them to the quiz
 * page. The state object holds the level choice and emits keyChanged when the flag flips or an
 * exam ends; the page connects that signal to its loader, which fetches again and rebuilds the
 * body. The body calls back into the state for the toggle and the start button. Widgets can go
 * away while a request or quiz is pending, so callbacks and coroutines hold them through QPointer.
 */
#include "exams/vocab_exam_page.h"

#include "api/api_client.h"
#include "api/api_error.h"
#include "state/app_state.h"
#include "db/question.h"
#include "exams/exam_page_parts.h"
#include "ui/values/exam_text.h"
#include "quiz/quiz_pages.h"
#include "ui/kit/app_button.h"
#include "ui/kit/cards.h"
#include "ui/kit/future_loader.h"
#include "ui/kit/overlays.h"
#include "ui/kit/press_controls.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/values/digits.h"
#include "ui/values/json_values.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

// The level is read once here; a level change in AppState while the page is open does not reach
// m_level.
VocabExamPageState::VocabExamPageState(QObject *parent)
    : QObject(parent)
    , m_level(AppState::instance().currentLevel())
{ }

QString VocabExamPageState::levelQuery() const
{
    return m_allLevels ? QStringLiteral("all") : m_level;
}

void VocabExamPageState::setAllLevels(bool all)
{
    if (m_allLevels == all)
        return;
    m_allLevels = all;
    Q_EMIT keyChanged();
}

void VocabExamPageState::bumpReload()
{
    // Raised before the signal, so a slot that reads reloadCounter() sees the new value.
    ++m_reloads;
    Q_EMIT keyChanged();
}

// Arguments come by value because the coroutine outlives the click that starts it, and the context
// is tested again after the quiz.
QCoro::Task<void> VocabExamPageState::start(QPointer<QWidget> context, QJsonObject answer)
{
    QList<Question> questions;
    for (const QJsonObject &q : asMapItems(answer.value(QStringLiteral("questions"))))
        questions << Question::fromJson(q);
    QPointer<VocabExamPageState> self(this);
    if (!context)
        co_return;
    co_await pushPage(context, new QuizPage(new VocabExamSource(questions, examText(QStringLiteral("exam_vocab_title")))));
    // The questions just played are spent, so the page fetches another set; if it went away during
    // the quiz there is nothing to refresh.
    if (self && context)
        self->bumpReload();
}

namespace {

// The level comes by value because a reference could dangle once the coroutine suspends on the
// reply.
QCoro::Task<QJsonObject> vocabExamLoad(QString level)
{
    const ApiQuery query { { QStringLiteral("level"), level } };
    const ApiReply reply = co_await ApiClient::instance().getReply(QStringLiteral("vocab_exam"), query);
    // Questions are dealt per request: an old answer is no exam to start.
    if (reply.fromCache)
        throw ApiError::noConnection();
    co_return asJsonMapOrEmpty(reply.data);
}

// Flag and level are copied when the body is built, which is enough because a change of the flag
// reloads and builds a new body.
QWidget *vocabExamBody(VocabExamPageState *state, const QJsonObject &answer)
{
    const Palette &pal = appPalette();
    QVBoxLayout *col = nullptr;
    QScrollArea *scroll = examScrollColumn(&col, QStringLiteral("vocabExamScroll"));
    QPointer<VocabExamPageState> st(state);
    const bool all = state->allLevels();
    const QString level = state->level();

    auto *toggle = new QWidget;
    auto *toggleRow = new QHBoxLayout(toggle);
    toggleRow->setContentsMargins(0, 0, 0, 0);
    toggleRow->setSpacing(4);
    toggleRow->addWidget(new IconView(QStringLiteral("layers"), pal.accent, 18));
    // The toggle names the other choice while the header's subtitle names the current one: at
    // level "B1" with the flag off, the toggle offers all levels and the subtitle ends in B1.
    toggleRow->addWidget(kit::label(all ? textFor(QStringLiteral("w_vocab_exam_only_level_prefix")) + level
                                        : textFor(QStringLiteral("w_vocab_exam_all_levels")),
        13, 700, pal.accent));
    auto *press = new PressScale(toggle, [st] {
        if (st)
            st->setAllLevels(!st->allLevels());
    });
    press->setObjectName(QStringLiteral("vocabExamLevelToggle"));
    col->addWidget(new PageHeader(textFor(QStringLiteral("w_vocab_exam_title")),
        all ? textFor(QStringLiteral("w_vocab_exam_all_levels")) : textFor(QStringLiteral("w_vocab_exam_level_prefix")) + level,
        press));
    col->addSpacing(10);

    const QList<QJsonObject> questions = asMapItems(answer.value(QStringLiteral("questions")));
    const qint64 learned = asInt(answer.value(QStringLiteral("learned_count")));
    if (!questions.isEmpty()) {
        auto *inner = new QWidget;
        auto *row = new QHBoxLayout(inner);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(12);
        row->addWidget(new IconBadge(QStringLiteral("school"), pal.accent, 44), 0, Qt::AlignTop);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(4);
        QLabel *count = examPlainLabel(QStringList { localizeDigits(qint64(questions.size())),
                                                     textFor(QStringLiteral("w_home_questions_count")),
                                                     textFor(QStringLiteral("w_home_of")), localizeDigits(learned),
                                                     textFor(QStringLiteral("w_vocab_exam_learned_words_suffix")) }
                                           .join(QLatin1Char(' ')),
            14, 800, pal.text);
        count->setObjectName(QStringLiteral("vocabExamCount"));
        texts->addWidget(count);
        texts->addWidget(examPlainLabel(textFor(QStringLiteral("w_vocab_exam_instructions")), 12, 500, pal.textMuted));
        QPointer<QWidget> ctx(scroll);
        // Captures the answer itself, so the exam starts with the very questions counted above and
        // needs no second request.
        auto *start = new AppButton(textFor(QStringLiteral("w_vocab_exam_start")), [st, ctx, answer] {
            if (st && ctx)
                auto run = st->start(ctx, answer);
        });
        start->setObjectName(QStringLiteral("vocabExamStart"));
        texts->addWidget(start, 0, Qt::AlignLeading);
        row->addLayout(texts, 1);
        col->addWidget(new AppCard(inner, QMargins(16, 16, 16, 16), 18));
    } else {
        // An empty question list leaves nothing to start, so there is no button and the learned
        // count moves into the note.
        auto *panel = new MessagePanel(QStringLiteral("menu_book"), textFor(QStringLiteral("w_vocab_exam_not_enough_title")),
            textFor(QStringLiteral("w_vocab_exam_not_enough_subtitle")) + QLatin1Char(' ')
                + textFor(QStringLiteral("w_vocab_exam_learned_count_prefix")) + localizeDigits(learned) + QLatin1Char(' ')
                + textFor(QStringLiteral("w_vocab_exam_learned_count_suffix")));
        panel->setObjectName(QStringLiteral("vocabExamNotEnough"));
        col->addWidget(panel);
    }
    col->addStretch(1);
    return scroll;
}

} // namespace

VocabExamPage::VocabExamPage(QWidget *parent)
    : ExamPageFrame(examText(QStringLiteral("exam_vocab_title")), new QWidget, parent)
    , m_state(new VocabExamPageState(this))
{
    setObjectName(QStringLiteral("vocabExamPage"));
    QPointer<VocabExamPageState> st(m_state);
    // Reads levelQuery() at call time, so one loader serves both settings. The lambda is no
    // coroutine itself: it passes the string by value and its captures are not needed after it
    // returns.
    std::function<QCoro::Task<QJsonObject>()> load = [st] { return vocabExamLoad(st ? st->levelQuery() : QString()); };
    std::function<QWidget *(const QJsonObject &, std::function<void()>)> build
        = [st](const QJsonObject &answer, std::function<void()>) -> QWidget * {
        if (!st)
            return new QWidget;
        return vocabExamBody(st, answer);
    };
    m_loader = makeAsyncLoader<QJsonObject>(std::move(load), std::move(build), body());
    auto *lay = new QVBoxLayout(body());
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(m_loader);
    // Connected once m_loader exists; from here a flipped flag or a finished exam runs the load
    // above again.
    connect(m_state, &VocabExamPageState::keyChanged, m_loader, &LoaderView::reload);
}
