#pragma once

#include "core/app_lifecycle.h"

#include <QAbstractListModel>
#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPlainTextEdit>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <exception>
#include <optional>

class ChatSendButton;
class QListView;

class QStackedLayout;
class QTimer;
class QLabel;

// Whether a room-chat message is the learner's own: only for a signed-in id above 0 and a sender
// id above 0 that equals it, so a message without a sender never counts as the learner's.
bool isOwnPartnerMessage(const QJsonObject &message, qint64 myUserId);

// The room chat's messages for the lazily drawn list.
class PartnerChatModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { BodyRole = Qt::UserRole + 1, MineRole };
    explicit PartnerChatModel(qint64 myUserId, QObject *parent = nullptr) : QAbstractListModel(parent), m_me(myUserId) {}
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(m_messages.size()); }
    QVariant data(const QModelIndex &index, int role) const override;
    // Swaps in the server's list; unchanged rows stay where they are.
    void setMessages(const QList<QJsonObject> &messages);

private:
    qint64 m_me;
    QList<QJsonObject> m_messages;
};

// The state of the room chat: loads, polls every 1.8 s in the foreground and sends.
class SpeakingPartnerChatState : public QObject {
    Q_OBJECT
public:
    static constexpr int kPollMs = 1800;

    SpeakingPartnerChatState(int roomId, QObject *parent = nullptr);

    // One load at a time; a tick during a load does nothing. The first failure is kept while
    // nothing has loaded yet, later ones are ignored.
    QCoro::Task<void> load();
    // Sends the trimmed text; nothing for blanks or while a send runs. The field is cleared only
    // after the server took the message and while the chat is still open.
    QCoro::Task<void> send();
    void onLifecycle(AppLifecycle::State state);

    const std::optional<QList<QJsonObject>> &messages() const { return m_messages; }
    bool canSend() const { return m_canSend; }
    std::exception_ptr error() const { return m_error; }
    bool isSending() const { return m_sending; }
    bool isLoading() const { return m_loading; }
    QTimer *pollTimer() const { return m_pollTimer; }
    int lastCount() const { return m_lastCount; }

    // The text being written; the panel binds its field to it.
    void setInput(QPlainTextEdit *input) { m_input = input; }

Q_SIGNALS:
    void changed();
    // The number of messages changed: the list jumps to its end.
    void countChanged();

private:
    void restartPoll();
    int m_roomId;
    std::optional<QList<QJsonObject>> m_messages;
    bool m_canSend = true;
    std::exception_ptr m_error;
    bool m_sending = false;
    bool m_loading = false;
    QTimer *m_pollTimer;
    int m_lastCount = -1;
    QPointer<QPlainTextEdit> m_input;
};

// The room chat panel, shown in a bottom sheet over the room page.
class SpeakingPartnerChat : public QWidget {
    Q_OBJECT
public:
    SpeakingPartnerChat(int roomId, qint64 myUserId, QString partnerName, QJsonObject partner, QWidget *parent = nullptr);

    SpeakingPartnerChatState *state() const { return m_state; }
    QListView *list() const { return m_list; }
    QPlainTextEdit *input() const { return m_input; }

    void fitTo(QWidget *window);
    // Opens the chat in a bottom sheet 70 % of the window high; completes when it closes.
    static QCoro::Task<void> open(QWidget *context, int roomId, qint64 myUserId, QString partnerName, QJsonObject partner);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void sync();
    // Null until built: the event filter sees events while the panel is still being put together.
    SpeakingPartnerChatState *m_state = nullptr;
    PartnerChatModel *m_model = nullptr;
    QStackedLayout *m_area = nullptr;
    QWidget *m_errorHost = nullptr;
    QWidget *m_loading = nullptr;
    QListView *m_list = nullptr;
    QLabel *m_empty = nullptr;
    QWidget *m_inputRow = nullptr;
    QWidget *m_closedRow = nullptr;
    QPlainTextEdit *m_input = nullptr;
    ChatSendButton *m_send = nullptr;
    bool m_errorShown = false;
};
