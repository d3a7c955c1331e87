#pragma once

#include "teacher/dash_kit.h"

#include <QJsonObject>
#include <QList>
#include <QStringList>
#include <optional>

// A teacher's question proposals for the bank: the form of one choice or fill question, and the
// teacher's own submissions with their review status. The two lists load side by side; a failed
// list load leaves that list as it was, without a message.
class SuggestQuestionPageState : public DashState {
    Q_OBJECT
public:
    explicit SuggestQuestionPageState(QObject *parent = nullptr);

    QList<QJsonObject> categoryList;
    QList<QJsonObject> mySubmissions;
    QString chosenLevel = QStringLiteral("A1");
    std::optional<qint64> categoryId;
    QString qType = QStringLiteral("choice"); // or "fill"
    QString subcategoryField, promptField, hintField, explanationField, acceptedField;
    QStringList optionFields { QString(), QString(), QString(), QString() };
    int correctIndex = 0;
    bool submitting = false;

    // The submissions whose status is exactly this one (an unknown status counts in none).
    int countWithStatus(const QString &status) const;
    void setLevel(const QString &level);
    void setCategory(const std::optional<qint64> &id);
    void setType(const QString &type);
    void setCorrectIndex(int index);

    QCoro::Task<void> loadCategories();
    QCoro::Task<void> loadSubmissions();
    // The body question_submit sends for the form as it is; the fields of both types go with it.
    QJsonObject submitBody() const;
    // Checks the category, the prompt (3 characters), the options or the accepted answers, each
    // refusal with its toast; else question_submit, and on success empties the texts (the level,
    // category, type and correct option stay) and loads the submissions again.
    QCoro::Task<void> submit();

private:
    RequestCounter m_categoryLoads, m_submissionLoads;
};

// The suggestion page: the counts by status, the form, and the teacher's submissions.
class SuggestQuestionPage : public DashPage {
    Q_OBJECT
public:
    explicit SuggestQuestionPage(QWidget *parent = nullptr);
    ~SuggestQuestionPage() override;
    SuggestQuestionPageState *state() const { return m_state; }

protected:
    QString pageTitle() const override;
    QWidget *buildContent() override;
    void startLoads() override;

private:
    QWidget *buildForm();
    QWidget *buildSubmission(const QJsonObject &submission);
    SuggestQuestionPageState *m_state;
};
