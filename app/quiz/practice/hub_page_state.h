#pragma once

#include "db/practice_category.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <exception>
#include <optional>

class QWidget;

// What the training hub shows, decided anew at every build.
enum class HubView { noPackPrompt, preparing, main, loading, noPackPanel };

// The facts the hub's view depends on.
struct HubFacts {
    bool online = false;
    bool signedIn = false;
    bool anyPack = false;
    QStringList downloaded;
    QString level;
    // Server mode: online, and signed in or the level not downloaded.
    bool serverMode() const { return online && (signedIn || !downloaded.contains(level)); }
    bool levelDownloaded() const { return downloaded.contains(level); }
};

HubView hubView(const HubFacts &facts, bool busy, bool hasServerCategories, bool hasServerError);

// The server's categories answer: a list of maps (missing data gives an empty list; anything
// else throws), each a topic with its counts.
QList<PracticeCategory> practiceCategoriesFromJson(const QJsonValue &data);
// GET categories for the level.
QCoro::Task<QList<PracticeCategory>> fetchCategories(QString level);
// Meta last_topic as a JSON object; none when absent, empty, unreadable or not an object.
std::optional<QJsonObject> loadLastTopic();
// The resume topic: the stored last topic when it was of this level and its topic is listed.
std::optional<PracticeCategory> resumeTopicOf(
    const std::optional<QJsonObject> &lastTopic, const QString &level, const QList<PracticeCategory> &topics);
// The topic with the lowest share right among those with at least 5 answers and 1 wrong, when
// that share is below 0.85.
std::optional<PracticeCategory> weakestTopic(const QList<PracticeCategory> &topics);

// The hub's state: the list controls, the level download, and the two server lists, each kept
// for the key it was asked for (learned language and level; for the extras also the UI language).
class TrainingHubPageState : public QObject {
    Q_OBJECT
public:
    explicit TrainingHubPageState(QObject *parent = nullptr);

    QString searchText;
    QString filter = QStringLiteral("all");
    QString sort = QStringLiteral("default");
    bool descending = false;
    bool busy = false;
    QString progressText;
    std::optional<QList<PracticeCategory>> serverCategories;
    QString serverKey;
    std::exception_ptr serverError;
    QList<PracticeCategory> extraCategories;
    QString extraKey;

    // When the key differs from the stored one: stores it, clears the list and the error, and
    // loads the level's categories; an answer for an older key is dropped. False when the key
    // was already current (nothing is asked).
    bool loadLevelCategories(const QString &key);
    // The same for the server topics a downloaded pack lacks: server topics whose id is not local
    // and that hold questions, marked server-only. Failures are ignored.
    bool loadExtraCategories(const QString &key, const QString &level, const QString &uiLang);
    void clearExtraCategories();
    // The loads themselves, started after the key was stored (the page runs them after its frame).
    QCoro::Task<void> levelCategoriesTask(QString key, QString level);
    QCoro::Task<void> extraCategoriesTask(QString key, QString level, QString uiLang);

    // Mixed practice over every topic of the level: from the server, a random visible topic with
    // questions; else a local round over the level.
    QCoro::Task<void> startMix(QWidget *screen, QList<PracticeCategory> topics, HubFacts facts);
    // Downloads the current level (signing in first when needed) with the progress text.
    QCoro::Task<void> downloadLevel(QWidget *screen, QString level);
    // done × 100 / total within 0 … 100 and a percent sign; empty with a total below 1.
    static QString progressTextOf(qint64 done, qint64 total);

Q_SIGNALS:
    void changed();
};
