#pragma once

#include "account/support_images.h"
#include "account/support_tickets.h"
#include "ui/kit/app_bar.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <exception>
#include <optional>

class ChatSendButton;
class PageList;
class QPlainTextEdit;
class QStackedLayout;
class QTimer;
class QVBoxLayout;

// One ticket's conversation: its detail (`ticket` and `messages`), the composer's reply and
// picture, and the actions on it. Answers older than the newest applied are dropped.
class SupportTicketPageState : public QObject {
    Q_OBJECT
public:
    static constexpr int kRefreshMs = 8000;
    SupportTicketPageState(QWidget *page, int ticketId);

    int ticketId() const { return m_ticketId; }
    const std::optional<QJsonObject> &detail() const { return m_detail; }
    std::exception_ptr error() const { return m_error; }
    bool sending() const { return m_sending; }
    const std::optional<SupportImage> &attachment() const { return m_attachment; }
    QString reply() const { return m_reply; }
    void setReply(const QString &text) { m_reply = text; }
    QTimer *refreshTimer() const { return m_timer; }
    void dropAttachment();

    SupportTicket ticket() const;
    QList<SupportMessage> messages() const;
    bool isClosed() const;
    // The signed-in user is staff: `is_admin` is the number 1 (display only; the server decides).
    static bool viewerIsStaff();
    // The message is the viewer's: an admin message for staff, a user message for anyone else.
    static bool isOwnMessage(const SupportMessage &message);
    // "sup_team" over an admin message seen by a user, else empty.
    static QString senderLabel(const SupportMessage &message);
    static bool isEdited(const SupportMessage &message);
    bool isEditable(const SupportMessage &message) const;

    QCoro::Task<void> load();
    QCoro::Task<void> quietRefresh();
    QCoro::Task<void> sendReply();
    QCoro::Task<void> attachImage();
    QCoro::Task<void> closeTicket();
    QCoro::Task<void> editMessage(SupportMessage message);
    // Writes a saved edit into the shown detail: the answer's body (else the old one) and its
    // edited_at (else the local time now).
    void applyMessageEdit(const QJsonValue &id, const QJsonObject &answer);

Q_SIGNALS:
    void detailChanged();
    void composerChanged();

private:
    bool apply(quint64 seq, const QJsonObject &detail);
    QWidget *m_page;
    int m_ticketId;
    std::optional<QJsonObject> m_detail;
    std::exception_ptr m_error;
    bool m_sending = false;
    std::optional<SupportImage> m_attachment;
    QString m_reply;
    QTimer *m_timer;
    SupportAnswerOrder m_order;
};

// The edit dialog's content: the text, an error line, cancel and save (which posts the edit and
// closes with the server's answer).
class SupportMessageEditor : public QWidget {
    Q_OBJECT
public:
    SupportMessageEditor(QJsonValue messageId, const QString &body, QWidget *parent = nullptr);
    QPlainTextEdit *edit() const { return m_edit; }
    bool saving() const { return m_saving; }
    QString errorText() const;
    QCoro::Task<void> saveMessageEdit();

Q_SIGNALS:
    void done(const QJsonObject &answer);
    void cancelled();

private:
    void sync();
    QJsonValue m_id;
    QPlainTextEdit *m_edit;
    class QLabel *m_error;
    QWidget *m_save;
    QWidget *m_cancel;
    bool m_saving = false;
};

// A support ticket's thread: subject and state, the messages as bubbles, the close button and,
// while the ticket is open, the composer.
class SupportTicketPage : public TitledPage {
    Q_OBJECT
public:
    explicit SupportTicketPage(int ticketId, QWidget *parent = nullptr);
    int ticketId() const { return m_state->ticketId(); }
    SupportTicketPageState *state() const { return m_state; }
    int threadBuilds() const { return m_builds; }
    QWidget *buildMessageBubble(const SupportMessage &message);

protected:
    void resizeEvent(QResizeEvent *) override;

private:
    void showBody();
    void rebuildThread();
    void syncComposer();
    QWidget *buildComposer();

    SupportTicketPageState *m_state;
    QStackedLayout *m_stack;
    QWidget *m_status = nullptr;
    QWidget *m_content = nullptr;
    PageList *m_list = nullptr;
    QVBoxLayout *m_thread = nullptr;
    QWidget *m_composer = nullptr;
    QWidget *m_closedBar = nullptr;
    QPlainTextEdit *m_replyEdit = nullptr;
    QVBoxLayout *m_previewBox = nullptr;
    QWidget *m_preview = nullptr;
    QWidget *m_attach = nullptr;
    ChatSendButton *m_send = nullptr;
    std::optional<QJsonObject> m_shown;
    int m_builds = 0;
};
