#pragma once

#include "teacher/dash_kit.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <optional>

// One task of a mock exam as the form offers it: the id sent (listening tasks by listening_id),
// its number and its label.
struct HomeworkTaskEntry {
    qint64 id = 0;
    qint64 number = 0;
    QString label;
};

// The form that sets a new homework for one course (homework_create with teacher_id): title,
// description, skill, due date, visible-from time, e-mail notice, and either a practice quiz of
// the question bank (random questions of a category, or questions picked by hand) or chosen tasks
// of one mock exam. The quiz and the exam never hold at once. A change of skill detaches an
// attached exam, whose list and tasks belong to the skill it was attached under. Under sprechen
// and schreiben no quiz is shown, checked or sent; its settings stay for a switch back.
class HomeworkCreatePageState : public DashState {
    Q_OBJECT
public:
    explicit HomeworkCreatePageState(QJsonObject course, QObject *parent = nullptr);
    QJsonObject course;
    QString title, description;
    QString skillChoice = QStringLiteral("general");
    QString dueDate;
    std::optional<QDateTime> visibleAt;
    bool notifyEmail = false;
    bool saving = false;

    bool quizOn = false;
    std::optional<qint64> quizCategoryId;
    QString quizLevel = QStringLiteral("A1");
    QString quizSubcategory;
    QString quizType;
    QString selectionMode = QStringLiteral("random");
    QList<qint64> questionIds;
    QString questionCount = QStringLiteral("10");
    QString passPercent = QStringLiteral("60");
    bool unlimitedAttempts = false;
    QString maxAttempts = QStringLiteral("1");
    bool allowRetry = false;
    std::optional<QList<QJsonObject>> categoryList;
    // The categories did not load; switching the quiz off and on asks again.
    bool categoriesFailed = false;
    std::optional<QList<QJsonObject>> subcategoryList;

    bool examOn = false;
    QString examLevel = QStringLiteral("A1");
    std::optional<qint64> examId;
    std::optional<QList<QJsonObject>> examList;
    std::optional<QList<HomeworkTaskEntry>> taskList;
    QList<qint64> taskIds;

    // Whether the skill answers openly (no quiz there).
    bool isOpenSkill() const;
    // The exams of the list at the chosen exam level.
    QList<QJsonObject> examsAtLevel() const;

    void setSkill(const QString &skill);
    QCoro::Task<void> toggleQuiz();
    QCoro::Task<void> setCategory(std::optional<qint64> categoryId);
    QCoro::Task<void> setQuizLevel(const QString &level);
    void setQuizType(const QString &type);
    void setSubcategory(const QString &name);
    void setSelectionMode(const QString &mode);
    // Opens QuestionPickerPage for the chosen category; without one, an error toast.
    QCoro::Task<void> chooseQuestions();
    QCoro::Task<void> toggleExam();
    void setExamLevel(const QString &level);
    QCoro::Task<void> setExam(std::optional<qint64> examId);
    void toggleTask(qint64 taskId);
    void detachExam();

    // The text key of the first check saving fails, or empty.
    QString refusal() const;
    // The homework_create body for the form as it is.
    QJsonObject createBody() const;
    // Completes with true when the server confirmed the creation.
    QCoro::Task<bool> save();

private:
    QCoro::Task<void> loadSubcategories();
    RequestCounter m_examLists;
};

class HomeworkCreatePage : public DashPage {
    Q_OBJECT
public:
    explicit HomeworkCreatePage(const QJsonObject &course, QWidget *parent = nullptr);
    ~HomeworkCreatePage() override;
    HomeworkCreatePageState *state() const { return m_state; }

protected:
    QString pageTitle() const override;
    QWidget *buildContent() override;
    void startLoads() override {}

private:
    QCoro::Task<void> saveAndClose();
    QWidget *buildQuizPanel();
    QWidget *buildExamPanel();
    QWidget *buildAttempts(bool withPassPercent, bool withRetry);
    HomeworkCreatePageState *m_state;
};
