/*
 * Keeps one conversation in step with the server and tells the page when to redraw. Messages come
 * in through load(), run once at the start and then by the poll timer, and through the answers to
 * send(), saveEdit() and sendVoiceNote(); they are stored by setMessages(), which raises the
 * thread revision on a real change. User actions change the local fields, and rebuild() then emits
 * changed() so the page reads the getters again. Operations that use the state after a network
 * answer take a QPointer and the account generation before they wait and check both afterwards,
 * because the state may be gone or belong to another session by then.
 */
#include "social/chat_page_state.h"

#include "api/api_client.h"
#include "api/api_errors.h"
#include "api/api_uploads.h"
#include "core/app_lifecycle.h"
#include "core/clock.h"
#include "core/detached_task.h"
#include "state/app_state.h"
#include "ui/kit/overlays.h"
#include "ui/texts/text_lookup.h"
#include "ui/values/json_values.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QJsonArray>
#include <QTimer>

namespace {

// Only a JSON true counts: a missing key, 1 or "true" all read as false.
bool isTrue(const QJsonObject &record, const char *key) { return record.value(QLatin1String(key)) == QJsonValue(true); }

// What of a match lock decides the input bar: present, running, which match.
QString lockKey(const std::optional<QJsonObject> &lock)
{
    // Without a lock the key is "none", so a lock that is present but not active still differs
    // from no lock. An active lock for match 7 gives "1:7", and the same lock once inactive gives
    // "0:7".
    if (!lock)
        return QStringLiteral("none");
    return QStringLiteral("%1:%2").arg(isTrue(*lock, "active")).arg(asText(lock->value(QLatin1String("match_id"))));
}

QString blockKey(const std::optional<QJsonObject> &other)
{
    if (!other)
        return QStringLiteral("false:false");
    return QStringLiteral("%1:%2").arg(isTrue(*other, "is_blocked_by_me")).arg(isTrue(*other, "is_blocked_me"));
}

// Asked before a server answer is appended: a poll may have brought the same message while the
// answer was on its way, and it would then show twice.
bool containsId(const QList<QJsonObject> &messages, qint64 id)
{
    for (const QJsonObject &m : messages) {
        if (asInt(m.value(QLatin1String("id"))) == id)
            return true;
    }
    return false;
}

// A missing key reads as undefined and a JSON null as null; both count as no value. An empty
// string does count as a value.
bool hasValue(const QJsonObject &record, const char *key)
{
    const QJsonValue v = record.value(QLatin1String(key));
    return !v.isNull() && !v.isUndefined();
}

} // namespace

// The page is the QObject parent, so the state is destroyed with it. The last typing signal starts
// at a date far in the past, so the first one is not held back by the gap between signals.
ChatPageState::ChatPageState(QWidget *page, int userId, QString name)
    : QObject(page)
    , m_page(page)
    , m_userId(userId)
    , m_name(std::move(name))
    , m_recorder(std::make_shared<VoiceNoteRecorder>())
    , m_lastTypingSignalAt(QDate(2000, 1, 1), QTime(0, 0), Qt::LocalTime)
{
    // The default answer to confirm is the overlay dialog. The other two hooks, askReportReason
    // and pickMessageAction, have no default here, and their callers return when they are not set.
    confirm = [this](QString title, QString message) -> QCoro::Task<bool> {
        return confirmDialog(m_page, std::move(title), std::move(message), true);
    };
    connect(&AppLifecycle::instance(), &AppLifecycle::changed, this,
            [this](AppLifecycle::State state) { onLifecycle(int(state)); });
    // The load runs up to its first wait inside this constructor, so its first changed() is
    // emitted before a page can connect to it.
    startDetached(load(false));
    // An app already in the foreground has no lifecycle change to report, so the poll has to be
    // started here as well as in onLifecycle().
    if (AppLifecycle::instance().state() == AppLifecycle::State::resumed)
        startPolling();
}

ChatPageState::~ChatPageState() { close(); }

