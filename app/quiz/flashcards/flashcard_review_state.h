#pragma once

#include "db/content_repository.h"
#include "db/vocab_word.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

// Where a deck comes from and how its grades are kept. A local deck (no flag set) stores each
// grade on the device and queues it for the server; serverGraded sends vocab_submit, an idiom
// deck idioms_submit, the learner's own idioms idiom_custom_submit.
struct FlashcardDeck {
    QList<VocabWord> cards;
    QString title;
    bool isIdioms = false;
    bool isCustomIdioms = false;
    bool serverGraded = false;
    // "classic", "type" or "listen"; an idiom deck is always "classic".
    QString cardStyle = QStringLiteral("classic");
};

// What one grade needs to be taken back.
struct FlashcardUndoRecord {
    // The grade was "again" and put a copy of the card at the end of the queue.
    bool sentToEnd = false;
    int index = 0;
    // A locally stored grade's before-image.
    std::optional<VocabSrsSnapshot> snapshot;
};

// What is drawn for the current card; reset for every new card.
struct FlashcardCardState {
    bool turned = false;
    // The turn animation: 0 front … 1 back.
    qreal turn = 0;
    QString typed;
    // The typed or heard answer was checked: right or wrong.
    std::optional<bool> checkResult;
    int exampleIndex = 0;
    QString note;
    bool noteOpen = false;
    qreal dragOffset = 0;
    bool dragging = false;
};

// The fate of one grade posted to the server: received; refused (the server answered no); or
// kept in the Outbox (no connection, a time-out, a server fault) under outboxUid. finished
// fires once, when the post has ended.
class FlashcardSubmission : public QObject {
    Q_OBJECT
public:
    enum class Outcome { pending, received, refused, queued };
    Outcome outcome = Outcome::pending;
    QString outboxUid;
    bool done() const { return outcome != Outcome::pending; }
    void finish(Outcome result, QString uid = {});

Q_SIGNALS:
    void finished();
};

// One flashcard session: the queue of cards, grading (local or to the server), undo of the last
// grade, hiding a word, notes, autoplay and the summary. Lives with its page; results of
// requests are applied only while it is open and the same card is shown.
class FlashcardReviewPageState : public QObject {
    Q_OBJECT
public:
    explicit FlashcardReviewPageState(FlashcardDeck deck, QObject *parent = nullptr);
    // Closes the deck (see close) when that was not done.
    ~FlashcardReviewPageState() override;

    // Loads the preferences, takes autoplay from them and shows the first card.
    QCoro::Task<void> open();
    // The page is leaving: for a local deck the queue row is closed (and removed when empty), the
    // waiting count refreshed and, online, a quiet sync started. Later results change nothing.
    void close();
    bool isClosed() const { return m_closed; }

    const FlashcardDeck &deck() const { return m_deck; }
    bool isLocalDeck() const { return !m_deck.isIdioms && !m_deck.serverGraded; }
    // "classic" for idioms, else the deck's style.
    QString cardStyle() const;
    // The queue, built on first use from the cards without the hidden public words.
    const QList<VocabWord> &queue();
    int initialLength();
    int index() const { return m_index; }
    bool isDone();
    // The current card, or none when the deck is done.
    std::optional<VocabWord> current();
    int streak() const { return m_streak; }
    const QList<QPair<VocabWord, QString>> &gradedLog() const { return m_log; }
    const std::optional<FlashcardUndoRecord> &undoRecord() const { return m_undo; }
    bool undoBusy() const { return m_undoBusy; }
    std::shared_ptr<FlashcardSubmission> pendingSubmission() const { return m_pending; }
    // This deck's row of the offline answer queue, once opened.
    const std::optional<QString> &queueClientId() const { return m_clientId; }
    bool autoplay() const { return m_autoplay; }
    FlashcardCardState &card() { return m_card; }
    const FlashcardCardState &card() const { return m_card; }
    // The last pronunciation check on a card's front: (word id, passed).
    std::optional<QPair<qint64, bool>> pronunciationResult() const { return m_pron; }
    void setPronunciationResult(qint64 wordId, bool passed);
    // The grade the panel stresses: the check's verdict, else the current word's pronunciation
    // result ("good" when right, "again" when wrong); none otherwise.
    std::optional<QString> suggestedGrade();
    // The card may be graded: always in "classic", after the check in the other styles.
    bool mayGrade() const;

    // grade, hideCard and retryMissed do nothing while an undo runs.
    void grade(const QString &grade);
    QCoro::Task<void> undo();
    QCoro::Task<void> hideCard();
    QCoro::Task<void> saveNote();
    void toggleAutoplay();
    void retryMissed();
    void onCardShown();
    void resetCardState();
    // The typed-answer check: only once and with a typed text; turns the card to the back.
    void checkTyped();
    // A tap on the card: turns it, in "classic" only.
    void tapCard();
    void setTyped(const QString &text) { m_card.typed = text; }
    void setNoteText(const QString &text) { m_card.note = text; }
    void toggleNoteEditor();
    void showNextExample();
    void setDragOffset(qreal offset, bool dragging);
    // The drag has ended: the card springs back, then the offset at release grades (or not).
    void endDrag();
    void setTurn(qreal t) { m_card.turn = t; }

    // Who speaks a card (TtsService by default; tests listen).
    void setSpeaker(std::function<void(const QString &)> speaker) { m_speaker = std::move(speaker); }

Q_SIGNALS:
    void changed();
    // The card turned over (forward true) or back; the page runs the animation.
    void turnRequested(bool forward);
    void toastRequested(const QString &text, bool error);
    // Only the suggested grade changed (a pronunciation result): the card itself stays as drawn,
    // so the check keeps showing its result.
    void suggestionChanged();

private:
    void ensureQueue();
    QString ensureClientId();
    void advance(bool sentToEnd, std::optional<VocabSrsSnapshot> snapshot);
    std::shared_ptr<FlashcardSubmission> submit(const QString &action, const QJsonObject &body);
    QCoro::Task<void> fetchNote(qint64 wordId, qint64 userId);

    FlashcardDeck m_deck;
    bool m_queueBuilt = false;
    QList<VocabWord> m_queue;
    int m_initialLength = 0;
    int m_index = 0;
    int m_streak = 0;
    QList<QPair<VocabWord, QString>> m_log;
    std::optional<FlashcardUndoRecord> m_undo;
    bool m_undoBusy = false;
    std::shared_ptr<FlashcardSubmission> m_pending;
    std::optional<QString> m_clientId;
    bool m_autoplay = true;
    FlashcardCardState m_card;
    std::optional<QPair<qint64, bool>> m_pron;
    // Counts card changes, so a late note answer can tell its card is gone.
    quint64 m_cardSerial = 0;
    bool m_closed = false;
    std::function<void(const QString &)> m_speaker;
};
