/*
 * Runs one sitting of a flashcard deck: it keeps a queue of cards with an index into it, and each
 * grade is recorded, logged and followed by a step to the next card. Grades take one of two
 * routes: a post per card, tracked by a submission object, or an answer appended to an offline
 * entry that is closed with the deck. Undo, hiding and retrying rewrite the same queue, index and
 * log, so each of them also raises the card serial and clears the per-card state. Coroutines
 * resume after the deck may have been closed or destroyed, so they check a guarded pointer before
 * they touch members. The queue must be built before the index means anything, which the accessors
 * see to.
 */
#include "quiz/flashcards/flashcard_review_state.h"

#include "api/api_client.h"
#include "api/api_error.h"
#include "api/api_errors.h"
#include "state/outbox.h"
#include "state/app_state.h"
#include "state/offline_sync.h"
#include "core/flashcard_prefs.h"
#include "ui/values/flashcard_rules.h"
#include "ui/speech/tts_service.h"
#include "ui/texts/text_lookup.h"
#include "ui/values/digits.h"

#include <QCoroSignal>
#include <QJsonObject>
#include <exception>

namespace {

// Looks at the token only, not at the connection, so a signed-in user who is offline still has
// grades recorded and is not treated as a guest.
bool flashcardHasSession()
{
    return ApiClient::instance().hasToken();
}

// Stricter than the session check: it also needs a connection and a loaded user. onCardShown()
// relies on the latter when it reads the user's id straight after this test.
bool flashcardMayAskServer()
{
    const AppState &app = readAppState();
    return app.online() && app.user().has_value() && ApiClient::instance().hasToken();
}

// Posts one grade. A post that fails without the server refusing it (no connection, a time-out,
// a server fault) waits in the Outbox instead of being lost; the submission tells which.
QCoro::Task<void> flashcardPostGrade(std::shared_ptr<FlashcardSubmission> sub, QString action, QJsonObject body)
{
    bool keep = false;
    try {
        co_await ApiClient::instance().post(action, body);
        sub->finish(FlashcardSubmission::Outcome::received);
        co_return;
    } catch (const ApiError &e) {
        // Status 0 and 500 or above are kept for a later attempt, so a 503 is queued while a 400
        // is refused, since sending a refused grade again would not change the answer.
        keep = e.status == 0 || e.status >= 500;
    } catch (const ApiTimeout &) {
        keep = true;
    } catch (const std::exception &) {
        keep = false;
    }
    if (!keep) {
        sub->finish(FlashcardSubmission::Outcome::refused);
        co_return;
    }
    QJsonObject item;
    item.insert(QStringLiteral("kind"), QStringLiteral("post"));
    item.insert(QStringLiteral("endpoint"), action);
    item.insert(QStringLiteral("body"), body);
    // The uid that comes back is handed to the submission, because undo() needs it to take exactly
    // this item out of the Outbox.
    const Outbox::Added added = Outbox::instance().addWithUid(item);
    readAppState().refreshPendingCount();
    sub->finish(FlashcardSubmission::Outcome::queued, added.uid);
}

} // namespace

// The first result wins and later calls change nothing. Outcome and uid are stored before the
// signal, because an undo waiting on it reads both as soon as it resumes.
void FlashcardSubmission::finish(Outcome result, QString uid)
{
    if (done())
        return;
    outcome = result;
    outboxUid = std::move(uid);
    Q_EMIT finished();
}

FlashcardReviewPageState::FlashcardReviewPageState(FlashcardDeck deck, QObject *parent)
    : QObject(parent)
    , m_deck(std::move(deck))
    , m_speaker([](const QString &text) { auto speaking = TtsService::instance().speak(text); })
{ }

FlashcardReviewPageState::~FlashcardReviewPageState()
{
    // An exception that left a destructor would end the program, so a failure to close is only
    // logged.
    try {
        close();
    } catch (const std::exception &e) {
        qWarning("flashcards: the deck could not be closed: %s", e.what());
    }
}

// Idiom decks are always classic, whatever style they carry, and an unknown style falls back to
// classic too. The result also decides whether a tap turns the card and whether a typed check must
// come before grading.
QString FlashcardReviewPageState::cardStyle() const
{
    if (m_deck.isIdioms)
        return QStringLiteral("classic");
    const QString &s = m_deck.cardStyle;
    return s == QLatin1String("type") || s == QLatin1String("listen") ? s : QStringLiteral("classic");
}