bool ChatPageState::isOpen() const { return !m_closed && m_page; }

// The generation is the value read before a wait. A different current value means the session
// changed meanwhile, and the answer must not touch this state or show a message.
bool ChatPageState::alive(quint64 generation) const
{
    return isOpen() && AppState::instance().isCurrent(generation);
}

void ChatPageState::toast(const QString &text, bool error)
{
    if (m_page)
        showToast(m_page, text, error);
}

bool ChatPageState::isBlockedMe() const { return m_other && isTrue(*m_other, "is_blocked_me"); }
bool ChatPageState::isBlockedByMe() const { return m_other && isTrue(*m_other, "is_blocked_by_me"); }

// Gives -1 when nobody is signed in.
qint64 ChatPageState::myUserId() const
{
    const auto &user = AppState::instance().user();
    return user ? user->id() : -1;
}

// An admin flag is accepted as true, 1 or "1"; the string "true" is not. Without it only the exact
// role "teacher" may record.
bool ChatPageState::canRecordVoiceFor(const QJsonObject &userMap, const QString &role)
{
    const QJsonValue admin = userMap.value(QLatin1String("is_admin"));
    if (admin == QJsonValue(true) || (admin.isDouble() && admin.toDouble() == 1.0)
        || (admin.isString() && admin.toString() == QLatin1String("1")))
        return true;
    return role == QLatin1String("teacher");
}

bool ChatPageState::canRecordVoice() const
{
    const auto &user = AppState::instance().user();
    return user && canRecordVoiceFor(user->map(), user->role());
}

bool ChatPageState::isMine(const QJsonObject &message) const
{
    const QJsonValue from = message.value(QLatin1String("from_user_id"));
    // The fallback -2 differs from the -1 that myUserId() gives without a user, so a sender that
    // can't be read never matches a signed-out state.
    return !from.isNull() && !from.isUndefined() && asInt(from, -2) == myUserId();
}

QString ChatPageState::shownName() const
{
    if (m_other) {
        const QJsonValue n = m_other->value(QLatin1String("name"));
        if (n.isString() && !n.toString().isEmpty())
            return n.toString();
    }
    return m_name.isEmpty() ? chatText(QStringLiteral("chat_title")) : m_name;
}

QList<QJsonObject> ChatPageState::items() const
{
    // Placeholders go after the server's messages and carry the user's own id, so isMine() holds
    // for them. The "_pending" flag is what makes messageActions() offer nothing for them.
    QList<QJsonObject> out = m_messages;
    for (const PendingMessage &p : m_pending) {
        out << QJsonObject{{QStringLiteral("id"), p.id},
                           {QStringLiteral("from_user_id"), myUserId()},
                           {QStringLiteral("body"), p.body},
                           {QStringLiteral("created_at"), QJsonValue::Null},
                           {QStringLiteral("_pending"), true}};
    }
    return out;
}

ChatPageState::BarCase ChatPageState::barCase() const
{
    // A lock decides by its presence alone, whatever its "active" flag says. It stands before the
    // block test, so a blocked conversation with a lock shows the lock.
    if (m_matchLock)
        return BarCase::matchLock;
    if (isBlockedByMe() || isBlockedMe())
        return BarCase::blocked;
    if (m_recordingStartedAt)
        return BarCase::recording;
    return BarCase::composer;
}

QList<ChatMenuAction> ChatPageState::menuActions() const
{
    return {ChatMenuAction::deleteChat, isBlockedByMe() ? ChatMenuAction::unblock : ChatMenuAction::block,
            ChatMenuAction::report};
}

// Called for each edit in the field, but redraws only when the text changes between blank and not
// blank, since a text of spaces counts as empty. Typing a space and then "a" into an empty field
// gives one redraw, at the "a".
void ChatPageState::setText(const QString &text)
{
    // Also ends the echo of replaceText(): a field that reports back the text it was just given
    // brings nothing new, so no typing signal goes out.
    if (text == m_text)
        return;
    m_text = text;
    const bool has = !text.trimmed().isEmpty();
    if (has != m_hasText) {
        m_hasText = has;
        rebuild();
    }
    sendTypingSignal(has ? QStringLiteral("typing") : QStringLiteral("stop"));
}

