/*
 * Shows the user's support tickets and lets them create one with an optional picture. The state
 * object talks to the server and holds the tickets, the error and the form's draft; the page only
 * draws them. Work runs in coroutines that report through two signals: listChanged leads to
 * showBody and formChanged to syncForm, while typing goes straight from the fields into the state.
 * Code after a wait checks a QPointer before it touches members, because the page can be destroyed
 * meanwhile.
 */
#include "account/support_tickets_page.h"

#include "account/support_ticket_page.h"
#include "api/api_client.h"
#include "api/api_errors.h"
#include "api/api_uploads.h"
#include "ui/learning/course_home/course_widgets.h"
#include "ui/kit/app_button.h"
#include "ui/kit/cards.h"
#include "ui/kit/elements.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/overlays.h"
#include "ui/kit/sign_in_gates.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/values/json_values.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {

constexpr int kSubjectMax = 120;

// Returns a widget without a parent and hands its layout back through `box`. The caller must add
// the widget to a layout or list, which then takes it over.
QWidget *holder(QVBoxLayout **box, int spacing = 12)
{
    auto *w = new QWidget;
    *box = new QVBoxLayout(w);
    (*box)->setContentsMargins(0, 0, 0, 0);
    (*box)->setSpacing(spacing);
    return w;
}

// The user's tickets as the server lists them; a failure is thrown to the caller.
QCoro::Task<QList<SupportTicket>> fetchTickets()
{
    const QJsonValue data = co_await ApiClient::instance().get(QStringLiteral("support_tickets"));
    co_return asMapItemsStrict(data);
}

} // namespace

// ---------------------------------------------------------------- state

SupportTicketsPageState::SupportTicketsPageState(QWidget *page, int newTicketRequest)
    : QObject(page)
    , m_page(page)
    , m_formOpen(newTicketRequest > 0)
    , m_timer(startSupportRefresh(this, kRefreshMs, [this] { auto refreshing = quietRefresh(); }))
{
}

void SupportTicketsPageState::setFormOpen(bool open)
{
    // The signal goes out only on a real change, so repeated requests to open an open form cost
    // nothing.
    if (m_formOpen == open)
        return;
    m_formOpen = open;
    Q_EMIT formChanged();
}

void SupportTicketsPageState::dropAttachment()
{
    // While a ticket is being sent the picture stays: createTicket already works on its own copy
    // and clears this one when it is done.
    if (m_sending || !m_attachment)
        return;
    m_attachment.reset();
    Q_EMIT formChanged();
}

bool SupportTicketsPageState::apply(quint64 seq, const QList<SupportTicket> &tickets)
{
    // Numbers are drawn when a request starts, not when it is answered. If request 5 is applied
    // first and request 4 answers later, take(4) refuses it and the newer list stays.
    if (!m_order.take(seq))
        return false;
    m_tickets = tickets;
    return true;
}

QCoro::Task<void> SupportTicketsPageState::load()
{
    QPointer<SupportTicketsPageState> self(this);
    // Clearing the error before the signal below lets the page leave its error view: it shows the
    // loading view if no list was ever stored, else the old list stays visible during the request.
    m_error = nullptr;
    if (!ApiClient::instance().hasToken()) {
        // A guest has no tickets; nothing is asked of the server.
        apply(m_order.next(), {});
        Q_EMIT listChanged();
        co_return;
    }
    Q_EMIT listChanged();
    const quint64 seq = m_order.next();
    std::exception_ptr failure;
    QList<SupportTicket> tickets;
    try {
        tickets = co_await fetchTickets();
    } catch (...) {
        failure = std::current_exception();
    }
    // The state is a child of the page and may have died during the wait, so this comes before any
    // use of a member, m_order included.
    if (!self)
        co_return;
    if (failure) {
        // A failure newer than the list shown replaces it with the error view.
        if (m_order.take(seq))
            m_error = failure;
    } else if (!apply(seq, tickets)) {
        // A newer answer is already stored and was signalled by its own request, so there is
        // nothing to announce.
        co_return;
    }
    Q_EMIT listChanged();
}

QCoro::Task<void> SupportTicketsPageState::quietRefresh()
{
    if (!ApiClient::instance().hasToken())
        co_return;
    QPointer<SupportTicketsPageState> self(this);
    // The number is drawn before the wait, so a load() started while this runs gets a higher one
    // and wins.
    const quint64 seq = m_order.next();
    QList<SupportTicket> tickets;
    try {
        tickets = co_await fetchTickets();
    } catch (...) {
        // Quiet: the next tick tries again, a shown error stays.
        co_return;
    }
    // The error may have been set while this request ran. Returning before apply leaves the number
    // untaken and the error view in place; only load() clears it.
    if (!self || m_error)
        co_return;
    if (apply(seq, tickets))
        Q_EMIT listChanged();
}

