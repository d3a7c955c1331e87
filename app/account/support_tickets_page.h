#pragma once

#include "account/support_images.h"
#include "account/support_tickets.h"
#include "ui/kit/app_bar.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>
#include <exception>
#include <optional>

class AppButton;
class PageList;
class QLineEdit;
class QPlainTextEdit;
class QStackedLayout;
class QTimer;
class QVBoxLayout;

// The user's support tickets and the new-ticket form. Every answer carries the number of its
// request: one older than the newest applied is dropped, so a refresh sent before a creation
// never brings back a list without the new ticket.
class SupportTicketsPageState : public QObject {
    Q_OBJECT
public:
    static constexpr int kRefreshMs = 15000;
    SupportTicketsPageState(QWidget *page, int newTicketRequest);

    const std::optional<QList<SupportTicket>> &tickets() const { return m_tickets; }
    std::exception_ptr error() const { return m_error; }
    bool formOpen() const { return m_formOpen; }
    bool sending() const { return m_sending; }
    const std::optional<SupportImage> &attachment() const { return m_attachment; }
    QString subject() const { return m_subject; }
    QString message() const { return m_message; }
    QTimer *refreshTimer() const { return m_timer; }

    void setSubject(const QString &text) { m_subject = text; }
    void setMessage(const QString &text) { m_message = text; }
    void setFormOpen(bool open);
    void dropAttachment();

    QCoro::Task<void> load();
    QCoro::Task<void> quietRefresh();
    QCoro::Task<void> createTicket();
    QCoro::Task<void> attachImage();
    QCoro::Task<void> openTicket(int ticketId);

Q_SIGNALS:
    // The list, the error or the loading state changed.
    void listChanged();
    // The form's fields, attachment, busy flag or visibility changed.
    void formChanged();

private:
    // Stores the answer of request `seq` unless a newer one is already shown; false when dropped.
    bool apply(quint64 seq, const QList<SupportTicket> &tickets);
    QWidget *m_page;
    std::optional<QList<SupportTicket>> m_tickets;
    std::exception_ptr m_error;
    bool m_formOpen;
    bool m_sending = false;
    std::optional<SupportImage> m_attachment;
    QString m_subject;
    QString m_message;
    QTimer *m_timer;
    SupportAnswerOrder m_order;
};

// The support tickets, standalone with its own bar, intro and new-ticket button, or embedded in
// a host page (the chat hub's tab) with the list alone; the host opens the form by raising its
// count of new-ticket requests.
class SupportTicketsPage : public TitledPage {
    Q_OBJECT
public:
    SupportTicketsPage(bool embedded = false, int newTicketRequest = 0, QWidget *parent = nullptr);
    bool embedded() const { return m_embedded; }
    int newTicketRequest() const { return m_request; }
    // A host's count rose: the form opens.
    void setNewTicketRequest(int count);
    SupportTicketsPageState *state() const { return m_state; }
    // Builds of the ticket list so far (tests: a refresh with the same data builds nothing).
    int listBuilds() const { return m_listBuilds; }

private:
    void showBody();
    void rebuildList();
    void syncForm();
    QWidget *buildRow(const SupportTicket &ticket);
    QWidget *buildForm();

    bool m_embedded;
    int m_request;
    SupportTicketsPageState *m_state;
    QStackedLayout *m_stack;
    QWidget *m_status = nullptr;
    PageList *m_list = nullptr;
    QWidget *m_newButton = nullptr;
    QWidget *m_form = nullptr;
    QVBoxLayout *m_rows = nullptr;
    QLineEdit *m_subjectEdit = nullptr;
    QPlainTextEdit *m_messageEdit = nullptr;
    QVBoxLayout *m_previewBox = nullptr;
    QWidget *m_preview = nullptr;
    AppButton *m_send = nullptr;
    QWidget *m_attach = nullptr;
    std::optional<QList<SupportTicket>> m_shownTickets;
    int m_listBuilds = 0;
};
