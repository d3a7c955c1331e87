#pragma once

#include "teacher/dash_kit.h"

#include <QJsonObject>
#include <QList>
#include <QStringList>
#include <array>
#include <exception>
#include <optional>

// A four-option question as typed. A question saved with more options keeps the ones after the
// fourth (shown read-only and sent after the four), so editing its prompt never drops them.
struct ListeningQuestionForm {
    QString prompt;
    std::array<QString, 4> options;
    QStringList extraOptions;
    QString explanation;
    int correctIndex = 0;

    void clear();
};

// One listening exam's questions and matching pairs, the add form, one question's and one pair's
// edit form. Loads and actions run only for a teacher; replies after the page closed change nothing.
class ListeningEditorPageState : public DashState {
    Q_OBJECT
public:
    explicit ListeningEditorPageState(qint64 examId, QObject *parent = nullptr);
    qint64 examId() const { return m_examId; }

    std::optional<QJsonObject> data;
    std::exception_ptr error;
    std::optional<QString> addMode; // "choice" or "matching"
    ListeningQuestionForm newQuestion;
    ListeningQuestionForm editQuestion;
    QString newPairLeft, newPairRight, editPairLeft, editPairRight;
    std::optional<qint64> questionInEdit;
    std::optional<qint64> pairInEdit;
    bool busy = false;

    QJsonObject item() const;
    QList<QJsonObject> questions() const;
    QList<QJsonObject> pairs() const;

    // GET listening_admin_questions without the cache: an answer from the cache counts as no
    // connection, so nothing is edited from an old copy. A failed reload keeps what is shown.
    QCoro::Task<void> load();
    // Posts one action through runWithToast; done (true) once the server confirmed it, and then
    // the exam loads again before this returns.
    QCoro::Task<bool> runAction(QString action, QJsonObject body, QString successKey = {});
    // False, with the reason's toast, for a blank prompt or a blank one of the four options.
    bool validateQuestion(const ListeningQuestionForm &form);
    static QJsonObject questionBody(const ListeningQuestionForm &form);

    QCoro::Task<void> createQuestion();
    QCoro::Task<void> updateQuestion();
    QCoro::Task<void> deleteQuestion(qint64 id);
    QCoro::Task<void> createPair();
    QCoro::Task<void> updatePair();
    QCoro::Task<void> deletePair(qint64 number);
    void startEditQuestion(const QJsonObject &question);
    void startEditPair(const QJsonObject &pair);
    void setAddMode(const std::optional<QString> &mode);
    void cancelQuestionEdit();
    void cancelPairEdit();
    void setCorrect(ListeningQuestionForm &form, int index);

private:
    QCoro::Task<bool> confirmDelete();
    qint64 m_examId;
    RequestCounter m_loads;
};

// The teacher's editor of one listening exam: its questions and matching pairs, and a try as a
// learner.
class ListeningEditorPage : public DashPage {
    Q_OBJECT
public:
    explicit ListeningEditorPage(qint64 examId, QWidget *parent = nullptr);
    ~ListeningEditorPage() override;
    ListeningEditorPageState *state() const { return m_state; }

protected:
    QString pageTitle() const override;
    QWidget *buildContent() override;
    void startLoads() override;

private:
    QWidget *questionFormView(ListeningQuestionForm *form, const QString &saveLabel, std::function<void()> save,
        std::function<void()> cancel, const QString &name);
    QWidget *pairFormView(QString *left, QString *right, const QString &saveLabel, std::function<void()> save,
        std::function<void()> cancel, const QString &name);
    QWidget *formButtons(const QString &saveLabel, std::function<void()> save, std::function<void()> cancel);
    QWidget *addCard();
    QWidget *pairCard(const QJsonObject &pair);
    QWidget *questionCard(const QJsonObject &question);
    ListeningEditorPageState *m_state;
};
