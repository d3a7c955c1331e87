#pragma once

#include "lessons/stories/story_record.h"
#include "lessons/stories/story_scoring.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QTimer>
#include <chrono>
#include <functional>
#include <optional>

class QWidget;

// One line shown in a story run. Learner lines ("A") carry how the answer was taken.
struct StoryChatEntry {
    QString speaker; // "A" or "B"
    QJsonObject line; // the partner line as shown, or the chosen option with names filled
    std::optional<QString> rating; // ok, meh, bad ("A" only)
    std::optional<QJsonObject> tip; // {en, fa}
    std::optional<QString> tipKey; // a stx_ hint key
    bool best = false;
    std::optional<QJsonObject> better; // a best option of the same choice (meh and bad only)
    std::optional<QJsonObject> prompt; // the partner line the learner answered
};

// One story run for one learner: the partner choice, the dialogue on one step timer, the
// scoring of answers, the ending and the finish request. All on the UI thread; after close()
// no timer, delayed finish or late server answer changes anything.
//
// A record that would run forever is cut short: a goto below 0 ends the story like one past the
// end, a choice with no option left to show goes on after it (reported once per run), and a run
// that has shown 500 items ends.
class StoryPlayerState : public QObject {
    Q_OBJECT
public:
    using Ms = std::chrono::milliseconds;
    // The delays of a run; tests shorten them.
    struct Timing {
        Ms fast { 300 }; // the first step after the pick, and after a skipped choice
        Ms slow { 750 }; // between partner lines
        Ms finish { 1100 }; // from the closing line to the finish request
        Ms scroll { 300 }; // the chat's scroll to its end
        Ms bar { 600 }; // the satisfaction bar's move
    };
    static Timing &defaultTiming();
    static constexpr int kMaxShownItems = 500;

    StoryPlayerState(qint64 storyId, QWidget *screen, QObject *parent = nullptr);
    ~StoryPlayerState() override;

    qint64 storyId() const { return m_storyId; }
    const Timing &timing() const { return m_timing; }
    void setTiming(const Timing &timing) { m_timing = timing; }
    // Shuffles positions in place (candidates and offered options); random unless replaced.
    void setShuffler(std::function<void(QList<int> &)> shuffler) { m_shuffler = std::move(shuffler); }

    const std::optional<StoryRecord> &story() const { return m_story; }
    const QList<StoryPerson> &candidates() const { return m_candidates; }
    const std::optional<StoryPerson> &partner() const { return m_partner; }
    QString phase() const { return m_phase; }
    const QList<StoryChatEntry> &log() const { return m_log; }
    const QList<StoryChatEntry> &pending() const { return m_pending; }
    const QList<int> &usedOptions() const { return m_usedOptions; }
    int position() const { return m_position; }
    int satisfaction() const { return m_satisfaction; }
    const std::optional<QList<StoryOption>> &openOptions() const { return m_openOptions; }
    const QList<int> &visibleOptions() const { return m_visibleOptions; }
    const QSet<int> &expanded() const { return m_expanded; }
    bool showTranslations() const { return m_showTranslations; }
    bool ended() const { return m_ended; }
    bool finishing() const { return m_finishing; }
    const std::optional<QJsonObject> &finishResult() const { return m_finishResult; }
    // The last finish failed and may be sent again from the end (retryFinish).
    bool finishFailed() const { return m_finishFailed; }
    // The result waits in the Outbox (a signed-in learner whose server could not be reached).
    bool finishQueued() const { return m_finishQueued; }
    bool stepPending() const { return m_timer.isActive(); }
    bool closed() const { return m_closed; }
    // The learner's first name the run was personalised with.
    QString firstName() const { return m_firstName; }

    // The start flow: the guest allowance, the start request, counting a guest's story and
    // handing the record over. False when the player should close (no story left, a failure,
    // or the player closed meanwhile).
    QCoro::Task<bool> start();
    // Stores the record (personalised by the caller) and picks up to two candidates.
    void storyArrived(const QJsonObject &record, const QString &firstName = QString());
    void choosePartner(int candidate);
    void answer(int optionPosition);
    void scheduleStep(bool fast);
    void step();
    // Sends the result once; does nothing while one is in flight, after a result or once queued.
    QCoro::Task<void> finishStory();
    void retryFinish();
    void toggleExpanded(int logPosition);
    void setShowTranslations(bool on);
    // The player closed: the timer stops and nothing changes any more.
    void close();

Q_SIGNALS:
    void changed();
    // The chat list should move to its end (after the next layout).
    void scrollToEnd();

private:
    void endStory();
    void shuffle(QList<int> &positions);

    qint64 m_storyId;
    QPointer<QWidget> m_screen;
    Timing m_timing;
    std::function<void(QList<int> &)> m_shuffler;
    std::optional<StoryRecord> m_story;
    QList<StoryPerson> m_candidates;
    std::optional<StoryPerson> m_partner;
    QString m_phase = QStringLiteral("pick");
    QList<StoryChatEntry> m_log;
    QList<StoryChatEntry> m_pending;
    QList<int> m_usedOptions;
    int m_position = 0;
    int m_satisfaction = 20;
    std::optional<QList<StoryOption>> m_openOptions;
    QList<int> m_visibleOptions { 0, 1 };
    QSet<int> m_expanded;
    bool m_showTranslations = false;
    bool m_ended = false;
    bool m_finishing = false;
    std::optional<QJsonObject> m_finishResult;
    bool m_finishFailed = false;
    bool m_finishQueued = false;
    bool m_closed = false;
    bool m_reportedEmptyChoice = false;
    int m_shownItems = 0;
    QString m_firstName;
    QTimer m_timer;
};
