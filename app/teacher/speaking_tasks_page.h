#pragma once

#include "teacher/dash_kit.h"

#include <QJsonObject>
#include <QList>
#include <exception>
#include <optional>

// The fields of a speaking task that the editor and the try page read.
namespace speakingtask {
// reading_title_de when not empty, else title_de.
QString shownTitle(const QJsonObject &task);
// time_limit_seconds as a whole number; none when the task has no such key.
std::optional<qint64> timeLimit(const QJsonObject &task);
} // namespace speakingtask

// The tasks of one speaking exam and the two task forms (new and edit), as typed.
class SpeakingTasksPageState : public DashState {
    Q_OBJECT
public:
    explicit SpeakingTasksPageState(qint64 examId, QObject *parent = nullptr);
    qint64 examId() const { return m_examId; }

    std::optional<QJsonObject> data;
    std::exception_ptr loadError;
    bool adding = false;
    std::optional<qint64> editingTaskId;
    bool saving = false;
    QString newTitle, newText;
    QString newSeconds = QStringLiteral("90");
    QString editTitle, editText;
    QString editSeconds = QStringLiteral("90");

    QJsonObject exam() const;
    QList<QJsonObject> tasks() const;

    // The seconds as sent: Latin, Persian or Arabic-Indic digits with an optional sign, else 90.
    static int secondsValue(const QString &typed);
    // The row's time line ("label: m:ss"), empty without a limit above 0.
    static QString timeLine(const QJsonObject &task);

    // GET sprechen_admin_tasks without the cache: an answer from the cache counts as no
    // connection (an old copy must not be edited). A failed reload keeps what is shown.
    QCoro::Task<void> load();
    void setAdding(bool open);
    void startEdit(const QJsonObject &task);
    void cancelEdit();
    // Refuses an empty title or text; else posts the fields and, once stored, loads again.
    QCoro::Task<bool> saveTask(QString action, QJsonObject fixed, QString title, QString text, QString seconds,
        QString successKey);
    QCoro::Task<void> createTask();
    QCoro::Task<void> updateTask();
    // After the danger confirmation.
    QCoro::Task<void> deleteTask(qint64 id);

private:
    qint64 m_examId;
    RequestCounter m_loads;
};

// The teacher's editor of one speaking exam's reading tasks.
class SpeakingTasksPage : public DashPage {
    Q_OBJECT
public:
    explicit SpeakingTasksPage(qint64 examId, QWidget *parent = nullptr);
    ~SpeakingTasksPage() override;
    SpeakingTasksPageState *state() const { return m_state; }

protected:
    QString pageTitle() const override;
    QWidget *buildContent() override;
    void startLoads() override;

private:
    QWidget *taskFormView(QString *title, QString *text, QString *seconds, const QString &saveLabel,
        std::function<void()> save, std::function<void()> cancel, const QString &name);
    QWidget *taskRow(const QJsonObject &task);
    SpeakingTasksPageState *m_state;
};
