#pragma once

#include "db/subcategory_stat.h"
#include "videos/user_video.h"
#include "videos/user_video_clip.h"

#include <QCoroTask>
#include <QHash>
#include <QObject>
#include <QTimer>
#include <chrono>
#include <exception>
#include <functional>
#include <optional>

// The library of the learner's uploads of one kind (and, for videos, the door to the public level
// clips): what MyVideosPage draws. Loads through the services, keeps the data and emits changed().
// Every reply is dropped once the state is closed or the signed-in user or learned language
// changed since it was asked; an older reload's answers never replace a newer one's.
// What needs a window (dialogs, toasts, pages) goes through the hooks the page sets.
class MyVideosPageState : public QObject {
    Q_OBJECT
public:
    MyVideosPageState(QString kind, bool dictation, QObject *parent = nullptr);
    ~MyVideosPageState() override;

    // The period of the poll while an upload waits for processing (20 s; tests shorten it).
    static void setPollInterval(std::chrono::milliseconds interval);
    static std::chrono::milliseconds pollInterval();

    // The opening steps: the level, then (signed in) reload and the stored tab, the topics, the poll.
    void open();
    // Stops the poll; replies that still arrive are dropped.
    void close();

    QCoro::Task<void> reload();
    QCoro::Task<void> loadTopics();
    QCoro::Task<void> restoreTab();
    void setTab(const QString &tab);
    void selectLevel(const QString &level);

    bool isExpanded(const UserVideo &video) const;
    void toggleExpanded(const UserVideo &video);
    QCoro::Task<void> changeLevel(UserVideo video, QString value);
    QCoro::Task<void> renameVideo(UserVideo video);
    QCoro::Task<void> confirmDelete(UserVideo video);
    void removeDownload(const UserVideo &video);
    // Keeps the video on the device; one copy at a time (nothing while one runs).
    QCoro::Task<void> downloadVideo(UserVideo video);
    // Sends a subtitle file the learner picks for the video; one at a time.
    QCoro::Task<void> uploadSubtitle(UserVideo video);

    void openUpload(std::optional<UserVideo> resume = std::nullopt);
    void openClipPractice(std::optional<QString> level, std::optional<qint64> videoId, bool wholeVideo = false);
    void openLevelClips(std::optional<QString> topic);

    // The settings of the page.
    QString kind() const { return m_kind; }
    bool dictation() const { return m_dictation; }
    static bool signedIn();
    // The page's videos: the list's uploads of the page's kind.
    QList<UserVideo> pageVideos() const;
    // Some upload of any kind waits for processing (the poll reloads then).
    bool anyWaiting() const;
    bool mineShown() const;
    bool publicShown() const { return m_kind == QLatin1String("video") && !mineShown(); }
    bool pollActive() const { return m_poll.isActive(); }

    // The fields.
    std::optional<UserVideoList> list;
    std::optional<UserVideoClipSet> clipSet;
    std::exception_ptr error;
    QMap<qint64, OfflineCopyInfo> offlineInfos;
    QMap<qint64, VideoWords> wordStats;
    QList<UserVideo> offlineVideos;
    std::optional<qint64> downloadingId;
    double downloadProgress = 0;
    QString level;
    std::optional<QList<SubcategoryStat>> topics;
    std::optional<QString> topicsLevel;
    std::optional<qint64> subtitleUploadId;
    QString tab = QStringLiteral("public");
    bool isClosed() const { return m_closed; }
    QHash<qint64, bool> expanded;

    // Hooks of the page. Each may be empty (then nothing is shown or opened).
    std::function<void(const QString &text)> toast;
    std::function<void(const QString &text)> errorToast;
    std::function<void(const std::exception_ptr &error)> apiError;
    std::function<QCoro::Task<std::optional<QString>>(UserVideo video)> askTitle;
    std::function<QCoro::Task<bool>(UserVideo video)> askDelete;
    // Completes with whether an upload went up.
    std::function<QCoro::Task<bool>(UserVideoLimits limits, std::optional<UserVideo> resume, QString kind)> showUploadSheet;
    // Completes when the practice page closed.
    std::function<QCoro::Task<void>(std::optional<QString> level, std::optional<qint64> videoId, bool wholeVideo)>
        pushClipPractice;
    std::function<void(QString level, std::optional<QString> topic)> pushLevelClips;

Q_SIGNALS:
    void changed();

private:
    // Whether a reply asked at that generation may still be stored.
    bool current(quint64 generation) const;
    QString tabKey() const;
    QString learnLang() const;
    // A card's change on the server: then the copy's removal (delete), the toast and a reload;
    // a failure is shown instead.
    QCoro::Task<void> serverChange(QCoro::Task<void> call, QString toastKey, std::optional<qint64> removeCopy,
                                   quint64 generation);
    QCoro::Task<void> runUpload(std::optional<UserVideo> resume);
    QCoro::Task<void> runClipPractice(std::optional<QString> level, std::optional<qint64> videoId, bool wholeVideo);

    QString m_kind;
    bool m_dictation;
    bool m_closed = false;
    QTimer m_poll;
    quint64 m_reloadsStarted = 0;
    quint64 m_listApplied = 0;
    quint64 m_wordsApplied = 0;
};
