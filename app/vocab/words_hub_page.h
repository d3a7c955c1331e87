#pragma once

#include "db/practice_category.h"
#include "db/vocab_word.h"
#include "ui/kit/app_bar.h"
#include "vocab/local_read_guard.h"

#include <QCoroTask>
#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <optional>

class QVBoxLayout;
class SearchField;
class TodayFlashcardsCard;
class WordsHubTile;

// The last flashcard_stats answer of the words hub.
struct WordsHubStats {
    qint64 dueToday = 0, newLeftToday = 0, newPerDay = 0;
};

// What the flashcards tab shows, computed at every build.
struct WordsHubCounts {
    bool serverMode = false;
    qint64 due = 0, newToday = 0, newPerDay = 0;
    // min(due, 30) and the rest.
    qint64 shownDue() const { return qMin<qint64>(due, 30); }
    qint64 moreWaiting() const { return qMax<qint64>(0, due - shownDue()); }
};
// Server mode: online, signed in and the current level not downloaded.
bool wordsHubServerMode(bool online, bool signedIn, bool levelDownloaded);
// New today from the server figures: new per day less new left, within 0 … new per day.
qint64 wordsHubNewToday(const WordsHubStats &stats);

// The words hub's server figures, kept for the key (learned language and level) they were asked
// for; an answer for another key is dropped.
class WordsHubPageState : public QObject {
    Q_OBJECT
public:
    explicit WordsHubPageState(QWidget *screen, QObject *parent = nullptr);

    const std::optional<WordsHubStats> &stats() const { return m_stats; }
    QString statsKey() const { return m_statsKey; }
    // Takes the key and drops the figures when the key is a new one; true when it was.
    bool takeKey(const QString &key);

    QCoro::Task<void> loadStats(QString level, QString key);
    void applyStats(const QJsonValue &answer);
    // Today's review: the level's due words (first 30) and new words from the device when the
    // level is downloaded, else the server's cards of the day.
    QCoro::Task<void> startTodayReview();
    QCoro::Task<void> openReview(QList<VocabWord> cards, bool fromServer = false);
    QCoro::Task<void> openPage(QWidget *page);
    // The learned language's grammar topic of the local bank (slug "<code>-grammar"), if any.
    std::optional<PracticeCategory> grammarCategory();

    LocalReadGuard &reads() { return m_reads; }

Q_SIGNALS:
    void changed();

private:
    QPointer<QWidget> m_screen;
    std::optional<WordsHubStats> m_stats;
    QString m_statsKey;
    QString m_reviewTitle;
    LocalReadGuard m_reads { QStringLiteral("words hub") };
};

// The flashcards tab (and the page of an srs notification): today's due and new words with the
// start of today's review, a dictionary search and the tiles to the vocabulary hub, grammar,
// verbs and the dictionary. As a tab of the main shell it leaves its bar to the shell's.
class WordsHubPage : public TitledPage {
    Q_OBJECT
public:
    explicit WordsHubPage(QWidget *parent = nullptr);
    WordsHubPageState *state() const { return m_state; }
    const WordsHubCounts &counts() const { return m_counts; }
    TodayFlashcardsCard *todayCard() const { return m_today; }
    SearchField *searchField() const { return m_search; }
    QList<WordsHubTile *> tiles() const;
    // The tile titles in their order.
    QStringList tileTitles() const;
    QWidget *content() const { return m_content; }
    void rebuild();

protected:
    void showEvent(QShowEvent *) override;

private:
    void scheduleRebuild();
    void submitSearch();
    QWidget *buildTiles();

    WordsHubPageState *m_state;
    QVBoxLayout *m_box;
    QWidget *m_content = nullptr;
    TodayFlashcardsCard *m_today = nullptr;
    SearchField *m_search = nullptr;
    WordsHubCounts m_counts;
    QStringList m_tileTitles;
    bool m_queued = false;
    int m_builds = 0;
};
