/*
 * Shows one support ticket's conversation, with replying, attaching a picture, editing a message
 * and closing the ticket. The state object fetches the detail from the server, holds it beside the
 * composer's text and picture, and announces changes through two signals: one makes the page
 * rebuild its thread, the other brings the composer in step. Requests for the detail take a
 * sequence number before they are sent, so answers that arrive out of order cannot put old
 * messages back. A page can be destroyed while a request or dialog is pending, so the coroutines
 * check a QPointer to their own object after waiting, before they touch its members.
 */
#include "account/support_ticket_page.h"

#include "api/api_client.h"
#include "api/api_errors.h"
#include "api/api_uploads.h"
#include "state/app_state.h"
#include "core/clock.h"
#include "ui/learning/course_home/course_widgets.h"
#include "ui/kit/text_direction.h"
#include "ui/kit/app_button.h"
#include "ui/kit/cards.h"
#include "ui/kit/elements.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/overlays.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/values/json_values.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QTextDocument>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The ticket with its messages as the server sends it; a failure is thrown to the caller.
QCoro::Task<QJsonObject> fetchTicketDetail(int ticketId)
{
    const ApiQuery query { { QStringLiteral("id"), ticketId } };
    const QJsonValue data = co_await ApiClient::instance().get(QStringLiteral("support_ticket_detail"), query);
    co_return asJsonMap(data);
}

bool hasText(const QJsonObject &record, const char *key)
{
    return !supportText(record, key).isEmpty();
}

// The viewer's own bubble: the accent on the light theme; on the dark one the near-white accent
// would glare, so a deep tint of the second accent with the theme's text.
QColor ownBubbleFill(const Palette &pal)
{
    return pal.isDark ? kit::blend(kit::alpha(pal.accent2, 0.28), pal.surface) : pal.accent;
}
QColor ownBubbleInk(const Palette &pal) { return pal.isDark ? pal.text : pal.onAccent; }

// A message bubble: filled with the accent when it is the viewer's, else a faint tint.
class Bubble : public QWidget {
public:
    Bubble(bool own, QWidget *parent = nullptr) : QWidget(parent), m_own(own) { }

protected:
    void paintEvent(QPaintEvent *) override
    {
        // Read at paint time, so a repaint is enough for the fill to follow a changed palette; the
        // labels inside a bubble get their colours when they are built.
        const Palette &pal = appPalette();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(m_own ? ownBubbleFill(pal) : kit::alpha(pal.text, pal.isDark ? 0.09 : 0.06));
        p.drawRoundedRect(QRectF(rect()), 18, 18);
    }

private:
    bool m_own;
};

// A tap anywhere in the thread ends typing in the composer.
class TapToDismiss : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonPress)
            dismissKeyboard(qobject_cast<QWidget *>(watched));
        // The base class returns false, so the press is only observed and still reaches the
        // viewport.
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

// ---------------------------------------------------------------- state

SupportTicketPageState::SupportTicketPageState(QWidget *page, int ticketId)
    : QObject(page)
    , m_page(page)
    , m_ticketId(ticketId)
    , m_timer(startSupportRefresh(this, kRefreshMs, [this] { auto refreshing = quietRefresh(); }))
{
}

void SupportTicketPageState::dropAttachment()
{
    // While a reply is being sent the picture has to stay, because a failed send keeps it for
    // another try.
    if (m_sending || !m_attachment)
        return;
    m_attachment.reset();
    Q_EMIT composerChanged();
}

SupportTicket SupportTicketPageState::ticket() const
{
    return m_detail ? m_detail->value(QLatin1String("ticket")).toObject() : SupportTicket();
}

QList<SupportMessage> SupportTicketPageState::messages() const
{
    return m_detail ? asMapItems(m_detail->value(QLatin1String("messages"))) : QList<SupportMessage>();
}

