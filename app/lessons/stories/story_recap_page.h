#pragma once

#include "lessons/stories/story_player_state.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QWidget>
#include <optional>

class QVBoxLayout;

// One phrase to save: the partner line it answered and the learner's (or a better) line.
struct StoryPhrase {
    std::optional<QJsonObject> context;
    QJsonObject phrase;
};

// The recap of a finished run: the weaker answers beside a better one, and the good lines as
// phrases to save in one save_phrases request. The lists are derived once from the log.
class StoryRecapPageState : public QObject {
    Q_OBJECT
public:
    StoryRecapPageState(QList<StoryChatEntry> log, qint64 storyId, QString level, QString firstName,
        QWidget *screen = nullptr, QObject *parent = nullptr);

    // Learner answers not rated ok that have a better option, in log order.
    const QList<StoryChatEntry> &reviewed() const { return m_reviewed; }
    const QList<StoryPhrase> &phrases() const { return m_phrases; }
    const QSet<int> &selected() const { return m_selected; }
    bool busy() const { return m_busy; }
    const std::optional<QJsonObject> &saveResult() const { return m_saveResult; }
    bool canSave() const { return !m_busy && !m_selected.isEmpty() && !m_saveResult; }
    void toggle(int phrase);
    // The body of the save request for the selected phrases (missing values as JSON null).
    QJsonObject saveBody() const;
    QCoro::Task<void> save();
    // The section is gone: late answers change nothing.
    void close() { m_closed = true; }

Q_SIGNALS:
    void changed();

private:
    QList<StoryChatEntry> m_log;
    qint64 m_storyId;
    QString m_level;
    QPointer<QWidget> m_screen;
    QList<StoryChatEntry> m_reviewed;
    QList<StoryPhrase> m_phrases;
    QSet<int> m_selected;
    bool m_busy = false;
    bool m_closed = false;
    std::optional<QJsonObject> m_saveResult;
};

// The section below the end card: the review card and, when there are phrases, the phrases card.
class StoryRecapPage : public QWidget {
    Q_OBJECT
public:
    StoryRecapPage(
        QList<StoryChatEntry> log, qint64 storyId, QString level, QString firstName, QWidget *parent = nullptr);
    ~StoryRecapPage() override;
    StoryRecapPageState *state() const { return m_state; }

private:
    void rebuild();
    QWidget *buildReview();
    QWidget *buildPhrases();
    StoryRecapPageState *m_state;
    QVBoxLayout *m_box;
};