void ChatPageState::replaceText(const QString &text)
{
    // Must be stored before textReplaced is emitted, or the field's report would look like a
    // user's edit in setText().
    m_text = text;
    const bool has = !text.trimmed().isEmpty();
    Q_EMIT textReplaced();
    if (has != m_hasText) {
        m_hasText = has;
        rebuild();
    }
}

// ---------------------------------------------------------------- loading and polling

void ChatPageState::setMessages(QList<QJsonObject> messages)
{
    // A load that brings the thread as it is (a lock or a block changed) leaves it built.
    if (messages == m_messages)
        return;
    m_messages = std::move(messages);
    // Raised only together with a real change of the list, so the page can keep its built thread
    // when the revision is the same.
    ++m_threadRevision;
}

// Fetches the whole conversation and takes it over only if something shown has changed. A load
// that is not quiet clears the error first and redraws; a quiet one, as the poll uses, shows
// nothing until it has a result.
QCoro::Task<void> ChatPageState::load(bool quiet)
{
    // One load at a time: a call during a running load returns at once without waiting for it.
    // Every way out below that still has the state must therefore reset m_loading, or no later
    // load would run.
    if (m_loading)
        co_return;
    m_loading = true;
    if (!quiet) {
        m_error = nullptr;
        rebuild();
    }
    QPointer<ChatPageState> self(this);
    const quint64 generation = AppState::instance().generation();
    try {
        const QJsonValue data = co_await ApiClient::instance().get(
            QStringLiteral("chat_messages"), ApiQuery{{QStringLiteral("with"), m_userId}});
        // The state may have been destroyed during the wait, so this test must come before any
        // member is touched.
        if (!self)
            co_return;
        if (!alive(generation)) {
            m_loading = false;
            co_return;
        }
        const QJsonObject map = asJsonMap(data);
        const QList<QJsonObject> messages = asMapList(map.value(QLatin1String("messages")));
        const QJsonValue otherValue = map.value(QLatin1String("other"));
        std::optional<QJsonObject> other;
        if (otherValue.isObject())
            other = otherValue.toObject();
        else if (!otherValue.isNull() && !otherValue.isUndefined())
            throw JsonTypeError("other is not a map");
        const QJsonValue lockValue = map.value(QLatin1String("match_lock"));
        std::optional<QJsonObject> lock;
        // Anything but an object means no lock, so a lock missing from the answer is removed
        // below. The partner is treated differently: without a record in the answer the last known
        // one is kept.
        if (lockValue.isObject())
            lock = lockValue.toObject();
        const std::optional<QJsonObject> nextOther = other ? other : m_other;
        // Flags read as booleans (missing is false), and the lock counts: a lock that ends
        // without a new message still changes the bar.
        if (m_loaded && messagesSignature(messages) == messagesSignature(m_messages)
            && blockKey(nextOther) == blockKey(m_other) && lockKey(lock) == lockKey(m_matchLock)) {
            m_loading = false;
            co_return;
        }
        m_other = nextOther;
        m_matchLock = lock;
        setMessages(messages);
        m_loaded = true;
        m_error = nullptr;
        ++m_acceptedLoads;
        m_loading = false;
        rebuild();
    } catch (...) {
        if (!self)
            co_return;
        m_loading = false;
        if (!alive(generation))
            co_return;
        // A quiet load that fails after an earlier success leaves the thread on screen and stores
        // no error; the next poll tries again. Before the first success even a quiet failure is
        // shown, as there is nothing else to show.
        if (!quiet || !m_loaded) {
            m_error = std::current_exception();
            rebuild();
        }
    }
}

