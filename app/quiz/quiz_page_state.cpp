/*
 * Runs a quiz session as a state machine over a list of questions. prepareQuestion() resets
 * everything for the question at m_index, submitAnswer() gets a verdict from the source and
 * records it, and next() moves on, appends a round of missed questions or finishes. Taps, keys and
 * the countdown all end in these same coroutines, with m_busy keeping a second submission out
 * while one is in flight. Code that resumes after an await checks that the object still exists and
 * is active, and the answer paths also compare m_questionSerial. Listeners redraw on changed().
 */
#include "quiz/quiz_page_state.h"

#include "api/api_client.h"
#include "core/ui_language_state.h"
#include "db/content_repository.h"
#include "quiz/practice_quiz_source.h"
#include "ui/values/quiz_text_rules.h"
#include "ui/speech/tts_service.h"
#include "ui/texts/text_lookup.h"

#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>

namespace {

// Guest answers to questions of this category are left out of the local use count.
constexpr qint64 kPageStateUncountedCategory = 18;
constexpr int kPageStateSpeechDelayMs = 400;

bool pageStateTypedType(const QString &type)
{
    return type == QLatin1String("fill") || type == QLatin1String("order");
}

} // namespace

QuizPageState::QuizPageState(QuizSource *source, QObject *parent)
    : QObject(parent)
    , m_source(source)
{
    m_timer.setInterval(1000);
    connect(&m_timer, &QTimer::timeout, this, &QuizPageState::onTimerTick);
    m_speechDelay.setSingleShot(true);
    m_speechDelay.setInterval(kPageStateSpeechDelayMs);
    connect(&m_speechDelay, &QTimer::timeout, this, [this] {
        // Checked again when the delay fires, since setActive(false) does not stop this timer.
        if (m_active && !m_spokenPart.isEmpty())
            TtsService::instance().speak(m_spokenPart);
    });
}

void QuizPageState::close()
{
    // Replies still in flight see this flag when they resume and return without applying anything.
    m_active = false;
    m_timer.stop();
    m_speechDelay.stop();
    TtsService::instance().stop();
}

void QuizPageState::restartTimer()
{
    // The seconds are refilled even for an untimed source; only the ticking depends on timed().
    m_timer.stop();
    m_secondsLeft = kQuestionSeconds;
    if (m_source && m_source->timed())
        m_timer.start();
}

void QuizPageState::onTimerTick()
{
    const std::optional<Question> q = current();
    // The timer keeps firing while a verdict is awaited or shown, but those ticks cost no time.
    if (!m_active || !q || m_check || m_busy)
        return;
    --m_secondsLeft;
    // Emitted before the zero test so that the display also gets to show 0. From 30 seconds, the
    // 30th counted tick goes on to answer.
    Q_EMIT changed();
    if (m_secondsLeft >= 1)
        return;
    m_timer.stop();
    // Unlike checkTyped(), a time-out submits even an empty text or an empty word list, so the
    // question still gets judged.
    if (q->qType == QLatin1String("fill")) {
        auto run = submitAnswer(-1, m_typedText.trimmed());
    } else if (q->qType == QLatin1String("order")) {
        QStringList words;
        for (int i : m_pickedTiles)
            words << m_wordTiles.value(i);
        auto run = submitAnswer(-1, words.join(QLatin1Char(' ')));
    } else if (q->qType == QLatin1String("speak")) {
        // Speak questions use 0 for right and 1 for wrong; no spoken result yet counts as wrong.
        auto run = submitAnswer(m_spokenResult.value_or(false) ? 0 : 1);
    } else {
        auto run = submitAnswer(-1);
    }
}

QCoro::Task<void> QuizPageState::useTimePowerUp()
{
    const std::optional<Question> q = current();
    if (m_powerUpBusy || m_check || !q)
        co_return;
    QPointer<QuizPageState> self(this);
    m_powerUpBusy = true;
    Q_EMIT changed();
    std::exception_ptr error;
    try {
        const QJsonObject body { { QStringLiteral("power"), QStringLiteral("time") },
            { QStringLiteral("question_id"), q->id } };
        co_await ApiClient::instance().post(QStringLiteral("powerup"), body);
    } catch (...) {
        // A co_await is not allowed inside a catch block and the state must be checked first, so
        // the exception is kept and reported later.
        error = std::current_exception();
    }
    if (!self || !m_active)
        co_return;
    // The seconds are added only once the server has accepted the request; with 12 left at that
    // moment the count becomes 22.
    if (!error)
        m_secondsLeft += 10;
    m_powerUpBusy = false;
    Q_EMIT changed();
    if (error)
        Q_EMIT failed(error);
}