// Builds the queue once, on first use. open() loads the preferences before calling this, so that
// hidden words are left out; an accessor called earlier fixes the queue with the hidden words
// known at that moment.
void FlashcardReviewPageState::ensureQueue()
{
    if (m_queueBuilt)
        return;
    m_queueBuilt = true;
    ensureFlashcardPrefsLoaded();
    const QSet<qint64> &hidden = suspendedVocabIds();
    for (const VocabWord &w : std::as_const(m_deck.cards)) {
        // Hidden ids apply to public words only, so a personal word stays even if its number
        // equals a hidden one.
        if (!w.personal && hidden.contains(w.id))
            continue;
        m_queue.append(w);
    }
    // Taken before any card is repeated: with 10 cards and one graded "again" the queue grows to
    // 11, but this stays 10.
    m_initialLength = int(m_queue.size());
}

const QList<VocabWord> &FlashcardReviewPageState::queue()
{
    ensureQueue();
    return m_queue;
}

int FlashcardReviewPageState::initialLength()
{
    ensureQueue();
    return m_initialLength;
}

bool FlashcardReviewPageState::isDone()
{
    return m_index >= queue().size();
}

std::optional<VocabWord> FlashcardReviewPageState::current()
{
    // isDone() also builds the queue, so it has to run before m_queue is read directly below.
    if (isDone())
        return std::nullopt;
    return m_queue.at(m_index);
}

QCoro::Task<void> FlashcardReviewPageState::open()
{
    QPointer<FlashcardReviewPageState> self(this);
    co_await loadFlashcardPrefs();
    // The deck can be closed or destroyed while the preferences load; from here on members are
    // reached through the guarded pointer.
    if (!self || self->m_closed)
        co_return;
    self->ensureQueue();
    self->m_autoplay = flashcardAutoplay();
    Q_EMIT self->changed();
    self->onCardShown();
}

void FlashcardReviewPageState::close()
{
    if (m_closed)
        return;
    // Set before the work below, so that the destructor's call does nothing after an explicit
    // close, and coroutines that resume later see the deck as closed.
    m_closed = true;
    if (!isLocalDeck())
        return;
    // A row that was never used is opened and closed here, which leaves nothing behind.
    OfflineSync::instance().closeQueueEntry(ensureClientId());
    AppState &app = readAppState();
    app.refreshPendingCount();
    if (app.online())
        auto syncing = app.sync(true);
}

// Opens the offline entry on first need and returns the same id afterwards, so all answers of the
// sitting land in one entry.
QString FlashcardReviewPageState::ensureClientId()
{
    if (!m_clientId)
        m_clientId = OfflineSync::instance().openQueueEntry(QStringLiteral("vocab"));
    return *m_clientId;
}

// The result is kept with its word id and is not part of the card state, so it survives a card
// change; suggestedGrade() ignores it unless the id matches the current word. The separate signal
// spares a full changed().
void FlashcardReviewPageState::setPronunciationResult(qint64 wordId, bool passed)
{
    m_pron = qMakePair(wordId, passed);
    Q_EMIT suggestionChanged();
}

std::optional<QString> FlashcardReviewPageState::suggestedGrade()
{
    // A typed check outranks a pronunciation result: a wrong answer suggests "again" even if the
    // word was pronounced well.
    if (m_card.checkResult)
        return *m_card.checkResult ? QStringLiteral("good") : QStringLiteral("again");
    const auto word = current();
    if (word && m_pron && m_pron->first == word->id)
        return m_pron->second ? QStringLiteral("good") : QStringLiteral("again");
    return std::nullopt;
}

// Classic cards can be graded at any time, the typed and listening styles only after a check.
// grade() does not test this itself; endDrag() does so before calling it.
bool FlashcardReviewPageState::mayGrade() const
{
    return cardStyle() == QLatin1String("classic") || m_card.checkResult.has_value();
}

std::shared_ptr<FlashcardSubmission> FlashcardReviewPageState::submit(const QString &action, const QJsonObject &body)
{
    // Shared between the running post and m_pending, so the submission lives on even if the next
    // grade replaces m_pending or the deck goes away. The post may finish before this returns,
    // which is why undo() tests done() before waiting for the signal.
    auto sub = std::make_shared<FlashcardSubmission>();
    auto posting = flashcardPostGrade(sub, action, body);
    return sub;
}