void ChatPageState::startPolling()
{
    // Removes the earlier timer first, so calling this again restarts the interval and never
    // leaves two timers running.
    delete m_pollTimer;
    m_pollTimer = new QTimer(this);
    m_pollTimer->setInterval(kPollMs);
    connect(m_pollTimer, &QTimer::timeout, this, [this] { startDetached(load(true)); });
    m_pollTimer->start();
}

void ChatPageState::onLifecycle(int state)
{
    if (m_closed)
        return;
    if (AppLifecycle::State(state) == AppLifecycle::State::resumed) {
        // The new timer fires only after a full interval, so a quiet load follows at once to catch
        // up on what came while the poll was stopped.
        startPolling();
        startDetached(load(true));
        return;
    }
    delete m_pollTimer;
    m_pollTimer = nullptr;
}

// Runs once: the destructor calls it again after an explicit close, and the flag makes that second
// call do nothing.
void ChatPageState::close()
{
    if (m_closed)
        return;
    m_closed = true;
    disconnect(&AppLifecycle::instance(), nullptr, this, nullptr);
    delete m_pollTimer;
    m_pollTimer = nullptr;
    auto recorder = m_recorder;
    // The recorder is passed as a parameter, so the coroutine holds its own share and can finish
    // the cancel after the state is destroyed. It is disposed only once the cancel is over.
    auto release = [](std::shared_ptr<VoiceNoteRecorder> rec) -> QCoro::Task<void> {
        if (rec->isRecording())
            co_await rec->cancel();
        rec->dispose();
    };
    startDetached(release(recorder));
}

// ---------------------------------------------------------------- sending and editing

QCoro::Task<void> ChatPageState::send()
{
    const QString text = m_text.trimmed();
    if (text.isEmpty() || m_sending)
        co_return;
    if (m_editingId) {
        co_await saveEdit(text);
        co_return;
    }
    // Counts down before use, so the first text gets -1 and the next -2, and a placeholder keeps
    // its number however many others are dropped.
    const qint64 id = --m_nextPendingId;
    m_pending << PendingMessage{id, text};
    ++m_threadRevision;
    // Empties the field before the wait, so the user can write the next message meanwhile. It
    // sends no typing signal, as setText() would.
    replaceText(QString());
    rebuild();
    QPointer<ChatPageState> self(this);
    const quint64 generation = AppState::instance().generation();
    // Captures this without a guard, so it may be called only after self was checked.
    auto dropPending = [this, id] {
        m_pending.erase(std::remove_if(m_pending.begin(), m_pending.end(),
                                       [id](const PendingMessage &p) { return p.id == id; }),
                        m_pending.end());
        ++m_threadRevision;
    };
    try {
        const QJsonValue answer = co_await ApiClient::instance().post(
            QStringLiteral("chat_send"), QJsonObject{{QStringLiteral("to_user_id"), m_userId}, {QStringLiteral("body"), text}});
        if (!self || !alive(generation))
            co_return;
        const QJsonObject record = asJsonMapOrEmpty(answer);
        dropPending();
        if (!record.isEmpty() && !containsId(m_messages, asInt(record.value(QLatin1String("id"))))) {
            QList<QJsonObject> next = m_messages;
            next << record;
            setMessages(next);
        }
        rebuild();
    } catch (...) {
        if (!self || !alive(generation))
            co_return;
        const QString why = errorText(std::current_exception());
        dropPending();
        rebuild();
        // Gives the failed text back only if the field is still blank; something typed during the
        // wait is kept and the failed text is not restored.
        if (m_text.trimmed().isEmpty())
            replaceText(text);
        toast(chatText(QStringLiteral("chat_send_failed")) + QStringLiteral(": ") + why, true);
    }
}

