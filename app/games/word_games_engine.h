#pragma once

#include "games/offline_deals.h"
#include "games/word_pack.h"

#include <QByteArray>
#include <QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class ApiError;

// The one door of the solo word games (rain, search, connections, flip) to their lobbies,
// rounds, results and word packs. A signed-in learner online gets the server's answers; a guest,
// a transient failure (no connection, 502-504, a time-out) or a reply served from the response
// cache gets the same shapes built on the device from the level's word pack. Results the server
// must still learn wait in the queue qv_wg_queue, each entry marked with its owner, and only the
// owner's entries are ever sent. Runs on the UI thread; pack files are read, decoded and written
// on a worker.
class WordGamesEngine : public QObject {
    Q_OBJECT
public:
    using Ms = std::chrono::milliseconds;
    using Wait = std::function<QCoro::Task<void>(Ms)>;

    static WordGamesEngine &instance();
    // A fresh engine: no packs in memory, no offline marks, no device round (tests).
    static void resetInstance();

    // The folder of the pack files; AppPaths::supportDir() unless set.
    void setSupportDir(const QString &dir) { m_supportDir = dir; }
    QString supportDir() const;
    // Where "now" comes from (Clock::now unless set): day seeds, Connections times, savedAt.
    void setClock(std::function<QDateTime()> now) { m_now = std::move(now); }
    QDateTime now() const;
    // The waits between the attempts of a finish (1.2 s, then 2.4 s), through this function.
    void setRetryWait(Wait wait) { m_wait = std::move(wait); }
    // Whose queue entries are written and sent; Outbox::currentOwner() unless set.
    void setOwnerSource(std::function<QString()> owner) { m_owner = std::move(owner); }
    QString currentOwner() const;
    // Bytes a pack write may put down before it fails, as a full disk would (tests).
    void setPackWriteLimit(std::optional<qint64> bytes) { m_writeLimit = bytes; }

    // --- Lobbies and deals ---
    // A lobby or deal of a game (params: action, level, ui, mode, size, round, exclude); any
    // other action is a plain GET. Throws the no-pack error when it must play offline and has no
    // pack, and what the server path throws when there is no fallback.
    QCoro::Task<QJsonObject> request(QString game, QJsonObject params);
    // The device's lobby of a game from a pack.
    // index: the pack's Connections index when one is at hand (else a Connections lobby reads the pack).
    QJsonObject offlineLobby(const QString &game, const QJsonObject &pack, const ConnectionsPackIndex *index = nullptr) const;
    // status 0, code no_pack: download the level's words once while online.
    static ApiError noPackError();
    // The ids of an exclude text: the pieces that read as integers, in order.
    static QList<qint64> parseExclude(const QString &text);

    bool isOfflineRun(const QString &game) const { return m_offlineRuns.value(game, false); }
    bool hasConnectionsRound() const { return m_connectionsRound.has_value(); }
    // Forgets the round dealt on the device and the offline marks: they were the previous user's
    // plays. Every switch of the signed-in user calls it.
    void forgetRuns();

    // --- Results and the queue ---
    // A guess (judged on the device while a device Connections round is held), a finish (scored,
    // sent, queued or kept local) or any other posted action.
    QCoro::Task<QJsonObject> submit(QString game, QJsonObject body);
    // Sends the current owner's entries: finishes one by one, up to 30 plays in one wg_sync, the
    // decks merged into one. Stops at the first failure that is not a refusal and keeps what was
    // not sent; drops an entry only when the server refused it. 0 at once while a flush runs.
    // Returns how many were delivered.
    QCoro::Task<int> flushQueue();
    bool isFlushing() const { return m_flushing; }
    // Posts the ids to the review deck: "added"; after a transient failure, while signed in, a
    // deck entry is queued: "queued". Any other failure is thrown.
    QCoro::Task<QString> addToDeck(QList<qint64> ids);
    // Every stored entry (all owners); unreadable text reads as an empty queue.
    QList<QJsonObject> loadQueue() const;
    bool saveQueue(const QList<QJsonObject> &queue);
    // Appends the entry for the current owner (unless it names one).
    bool enqueue(QJsonObject entry);
    // The current owner's entries.
    int waitingCount() const;

    // --- Word packs ---
    // From memory, else the pack file, else (guests only) the starter list; none on any failure.
    QCoro::Task<std::optional<QJsonObject>> loadPack(QString level, QString ui);
    // assets/starter/wg_<lang>_<ui>.json, then the English one; none for a signed-in learner.
    QCoro::Task<std::optional<QJsonObject>> loadStarterPack(QString ui, QString key);
    // GET wg_pack (90 s); the file is replaced only by a complete write, then the memory copy and
    // the registry. A cached reply is no download: it throws status 0.
    QCoro::Task<WordPackInfo> downloadPack(QString level, QString ui);
    // none without a registry entry, on any failure and for a cached reply.
    QCoro::Task<std::optional<bool>> isPackCurrent(QString level, QString ui);
    QCoro::Task<void> removePack(QString level, QString ui);
    QMap<QString, WordPackInfo> loadPackRegistry() const;
    bool savePackRegistry(const QMap<QString, WordPackInfo> &registry);
    QString packFilePath(const QString &key) const;
    bool hasPackInMemory(const QString &key) const { return m_packCache.contains(key); }

Q_SIGNALS:
    // The registry changed (a download or a removal).
    void packsChanged();

private:
    WordGamesEngine() = default;
    QCoro::Task<QJsonObject> offlineAnswer(QString game, QString action, QJsonObject params, QString level, QString ui,
        int round);
    QCoro::Task<void> wait(Ms ms);
    void flushQuietly();

    QString m_supportDir;
    std::function<QDateTime()> m_now;
    Wait m_wait;
    std::function<QString()> m_owner;
    std::optional<qint64> m_writeLimit;

    QHash<QString, QJsonObject> m_packCache;
    // Guests' starter lists, apart from the downloaded packs so a sign-in never plays from them.
    QHash<QString, QJsonObject> m_starterCache;
    QHash<QString, bool> m_offlineRuns;
    std::optional<OfflineConnectionsRound> m_connectionsRound;
    // The Connections index of the pack dealt from last, built on a worker.
    QCoro::Task<std::shared_ptr<const ConnectionsPackIndex>> connectionsIndexOf(QJsonObject pack);
    QJsonObject m_indexedPack;
    std::shared_ptr<const ConnectionsPackIndex> m_connectionsIndex;
    bool m_flushing = false;
};