QCoro::Task<void> SupportTicketsPageState::createTicket()
{
    const QString subject = m_subject.trimmed();
    const QString message = m_message.trimmed();
    // Text of spaces alone counts as empty after trimming. The m_sending test makes a second tap
    // during a running send do nothing.
    if (subject.isEmpty() || message.isEmpty() || m_sending)
        co_return;
    QPointer<SupportTicketsPageState> self(this);
    QPointer<QWidget> page(m_page);
    // A guest is asked to sign in and the send ends there. The draft stays in the state, so the
    // user can press send again.
    if (!ApiClient::instance().hasToken()) {
        co_await showLoginPrompt(m_page);
        co_return;
    }
    // Set before the first wait of the send and kept until the picture upload has ended too, so
    // the form stays locked for the whole process.
    m_sending = true;
    Q_EMIT formChanged();
    // The picture travels with this task: it is uploaded even when the page closes meanwhile.
    const std::optional<SupportImage> attachment = m_attachment;
    QJsonValue answer;
    std::exception_ptr failure;
    try {
        QJsonObject body { { QStringLiteral("subject"), subject }, { QStringLiteral("message"), message } };
        answer = co_await ApiClient::instance().post(QStringLiteral("support_ticket_create"), body);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        // The draft, the picture and the open form are kept after a failure; only the busy flag is
        // released, so the user can try again.
        if (self) {
            showApiError(m_page, failure);
            m_sending = false;
            Q_EMIT formChanged();
        }
        co_return;
    }
    if (self)
        showToast(m_page, textFor(QStringLiteral("sup_created")));
    if (attachment) {
        // The upload needs the new ticket's id from the answer. With an id below 1 the upload is
        // skipped and counts as failed, so the user still gets the message below.
        const qint64 id = asInt(answer.toObject().value(QLatin1String("id")));
        bool uploaded = false;
        if (id >= 1) {
            try {
                co_await apiUploadSupportImage(id, attachment->bytes, attachment->kind);
                uploaded = true;
            } catch (...) {
                // A failed upload does not undo the creation: the ticket exists on the server, so
                // the code goes on to clear the form and reload.
                uploaded = false;
            }
        }
        if (!uploaded && page)
            showToast(page, textFor(QStringLiteral("w_support_image_upload_failed")), true);
    }
    if (!self)
        co_return;
    // The state is emptied first and the signal sent once after it, so syncForm copies the cleared
    // values into the fields in a single pass.
    m_subject.clear();
    m_message.clear();
    m_attachment.reset();
    m_formOpen = false;
    m_sending = false;
    Q_EMIT formChanged();
    // The request for this load starts after the creation, so its number is higher than those of
    // refreshes sent before it, and their lists cannot replace its answer.
    co_await load();
}

QCoro::Task<void> SupportTicketsPageState::attachImage()
{
    if (m_sending)
        co_return;
    QPointer<SupportTicketsPageState> self(this);
    const std::optional<SupportImage> image = co_await pickSupportImage(m_page);
    // m_sending is tested again because a send may have started while the picker was open. No
    // picture chosen leaves an earlier attachment as it was; a chosen one replaces it.
    if (!self || !image || m_sending)
        co_return;
    m_attachment = image;
    Q_EMIT formChanged();
}

QCoro::Task<void> SupportTicketsPageState::openTicket(int ticketId)
{
    QPointer<SupportTicketsPageState> self(this);
    co_await pushPage(m_page, new SupportTicketPage(ticketId));
    // The ticket may have changed while its page was open, so the list is fetched again
    // afterwards.
    if (self)
        co_await load();
}

// ---------------------------------------------------------------- page