bool SupportTicketPageState::isClosed() const
{
    // Before the first detail arrives the ticket is an empty object and its status an empty
    // string, so the ticket counts as open.
    return ticket().value(QLatin1String("status")).toString() == QLatin1String("closed");
}

bool SupportTicketPageState::viewerIsStaff()
{
    const auto &user = AppState::instance().user();
    if (!user)
        return false;
    const QJsonValue v = user->map().value(QLatin1String("is_admin"));
    // Strict on the JSON type: 1 counts as staff, while true, the string "1" and a missing field
    // do not.
    return v.isDouble() && v.toDouble() == 1.0;
}

bool SupportTicketPageState::isOwnMessage(const SupportMessage &message)
{
    const bool admin = message.value(QLatin1String("sender_role")).toString() == QLatin1String("admin");
    // The role decides, not a sender id. For a staff viewer each admin message is therefore their
    // own, whichever admin wrote it; for a user each message without the admin role is, including
    // one with no sender_role at all.
    return admin == viewerIsStaff();
}

QString SupportTicketPageState::senderLabel(const SupportMessage &message)
{
    if (message.value(QLatin1String("sender_role")).toString() == QLatin1String("admin") && !viewerIsStaff())
        return textFor(QStringLiteral("sup_team"));
    return QString();
}

bool SupportTicketPageState::isEdited(const SupportMessage &message)
{
    return hasText(message, "edited_at");
}

bool SupportTicketPageState::isEditable(const SupportMessage &message) const
{
    const QJsonValue id = message.value(QLatin1String("id"));
    // Messages with a recording or a picture are left out, and so is a message without an id,
    // since the id is what the edit request names and what applyMessageEdit looks for.
    return isOwnMessage(message) && !isClosed() && !hasText(message, "audio_url") && !hasText(message, "image_url")
        && !id.isUndefined() && !id.isNull();
}

bool SupportTicketPageState::apply(quint64 seq, const QJsonObject &detail)
{
    // Example: a refresh takes number 4 and a load takes 5. If 5 is answered first it is applied,
    // and the late answer to 4 is refused here; false tells the caller to emit nothing.
    if (!m_order.take(seq))
        return false;
    m_detail = detail;
    return true;
}

QCoro::Task<void> SupportTicketPageState::load()
{
    QPointer<SupportTicketPageState> self(this);
    // Cleared and announced before the request goes out, so on a retry the page drops the old
    // error at once instead of when the answer comes.
    m_error = nullptr;
    Q_EMIT detailChanged();
    // Taken before the wait, so the numbers follow the order in which the details were asked for,
    // not the order in which they arrive.
    const quint64 seq = m_order.next();
    std::exception_ptr failure;
    QJsonObject detail;
    try {
        detail = co_await fetchTicketDetail(m_ticketId);
    } catch (...) {
        // Kept rather than handled here, so that success and failure both pass the check of self
        // below before any member is used.
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure) {
        // A failure is ordered like an answer: when a newer detail has already been applied, this
        // late error must not take its place.
        if (!m_order.take(seq))
            co_return;
        // m_detail is left alone, so a failed reload does not lose the messages fetched earlier.
        m_error = failure;
    } else if (!apply(seq, detail)) {
        // The newer answer that won has already emitted the signal.
        co_return;
    }
    Q_EMIT detailChanged();
}

QCoro::Task<void> SupportTicketPageState::quietRefresh()
{
    QPointer<SupportTicketPageState> self(this);
    const quint64 seq = m_order.next();
    QJsonObject detail;
    try {
        detail = co_await fetchTicketDetail(m_ticketId);
    } catch (...) {
        // A failed refresh changes nothing on screen; the timer brings the next attempt.
        co_return;
    }
    // An error from load() stays until load() runs again and clears it. Returning before apply()
    // also leaves the sequence number untaken.
    if (!self || m_error)
        co_return;
    if (apply(seq, detail))
        Q_EMIT detailChanged();
}