QCoro::Task<void> QuizPageState::load()
{
    // m_loaded is set only after the questions arrive, so if questions() throws, the exception
    // reaches the awaiting caller and load() can be called again.
    if (m_loaded || !m_source)
        co_return;
    QPointer<QuizPageState> self(this);
    QList<Question> list = co_await m_source->questions();
    if (!self)
        co_return;
    m_loaded = true;
    m_questions = std::move(list);
    // Fixed here because again-rounds append to m_questions; finish() uses it to cut out the main
    // round.
    m_mainRoundSize = int(m_questions.size());
    if (m_questions.isEmpty()) {
        Q_EMIT noQuestions();
        co_return;
    }
    m_index = 0;
    prepareQuestion();
}

// Returns a copy, so a coroutine can keep its question across an await while m_index moves on.
std::optional<Question> QuizPageState::current() const
{
    if (m_index < 0 || m_index >= m_questions.size())
        return std::nullopt;
    return m_questions.at(m_index);
}

QStringList QuizPageState::shownOptions() const
{
    const std::optional<Question> q = current();
    if (!q)
        return {};
    // Persian has no localised list here and falls back to the stored options. The result is in
    // stored order; storedIndexAt() maps a display position into it.
    const QString lang = uiLanguageCode();
    const std::optional<QStringList> &localised = lang == QLatin1String("de") ? q->optionsDe
        : lang == QLatin1String("fa")                                         ? std::optional<QStringList>()
                                                                              : q->optionsEn;
    if (localised && localised->size() == q->options.size())
        return *localised;
    return q->options;
}

int QuizPageState::storedIndexAt(int displayPosition) const
{
    const std::optional<Question> q = current();
    if (!q || displayPosition < 0 || displayPosition >= q->options.size())
        return -1;
    // With the order 2, 0, 1, display position 1 gives stored index 0. If the order does not match
    // the options in length, positions are taken as stored indices.
    if (m_optionOrder.size() == q->options.size())
        return m_optionOrder.at(displayPosition);
    return displayPosition;
}

bool QuizPageState::shownAsChoice() const
{
    const std::optional<Question> q = current();
    if (!q)
        return false;
    return !pageStateTypedType(q->qType) && q->qType != QLatin1String("speak") && q->qType != QLatin1String("write");
}

void QuizPageState::setTypedText(const QString &text)
{
    if (m_check || text == m_typedText)
        return;
    m_typedText = text;
    Q_EMIT changed();
}

void QuizPageState::setTranslationShown(bool shown)
{
    m_translationShown = shown;
    Q_EMIT changed();
}

void QuizPageState::showHint()
{
    m_hintShown = true;
    Q_EMIT changed();
}

void QuizPageState::pickTile(int tileIndex)
{
    // Tiles are tracked by index rather than by word, so a word that occurs twice can be picked
    // once for each of its tiles.
    if (m_check || m_busy || tileIndex < 0 || tileIndex >= m_wordTiles.size() || m_pickedTiles.contains(tileIndex))
        return;
    m_pickedTiles << tileIndex;
    Q_EMIT changed();
}

void QuizPageState::unpickAt(int position)
{
    // The argument is a place in the answer, not a tile index: with tiles 4, 1, 3 picked, position
    // 1 removes tile 1 and leaves 4, 3.
    if (m_check || m_busy || position < 0 || position >= m_pickedTiles.size())
        return;
    m_pickedTiles.removeAt(position);
    Q_EMIT changed();
}

void QuizPageState::setSpokenResult(bool right)
{
    if (m_check)
        return;
    m_spokenResult = right;
    Q_EMIT changed();
}

void QuizPageState::prepareQuestion()
{
    // Makes replies to the earlier question stale; submitAnswer() and loadPreviousSrs() compare
    // this number after their awaits.
    ++m_questionSerial;
    m_check.reset();
    m_chosen = -1;
    m_translationShown = false;
    m_hintShown = false;
    m_typedText.clear();
    m_pickedTiles.clear();
    m_spokenResult.reset();
    m_previousSrs.reset();
    m_waitingForSrs = false;
    m_wordTiles.clear();
    m_optionOrder.clear();
    if (const std::optional<Question> q = current()) {
        m_optionOrder = ::optionOrder(q->options);
        if (q->qType == QLatin1String("order")) {
            static const QRegularExpression spaces(QStringLiteral("\\s+"));
            QStringList tiles = q->tiles ? *q->tiles : q->promptDe.split(spaces, Qt::SkipEmptyParts);
            std::shuffle(tiles.begin(), tiles.end(), quizShuffleGenerator());
            // The shuffle can return the solved sentence. "Ich bin hier" is then reversed to "hier
            // bin Ich"; a single tile has no other order.
            if (tiles.size() > 1 && tiles.join(QLatin1Char(' ')) == q->promptDe)
                std::reverse(tiles.begin(), tiles.end());
            m_wordTiles = tiles;
        }
    }
    restartTimer();
    // A prompt still being read belongs to the question before.
    m_speechDelay.stop();
    TtsService::instance().stop();
    m_spokenPart.clear();
    if (const std::optional<Question> q = current()) {
        // A prompt without a spoken part leaves this empty, and the speech delay is not started.
        m_spokenPart = promptParts(q->promptDe).spoken.value_or(QString());
        if (!m_spokenPart.isEmpty())
            m_speechDelay.start();
    }
    m_busy = false;
    Q_EMIT changed();
}

