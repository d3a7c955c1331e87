#pragma once

#include "teacher/dash_kit.h"
#include "ui/kit/kept_rows.h"

#include <QColor>
#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <exception>
#include <optional>

class QVBoxLayout;

// The colour of a score in percent: the bands of PercentBar.
QColor scoreColor(double percent);

// A homework's due_at as the tab shows it (YYYY-MM-DD, Latin digits): a date alone as written, a
// date with a time converted from server time to the local day; "" when it does not read.
QString homeworkDueDateText(const QString &dueAt);

// The homework of a course (homework_list) with each student's results, the in-place edit form
// (homework_update), deleting (homework_delete), creating on HomeworkCreatePage and the analytics
// (course_homework_analytics, fetched on the first unfolding). Every running save or delete keeps
// its own card's buttons disabled until it ends; only the newest list load's reply is applied.
class CourseHomeworkTabState : public DashState {
    Q_OBJECT
public:
    explicit CourseHomeworkTabState(QJsonObject course, QObject *parent = nullptr);
    QJsonObject course;
    std::optional<QList<QJsonObject>> homework;
    // The last list load failed (a shown list stays shown).
    std::exception_ptr error;
    // "edit" or "del" followed by the homework id, one per running request.
    QSet<QString> busyKeys;

    // The edit form: the homework it is open on and its values.
    std::optional<qint64> editId;
    QString title, description, dueDate;
    std::optional<QDateTime> visibleFrom;

    // The analytics section.
    std::optional<QJsonObject> analytics;
    bool analyticsOpen = false;
    bool analyticsFailed = false;
    std::optional<qint64> selectedStudentId;

    bool isBusy(const QString &kind, qint64 id) const { return busyKeys.contains(kind + QString::number(id)); }

    QCoro::Task<void> load();
    // Opens HomeworkCreatePage; reloads when it closes with true.
    QCoro::Task<void> addHomework();
    void startEdit(const QJsonObject &item);
    void cancelEdit();
    // A field that held a value when editing began and is now empty is sent empty, so the server
    // clears it; a field empty from the start stays out of the body.
    QCoro::Task<void> saveEdit();
    QCoro::Task<void> deleteHomework(qint64 id);
    // Folds or unfolds the analytics; fetches them when unfolded without data.
    QCoro::Task<void> toggleAnalytics();
    // Picks a student of the strip, or clears the pick when that student was picked.
    void selectStudent(qint64 studentId);
    // The picked student's entry of the analytics, if any.
    std::optional<QJsonObject> selectedStudent() const;

private:
    QCoro::Task<void> fetchAnalytics();
    bool m_hadDescription = false, m_hadDueDate = false, m_hadVisibleFrom = false;
    RequestCounter m_loads;
    RequestCounter m_analyticsLoads;
};

// The homework tab of the teacher's course page: the add button, one card per homework with its
// results (or its edit form), and the folded analytics under them.
class CourseHomeworkTab : public CourseTab {
    Q_OBJECT
public:
    explicit CourseHomeworkTab(const QJsonObject &course, QWidget *parent = nullptr);
    ~CourseHomeworkTab() override;
    CourseHomeworkTabState *state() const { return m_state; }
    void setCourse(const QJsonObject &course) override;

private:
    void rebuild();
    QWidget *buildCard(const QJsonObject &item);
    QWidget *buildForm(const QJsonObject &item);
    QWidget *studentRow(const QJsonObject &result, QWidget *trailing);
    QWidget *buildAnalyticsHeader();
    QWidget *buildAnalytics();
    CourseHomeworkTabState *m_state;
    QVBoxLayout *m_box;
    QPointer<QWidget> m_body;
    QVBoxLayout *m_column = nullptr;
    kit::KeptRows m_rows;
    // Each card's homework as last built, with a number that changes whenever it does: the card's
    // key is that number, not the homework written out (with hundreds of results each, writing
    // every item out made every refresh cost as much as building the cards).
    QHash<qint64, std::pair<QJsonObject, quint64>> m_cardVersions;
    quint64 m_nextCardVersion = 0;
    // How many students' results each card shows (a page to begin with; "Show more" adds one).
    QHash<qint64, int> m_resultsShown;
    int resultsShown(qint64 homeworkId) const;
    void addResultsRow(QVBoxLayout *col, qint64 homeworkId, qsizetype total);
};