void FlashcardReviewPageState::grade(const QString &grade)
{
    const auto word = current();
    // A running undo puts the index back when it ends: a grade made meanwhile would be lost from
    // the log, and the server would be told to take back this grade instead of the earlier one.
    if (!word || m_closed || m_undoBusy)
        return;
    if (!flashcardHasSession()) {
        // A guest only moves on: nothing is stored or sent.
        m_undo.reset();
        ++m_index;
        ++m_cardSerial;
        resetCardState();
        Q_EMIT changed();
        onCardShown();
        return;
    }
    // Every grade except "again" counts as known, for the server, the streak and the repeat.
    const bool know = grade != QLatin1String("again");
    std::optional<VocabSrsSnapshot> snapshot;
    if (m_deck.isCustomIdioms) {
        m_pending = submit(QStringLiteral("idiom_custom_submit"),
            QJsonObject { { QStringLiteral("id"), word->id }, { QStringLiteral("know"), know } });
    } else if (m_deck.isIdioms) {
        m_pending = submit(QStringLiteral("idioms_submit"),
            QJsonObject { { QStringLiteral("vocab_id"), word->id }, { QStringLiteral("know"), know },
                { QStringLiteral("scope"), QStringLiteral("public") } });
    } else if (!m_deck.serverGraded) {
        ContentRepository &repo = ContentRepository::instance();
        // Must be taken before the word is graded on the next line, as undo() restores the
        // schedule from it.
        snapshot = repo.snapshotVocabSrs(m_queue[m_index]);
        repo.gradeVocabWord(m_queue[m_index], grade);
        QJsonObject answer { { QStringLiteral("vocab_id"), word->id }, { QStringLiteral("grade"), grade },
            { QStringLiteral("know"), know } };
        if (word->personal)
            answer.insert(QStringLiteral("scope"), QStringLiteral("personal"));
        OfflineSync::instance().appendAnswer(ensureClientId(), answer);
    } else {
        m_pending = submit(QStringLiteral("vocab_submit"),
            QJsonObject { { QStringLiteral("vocab_id"), word->id }, { QStringLiteral("grade"), grade },
                { QStringLiteral("scope"), QStringLiteral("public") } });
    }
    // Logged after grading, so on a local deck the entry holds the word as the grade left it. Undo
    // removes the last entry, so each recorded grade must add exactly one.
    m_log.append({ m_queue.at(m_index), grade });
    // A missed word comes back at the end of the queue, but a missed idiom does not.
    const bool sentToEnd = !know && !m_deck.isIdioms;
    m_streak = know ? m_streak + 1 : 0;
    // Fires at streaks of 5, 10, 15 and so on; a miss sets the streak to 0, which the first test
    // keeps from counting as a multiple.
    if (m_streak > 0 && m_streak % 5 == 0)
        Q_EMIT toastRequested(
            textFor(QStringLiteral("words_streak_toast"), { { QStringLiteral("n"), localizeDigits(m_streak) } }),
            false);
    advance(sentToEnd, std::move(snapshot));
    // Has to follow advance(), since it speaks the card now current and fetches its note under the
    // new serial.
    onCardShown();
}

void FlashcardReviewPageState::advance(bool sentToEnd, std::optional<VocabSrsSnapshot> snapshot)
{
    FlashcardUndoRecord record;
    record.sentToEnd = sentToEnd;
    record.index = m_index;
    record.snapshot = std::move(snapshot);
    // Only one step can be undone: each grade overwrites the record of the one before.
    m_undo = std::move(record);
    if (sentToEnd)
        m_queue.append(m_queue.at(m_index));
    ++m_index;
    ++m_cardSerial;
    resetCardState();
    Q_EMIT changed();
}