SupportTicketsPage::SupportTicketsPage(bool embedded, int newTicketRequest, QWidget *parent)
    : TitledPage(textFor(QStringLiteral("w_support_page_title")), new QWidget, parent)
    , m_embedded(embedded)
    , m_request(newTicketRequest)
    , m_state(new SupportTicketsPageState(this, newTicketRequest))
{
    setObjectName(QStringLiteral("supportTicketsPage"));
    m_stack = new QStackedLayout(body());
    if (m_embedded) {
        setAppBarVisible(false);
    } else {
        auto *refresh = new IconButton(QStringLiteral("refresh"), textFor(QStringLiteral("a11y_refresh")), [this] {
            // Dropping the returned task does not stop it; the coroutine runs on by itself. The
            // other buttons and the timer start their work the same way.
            auto loading = m_state->load();
        });
        refresh->setObjectName(QStringLiteral("supportRefresh"));
        appBar()->addAction(refresh);
    }
    // Both connections must stand before load() below, which sends its first listChanged before it
    // waits for anything.
    connect(m_state, &SupportTicketsPageState::listChanged, this, &SupportTicketsPage::showBody);
    connect(m_state, &SupportTicketsPageState::formChanged, this, &SupportTicketsPage::syncForm);
    followSupportUiKey(this, [this] {
        appBar()->setTitle(textFor(QStringLiteral("w_support_page_title")));
        // Every text of the list and the form follows the language: build them again.
        QWidget *list = m_list;
        supportDropFromStack(m_stack, list);
        m_list = nullptr;
        m_shownTickets.reset();
        showBody();
    });
    auto loading = m_state->load();
    // load() has normally shown a view through the signal by now; this covers the case where
    // neither view exists.
    if (!m_list && !m_status)
        showBody();
}

void SupportTicketsPage::setNewTicketRequest(int count)
{
    // Only a rise opens the form: going from 2 to 3 opens it, while 3 again or a fall to 0 is just
    // remembered. After the fall to 0, a 1 opens it again.
    const bool rose = count > m_request;
    m_request = count;
    if (rose)
        m_state->setFormOpen(true);
}

void SupportTicketsPage::showBody()
{
    QPointer<SupportTicketsPage> self(this);
    const auto retry = [self] {
        if (self)
            auto again = self->m_state->load();
    };
    // An empty list counts as loaded, since the test is whether the optional holds a value. When a
    // status view is shown, an already built list stays in the stack behind it.
    if (supportShowStatus(m_stack, m_status, m_state->error(), bool(m_state->tickets()), retry))
        return;
    // The frame, with intro, form and rows box, is built once; later calls only refill the rows,
    // which leaves the form's widgets alone.
    if (!m_list) {
        QList<QWidget *> parts;
        const Palette &pal = appPalette();
        if (!m_embedded) {
            // The intro: a heart badge, the title, and the body with its highlight.
            auto *intro = new QWidget;
            auto *row = new QHBoxLayout(intro);
            row->setContentsMargins(0, 0, 0, 0);
            row->setSpacing(14);
            row->addWidget(new IconBadge(QStringLiteral("favorite"), pal.accent, 46), 0, Qt::AlignTop);
            auto *col = new QVBoxLayout;
            col->setSpacing(6);
            QLabel *title = kit::label(textFor(QStringLiteral("w_support_intro_title")), 16, 800, pal.text);
            title->setWordWrap(true);
            col->addWidget(title);
            const QString body = textFor(QStringLiteral("w_support_intro_body"));
            const QString highlight = textFor(QStringLiteral("w_support_intro_highlight"));
            QLabel *text = kit::label(QString(), 13.5, 500, pal.textSecondary);
            text->setTextFormat(Qt::RichText);
            // Both texts are escaped because the label renders rich text. arg() works on the
            // literal template only, so a percent sign in the body is left as it is.
            text->setText(body.toHtmlEscaped() + QStringLiteral(" <b style=\"color:%1\">%2</b>")
                                                     .arg(pal.accent.name(), highlight.toHtmlEscaped()));
            // The plain sentence is given as the accessible name, without the markup of the
            // visible text.
            text->setAccessibleName(body + u' ' + highlight);
            text->setWordWrap(true);
            col->addWidget(text);
            row->addLayout(col, 1);
            auto *card = makeTintCard(intro, QMargins(18, 18, 18, 18), pal.accent);
            card->setObjectName(QStringLiteral("supportIntro"));
            auto *introBox = new QWidget;
            auto *ib = new QVBoxLayout(introBox);
            ib->setContentsMargins(0, 0, 0, 14);
            ib->addWidget(card);
            parts << introBox;
        }
        QVBoxLayout *actions = nullptr;
        QWidget *actionBox = holder(&actions);
        actions->setContentsMargins(0, 0, 0, 14);
        if (!m_embedded) {
            auto *button = new AppButton(textFor(QStringLiteral("w_support_new_ticket_button")),
                [this] { m_state->setFormOpen(true); });
            button->setIconName(QStringLiteral("add"));
            button->setObjectName(QStringLiteral("supportNewTicket"));
            auto *line = new QWidget;
            auto *lh = new QHBoxLayout(line);
            lh->setContentsMargins(0, 0, 0, 0);
            lh->addWidget(button);
            lh->addStretch();
            // The whole line is kept, not the button, so hiding it removes the stretch beside it
            // too. In embedded mode it is null and syncForm skips it.
            m_newButton = line;
            actions->addWidget(line);
        } else {
            m_newButton = nullptr;
        }
        m_form = buildForm();
        actions->addWidget(m_form);
        parts << actionBox;
        QWidget *rows = holder(&m_rows, 10);
        parts << rows;
        m_list = new PageList(parts, 760, QMargins(16, 12, 16, 32), 0, true);
        m_list->setObjectName(QStringLiteral("supportTicketsList"));
        m_stack->addWidget(m_list);
        // Forgetting the shown tickets makes rebuildList fill the new, empty rows box even when
        // the data is unchanged.
        m_shownTickets.reset();
        // The new form does not know yet whether it is open or busy, so it takes that from the
        // state before it is shown.
        syncForm();
    }
    m_stack->setCurrentWidget(m_list);
    rebuildList();
}