QCoro::Task<void> ChatPageState::saveEdit(QString text)
{
    if (!m_editingId)
        co_return;
    const qint64 id = *m_editingId;
    // Holds back another send(), and a new recording, until the answer arrives.
    m_sending = true;
    rebuild();
    QPointer<ChatPageState> self(this);
    const quint64 generation = AppState::instance().generation();
    try {
        const QJsonValue answer = co_await ApiClient::instance().post(
            QStringLiteral("chat_message_edit"), QJsonObject{{QStringLiteral("id"), id}, {QStringLiteral("body"), text}});
        if (!self || !alive(generation))
            co_return;
        const QJsonObject map = asJsonMapOrEmpty(answer);
        const QJsonValue edited = map.value(QLatin1String("edited_at"));
        // Without a time from the server the local clock marks the message as edited.
        const QJsonValue editedAt = edited.isNull() || edited.isUndefined()
            ? QJsonValue(Clock::now().toLocalTime().toString(Qt::ISODate))
            : edited;
        // Works on a copy, because setMessages() compares it with the current list to see the
        // change. If the message is no longer in the list, the two are equal and the thread stays
        // as built.
        QList<QJsonObject> next = m_messages;
        for (QJsonObject &m : next) {
            if (asInt(m.value(QLatin1String("id"))) == id) {
                m.insert(QStringLiteral("body"), text);
                m.insert(QStringLiteral("edited_at"), editedAt);
            }
        }
        setMessages(next);
        m_editingId.reset();
        rebuild();
        replaceText(QString());
    } catch (...) {
        if (!self || !alive(generation))
            co_return;
        // The edit stays open with its text, so the user can send it again.
        toast(chatText(QStringLiteral("chat_edit_failed")) + QStringLiteral(": ") + errorText(std::current_exception()),
              true);
    }
    m_sending = false;
    rebuild();
}

// Puts the message's text in place of whatever the composer holds; the next send() then goes to
// saveEdit() because the id is set.
void ChatPageState::beginEdit(const QJsonObject &message, const QString &body)
{
    m_editingId = asInt(message.value(QLatin1String("id")));
    replaceText(body);
    rebuild();
    Q_EMIT focusComposer();
}

void ChatPageState::cancelEdit()
{
    m_editingId.reset();
    rebuild();
    replaceText(QString());
}

void ChatPageState::sendTypingSignal(const QString &kind)
{
    const QDateTime now = Clock::now().toLocalTime();
    // Whole seconds are counted, so with a gap of 3 a signal 2.9 s after the last is dropped and
    // one after 3 s goes out. A "stop" is never held back, but it does restart the gap.
    if (kind != QLatin1String("stop") && m_lastTypingSignalAt.secsTo(now) < kTypingGapSecs)
        return;
    m_lastTypingSignalAt = now;
    // Captures nothing and takes its values as parameters, so the request can outlive the state.
    // Failures are swallowed, since a lost signal changes nothing here.
    auto post = [](int userId, QString kind) -> QCoro::Task<void> {
        try {
            co_await ApiClient::instance().post(QStringLiteral("chat_typing"),
                                                QJsonObject{{QStringLiteral("to_user_id"), userId}, {QStringLiteral("kind"), kind}});
        } catch (...) {
        }
    };
    startDetached(post(m_userId, kind));
}

// ---------------------------------------------------------------- message actions and menu

QStringList ChatPageState::messageActions(const QJsonObject &message) const
{
    if (hasValue(message, "audio_url") || message.value(QLatin1String("_pending")).toBool())
        return {};
    QStringList out{QStringLiteral("copy")};
    if (isMine(message) && !isBlockedByMe() && !isBlockedMe())
        out << QStringLiteral("edit");
    return out;
}

// Takes the message by value, because a reference could dangle while the sheet is open.
QCoro::Task<void> ChatPageState::showMessageActions(QJsonObject message)
{
    const QStringList actions = messageActions(message);
    if (actions.isEmpty() || !pickMessageAction)
        co_return;
    QPointer<ChatPageState> self(this);
    const std::optional<QString> picked = co_await pickMessageAction(actions);
    if (!self || !isOpen() || !picked)
        co_return;
    runMessageAction(message, *picked);
}

