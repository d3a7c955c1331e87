#pragma once

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <exception>
#include <optional>

class QVBoxLayout;

// The learning path's exams tab: an exam family, then a level and a skill, then the mock exams
// of that family, level and skill. Only the answer of the newest list request is applied.
class PathExamsTabState : public QObject {
    Q_OBJECT
public:
    explicit PathExamsTabState(QWidget *screen, QObject *parent = nullptr);

    static QStringList families();
    // A1 to C1, whatever the learned language.
    static QStringList levels();
    static QStringList skills();

    std::optional<QString> family() const { return m_family; }
    std::optional<QString> level() const { return m_level; }
    std::optional<QString> skill() const { return m_skill; }
    const std::optional<QList<QJsonObject>> &exams() const { return m_exams; }
    std::exception_ptr error() const { return m_error; }
    int requestNumber() const { return m_request; }
    // The loaded entries of the chosen level, in the answer's order.
    QList<QJsonObject> listedExams() const;

    // Picks a family; the level becomes the learner's current level the first time.
    void chooseFamily(const QString &family);
    // Back to the family choice; the level stays.
    void back();
    // Filters the loaded list again; nothing is requested.
    void chooseLevel(const QString &level);
    QCoro::Task<void> chooseSkill(QString skill);
    // Requests the list of the chosen family and skill.
    QCoro::Task<void> load();
    // Opens the exam page of the chosen skill and loads the list again once it has closed.
    QCoro::Task<void> openExam(qint64 examId);

Q_SIGNALS:
    void changed();

private:
    QPointer<QWidget> m_screen;
    std::optional<QString> m_family;
    std::optional<QString> m_level;
    std::optional<QString> m_skill;
    std::optional<QList<QJsonObject>> m_exams;
    std::exception_ptr m_error;
    int m_request = 0;
};

class PathExamsTab : public QWidget {
    Q_OBJECT
public:
    explicit PathExamsTab(QWidget *parent = nullptr);
    PathExamsTabState *state() const { return m_state; }

private:
    void rebuild();
    QWidget *buildFamilies();
    QWidget *buildFamily();

    PathExamsTabState *m_state;
    QVBoxLayout *m_column;
    QWidget *m_content = nullptr;
};