QCoro::Task<void> SupportTicketPageState::sendReply()
{
    const QString text = m_reply.trimmed();
    // A picture alone is enough to send: with a reply of only spaces the trimmed text is empty,
    // and the upload goes out with that empty text.
    if (m_sending || (text.isEmpty() && !m_attachment))
        co_return;
    QPointer<SupportTicketPageState> self(this);
    m_sending = true;
    Q_EMIT composerChanged();
    // The coroutine's own copy, so the bytes being uploaded do not depend on the member during the
    // wait.
    const std::optional<SupportImage> attachment = m_attachment;
    std::exception_ptr failure;
    try {
        if (attachment) {
            // The text travels with the picture in this one request; the plain reply endpoint is
            // used only without a picture.
            co_await apiUploadSupportImage(m_ticketId, attachment->bytes, attachment->kind, text);
        } else {
            QJsonObject body { { QStringLiteral("ticket_id"), m_ticketId }, { QStringLiteral("message"), text } };
            co_await ApiClient::instance().post(QStringLiteral("support_ticket_reply"), body);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure) {
        // The text and the picture stay for another try.
        showApiError(m_page, failure);
        m_sending = false;
        Q_EMIT composerChanged();
        co_return;
    }
    // Cleared before the reload, so the composer empties as soon as the server has accepted the
    // reply.
    m_attachment.reset();
    m_reply.clear();
    Q_EMIT composerChanged();
    // m_sending stays true during the reload, which blocks a second send until the thread has been
    // fetched again. load() stores a failure in m_error instead of throwing it, so the flag is
    // reset below in that case too.
    co_await load();
    if (!self)
        co_return;
    m_sending = false;
    Q_EMIT composerChanged();
}

QCoro::Task<void> SupportTicketPageState::attachImage()
{
    if (m_sending)
        co_return;
    QPointer<SupportTicketPageState> self(this);
    const std::optional<SupportImage> image = co_await pickSupportImage(m_page);
    // Sending is checked a second time because a reply can start while the picker is open; a
    // picture set then would be cleared at the end of that send without having been uploaded.
    // Choosing nothing keeps the earlier picture.
    if (!self || !image || m_sending)
        co_return;
    m_attachment = image;
    Q_EMIT composerChanged();
}

QCoro::Task<void> SupportTicketPageState::closeTicket()
{
    QPointer<SupportTicketPageState> self(this);
    const bool confirmed = co_await confirmDialog(
        m_page, textFor(QStringLiteral("sup_close")), textFor(QStringLiteral("sup_close_ask")));
    if (!self || !confirmed)
        co_return;
    try {
        QJsonObject body { { QStringLiteral("ticket_id"), m_ticketId } };
        co_await ApiClient::instance().post(QStringLiteral("support_ticket_close"), body);
    } catch (...) {
        if (self)
            showApiError(m_page, std::current_exception());
        co_return;
    }
    // The closed status is not written locally: the reload fetches it, and the page then swaps the
    // composer for the closed bar.
    if (self)
        co_await load();
}

QCoro::Task<void> SupportTicketPageState::editMessage(SupportMessage message)
{
    QPointer<SupportTicketPageState> self(this);
    // The dialog is laid over the whole window, not just the page.
    QWidget *host = m_page ? m_page->window() : nullptr;
    if (!host)
        co_return;
    const QJsonValue id = message.value(QLatin1String("id"));
    auto *editor = new SupportMessageEditor(id, supportText(message, "body"));
    auto *overlay = new ModalOverlay(host, editor);
    overlay->setObjectName(QStringLiteral("supportEditDialog"));
    // The overlay is the context object, so the connection ends with it. A saved edit finishes
    // with a map and a cancelled one without a value; the type check after runModal tells them
    // apart.
    connect(editor, &SupportMessageEditor::done, overlay, [overlay](const QJsonObject &answer) {
        overlay->finish(QVariant(answer.toVariantMap()));
    });
    connect(editor, &SupportMessageEditor::cancelled, overlay, [overlay] { overlay->finish(); });
    // Delayed to the next turn of the event loop, because the overlay is not run until runModal
    // below.
    QTimer::singleShot(0, editor->edit(), [edit = QPointer<QPlainTextEdit>(editor->edit())] {
        if (edit)
            edit->setFocus();
    });
    const QVariant result = co_await runModal(overlay);
    // The detail may have been replaced by a refresh while the dialog was open, so the edit is
    // written into the current one, found by id, and not into the message passed in.
    if (!self || !m_detail || result.typeId() != QMetaType::QVariantMap)
        co_return;
    applyMessageEdit(id, QJsonObject::fromVariantMap(result.toMap()));
    Q_EMIT detailChanged();
}

void SupportTicketPageState::applyMessageEdit(const QJsonValue &id, const QJsonObject &answer)
{
    if (!m_detail)
        return;
    const QString wanted = asText(id);
    // QJsonArray is a value, so this is a copy: each changed message has to be put back into it,
    // and the array back into the detail, or the edit would be lost.
    QJsonArray messages = m_detail->value(QLatin1String("messages")).toArray();
    for (int i = 0; i < messages.size(); ++i) {
        QJsonObject m = messages.at(i).toObject();
        if (!messages.at(i).isObject() || asText(m.value(QLatin1String("id"))) != wanted)
            continue;
        // Without a body in the answer, the message keeps the text it had.
        const QJsonValue body = answer.value(QLatin1String("body"));
        if (!body.isUndefined() && !body.isNull())
            m.insert(QStringLiteral("body"), body);
        const QJsonValue edited = answer.value(QLatin1String("edited_at"));
        // Some time has to be written in either case, since isEdited takes a non-empty edited_at
        // as the sign for the "edited" tag.
        if (!edited.isUndefined() && !edited.isNull() && !asText(edited).isEmpty())
            m.insert(QStringLiteral("edited_at"), edited);
        else
            m.insert(QStringLiteral("edited_at"), Clock::now().toLocalTime().toString(Qt::ISODate));
        messages[i] = m;
    }
    m_detail->insert(QStringLiteral("messages"), messages);
}

// ---------------------------------------------------------------- edit dialog

SupportMessageEditor::SupportMessageEditor(QJsonValue messageId, const QString &body, QWidget *parent)
    : QWidget(parent), m_id(std::move(messageId))
{
    const Palette &pal = appPalette();
    setObjectName(QStringLiteral("supportMessageEditor"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(10);
    QLabel *title = kit::label(textFor(QStringLiteral("w_support_message_edit_aria")), 16, 800, pal.text);
    col->addWidget(title);
    m_edit = new QPlainTextEdit(body);
    m_edit->setObjectName(QStringLiteral("supportEditText"));
    m_edit->setStyleSheet(supportFieldStyle());
    m_edit->setMinimumHeight(supportLinesHeight(m_edit, 2));
    m_edit->setMaximumHeight(supportLinesHeight(m_edit, 6));
    // Tab moves on to the buttons instead of typing a tab character.
    m_edit->setTabChangesFocus(true);
    col->addWidget(m_edit);
    m_error = kit::label(QString(), 12, 600, pal.wrong);
    m_error->setObjectName(QStringLiteral("supportEditError"));
    m_error->setWordWrap(true);
    m_error->hide();
    col->addWidget(m_error);
    auto *row = new QHBoxLayout;
    row->addStretch();
    auto *cancel = new AppButton(textFor(QStringLiteral("w_common_cancel")), [this] { Q_EMIT cancelled(); },
        BtnKind::ghost);
    cancel->setObjectName(QStringLiteral("supportEditCancel"));
    cancel->setSmall(true);
    // The call starts the coroutine, and a QCoro task runs on after its Task object is gone, so
    // the local need not be kept.
    auto *save = new AppButton(textFor(QStringLiteral("w_common_save")), [this] {
        auto saving = saveMessageEdit();
    });
    save->setObjectName(QStringLiteral("supportEditSave"));
    save->setSmall(true);
    m_cancel = cancel;
    m_save = save;
    row->addWidget(cancel);
    row->addWidget(save);
    col->addLayout(row);
}

QString SupportMessageEditor::errorText() const
{
    // isHidden() reports an explicit hide(), so the answer is right even when the dialog itself is
    // not on screen; isVisible() would also depend on the parents.
    return m_error->isHidden() ? QString() : m_error->text();
}

void SupportMessageEditor::sync()
{
    m_save->setEnabled(!m_saving);
    m_cancel->setEnabled(!m_saving);
    // The cast holds because the constructor stores an AppButton in m_save.
    static_cast<AppButton *>(m_save)->setLoading(m_saving);
}

QCoro::Task<void> SupportMessageEditor::saveMessageEdit()
{
    const QString text = m_edit->toPlainText().trimmed();
    // Saving blank text does nothing: the dialog stays open and no error is shown.
    if (text.isEmpty() || m_saving)
        co_return;
    QPointer<SupportMessageEditor> self(this);
    m_saving = true;
    m_error->hide();
    sync();
    QJsonValue answer;
    std::exception_ptr failure;
    try {
        QJsonObject body { { QStringLiteral("id"), m_id }, { QStringLiteral("body"), text } };
        answer = co_await ApiClient::instance().post(QStringLiteral("support_message_edit"), body);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure) {
        // After a failure the buttons work again and the typed text is still there for another
        // try.
        m_saving = false;
        // The leading :: is needed because the member errorText() hides the free function of the
        // same name.
        m_error->setText(::errorText(failure));
        m_error->show();
        sync();
        co_return;
    }
    // m_saving stays true, so a second click cannot post the edit again while the dialog closes.
    // An answer that is not an object becomes an empty one, which applyMessageEdit treats as
    // having neither body nor time.
    Q_EMIT done(answer.toObject());
}

// ---------------------------------------------------------------- page

SupportTicketPage::SupportTicketPage(int ticketId, QWidget *parent)
    : TitledPage(textFor(QStringLiteral("w_support_page_title")), new QWidget, parent)
    , m_state(new SupportTicketPageState(this, ticketId))
{
    setObjectName(QStringLiteral("supportTicketPage"));
    m_stack = new QStackedLayout(body());
    // Both connections must exist before load() is called below: it emits detailChanged before its
    // first wait, and that gives the page its first view.
    connect(m_state, &SupportTicketPageState::detailChanged, this, &SupportTicketPage::showBody);
    connect(m_state, &SupportTicketPageState::composerChanged, this, &SupportTicketPage::syncComposer);
    // Texts and colours are fixed when the widgets are built, so the callback drops the content
    // and has it built again. The typed reply and the picture survive because they live in the
    // state object.
    followSupportUiKey(this, [this] {
        appBar()->setTitle(textFor(QStringLiteral("w_support_page_title")));
        supportDropFromStack(m_stack, m_content);
        m_shown.reset();
        showBody();
    });
    auto loading = m_state->load();
}

void SupportTicketPage::showBody()
{
    QPointer<SupportTicketPage> self(this);
    const auto retry = [self] {
        if (self)
            auto again = self->m_state->load();
    };
    // When this returns true the status view stands in for the thread, and nothing below is built
    // or refreshed.
    if (supportShowStatus(m_stack, m_status, m_state->error(), bool(m_state->detail()), retry))
        return;
    // Built once and kept across refreshes: only the thread's contents are replaced, so the reply
    // field keeps its cursor and focus while messages come in.
    if (!m_content) {
        m_content = new QWidget;
        auto *col = new QVBoxLayout(m_content);
        col->setContentsMargins(0, 0, 0, 0);
        col->setSpacing(0);
        QWidget *thread = new QWidget;
        m_thread = new QVBoxLayout(thread);
        m_thread->setContentsMargins(0, 0, 0, 0);
        m_thread->setSpacing(10);
        m_list = new PageList({ thread }, 760, QMargins(16, 12, 16, 20), 0, true);
        m_list->setObjectName(QStringLiteral("supportThread"));
        // The filter is a child of the list and is deleted with it.
        m_list->scrollArea()->viewport()->installEventFilter(new TapToDismiss(m_list));
        col->addWidget(m_list, 1);
        // The closed bar.
        m_closedBar = new QWidget;
        m_closedBar->setObjectName(QStringLiteral("supportClosedBar"));
        auto *cb = new QHBoxLayout(m_closedBar);
        cb->setContentsMargins(16, 14, 16, 18);
        cb->addStretch();
        cb->addWidget(new IconView(QStringLiteral("lock"), appPalette().textMuted, 18));
        cb->addWidget(kit::label(textFor(QStringLiteral("w_support_ticket_closed_title")), 13.5, 600,
            appPalette().textMuted));
        cb->addStretch();
        col->addWidget(m_closedBar);
        m_composer = buildComposer();
        col->addWidget(m_composer);
        m_stack->addWidget(m_content);
        // The new thread box is empty; with the old value kept, rebuildThread would find the
        // detail unchanged and leave it so.
        m_shown.reset();
    }
    m_stack->setCurrentWidget(m_content);
    rebuildThread();
    syncComposer();
}

void SupportTicketPage::rebuildThread()
{
    if (!m_thread || !m_state->detail())
        return;
    // The same detail again builds nothing; a new one keeps the scroll position.
    if (m_shown && *m_shown == *m_state->detail())
        return;
    // A copy of the detail. applyMessageEdit changes the state's own object, so an edit made there
    // shows up as a difference at the next comparison.
    m_shown = m_state->detail();
    ++m_builds;
    QScrollBar *bar = m_list->scrollArea()->verticalScrollBar();
    // Read before the box is cleared, since the shrinking content can pull the scroll bar's value
    // down.
    const int scrolled = bar->value();
    supportClearBox(m_thread);
    const Palette &pal = appPalette();
    const SupportTicket ticket = m_state->ticket();

    auto *header = new QWidget;
    auto *hr = new QHBoxLayout(header);
    hr->setContentsMargins(0, 0, 0, 6);
    hr->setSpacing(10);
    auto *subject = new ClampedText(supportText(ticket, "subject"), kit::font(18, 800), pal.text, 3);
    subject->setObjectName(QStringLiteral("ticketSubject"));
    hr->addWidget(subject, 1);
    auto *pill = new StatPill(ticketStatusLabel(ticket), ticketChipColor(ticket));
    pill->setObjectName(QStringLiteral("ticketStatus"));
    hr->addWidget(pill, 0, Qt::AlignTop);
    m_thread->addWidget(header);

    for (const SupportMessage &message : m_state->messages())
        m_thread->addWidget(buildMessageBubble(message));

    if (!m_state->isClosed()) {
        auto *line = new QWidget;
        auto *lh = new QHBoxLayout(line);
        lh->setContentsMargins(0, 6, 0, 0);
        QPointer<SupportTicketPage> self(this);
        auto *close = new CourseTextButton(textFor(QStringLiteral("w_support_close_ticket_button")),
            QStringLiteral("lock_outline"), pal.wrong, [self] {
                if (self)
                    auto closing = self->m_state->closeTicket();
            });
        close->setObjectName(QStringLiteral("supportCloseTicket"));
        lh->addWidget(close);
        lh->addStretch();
        m_thread->addWidget(line);
    }
    // Back to where the reader was once the new content has its size.
    QPointer<QScrollBar> guard(bar);
    // setValue() clamps to the bar's range, so setting it right now could cut the position to the
    // range of the old layout. When the new thread is shorter, the view ends at its bottom.
    QTimer::singleShot(0, bar, [guard, scrolled] {
        if (guard)
            guard->setValue(scrolled);
    });
}

QWidget *SupportTicketPage::buildMessageBubble(const SupportMessage &message)
{
    const Palette &pal = appPalette();
    const bool own = SupportTicketPageState::isOwnMessage(message);
    const QColor ink = own ? ownBubbleInk(pal) : pal.text;
    auto *row = new QWidget;
    row->setObjectName(own ? QStringLiteral("ownBubble") : QStringLiteral("otherBubble"));
    row->setProperty("messageId", message.value(QLatin1String("id")).toVariant());
    auto *h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    auto *bubble = new Bubble(own);
    bubble->setObjectName(QStringLiteral("bubble"));
    // Four fifths of the page, but at least 160: a page 400 wide gives 320, while one 180 wide
    // gives 144, raised to 160. resizeEvent applies the same rule to bubbles already built, so the
    // two must be changed together.
    bubble->setMaximumWidth(qMax(160, int(width() * 0.8)));
    auto *col = new QVBoxLayout(bubble);
    col->setContentsMargins(14, 10, 14, 10);
    col->setSpacing(0);
    if (const QString sender = SupportTicketPageState::senderLabel(message); !sender.isEmpty()) {
        QLabel *label = kit::label(sender, 11.5, 800, own ? kit::alpha(ownBubbleInk(pal), 0.8) : pal.textMuted);
        label->setObjectName(QStringLiteral("bubbleSender"));
        col->addWidget(label);
        col->addSpacing(4);
    }
    const QString image = supportText(message, "image_url");
    const QString body = supportText(message, "body");
    if (!image.isEmpty()) {
        col->addWidget(new SupportMessageImage(image), 0, Qt::AlignLeading);
        if (!body.isEmpty())
            col->addSpacing(8);
    }
    // A message with neither picture nor text still gets its text widget, so the bubble is not
    // left without content.
    if (!body.isEmpty() || image.isEmpty()) {
        auto *text = new ClampedText(body, kit::font(14, 500), ink, 0, 1.2);
        text->setObjectName(QStringLiteral("bubbleBody"));
        // The direction follows the message's own text, which can differ from that of the
        // interface.
        text->setLayoutDirection(textDirectionFor(body));
        col->addWidget(text);
    }
    const bool edited = SupportTicketPageState::isEdited(message);
    const bool editable = m_state->isEditable(message);
    if (edited || editable) {
        auto *footer = new QHBoxLayout;
        footer->setContentsMargins(0, 4, 0, 0);
        footer->setSpacing(6);
        footer->addStretch();
        if (edited) {
            QLabel *tag = kit::label(textFor(QStringLiteral("w_common_edited_tag")), 10.5, 600,
                own ? kit::alpha(ownBubbleInk(pal), 0.75) : pal.textMuted);
            tag->setObjectName(QStringLiteral("bubbleEdited"));
            footer->addWidget(tag);
        }
        if (editable) {
            QPointer<SupportTicketPage> self(this);
            // The message is captured by value, so the action does not depend on the list the
            // thread was built from.
            auto *edit = new IconButton(QStringLiteral("edit"), textFor(QStringLiteral("w_support_message_edit_aria")),
                [self, message] {
                    if (self)
                        auto editing = self->m_state->editMessage(message);
                },
                nullptr, 28);
            edit->setObjectName(QStringLiteral("bubbleEdit"));
            edit->setIconColor(own ? ownBubbleInk(pal) : pal.textMuted);
            footer->addWidget(edit);
        }
        col->addLayout(footer);
    }
    // The viewer's own messages at the end of the reading direction, the others at its start.
    if (own) {
        // A horizontal box layout mirrors itself in right-to-left layouts, so the order of stretch
        // and bubble is enough for both directions.
        h->addStretch(1);
        h->addWidget(bubble);
    } else {
        h->addWidget(bubble);
        h->addStretch(1);
    }
    return row;
}

void SupportTicketPage::resizeEvent(QResizeEvent *e)
{
    TitledPage::resizeEvent(e);
    const int max = qMax(160, int(width() * 0.8));
    // Found by object name, so a bubble needs the name "bubble" to follow the page's width.
    for (QWidget *bubble : findChildren<QWidget *>(QStringLiteral("bubble")))
        bubble->setMaximumWidth(max);
}

QWidget *SupportTicketPage::buildComposer()
{
    const Palette &pal = appPalette();
    auto *bar = new QWidget;
    bar->setObjectName(QStringLiteral("supportComposer"));
    // A plain QWidget does not paint its palette's window colour by itself; without this the
    // surface colour set below would not show.
    bar->setAutoFillBackground(true);
    QPalette bp = bar->palette();
    bp.setColor(QPalette::Window, pal.surface);
    bar->setPalette(bp);
    auto *col = new QVBoxLayout(bar);
    col->setContentsMargins(12, 8, 12, 12);
    col->setSpacing(6);
    // A holder of its own keeps the preview above the input row however often it is removed and
    // built again.
    QWidget *previewHolder = new QWidget;
    m_previewBox = new QVBoxLayout(previewHolder);
    m_previewBox->setContentsMargins(0, 0, 0, 0);
    col->addWidget(previewHolder);
    auto *row = new QHBoxLayout;
    row->setSpacing(8);
    auto *attach = new SupportAttachButton([this] { auto picking = m_state->attachImage(); });
    m_attach = attach;
    row->addWidget(attach, 0, Qt::AlignBottom);
    m_replyEdit = new QPlainTextEdit;
    m_replyEdit->setObjectName(QStringLiteral("supportReply"));
    m_replyEdit->setPlaceholderText(textFor(QStringLiteral("w_support_message_placeholder")));
    m_replyEdit->setTabChangesFocus(true);
    m_replyEdit->setStyleSheet(supportFieldStyle());
    // Brings back the reply after the content has been rebuilt. It is set before textChanged is
    // connected, so filling the field does not write to the state.
    m_replyEdit->setPlainText(m_state->reply());
    // One line to start, growing with the text up to four.
    const auto fit = [edit = m_replyEdit] {
        // For a plain text edit the document layout gives its height in lines, not pixels. An
        // empty reply gets one line, three lines get three, and six get the height of four with a
        // scroll bar.
        const int lines = int(edit->document()->documentLayout()->documentSize().height());
        edit->setFixedHeight(supportLinesHeight(edit, qBound(1, lines, 4)));
        // A bar only once the text is longer than the four lines shown.
        edit->setVerticalScrollBarPolicy(lines > 4 ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    };
    connect(m_replyEdit->document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, m_replyEdit,
        fit);
    fit();
    // setReply emits nothing, so typing does not lead back into syncComposer.
    connect(m_replyEdit, &QPlainTextEdit::textChanged, m_state,
        [this] { m_state->setReply(m_replyEdit->toPlainText()); });
    row->addWidget(m_replyEdit, 1);
    m_send = new ChatSendButton(false, [this] { auto sending = m_state->sendReply(); });
    row->addWidget(m_send, 0, Qt::AlignBottom);
    col->addLayout(row);
    return bar;
}

void SupportTicketPage::syncComposer()
{
    // The composer exists only after a detail has been shown.
    if (!m_composer)
        return;
    const bool closed = m_state->isClosed();
    m_composer->setVisible(!closed);
    m_closedBar->setVisible(closed);
    const bool sending = m_state->sending();
    m_send->setBusy(sending);
    m_attach->setEnabled(!sending);
    // setPlainText resets the cursor and the undo history, so it is called only when the texts
    // differ, as after a sent reply is cleared. The textChanged it causes stores the same text
    // again and ends there.
    if (m_replyEdit->toPlainText() != m_state->reply())
        m_replyEdit->setPlainText(m_state->reply());
    syncSupportPreview(m_previewBox, m_preview, m_state->attachment(), sending, QMargins(4, 4, 4, 0),
        [this] { m_state->dropAttachment(); });
}