void SupportTicketsPage::rebuildList()
{
    if (!m_rows || !m_state->tickets())
        return;
    // The same answer again builds nothing: scrolling and typing go on undisturbed.
    if (m_shownTickets && *m_shownTickets == *m_state->tickets())
        return;
    m_shownTickets = m_state->tickets();
    ++m_listBuilds;
    supportClearBox(m_rows);
    if (m_shownTickets->isEmpty()) {
        auto *panel = new MessagePanel(QStringLiteral("inbox"), textFor(QStringLiteral("w_support_no_tickets")));
        panel->setObjectName(QStringLiteral("supportNoTickets"));
        m_rows->addWidget(panel);
        return;
    }
    for (const SupportTicket &ticket : *m_shownTickets)
        m_rows->addWidget(buildRow(ticket));
}

QWidget *SupportTicketsPage::buildRow(const SupportTicket &ticket)
{
    const Palette &pal = appPalette();
    // One colour serves both the badge and the status pill, so the two match.
    const QColor color = ticketChipColor(ticket);
    auto *inner = new QWidget;
    auto *row = new QHBoxLayout(inner);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    auto *badge = new IconBadge(ticketRowIcon(ticket), color, 42);
    badge->setObjectName(QStringLiteral("ticketIcon"));
    row->addWidget(badge, 0, Qt::AlignTop);
    auto *col = new QVBoxLayout;
    col->setSpacing(4);
    auto *subject = new ClampedText(supportText(ticket, "subject"), kit::font(15, 800), pal.text, 1);
    subject->setObjectName(QStringLiteral("ticketSubject"));
    col->addWidget(subject);
    if (const QString preview = ticketPreviewText(ticket); !preview.isEmpty()) {
        auto *text = new ClampedText(preview, kit::font(13, 500), pal.textMuted, 2);
        text->setObjectName(QStringLiteral("ticketPreview"));
        col->addWidget(text);
    }
    auto *pillLine = new QHBoxLayout;
    pillLine->setContentsMargins(0, 2, 0, 0);
    auto *pill = new StatPill(ticketStatusLabel(ticket), color);
    pill->setObjectName(QStringLiteral("ticketStatus"));
    pillLine->addWidget(pill);
    pillLine->addStretch();
    col->addLayout(pillLine);
    row->addLayout(col, 1);
    const int id = int(asInt(ticket.value(QLatin1String("id"))));
    QPointer<SupportTicketsPage> self(this);
    // The row can outlive its page's interest in a tap, so the handler goes through a QPointer and
    // does nothing once the page is gone.
    QWidget *card = tappableCard(new AppCard(inner, QMargins(14, 14, 14, 14)), [self, id] {
        if (self)
            auto opening = self->m_state->openTicket(id);
    });
    card->setObjectName(QStringLiteral("ticketRow"));
    card->setProperty("ticketId", id);
    return card;
}

