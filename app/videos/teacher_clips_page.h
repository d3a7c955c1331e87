#pragma once

#include "core/user_profile.h"
#include "ui/kit/app_bar.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <exception>
#include <functional>
#include <optional>

class QVBoxLayout;

// The teacher's learned-language code, "de" without one.
QString teachLangOf(const std::optional<UserProfile> &user);
// A subcategory's (or a clip's) name in the UI language: the English or German key when it holds
// text, else the base key, else "name", else "subcategory", else empty.
QString subcategoryLabel(const QJsonObject &map, const QString &baseKey, const QString &enKey, const QString &deKey);
// A level as the teacher's language names it (HSK for Chinese).
QString teacherLevelLabel(const QString &level, const QString &teachLang);

// What the clip edit dialog hands back.
struct TeacherClipEdit {
    QString level;
    QString subcategory; // empty: none
    QString script;
    QString scriptEn;
    QString scriptFa;
};

// The shared level clips as teachers keep them: the list of every teacher's clips, uploads of new
// ones and the teacher's changes to their own. Every step after an await checks that the page is
// still open.
class TeacherClipsPageState : public QObject {
    Q_OBJECT
public:
    explicit TeacherClipsPageState(QObject *parent = nullptr);
    ~TeacherClipsPageState() override;

    // The largest file an upload takes.
    static constexpr qint64 kMaxUploadBytes = 7340032;

    // A signed-in teacher. For anyone else the page shows the denied panel and the operations
    // below send nothing.
    static bool isTeacher();
    QString teachLang() const;

    QCoro::Task<void> load();
    QCoro::Task<void> pickVideos();
    QCoro::Task<void> upload();
    QCoro::Task<void> editClip(QJsonObject clip);
    QCoro::Task<void> toggleActive(QJsonObject clip);
    QCoro::Task<void> deleteClip(QJsonObject clip);
    QCoro::Task<void> openVideo(QJsonObject clip);
    void close() { m_closed = true; }
    bool isClosed() const { return m_closed; }

    // The fields.
    std::optional<QList<QJsonObject>> clips;
    QList<QJsonObject> subcategories;
    QStringList levels = {QStringLiteral("A1"), QStringLiteral("A2"), QStringLiteral("B1"), QStringLiteral("B2"),
                          QStringLiteral("C1")};
    std::exception_ptr error;
    QString level = QStringLiteral("A1");
    std::optional<QString> subcategory;
    QString script;
    QString scriptEn;
    QStringList files;
    std::optional<int> progress;
    bool uploading = false;

    // Hooks of the page; each may be empty.
    std::function<void(const QString &text, bool error)> toast;
    std::function<void(const std::exception_ptr &error)> apiError;
    std::function<QCoro::Task<bool>()> askDelete;
    std::function<QCoro::Task<std::optional<TeacherClipEdit>>(QJsonObject clip)> askEdit;
    // The platform's picker of several videos unless replaced.
    std::function<QCoro::Task<QStringList>()> pickFiles;

Q_SIGNALS:
    void changed();

private:
    QCoro::Task<void> sendUpdate(QJsonObject body);
    bool m_closed = false;
    quint64 m_loadSeq = 0;
};

// The teachers' admin of the shared level clips.
class TeacherClipsPage : public TitledPage {
    Q_OBJECT
public:
    explicit TeacherClipsPage(QWidget *parent = nullptr);
    ~TeacherClipsPage() override;
    TeacherClipsPageState *state() const { return m_state; }

    // The edit dialog of one clip: the changes, or none when cancelled.
    QCoro::Task<std::optional<TeacherClipEdit>> showEditDialog(QJsonObject clip);

protected:
    void showEvent(QShowEvent *) override;

private:
    void rebuild();
    void maybeLoad();
    void onAppStateChanged();
    QWidget *buildList();
    QWidget *buildUploadCard();
    QWidget *buildClipCard(const QJsonObject &clip);

    TeacherClipsPageState *m_state;
    bool m_started = false;
    bool m_wasTeacher = false;
    quint64 m_generation = 0;
    std::optional<quint64> m_loadedFor;
    QVBoxLayout *m_box;
    QPointer<QWidget> m_content;
};
