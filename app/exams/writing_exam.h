#pragma once

#include <QCoroTask>
#include <QColor>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

class AppButton;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QScrollArea;
class QVBoxLayout;

// The words of a text: what stands between runs of white space; a blank text has none.
int countWords(const QString &text);
// The answer of a form: one line "label: value" per field in order, "" for a field not filled in.
QString formAnswerText(const QList<QJsonObject> &fields, const QHash<QString, QString> &values);
// One task's part of the text handed in: its marker line ("--- Aufgabe <n> ---"), a line break
// and its answer ("" when never changed). The writing history and the teacher's review split the
// text at these marker lines.
QString composeWritingAnswer(const QJsonObject &task, const QHash<qint64, QString> &answers);
// The whole text handed in: every task's part in order, joined by two line breaks.
QString composeWritingText(const QList<QJsonObject> &tasks, const QHash<qint64, QString> &answers);
// The word counter's colour: muted below the minimum, success from it on.
QColor writingCounterColor(int count, int minWords);

// One writing task: heading, hints, the situation and the task's form, e-mail reply or short
// text with its word counter. Every change hands the task's whole answer to onChanged.
class WritingTaskCard : public QWidget {
    Q_OBJECT
public:
    using OnChanged = std::function<void(const QString &answer)>;
    WritingTaskCard(QJsonObject task, bool locked, OnChanged onChanged, QWidget *parent = nullptr);

    static QString instruction(const QString &taskType);
    void setLocked(bool locked);
    bool isLocked() const { return m_locked; }
    qint64 taskId() const { return m_taskId; }
    int wordCount() const { return m_wordCount; }
    int minWords() const;
    QString answer() const;
    // A form field's value by key, and choosing a radio option (ignored while locked).
    QString formValue(const QString &key) const { return m_values.value(key); }
    void chooseOption(const QString &key, const QString &option);

    QPlainTextEdit *answerField() const { return m_answer; }
    QLineEdit *formField(const QString &key) const { return m_lineEdits.value(key); }
    QLabel *counter() const { return m_counter; }

private:
    QWidget *hint(const QString &path, bool present) const;
    void addForm(QVBoxLayout *col, const QJsonObject &content);
    void addEmailReply(QVBoxLayout *col, const QJsonObject &content);
    void addShortText(QVBoxLayout *col, const QJsonObject &content);
    QWidget *messageBox(const QJsonObject &message) const;
    void addAnswerField(QVBoxLayout *col, const std::optional<QString> &starter);
    void refreshRadios(const QString &key);
    void changed();

    QJsonObject m_task;
    qint64 m_taskId;
    QString m_type;
    bool m_locked;
    OnChanged m_onChanged;
    QHash<QString, QString> m_values;
    QHash<QString, QLineEdit *> m_lineEdits;
    QHash<QString, QVBoxLayout *> m_radioHosts;
    QPlainTextEdit *m_answer = nullptr;
    QLabel *m_counter = nullptr;
    int m_wordCount = 0;
    QList<QPointer<QWidget>> m_hints;
};

// The writing exam: header, start card or the hand-in button, and the task cards; all tasks are
// handed in at once as one text (writing_submit), or queued in the Outbox without a connection.
// Embedded in a course term, it is a plain column the course page scrolls.
class WritingExamView : public QWidget {
    Q_OBJECT
public:
    WritingExamView(QJsonObject detail, bool embedded, bool fromCache = false, QWidget *parent = nullptr);

    QCoro::Task<void> submit();
    QCoro::Task<void> queueLater(QString text);
    void setAttemptId(qint64 attemptId);

    std::optional<qint64> attemptId() const { return m_attemptId; }
    bool submitted() const { return m_submitted; }
    bool submitting() const { return m_submitting; }
    bool embedded() const { return m_embedded; }
    qint64 examId() const;
    // Typed answers that were neither handed in nor queued.
    bool hasUnsentAnswers() const;
    QString composedText() const;
    QList<WritingTaskCard *> taskCards() const { return m_cards; }
    AppButton *submitButton() const { return m_submit; }

private:
    void rebuildTop();

    QJsonObject m_detail;
    bool m_embedded;
    QList<QJsonObject> m_tasks;
    std::optional<qint64> m_attemptId;
    QString m_owner;
    QHash<qint64, QString> m_answers;
    bool m_submitted = false;
    bool m_submitting = false;
    QVBoxLayout *m_top = nullptr;
    AppButton *m_submit = nullptr;
    QList<WritingTaskCard *> m_cards;
};

// The back action of a page that may hold a writing exam: with typed answers not handed in it
// asks first, and closes the page only when the learner confirms.
QCoro::Task<void> leaveWritingPage(QPointer<QWidget> page);