QCoro::Task<void> QuizPageState::submitAnswer(
    int chosen, std::optional<QString> text, std::optional<WritingStrokes> strokes)
{
    const std::optional<Question> question = current();
    // A question takes one verdict: a second tap, a key press or a time-out during the request or
    // after it ends here.
    if (!question || m_check || m_busy || !m_source)
        co_return;
    QPointer<QuizPageState> self(this);
    QPointer<QuizSource> source = m_source;
    // The index alone would not show that the same question had been prepared again; the serial
    // changes each time.
    const quint64 serial = m_questionSerial;
    m_busy = true;
    // Set before the reply so that the page can mark the chosen option while the verdict is
    // pending.
    m_chosen = chosen;
    Q_EMIT changed();
    AnswerCheck verdict;
    std::exception_ptr error;
    try {
        // For strokes, chosen 0 means the pad judged the writing right; any other value is passed
        // on as false.
        if (strokes)
            verdict = co_await source->checkWriting(*question, chosen == 0, *strokes);
        else
            verdict = co_await source->checkAnswer(*question, chosen, text);
    } catch (...) {
        error = std::current_exception();
    }
    // The self test must come first, because the members are gone if the object was deleted during
    // the await.
    if (!self || !m_active || serial != m_questionSerial)
        co_return;
    if (error) {
        // Nothing was recorded, so clearing these lets the learner answer the same question again.
        m_busy = false;
        m_chosen = -1;
        Q_EMIT changed();
        Q_EMIT failed(error);
        co_return;
    }
    // A guest's answer counts towards the daily practice; the offline round counts its own.
    if (!ApiClient::instance().hasToken() && !qobject_cast<PracticeQuizSource *>(source.data())
        && question->categoryId != kPageStateUncountedCategory) {
        // A failed count is swallowed so that it cannot cost the learner the verdict.
        try {
            ContentRepository::instance().countLocalUse();
        } catch (...) { }
    }
    m_check = verdict;
    // The grade stays empty until onGrade() fills it in on this last entry.
    m_answers << QuizAnswer { *question, chosen, text, verdict, std::nullopt };
    m_previousSrs.reset();
    m_waitingForSrs = true;
    // Cleared before the signals, so a listener reacting to them does not find the state busy.
    m_busy = false;
    Q_EMIT answered(verdict.correct);
    Q_EMIT changed();
    // Not awaited, so the verdict shows at once and the review history follows when it arrives.
    auto pending = loadPreviousSrs(*question, m_index);
    Q_UNUSED(pending);
}

QCoro::Task<void> QuizPageState::loadPreviousSrs(Question question, int index)
{
    QPointer<QuizPageState> self(this);
    QPointer<QuizSource> source = m_source;
    const quint64 serial = m_questionSerial;
    std::optional<PreviousSrs> prev;
    try {
        if (source)
            prev = co_await source->previousSrs(question);
    } catch (...) {
        // A failed lookup counts as no history; the waiting state below still ends, so the page
        // does not hang on its placeholder.
        prev.reset();
    }
    if (!self || !m_active || serial != m_questionSerial || index != m_index || !m_check)
        co_return;
    m_previousSrs = prev;
    m_waitingForSrs = false;
    Q_EMIT changed();
}

QCoro::Task<void> QuizPageState::checkTyped()
{
    const std::optional<Question> q = current();
    if (!q || m_check || m_busy)
        co_return;
    if (q->qType == QLatin1String("fill")) {
        const QString typed = m_typedText.trimmed();
        // Blank input is ignored and leaves the question open.
        if (!typed.isEmpty())
            co_await submitAnswer(-1, typed);
    } else if (q->qType == QLatin1String("order") && !m_pickedTiles.isEmpty()) {
        QStringList words;
        for (int i : m_pickedTiles)
            words << m_wordTiles.value(i);
        co_await submitAnswer(-1, words.join(QLatin1Char(' ')));
    }
}

