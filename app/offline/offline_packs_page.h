#pragma once

#include "core/user_profile.h"
#include "state/pack_manager.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <exception>
#include <functional>
#include <optional>

class QScrollArea;
class QVBoxLayout;
class AppBar;
class IconButton;
class QMenu;

// The state of the offline content page: what the server offers, which operation runs and how far
// it got, and (first run only) the learner's choice. Installed content is read afresh from the
// database whenever the page is built; PackManager does the downloads and removals, one at a time.
class OfflinePacksPageState : public QObject {
    Q_OBJECT
public:
    // Media of one level as stored in the database.
    struct LevelMedia {
        qint64 pictures = 0;
        qint64 picturesStored = 0;
        qint64 clipsStored = 0;
        qint64 clipBytes = 0;
    };

    explicit OfflinePacksPageState(bool firstRun, QObject *parent = nullptr);

    bool firstRun() const { return m_firstRun; }
    const std::optional<QMap<QString, QJsonObject>> &packVersions() const { return m_packVersions; }
    std::exception_ptr versionsError() const { return m_versionsError; }
    bool hasVersionsError() const { return bool(m_versionsError); }
    const QMap<QString, QJsonObject> &clipVersions() const { return m_clipVersions; }
    const QSet<QString> &selectedLevels() const { return m_selectedLevels; }
    QSet<QString> extrasOf(const QString &level) const { return m_levelExtras.value(level); }
    bool switchingLanguage() const { return m_switchingLanguage; }
    const std::optional<QString> &busyLevel() const { return m_busyLevel; }
    bool busy() const { return m_busyLevel.has_value(); }
    const std::optional<PackProgress> &progress() const { return m_progress; }
    const std::optional<QString> &statusText() const { return m_statusText; }

    // The allowed levels of the learned language, in order.
    QStringList levels() const;
    // The installed packs by level (the database, read now).
    QMap<QString, PackInfo> installedPacks() const;
    LevelMedia levelMedia(const QString &level) const;
    // Installed, known to the server, and the server's version differs from the installed one.
    bool isOutdated(const QString &level, const QMap<QString, PackInfo> &installed) const;
    // The levels of "download up to my level": not installed, up to the learner's level.
    QStringList downloadAllLevels(const QMap<QString, PackInfo> &installed) const;
    // The running operation's stage text.
    QString stageText() const;
    qint64 serverClipCount(const QString &level) const;
    qint64 serverClipBytes(const QString &level) const;

    // First run: the default level, whether the versions are still loading, the summary line.
    QString defaultLevel() const;
    bool loading() const;
    qint64 selectedQuestionCount() const;
    qint64 selectedVideoBytes() const;
    QString summaryText() const;

    // A byte count in megabytes with one decimal, digits as the UI language writes them.
    static QString megabytes(qint64 bytes);
    static QString levelLabel(const QString &level);
    static QString levelTitle(const QString &level);

    QCoro::Task<void> loadVersions();
    QCoro::Task<void> downloadLevels(QStringList levels);
    QCoro::Task<void> downloadPictures(QString level);
    QCoro::Task<void> downloadVideos(QString level);
    // Removals ask first, over the given screen.
    QCoro::Task<void> confirmRemoveLevel(QWidget *context, QString level);
    QCoro::Task<void> confirmRemovePictures(QWidget *context, QString level);
    QCoro::Task<void> confirmRemoveVideos(QWidget *context, QString level);
    QCoro::Task<void> confirmRemoveAll(QWidget *context);

    // First run.
    QCoro::Task<void> chooseLanguage(LearnLang lang);
    // True when the run ended without a failure.
    QCoro::Task<bool> runFirstRunDownload();
    void toggleLevel(const QString &level);
    void setExtra(const QString &level, const QString &extra, bool on);
    // Creates the level's (empty) extras entry the first time its card is built.
    void touchExtras(const QString &level);

Q_SIGNALS:
    void changed();

private:
    enum class MediaKind { pictures, clips };
    QCoro::Task<void> downloadMedia(QString level, MediaKind kind);
    // The failure's text for statusText; failures that are not ApiError are reported under prefix.
    static QString failureText(const std::exception_ptr &error, const QString &prefix, const QString &level);
    PackProgressFn progressSink();
    QCoro::Task<void> confirmThenRemove(QWidget *context, QString title, QString body, std::function<void()> removal);

    bool m_firstRun;
    std::optional<QMap<QString, QJsonObject>> m_packVersions;
    std::exception_ptr m_versionsError;
    QMap<QString, QJsonObject> m_clipVersions;
    QSet<QString> m_selectedLevels;
    QMap<QString, QSet<QString>> m_levelExtras;
    bool m_switchingLanguage = false;
    std::optional<QString> m_busyLevel;
    std::optional<PackProgress> m_progress;
    std::optional<QString> m_statusText;
};

// The page on which learners manage the offline content of the learned language; with firstRun
// it is the first-run content setup, which ends through onDone.
class OfflinePacksPage : public QWidget {
    Q_OBJECT
public:
    explicit OfflinePacksPage(bool firstRun = false, std::function<void()> onDone = {}, QWidget *parent = nullptr);
    bool firstRun() const { return m_firstRun; }
    OfflinePacksPageState *state() const { return m_state; }
    // The menu of the app bar (normal mode).
    QMenu *moreMenu() const { return m_menu; }

private:
    void rebuild();
    QWidget *buildNormal();
    QWidget *buildFirstRun();
    QWidget *buildFirstRunBar();
    QWidget *buildLevelCard(const QString &level, const QMap<QString, PackInfo> &installed);
    QWidget *buildFirstRunLevelCard(const QString &level);
    QWidget *buildVersionsNotice();
    void finishFirstRun();

    bool m_firstRun;
    std::function<void()> m_onDone;
    OfflinePacksPageState *m_state;
    AppBar *m_bar = nullptr;
    IconButton *m_more = nullptr;
    QMenu *m_menu = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_bottom = nullptr;
    QVBoxLayout *m_bottomLayout = nullptr;
    QWidget *m_bottomContent = nullptr;
};
