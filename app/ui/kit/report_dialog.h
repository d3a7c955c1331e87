#pragma once

#include <QCoroTask>
#include <QWidget>
#include <optional>

class AppButton;
class QLabel;
class QPlainTextEdit;

// The small flag next to a question or word that lets the learner report it.
class ReportQuestionButton : public QWidget {
    Q_OBJECT
public:
    ReportQuestionButton(std::optional<qint64> questionId, std::optional<qint64> wordId = std::nullopt,
                         QWidget *parent = nullptr);
    QSize sizeHint() const override { return QSize(32, 32); }

protected:
    void paintEvent(QPaintEvent *) override;
    void mouseReleaseEvent(QMouseEvent *) override;

private:
    std::optional<qint64> m_questionId, m_wordId;
};

// The content of the report dialog (the reason field with its counter, cancel and send).
class ReportDialogContent : public QWidget {
    Q_OBJECT
public:
    ReportDialogContent(bool aboutWord, QWidget *parent = nullptr);
    QPlainTextEdit *reasonField() const { return m_reason; }
    AppButton *cancelButton() const { return m_cancel; }
    AppButton *sendButton() const { return m_send; }
    void setSending(bool sending);
    bool isSending() const { return m_sending; }
    static constexpr int kMaxChars = 200;
    static constexpr int kMinChars = 10;

Q_SIGNALS:
    void cancelPressed();
    void sendPressed();

private:
    QPlainTextEdit *m_reason;
    QLabel *m_counter;
    AppButton *m_cancel;
    AppButton *m_send;
    bool m_sending = false;
};

// Offline: only the "rq_offline" toast. Otherwise asks for a reason (10 characters at least after
// trimming), posts `report` and says thanks once the server took it.
QCoro::Task<void> showReportDialog(QWidget *context, std::optional<qint64> questionId,
                                   std::optional<qint64> wordId = std::nullopt);