QCoro::Task<void> FlashcardReviewPageState::undo()
{
    if (!m_undo || m_undoBusy || m_closed)
        co_return;
    QPointer<FlashcardReviewPageState> self(this);
    m_undoBusy = true;
    Q_EMIT changed();
    // Copied because m_undo belongs to this object, which may be destroyed during the waits below.
    const FlashcardUndoRecord record = *m_undo;
    if (isLocalDeck()) {
        if (!m_clientId || !OfflineSync::instance().removeLastAnswer(*m_clientId)) {
            // A synchronisation has sent the answer already: the grade stays.
            m_undoBusy = false;
            m_undo.reset();
            Q_EMIT changed();
            co_return;
        }
        if (record.snapshot) {
            VocabWord &word = m_queue[record.index];
            ContentRepository::instance().restoreVocabSrs(*record.snapshot, word);
        }
    } else {
        const std::shared_ptr<FlashcardSubmission> sub = m_pending;
        // The outcome decides how to take the grade back, so a post still under way is awaited
        // first. One already done would never signal again, and waiting for it would hang the
        // undo.
        if (sub && !sub->done())
            co_await qCoro(sub.get(), &FlashcardSubmission::finished);
        bool tellServer = false;
        if (sub && sub->outcome == FlashcardSubmission::Outcome::received)
            tellServer = true;
        else if (sub && sub->outcome == FlashcardSubmission::Outcome::queued)
            // Taken out before it was sent: the server never sees the grade. Gone already means
            // a flush delivered it.
            tellServer = !Outbox::instance().removeOwn(sub->outboxUid);
        if (tellServer) {
            try {
                const QJsonObject empty;
                co_await ApiClient::instance().post(QStringLiteral("flashcard_undo"), empty);
            } catch (const std::exception &) {
                // The server keeps the grade; the card comes back here all the same.
            }
        }
        if (self && sub && sub->outcome == FlashcardSubmission::Outcome::queued)
            readAppState().refreshPendingCount();
    }
    if (!self)
        co_return;
    if (!self->m_closed) {
        // Reverses advance(). With A, B, C and A graded "again", the queue became A, B, C, A at
        // index 1; dropping the last copy and restoring index 0 gives the earlier state. The last
        // places of queue and log still belong to this grade because grade() refuses while an undo
        // runs.
        if (record.sentToEnd && !self->m_queue.isEmpty())
            self->m_queue.removeLast();
        if (!self->m_log.isEmpty())
            self->m_log.removeLast();
        self->m_index = record.index;
        self->m_undo.reset();
        ++self->m_cardSerial;
        self->resetCardState();
    }
    self->m_undoBusy = false;
    Q_EMIT self->changed();
}

QCoro::Task<void> FlashcardReviewPageState::hideCard()
{
    const auto word = current();
    if (!word || word->personal || m_deck.isIdioms || m_closed || m_undoBusy)
        co_return;
    QPointer<FlashcardReviewPageState> self(this);
    const qint64 id = word->id;
    QJsonObject body;
    body.insert(QStringLiteral("vocab_id"), id);
    body.insert(QStringLiteral("suspended"), true);
    try {
        // The server is asked first, and a refusal throws past the local change, so the word then
        // stays visible. Without a connection or session the word is hidden locally only.
        if (flashcardMayAskServer())
            co_await ApiClient::instance().post(QStringLiteral("vocab_suspend"), body);
        suspendVocabLocally(id);
    } catch (...) {
        const QString text = errorText(std::current_exception());
        if (self && !self->m_closed)
            Q_EMIT self->toastRequested(text, true);
        co_return;
    }
    if (!self || self->m_closed)
        co_return;
    Q_EMIT self->toastRequested(textFor(QStringLiteral("card_hidden_toast")), false);
    // Every copy goes; copies before the current card move it forward by as many places, so the
    // card after the hidden one is the next shown.
    int before = 0;
    // Walks from the end so that a removal does not shift the places still to be visited. With A,
    // B, C, A at index 3, hiding A removes two copies, one of them earlier, which leaves B, C at
    // index 2: the deck is done.
    for (qsizetype i = self->m_queue.size() - 1; i >= 0; --i) {
        const VocabWord &w = self->m_queue.at(i);
        if (!w.personal && w.id == id) {
            if (i < self->m_index)
                ++before;
            self->m_queue.removeAt(i);
        }
    }
    self->m_index -= before;
    // The undo record holds a position in the queue as it was before the removals, so it can no
    // longer be used.
    self->m_undo.reset();
    ++self->m_cardSerial;
    self->resetCardState();
    Q_EMIT self->changed();
    self->onCardShown();
}

QCoro::Task<void> FlashcardReviewPageState::saveNote()
{
    const auto word = current();
    if (!word || m_closed)
        co_return;
    QPointer<FlashcardReviewPageState> self(this);
    // The serial tells whether the same showing of the card is still up when the answer arrives;
    // otherwise the editor of another card would be closed.
    const quint64 serial = m_cardSerial;
    QJsonObject body;
    body.insert(QStringLiteral("vocab_id"), word->id);
    body.insert(QStringLiteral("note"), m_card.note);
    try {
        co_await ApiClient::instance().post(QStringLiteral("vocab_note"), body);
    } catch (...) {
        const QString text = errorText(std::current_exception());
        if (self && !self->m_closed)
            Q_EMIT self->toastRequested(text, true);
        co_return;
    }
    if (!self || self->m_closed || self->m_cardSerial != serial)
        co_return;
    self->m_card.noteOpen = false;
    Q_EMIT self->changed();
}