QCoro::Task<void> QuizPageState::next()
{
    if (m_busy || !m_source)
        co_return;
    if (m_index + 1 < m_questions.size()) {
        ++m_index;
        prepareQuestion();
        co_return;
    }
    if (m_source->againRound()) {
        QList<Question> missed;
        QSet<qint64> seen;
        // Only answers since m_roundStart are scanned. If 2 of 10 main answers were wrong, those
        // questions become indices 10 and 11 and m_roundStart becomes 10, so the following scan
        // sees just the again-round. Rounds repeat until one has no miss.
        for (int i = m_roundStart; i < m_answers.size(); ++i) {
            const QuizAnswer &a = m_answers.at(i);
            // A question missed more than once in a round is queued once, by its id.
            if (!a.check.correct && !seen.contains(a.question.id)) {
                seen.insert(a.question.id);
                missed << a.question;
            }
        }
        if (!missed.isEmpty()) {
            m_roundStart = int(m_answers.size());
            // Appended before m_index moves, so that prepareQuestion() finds a current question.
            m_questions << missed;
            ++m_index;
            prepareQuestion();
            Q_EMIT toast(textFor(QStringLiteral("srs_again_round")));
            co_return;
        }
    }
    co_await finish();
}

QCoro::Task<void> QuizPageState::finish()
{
    if (m_busy || !m_source)
        co_return;
    QPointer<QuizPageState> self(this);
    QPointer<QuizSource> source = m_source;
    // Again-round answers come after the first m_mainRoundSize entries and are left out of the
    // result.
    const QList<QuizAnswer> mainRound = m_answers.mid(0, m_mainRoundSize);
    m_busy = true;
    m_finishing = true;
    Q_EMIT changed();
    QuizOutcome outcome;
    std::exception_ptr error;
    try {
        outcome = co_await source->finish(mainRound);
    } catch (...) {
        error = std::current_exception();
    }
    if (!self || !m_active)
        co_return;
    m_busy = false;
    m_finishing = false;
    // Index, verdict and answers are untouched by a failure, so calling next() again leads back
    // here for another try.
    if (error) {
        Q_EMIT changed();
        Q_EMIT failed(error);
        co_return;
    }
    Q_EMIT changed();
    Q_EMIT finished(mainRound, outcome);
}

QCoro::Task<void> QuizPageState::onGrade(QString grade)
{
    if (m_busy || !m_check)
        co_return;
    QPointer<QuizPageState> self(this);
    // The grade of a wrong answer is only noted here; for a main-round answer it reaches the
    // source through finish().
    if (!m_answers.isEmpty())
        m_answers.last().grade = grade;
    // Awaited before next(), because gradeSrs() takes its question from current(). It catches the
    // source's errors itself, so a failed grade does not stop the move onward.
    if (m_check->correct && grade != QLatin1String("good"))
        co_await gradeSrs(grade);
    if (self && m_active)
        co_await next();
}

QCoro::Task<void> QuizPageState::gradeSrs(QString grade)
{
    const std::optional<Question> q = current();
    QPointer<QuizSource> source = m_source;
    if (!q || !source)
        co_return;
    QPointer<QuizPageState> self(this);
    Q_EMIT changed();
    std::exception_ptr error;
    try {
        co_await source->gradeSrs(*q, grade);
    } catch (...) {
        error = std::current_exception();
    }
    if (error && self && m_active)
        Q_EMIT failed(error);
}

bool QuizPageState::onKey(int key)
{
    const std::optional<Question> q = current();
    if (!q)
        return false;
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // Enter on an unanswered choice, speak or write question is not handled and returns false.
        if (!m_check && pageStateTypedType(q->qType)) {
            auto run = checkTyped();
            return true;
        }
        if (m_check) {
            auto run = next();
            return true;
        }
        return false;
    }
    if (key >= Qt::Key_1 && key <= Qt::Key_4) {
        // Typed questions decline the digits, which leaves them free for the text field.
        if (m_check || m_busy || !shownAsChoice())
            return false;
        // Key 3 means display position 2; with only two options shown this gives -1 and the key is
        // not handled.
        const int stored = storedIndexAt(key - Qt::Key_1);
        if (stored < 0)
            return false;
        auto run = submitAnswer(stored);
        return true;
    }
    return false;
}

bool QuizPageState::leaveNeedsNoConfirm() const
{
    return m_answers.isEmpty() || (m_check && m_index + 1 >= m_questions.size());
}

QCoro::Task<void> QuizPageState::leave()
{
    // Past this point the await uses only this local pointer and no member, so the state may be
    // deleted while the source finishes abandoning.
    QPointer<QuizSource> source = m_source;
    if (!source)
        co_return;
    if (m_answers.isEmpty()) {
        source->discard();
        co_return;
    }
    try {
        co_await source->abandon();
    } catch (...) { }
}
