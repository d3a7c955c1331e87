#pragma once

#include "social/chat_signature.h"
#include "social/voice_note_recorder.h"

#include <QCoroTask>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

class QTimer;
class QWidget;

// A text on its way to the server, shown as a placeholder until the server's copy replaces it.
struct PendingMessage {
    qint64 id = 0; // -1, -2, ... in the order of sending
    QString body;  // trimmed
};

enum class ChatMenuAction { deleteChat, block, unblock, report };


// One conversation with another user: the thread as the server sends it, the texts on their way,
// the composer's text and edit, the recording, and the actions of the page menu. It polls every
// 5 s while the app is in the foreground (losing the focus stops it), never two loads at once,
// and drops every answer that comes after the page closed or another user signed in.
class ChatPageState : public QObject {
    Q_OBJECT
public:
    static constexpr int kPollMs = 5000;
    static constexpr int kTypingGapSecs = 3;
    static constexpr int kMaxReportChars = 1000;

    ChatPageState(QWidget *page, int userId, QString name);
    ~ChatPageState() override;

    int userId() const { return m_userId; }
    QString name() const { return m_name; }
    const std::optional<QJsonObject> &other() const { return m_other; }
    const QList<QJsonObject> &messages() const { return m_messages; }
    const QList<PendingMessage> &pending() const { return m_pending; }
    bool loaded() const { return m_loaded; }
    std::exception_ptr error() const { return m_error; }
    bool loading() const { return m_loading; }
    QTimer *pollTimer() const { return m_pollTimer; }
    qint64 nextPendingId() const { return m_nextPendingId; }
    bool hasText() const { return m_hasText; }
    std::optional<qint64> editingId() const { return m_editingId; }
    bool sending() const { return m_sending; }
    VoiceNoteRecorder &recorder() { return *m_recorder; }
    std::optional<QDateTime> recordingStartedAt() const { return m_recordingStartedAt; }
    const std::optional<QJsonObject> &matchLock() const { return m_matchLock; }
    QDateTime lastTypingSignalAt() const { return m_lastTypingSignalAt; }
    // How many times the thread was rebuilt from an accepted load (tests: same poll, no rebuild).
    int acceptedLoads() const { return m_acceptedLoads; }
    // Goes up whenever the messages or the texts on their way change: the page rebuilds its
    // thread on a new value instead of reading every message to find out.
    quint64 threadRevision() const { return m_threadRevision; }

    bool isBlockedMe() const;
    bool isBlockedByMe() const;
    qint64 myUserId() const;
    bool canRecordVoice() const;
    static bool canRecordVoiceFor(const QJsonObject &userMap, const QString &role);
    bool isMine(const QJsonObject &message) const;
    // The title: other's name, else the page's name, else "Chat".
    QString shownName() const;
    // The messages followed by one placeholder per pending text.
    QList<QJsonObject> items() const;

    // The input bar's case, first match wins.
    enum class BarCase { matchLock, blocked, recording, composer };
    BarCase barCase() const;
    // The entries of the page menu, in order.
    QList<ChatMenuAction> menuActions() const;

    // The composer's text field. setText is a user's edit (it sends typing signals); replaceText
    // is the page's own change (none sent). textReplaced tells the view to show it.
    QString text() const { return m_text; }
    void setText(const QString &text);
    void replaceText(const QString &text);

    QCoro::Task<void> load(bool quiet = false);
    void startPolling();
    void onLifecycle(int state); // AppLifecycle::State
    QCoro::Task<void> send();
    QCoro::Task<void> saveEdit(QString text);
    void beginEdit(const QJsonObject &message, const QString &body);
    void cancelEdit();
    void sendTypingSignal(const QString &kind);
    // The sheet of a long-pressed message: "copy" always, "edit" for an own text while neither
    // side blocked the other; none for a voice note or a placeholder.
    QStringList messageActions(const QJsonObject &message) const;
    QCoro::Task<void> showMessageActions(QJsonObject message);
    void runMessageAction(const QJsonObject &message, const QString &action);
    QCoro::Task<void> onMenuAction(ChatMenuAction action);
    QCoro::Task<void> setBlocked(QString action, QString doneKey);
    QCoro::Task<void> reportUser();
    // The report once the dialog gave a reason (3 to 1000 characters after trimming).
    QCoro::Task<void> sendReport(QString reason);
    QCoro::Task<void> startRecording();
    QCoro::Task<void> cancelRecording();
    QCoro::Task<void> sendVoiceNote();
    // The page closes: the poll stops and a running recording is cancelled and its file deleted.
    void close();
    bool isOpen() const;

    // Tests and the walk answer the dialogs and sheets through these instead of the overlays.
    std::function<QCoro::Task<bool>(QString title, QString message)> confirm;
    std::function<QCoro::Task<std::optional<QString>>()> askReportReason;
    std::function<QCoro::Task<std::optional<QString>>(QStringList actions)> pickMessageAction;
    // Pushes the match page for a lock's match id (installed by the page).
    std::function<void(int matchId)> openMatch;
    // Closes the page after a deleted chat.
    std::function<void()> closePage;

Q_SIGNALS:
    void changed();
    void textReplaced();
    void focusComposer();

private:
    bool alive(quint64 generation) const;
    void toast(const QString &text, bool error = false);
    void rebuild() { Q_EMIT changed(); }
    void setMessages(QList<QJsonObject> messages);

    QPointer<QWidget> m_page;
    int m_userId;
    QString m_name;
    std::optional<QJsonObject> m_other;
    QList<QJsonObject> m_messages;
    QList<PendingMessage> m_pending;
    bool m_loaded = false;
    std::exception_ptr m_error;
    bool m_loading = false;
    QTimer *m_pollTimer = nullptr;
    qint64 m_nextPendingId = 0;
    QString m_text;
    bool m_hasText = false;
    std::optional<qint64> m_editingId;
    bool m_sending = false;
    // Shared with the operations that await it, so an answer after the page closed finds it.
    std::shared_ptr<VoiceNoteRecorder> m_recorder;
    std::optional<QDateTime> m_recordingStartedAt;
    std::optional<QJsonObject> m_matchLock;
    QDateTime m_lastTypingSignalAt;
    bool m_closed = false;
    int m_acceptedLoads = 0;
    quint64 m_threadRevision = 0;
};