// Asks messageActions() again for an edit: a block may have arrived while the sheet was open, and
// the choice is then ignored.
void ChatPageState::runMessageAction(const QJsonObject &message, const QString &action)
{
    const QString body = asText(message.value(QLatin1String("body")));
    if (action == QLatin1String("copy")) {
        QGuiApplication::clipboard()->setText(body);
        toast(chatText(QStringLiteral("chat_copied")));
    } else if (action == QLatin1String("edit") && messageActions(message).contains(action)) {
        beginEdit(message, body);
    }
}

// Deleting and blocking ask first, unblocking acts at once, and a report asks for its reason. The
// state is checked after the dialog and again after the request, since either wait can outlast the
// page.
QCoro::Task<void> ChatPageState::onMenuAction(ChatMenuAction action)
{
    QPointer<ChatPageState> self(this);
    const quint64 generation = AppState::instance().generation();
    switch (action) {
    case ChatMenuAction::deleteChat: {
        const bool yes = co_await confirm(chatText(QStringLiteral("chat_delete")), chatText(QStringLiteral("chat_delete_ask")));
        if (!yes || !self || !alive(generation))
            co_return;
        try {
            co_await ApiClient::instance().post(QStringLiteral("chat_archive"), QJsonObject{{QStringLiteral("with"), m_userId}});
            if (!self || !alive(generation))
                co_return;
            toast(chatText(QStringLiteral("chat_deleted")));
            if (closePage)
                closePage();
        } catch (...) {
            if (self && alive(generation))
                showApiError(m_page, std::current_exception());
        }
        co_return;
    }
    case ChatMenuAction::block: {
        const bool yes = co_await confirm(chatText(QStringLiteral("chat_block")), chatText(QStringLiteral("chat_block_ask")));
        if (!yes || !self || !alive(generation))
            co_return;
        co_await setBlocked(QStringLiteral("block_user"), QStringLiteral("chat_blocked_done"));
        co_return;
    }
    case ChatMenuAction::unblock:
        co_await setBlocked(QStringLiteral("unblock_user"), QStringLiteral("chat_unblocked_done"));
        co_return;
    case ChatMenuAction::report:
        co_await reportUser();
        co_return;
    }
}

// Sends the block or unblock and leaves the flags alone: they change only when load() takes over a
// new partner record. If the request fails, no load follows.
QCoro::Task<void> ChatPageState::setBlocked(QString action, QString doneKey)
{
    QPointer<ChatPageState> self(this);
    const quint64 generation = AppState::instance().generation();
    try {
        co_await ApiClient::instance().post(action, QJsonObject{{QStringLiteral("user_id"), m_userId}});
    } catch (...) {
        if (self && alive(generation))
            showApiError(m_page, std::current_exception());
        co_return;
    }
    if (!self || !alive(generation))
        co_return;
    toast(chatText(doneKey));
    co_await load(true);
    if (self && alive(generation))
        rebuild();
}

QCoro::Task<void> ChatPageState::reportUser()
{
    if (!askReportReason)
        co_return;
    QPointer<ChatPageState> self(this);
    const std::optional<QString> reason = co_await askReportReason();
    // No reason means the dialog was dismissed, and nothing is sent.
    if (!reason || !self || !isOpen())
        co_return;
    co_await sendReport(*reason);
}

QCoro::Task<void> ChatPageState::sendReport(QString reason)
{
    // Trims first, cuts next and tests the length last: 1200 characters are sent as the first
    // 1000, while "  ab  " becomes 2 characters and is refused.
    const QString trimmed = reason.trimmed().left(kMaxReportChars);
    if (trimmed.size() < 3) {
        toast(chatText(QStringLiteral("chat_report_short")), true);
        co_return;
    }
    QPointer<ChatPageState> self(this);
    const quint64 generation = AppState::instance().generation();
    try {
        co_await ApiClient::instance().post(QStringLiteral("report_user"),
                                            QJsonObject{{QStringLiteral("user_id"), m_userId}, {QStringLiteral("reason"), trimmed}});
        if (self && alive(generation))
            toast(chatText(QStringLiteral("chat_reported")));
    } catch (...) {
        if (self && alive(generation))
            showApiError(m_page, std::current_exception());
    }
}