QWidget *SupportTicketsPage::buildForm()
{
    const Palette &pal = appPalette();
    auto *inner = new QWidget;
    auto *col = new QVBoxLayout(inner);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(10);
    auto *top = new QHBoxLayout;
    top->addStretch();
    // Cancel only closes the form. The subject, message and picture stay in the state and are
    // there when it opens again.
    auto *cancel = new CourseTextButton(textFor(QStringLiteral("w_common_cancel")), QStringLiteral("close"),
        pal.textMuted, [this] {
            if (!m_state->sending())
                m_state->setFormOpen(false);
        });
    cancel->setObjectName(QStringLiteral("supportFormCancel"));
    top->addWidget(cancel);
    col->addLayout(top);

    m_subjectEdit = new QLineEdit;
    m_subjectEdit->setObjectName(QStringLiteral("supportSubject"));
    m_subjectEdit->setPlaceholderText(textFor(QStringLiteral("w_support_subject_placeholder")));
    m_subjectEdit->setMaxLength(kSubjectMax);
    // The draft is put in before the signal is connected, so filling a new field does not write
    // back into the state. The message field below keeps the same order.
    m_subjectEdit->setText(m_state->subject());
    connect(m_subjectEdit, &QLineEdit::textChanged, m_state, &SupportTicketsPageState::setSubject);
    col->addWidget(m_subjectEdit);

    m_messageEdit = new QPlainTextEdit;
    m_messageEdit->setObjectName(QStringLiteral("supportMessage"));
    m_messageEdit->setPlaceholderText(textFor(QStringLiteral("w_support_message_placeholder")));
    m_messageEdit->setPlainText(m_state->message());
    m_messageEdit->setTabChangesFocus(true);
    m_messageEdit->setStyleSheet(supportFieldStyle());
    // The field stays between 4 and 8 lines high: with a line spacing of 20, from 98 to 178
    // pixels.
    m_messageEdit->setMinimumHeight(supportLinesHeight(m_messageEdit, 4));
    m_messageEdit->setMaximumHeight(supportLinesHeight(m_messageEdit, 8));
    // This textChanged carries no text, unlike the line edit's, so the handler reads the field
    // itself.
    connect(m_messageEdit, &QPlainTextEdit::textChanged, m_state,
        [this] { m_state->setMessage(m_messageEdit->toPlainText()); });
    col->addWidget(m_messageEdit);

    // The box starts empty; syncForm hands it to syncSupportPreview, together with the attachment.
    auto *previewHolder = holder(&m_previewBox, 0);
    col->addWidget(previewHolder);

    auto *actions = new QHBoxLayout;
    actions->setSpacing(10);
    auto *attach = new SupportAttachButton([this] { auto picking = m_state->attachImage(); });
    m_attach = attach;
    actions->addWidget(attach);
    m_send = new AppButton(textFor(QStringLiteral("w_support_send_button")), [this] {
        auto creating = m_state->createTicket();
    });
    m_send->setIconName(QStringLiteral("send"));
    m_send->setObjectName(QStringLiteral("supportSend"));
    m_send->setExpand(true);
    actions->addWidget(m_send, 1);
    col->addLayout(actions);

    auto *card = new AppCard(inner, QMargins(16, 12, 16, 16));
    card->setObjectName(QStringLiteral("supportForm"));
    auto *wrap = new QWidget;
    auto *wb = new QVBoxLayout(wrap);
    wb->setContentsMargins(0, 0, 0, 0);
    wb->addWidget(card);
    return wrap;
}

void SupportTicketsPage::syncForm()
{
    // formChanged can arrive before the first list is built, for instance during loading, when
    // none of the fields exist.
    if (!m_form)
        return;
    const bool open = m_state->formOpen();
    const bool sending = m_state->sending();
    m_form->setVisible(open);
    if (m_newButton)
        m_newButton->setVisible(!open);
    // Text is written only when it differs, because setting it moves the cursor, and in the
    // message field also drops the undo history. While the user types, the state already holds the
    // same text.
    if (m_subjectEdit->text() != m_state->subject())
        m_subjectEdit->setText(m_state->subject());
    if (m_messageEdit->toPlainText() != m_state->message())
        m_messageEdit->setPlainText(m_state->message());
    m_send->setLoading(sending);
    m_attach->setEnabled(!sending);
    // Cancel has no member of its own and is found by the object name set in buildForm; the two
    // names must stay equal.
    if (auto *cancel = m_form->findChild<QWidget *>(QStringLiteral("supportFormCancel")))
        cancel->setEnabled(!sending);
    syncSupportPreview(m_previewBox, m_preview, m_state->attachment(), sending, QMargins(0, 4, 0, 4),
        [this] { m_state->dropAttachment(); });
}
