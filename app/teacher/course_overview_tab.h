#pragma once

#include "teacher/dash_kit.h"

#include <QJsonObject>
#include <QList>
#include <functional>
#include <optional>

class QVBoxLayout;

// Tells the course page that the course changed; completes when the page has reloaded it.
using CourseChanged = std::function<QCoro::Task<void>()>;

// The overview's edit form and the save and activation calls (course_update). Only a confirmed
// change leaves the form and reloads the course.
class CourseOverviewTabState : public DashState {
    Q_OBJECT
public:
    CourseOverviewTabState(QJsonObject course, CourseChanged onChange, QObject *parent = nullptr);
    QJsonObject course;
    bool editing = false;
    bool busy = false;
    QString title, description, price, schedule, capacity;

    void startEdit();
    void cancelEdit();
    QCoro::Task<void> save();
    QCoro::Task<void> toggleActive();

private:
    CourseChanged m_onChange;
};

// The announcements of a course: folded at first, loaded on the first unfolding (and on each
// unfolding after a failed load), and the sending of a new one, optionally by e-mail.
class CourseAnnouncementsPanelState : public DashState {
    Q_OBJECT
public:
    explicit CourseAnnouncementsPanelState(qint64 courseId, QObject *parent = nullptr);
    qint64 courseId() const { return m_courseId; }
    bool open = false;
    std::optional<QList<QJsonObject>> announcements;
    bool loadFailed = false;
    bool loading = false;
    QString message;
    bool notifyEmail = false;
    bool busy = false;

    void toggleOpen();
    void setNotifyEmail(bool on);
    QCoro::Task<void> load();
    QCoro::Task<void> send();

private:
    qint64 m_courseId;
    RequestCounter m_loads;
};

class CourseAnnouncementsPanel : public QWidget {
    Q_OBJECT
public:
    explicit CourseAnnouncementsPanel(qint64 courseId, QWidget *parent = nullptr);
    ~CourseAnnouncementsPanel() override;
    CourseAnnouncementsPanelState *state() const { return m_state; }

private:
    void rebuild();
    CourseAnnouncementsPanelState *m_state;
    QVBoxLayout *m_box;
    QPointer<QWidget> m_content;
};

// The overview tab: the course's details with the edit and activation buttons (or the edit
// form), and the announcements panel under it in both modes.
class CourseOverviewTab : public CourseTab {
    Q_OBJECT
public:
    CourseOverviewTab(const QJsonObject &course, CourseChanged onChange, QWidget *parent = nullptr);
    ~CourseOverviewTab() override;
    CourseOverviewTabState *state() const { return m_state; }
    CourseAnnouncementsPanel *announcements() const { return m_panel; }
    void setCourse(const QJsonObject &course) override;

private:
    void rebuild();
    QWidget *buildView();
    QWidget *buildForm();
    CourseOverviewTabState *m_state;
    CourseAnnouncementsPanel *m_panel;
    QVBoxLayout *m_cardBox;
    QPointer<QWidget> m_card;
};
