#pragma once

#include "teacher/course_overview_tab.h"
#include "teacher/dash_kit.h"
#include "ui/kit/kept_rows.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <exception>
#include <optional>

class DashTextField;
class QTimer;
class QVBoxLayout;

// The roster of a course (course_roster, then course_gradebook), the student search and the
// answers, additions and removals. Each running request keeps its own buttons disabled until it
// ends; only the newest load's and the newest search's replies are applied.
class CourseRosterTabState : public DashState {
    Q_OBJECT
public:
    CourseRosterTabState(QJsonObject course, CourseChanged onChange, QObject *parent = nullptr);
    ~CourseRosterTabState() override;
    QJsonObject course;
    std::optional<QList<QJsonObject>> roster;
    // The first roster load failed (a later failure keeps the list shown).
    std::exception_ptr rosterError;
    std::optional<QJsonObject> gradebook;
    // "r" + enrolment id while a request is answered, "rm" + enrolment id while a member is removed.
    QSet<QString> busyKeys;
    QSet<qint64> addingIds;
    QString searchText;
    QList<QJsonObject> results;

    // The entries of one status, in server order.
    QList<QJsonObject> entriesWithStatus(const QString &status) const;
    // The grade-book rows by student id; a later row with the same id wins.
    QHash<qint64, QJsonObject> gradebookIndex() const;
    bool showsResults() const { return searchText.trimmed().size() >= 2; }
    bool searchPending() const;

    QCoro::Task<void> load();
    // Every change of the search text: 300 ms after the last one a search for 2 or more
    // characters; fewer clear the results at once.
    void searchChanged(const QString &text);
    QCoro::Task<void> search(QString text);
    QCoro::Task<void> addStudent(qint64 studentId);
    QCoro::Task<void> respond(qint64 enrollmentId, bool accept);
    QCoro::Task<void> removeStudent(qint64 enrollmentId);
    void close() override;

private:
    // The change calls: toast, busy mark, then the roster and the page reloaded on success.
    QCoro::Task<bool> runChange(QString action, QJsonObject body, QString successKey, QString busyKey);
    CourseChanged m_onChange;
    QTimer *m_searchTimer;
    QString m_timedText;
    RequestCounter m_loads;
    RequestCounter m_searches;
};

// The roster tab: the student search with its results, the join requests, the waiting list and
// the grade book of the members.
class CourseRosterTab : public CourseTab {
    Q_OBJECT
public:
    CourseRosterTab(const QJsonObject &course, CourseChanged onChange, QWidget *parent = nullptr);
    ~CourseRosterTab() override;
    CourseRosterTabState *state() const { return m_state; }
    DashTextField *searchField() const { return m_search; }
    void setCourse(const QJsonObject &course) override;

private:
    void rebuild();
    QWidget *personRow(const QJsonObject &entry, QWidget *trailing, const char *name);
    QWidget *gradebookRow(const QJsonObject &member, const QHash<qint64, QJsonObject> &index);
    CourseRosterTabState *m_state;
    QWidget *m_top;
    DashTextField *m_search;
    QVBoxLayout *m_bodyBox;
    QPointer<QWidget> m_body;
    QVBoxLayout *m_column = nullptr;
    kit::KeptRows m_rows;
    // How many rows each list shows: a page at first, a page more per "Show more".
    int m_requestsShown;
    int m_waitingShown;
    int m_membersShown;
    std::optional<QJsonObject> m_indexedBook;
    QHash<qint64, QJsonObject> m_gradebookIndex;
};
