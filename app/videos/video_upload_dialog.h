#pragma once

#include "videos/user_video.h"
#include "videos/video_upload.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <chrono>
#include <optional>

class ModalOverlay;
class QLineEdit;

// One file of the upload sheet.
struct PickedUploadFile {
    QString path;
    qint64 size = 0;
    std::optional<double> duration; // seconds, when measured
    bool uploaded = false;          // sent completely by this sheet: kept and skipped by a later start
};

enum class UploadPhase { idle, uploading, done, error };

// Length of a media file in seconds through the video player, or none (not positive, a failure,
// or not ready within the time limit). The player is released in every case.
QCoro::Task<std::optional<double>> probeMediaDuration(QString path);
void setMediaProbeLimit(std::chrono::milliseconds limit);

// Asks the platform for media files of the kind (several, or one when continuing).
QCoro::Task<QStringList> pickMediaFiles(QString kind, bool single);

// The sheet in which the learner picks files of one kind and uploads them one after another,
// or continues one unfinished upload. It cannot be dismissed while uploading.
class VideoUploadDialog : public QWidget {
    Q_OBJECT
public:
    VideoUploadDialog(QString kind, QString learnLang, UserVideoLimits limits, std::optional<UserVideo> resume,
                      QWidget *parent = nullptr);

    void setOverlay(ModalOverlay *overlay);
    bool continuing() const { return m_resume.has_value(); }
    bool canStartUpload() const;
    QCoro::Task<void> addPickedFiles();
    QCoro::Task<void> startUpload();
    void cancel();
    void chooseLanguage(const QString &code);
    void chooseLevel(std::optional<QString> level);
    void setTitleText(const QString &title);
    void setSplit(bool split) { m_split = split; rebuild(); }
    void removeFile(int index);

    QList<PickedUploadFile> files() const { return m_files; }
    UploadPhase phase() const { return m_phase; }
    std::optional<QString> language() const { return m_lang; }
    std::optional<QString> level() const { return m_level; }
    QList<QPair<QString, QString>> failures() const { return m_failures; }
    std::optional<QString> errorText() const { return m_errorText; }
    int uploadedCount() const { return m_uploaded; }
    double fileFraction() const { return m_fraction; }
    bool changedFlag() const { return m_changed; }
    bool titleShown() const;

Q_SIGNALS:
    void closeRequested(bool result);

private:
    void rebuild();
    QWidget *buildForm();
    QWidget *buildDone();
    void toastError(const QString &key);

    QString m_kind;
    QString m_learnLang;
    UserVideoLimits m_limits;
    std::optional<UserVideo> m_resume;
    QList<PickedUploadFile> m_files;
    QString m_title;
    bool m_split = true;
    std::optional<QString> m_lang;
    std::optional<QString> m_level;
    UploadPhase m_phase = UploadPhase::idle;
    double m_fraction = 0;
    int m_index = 0;
    int m_uploaded = 0;
    QList<QPair<QString, QString>> m_failures; // message, file name
    std::optional<QString> m_errorText;
    bool m_changed = false;
    bool m_closed = false;
    UploadCancelTokenPtr m_cancel = std::make_shared<UploadCancelToken>();
    QPointer<ModalOverlay> m_overlay;
    QWidget *m_content = nullptr;
};

// Shows the sheet at the bottom of the window of context; true when an upload run started
// (the library then reloads).
QCoro::Task<bool> showUploadSheet(QWidget *context, UserVideoLimits limits, std::optional<UserVideo> resume,
                                  QString learnLang, QString kind);