// ---------------------------------------------------------------- voice notes

QCoro::Task<void> ChatPageState::startRecording()
{
    if (m_sending || m_recordingStartedAt)
        co_return;
    QPointer<ChatPageState> self(this);
    const quint64 generation = AppState::instance().generation();
    // An own share of the recorder, so it is still there to be cancelled if the state is destroyed
    // while the microphone opens.
    auto recorder = m_recorder;
    const auto result = co_await recorder->start();
    if (!self || !alive(generation)) {
        // Closed while the microphone opened: nothing of it may stay.
        if (result == VoiceNoteRecorder::RecordStartResult::ok)
            co_await recorder->cancel();
        co_return;
    }
    switch (result) {
    case VoiceNoteRecorder::RecordStartResult::failed:
        toast(chatText(QStringLiteral("chat_rec_failed")), true);
        co_return;
    case VoiceNoteRecorder::RecordStartResult::denied:
        toast(chatText(QStringLiteral("chat_rec_denied")), true);
        co_return;
    case VoiceNoteRecorder::RecordStartResult::ok: break;
    }
    sendTypingSignal(QStringLiteral("recording"));
    // Set only after a successful start; it is what switches barCase() to the recording bar.
    m_recordingStartedAt = recorder->startedAt().value_or(Clock::now());
    rebuild();
}

QCoro::Task<void> ChatPageState::cancelRecording()
{
    QPointer<ChatPageState> self(this);
    auto recorder = m_recorder;
    co_await recorder->cancel();
    if (!self || !isOpen())
        co_return;
    m_recordingStartedAt.reset();
    rebuild();
}

// Stops the recording and uploads its file. Once stop() has given a path, this method owns the
// file and deletes it on each way out: page closed, note too short, or upload finished or failed.
QCoro::Task<void> ChatPageState::sendVoiceNote()
{
    QPointer<ChatPageState> self(this);
    const quint64 generation = AppState::instance().generation();
    auto recorder = m_recorder;
    // Read before the stop, so the time stop() itself takes is not counted.
    const qint64 lengthMs = recorder->elapsedMs();
    const std::optional<QString> path = co_await recorder->stop();
    if (!self || !alive(generation)) {
        if (path)
            deleteRecordingFile(*path);
        co_return;
    }
    m_recordingStartedAt.reset();
    rebuild();
    if (!path) {
        toast(chatText(QStringLiteral("chat_rec_failed")), true);
        co_return;
    }
    // A note of 999 ms is dropped and one of 1000 ms is sent.
    if (lengthMs < 1000) {
        deleteRecordingFile(*path);
        toast(chatText(QStringLiteral("chat_rec_too_short")), true);
        co_return;
    }
    m_sending = true;
    rebuild();
    const int userId = m_userId;
    std::optional<QJsonObject> record;
    std::exception_ptr failure;
    // The error is kept for later, so that the file is deleted in one place for both outcomes, and
    // before the test that may return early.
    try {
        record = co_await apiSendChatAudio(userId, *path);
    } catch (...) {
        failure = std::current_exception();
    }
    deleteRecordingFile(*path);
    if (!self || !alive(generation))
        co_return;
    if (record) {
        // An empty record still counts as sent: nothing is appended and no error shows, and a
        // later load can bring the message.
        if (!record->isEmpty() && !containsId(m_messages, asInt(record->value(QLatin1String("id"))))) {
            QList<QJsonObject> next = m_messages;
            next << *record;
            setMessages(next);
        }
    } else {
        toast(chatText(QStringLiteral("chat_send_failed")) + QStringLiteral(": ") + errorText(failure), true);
    }
    m_sending = false;
    rebuild();
}
