#pragma once

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>

class LoaderView;
class QWidget;

// The catalogue's filter and its load.
class CourseListPageState : public QObject {
    Q_OBJECT
public:
    explicit CourseListPageState(QObject *parent = nullptr);
    // "all", "A1", "A2", "B1", "B2" or "C1".
    QString level() const { return m_level; }
    void setLevel(const QString &level);
    // GET courses, with level only when the filter is not "all".
    QCoro::Task<QList<QJsonObject>> load();

Q_SIGNALS:
    void levelChanged();

private:
    QString m_level = QStringLiteral("all");
};

// The course detail's load and the learner's enrolment actions.
class CourseDetailPageState : public QObject {
    Q_OBJECT
public:
    CourseDetailPageState(qint64 courseId, QWidget *context);
    void setLoader(LoaderView *loader) { m_loader = loader; }

    QCoro::Task<QJsonObject> load();
    // Enrols (the server may put the learner on the waiting list); the toast follows its answer.
    QCoro::Task<void> enrol();
    // Asks, then withdraws a request or leaves the course.
    QCoro::Task<void> leave();
    bool isBusy() const { return m_busy; }

Q_SIGNALS:
    void changed();

private:
    void setBusy(bool busy);
    // Reloads and clears busy once the reload shows the server's state.
    void reloadAndClear();
    qint64 m_courseId;
    QWidget *m_context;
    LoaderView *m_loader = nullptr;
    bool m_busy = false;
};

// What the detail page offers for the loaded course.
enum class CourseAction { mine, enrolled, enrol };
CourseAction courseActionOf(const QJsonObject &course);