void FlashcardReviewPageState::toggleAutoplay()
{
    m_autoplay = !m_autoplay;
    Q_EMIT changed();
    setFlashcardAutoplay(m_autoplay);
}

void FlashcardReviewPageState::retryMissed()
{
    if (m_undoBusy)
        return;
    const FlashcardSummary summary = flashcardSummary(m_log);
    // Marks the queue as built before it is replaced; otherwise a later first use would append the
    // deck's cards to the retry words.
    ensureQueue();
    m_queue = summary.retryWords;
    m_index = 0;
    m_log.clear();
    m_undo.reset();
    m_streak = 0;
    ++m_cardSerial;
    resetCardState();
    Q_EMIT changed();
    onCardShown();
}

void FlashcardReviewPageState::onCardShown()
{
    const auto word = current();
    if (!word || m_closed)
        return;
    // Listening cards are spoken even with autoplay off, since the sound is the question.
    if ((m_autoplay || cardStyle() == QLatin1String("listen")) && m_speaker)
        m_speaker(word->displayWord());
    if (m_deck.isIdioms || word->personal)
        return;
    if (flashcardMayAskServer())
        auto fetching = fetchNote(word->id, readAppState().user()->id());
}

QCoro::Task<void> FlashcardReviewPageState::fetchNote(qint64 wordId, qint64 userId)
{
    QPointer<FlashcardReviewPageState> self(this);
    // The word id would not do here, as a missed word can be shown twice; an answer for an earlier
    // showing is dropped by its serial.
    const quint64 serial = m_cardSerial;
    QJsonValue answer;
    ApiQuery query;
    query.append({ QStringLiteral("vocab_id"), wordId });
    try {
        answer = co_await ApiClient::instance().get(QStringLiteral("vocab_note"), query);
    } catch (...) {
        // A note that cannot be fetched is left out silently, and the card remains usable without
        // it.
        co_return;
    }
    if (!self || self->m_closed || self->m_cardSerial != serial)
        co_return;
    const auto &user = readAppState().user();
    // The account may have changed during the request, and one user's note must not appear for
    // another.
    if (!user || user->id() != userId)
        co_return;
    const QJsonValue note = answer.toObject().value(QStringLiteral("note"));
    self->m_card.note = note.isString() ? note.toString() : QString();
    Q_EMIT self->changed();
}

// Replacing the whole value clears the typed text, check, note, turn and drag together, so nothing
// carries over to the next card.
void FlashcardReviewPageState::resetCardState()
{
    m_card = FlashcardCardState();
}

// Only the first check of a card counts, and blank input is ignored. The card ends up turned to
// its back, and the turn is requested only if it was not there already.
void FlashcardReviewPageState::checkTyped()
{
    const auto word = current();
    if (!word || m_card.checkResult || m_card.typed.trimmed().isEmpty())
        return;
    m_card.checkResult = typedAnswerMatches(*word, m_card.typed);
    const bool turn = !m_card.turned;
    m_card.turned = true;
    Q_EMIT changed();
    if (turn)
        Q_EMIT turnRequested(true);
}

// Typed and listening cards do not turn on a tap, which would show the answer before the check.
void FlashcardReviewPageState::tapCard()
{
    if (cardStyle() != QLatin1String("classic") || isDone())
        return;
    m_card.turned = !m_card.turned;
    Q_EMIT changed();
    Q_EMIT turnRequested(m_card.turned);
}

void FlashcardReviewPageState::toggleNoteEditor()
{
    m_card.noteOpen = !m_card.noteOpen;
    Q_EMIT changed();
}

void FlashcardReviewPageState::showNextExample()
{
    const auto word = current();
    if (!word)
        return;
    m_card.exampleIndex = nextExampleIndex(m_card.exampleIndex, int(flashcardExamples(*word, uiLang()).size()));
    Q_EMIT changed();
}

// Emits no change on purpose of the drag: the page rebuilds its column on every change, which
// would happen for each movement.
void FlashcardReviewPageState::setDragOffset(qreal offset, bool dragging)
{
    m_card.dragOffset = offset;
    m_card.dragging = dragging;
}

void FlashcardReviewPageState::endDrag()
{
    // Read before the reset, because the released distance decides the grade.
    const qreal released = m_card.dragOffset;
    m_card.dragOffset = 0;
    m_card.dragging = false;
    if (!mayGrade())
        return;
    if (const auto g = swipeGradeFor(released))
        grade(*g);
    else
        Q_EMIT changed();
}
