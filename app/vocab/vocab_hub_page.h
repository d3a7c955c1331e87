#pragma once

#include "db/content_repository.h"
#include "db/vocab_word.h"
#include "ui/kit/app_bar.h"
#include "vocab/local_read_guard.h"

#include <QCoroTask>
#include <QHash>
#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class AppButton;
class PersonalIdiomsPanel;
class PillTabBar;
class QVBoxLayout;

enum class VocabKind { words, idioms };
enum class VocabScope { publicList, personal };
enum class VocabHubView { noPackPrompt, local, online };

// One answer of flashcard_stats; a value that is missing or no number is 0.
struct VocabStats {
    qint64 total = 0, answered = 0, weak = 0, fresh = 0, due = 0, hard = 0, newLeft = 0;
    static VocabStats fromJson(const QJsonValue &data);
};

// What the hub's view is chosen from, read at every build.
struct VocabHubFacts {
    bool online = false;
    VocabKind kind = VocabKind::words;
    VocabScope scope = VocabScope::publicList;
    QString currentLevel;
    QStringList downloaded;
    qsizetype personalWords = 0;
};
// Local when offline, or for words with the personal scope or the current level downloaded; the
// no-pack prompt in place of a local view with neither packs nor personal words.
VocabHubView vocabHubView(const VocabHubFacts &facts);

// The counts of the mode cards new, review, struggling (and hard online).
struct VocabModeCounts {
    qint64 fresh = 0, review = 0, struggling = 0, hard = 0;
};
// The learner's own words: new those with strength 0, review the others, struggling none.
VocabModeCounts personalModeCounts(const ContentRepository::PersonalVocabCounts &personal);
// From the server statistics: review is answered less weak, never below 0.
VocabModeCounts statsModeCounts(const VocabStats &stats);
// The personal words a local mode opens: new those with strength 0, review the others, struggling
// all of them.
QList<VocabWord> personalModeCards(const QList<VocabWord> &personal, const QString &mode);

// What the local view works on, read from the database.
struct VocabHubLocal {
    QStringList downloaded;
    // Counted only: the words themselves are read when a mode opens them.
    ContentRepository::PersonalVocabCounts personal;
    // pickDefaultLevel of the downloaded levels; none without any.
    std::optional<QString> level;
};

// The vocabulary hub's choices and its server statistics, kept for the key they were asked for:
// the learned language, the kind and the level.
class VocabHubPageState : public QObject {
    Q_OBJECT
public:
    explicit VocabHubPageState(QWidget *screen, QObject *parent = nullptr);

    VocabKind kind() const { return m_kind; }
    VocabScope scope() const { return m_scope; }
    bool loading() const { return m_loading; }
    const std::optional<VocabStats> &stats() const { return m_stats; }
    QString statsKey() const { return m_statsKey; }
    // Another kind resets the scope to public and drops the statistics.
    void setKind(VocabKind kind);
    void setScope(VocabScope scope);

    // "<learned language>:<vocab or idioms>:<level>".
    static QString statsKeyFor(const QString &learnLang, VocabKind kind, const QString &level);
    QString currentStatsKey(const QString &level) const;

    VocabHubLocal readLocal();
    // Personal in effect: the personal scope, or no downloaded level to work on.
    bool personalInEffect(const VocabHubLocal &local) const;

    QCoro::Task<void> openLocalMode(QString mode);
    QCoro::Task<void> openOnlineMode(QString mode, QString level, QString title);
    QCoro::Task<void> openCards(QList<VocabWord> cards, QString title, bool idioms = false, bool personalIdioms = false,
        bool serverWords = false);
    QCoro::Task<void> loadStats(QString level, bool force = false);

    // Database failures of the hub's reads: reported once, the counts 0.
    LocalReadGuard &reads() { return m_reads; }

Q_SIGNALS:
    void changed();

private:
    QPointer<QWidget> m_screen;
    VocabKind m_kind = VocabKind::words;
    VocabScope m_scope = VocabScope::publicList;
    bool m_loading = false;
    std::optional<VocabStats> m_stats;
    QString m_statsKey;
    LocalReadGuard m_reads { QStringLiteral("vocabulary hub") };
};

// The hub's bar of known, learning and new words (nothing when all three are 0).
class WordStateBar : public QWidget {
    Q_OBJECT
public:
    WordStateBar(qint64 fresh, qint64 known, qint64 learning, QWidget *parent = nullptr);
    // The coloured segments drawn: known, learning, new, without those at 0.
    int segmentCount() const;
    QStringList legendTexts() const;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    qint64 m_fresh, m_known, m_learning;
    QStringList m_legend;
};

// The start of flashcard reviews: words or idioms, the course list or the learner's own words, a
// level, the card style and the modes with their counts, worked from the local packs when it can,
// else from the server.
class VocabHubPage : public TitledPage {
    Q_OBJECT
public:
    explicit VocabHubPage(QWidget *parent = nullptr);
    VocabHubPageState *state() const { return m_state; }
    VocabHubView view() const { return m_view; }
    // The count shown on a mode's card (new, review, struggling, hard), none without one; and
    // whether the card is there.
    std::optional<qint64> shownCount(const QString &mode) const;
    bool offersMode(const QString &mode) const;
    QWidget *modeCard(const QString &mode) const;
    // The scope the scope toggle shows, none without the toggle.
    std::optional<VocabScope> shownScope() const;
    bool showsKindToggle() const;
    QWidget *content() const { return m_content; }
    PersonalIdiomsPanel *idiomsPanel() const;
    void rebuild();

    // The mode card: icon, title, subtitle and, with a count, the count in the mode's colour.
    static QWidget *vocabModeCard(const QColor &colour, const QString &icon, const QString &title,
        const QString &subtitle, std::optional<qint64> count, std::function<void()> onTap);
    static QWidget *wordStateBar(qint64 fresh, qint64 known, qint64 learning);

protected:
    void showEvent(QShowEvent *) override;

private:
    void scheduleRebuild();
    QWidget *cardStylePicker();
    PillTabBar *vocabKindToggle();
    PillTabBar *scopeToggle(VocabScope shown);
    QWidget *buildHeader();
    QWidget *buildLevelBar();
    QCoro::Task<void> openPage(QWidget *page);
    QCoro::Task<void> loadPrefs();

    VocabHubPageState *m_state;
    QVBoxLayout *m_box;
    QWidget *m_content = nullptr;
    VocabHubView m_view = VocabHubView::local;
    QHash<QString, std::optional<qint64>> m_counts;
    std::optional<VocabScope> m_shownScope;
    bool m_kindToggle = false;
    QString m_scheduledKey;
    bool m_queued = false;
};
