/*
 * Runs the chat with a speaking partner in a bottom sheet and keeps it fresh by polling.
 * SpeakingPartnerChatState loads and sends messages and emits changed; the panel answers with
 * sync, which picks the view to show and fills the model, and BubbleDelegate measures and paints
 * the rows from it. A separate countChanged signal scrolls to the newest message. The requests are
 * coroutines, so after each wait the code checks that the state object still exists and that the
 * app's generation is still the one it started with, before it touches the data.
 */
#include "social/partner_chat.h"
#include "social/partner_dialogs.h"
#include "social/partner_records.h"

#include "api/api_client.h"
#include "api/api_error.h"
#include "api/api_errors.h"
#include "state/app_state.h"
#include "core/detached_task.h"
#include "ui/kit/avatars.h"
#include "ui/kit/chat_send_button.h"
#include "ui/kit/error_views.h"
#include "ui/kit/cards.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/overlays.h"
#include "ui/kit/text_direction.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/values/json_values.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStackedLayout>
#include <QStyledItemDelegate>
#include <QTextLayout>
#include <QTimer>
#include <QVBoxLayout>

// Both ids must be positive, so two ids of 0 don't count as a match and the message is then
// treated as the partner's.
bool isOwnPartnerMessage(const QJsonObject &message, qint64 myUserId)
{
    const qint64 from = asInt(message.value(QStringLiteral("from_user_id")));
    return myUserId > 0 && from > 0 && from == myUserId;
}

QVariant PartnerChatModel::data(const QModelIndex &index, int role) const
{
    // An index outside the current list gives an empty value instead of reading past its end.
    if (!index.isValid() || index.row() >= m_messages.size())
        return {};
    const QJsonObject &m = m_messages[index.row()];
    switch (role) {
    case Qt::DisplayRole:
    case BodyRole:
        return asText(m.value(QStringLiteral("body")));
    case MineRole:
        return isOwnPartnerMessage(m, m_me);
    default:
        return {};
    }
}

void PartnerChatModel::setMessages(const QList<QJsonObject> &messages)
{
    // Polls often bring the same list again, and a reset makes the view lay out its rows anew, so
    // an equal list leaves the model untouched.
    if (messages == m_messages)
        return;
    beginResetModel();
    m_messages = messages;
    endResetModel();
}

namespace {

// The largest part of the window's width that a bubble may take; bubbleMax applies it together
// with the row's own limit.
constexpr qreal kBubbleShare = 0.75;
constexpr int kPadX = 14;
constexpr int kInset = 16;
constexpr int kPadY = 9;
// Space below each bubble. It is part of the row height in sizeHint, and paint leaves it empty.
constexpr int kGap = 6;
// Line step as a multiple of the font height: a height of 16 gives steps of 23.2.
constexpr qreal kLineHeight = 1.45;

// Lays the body out at a width in its own direction; returns the height used.
qreal layoutBody(QTextLayout &layout, const QString &body, const QFont &font, qreal width)
{
    layout.setText(body);
    layout.setFont(font);
    QTextOption option;
    option.setTextDirection(textDirectionFor(body));
    // Breaks between words where possible and inside a word otherwise, so a long link can't run
    // out of the bubble.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // AlignAbsolute stops Qt from swapping left and right for right-to-left text, since the side
    // is already chosen here.
    option.setAlignment(Qt::AlignAbsolute | (textDirectionFor(body) == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft));
    layout.setTextOption(option);
    const qreal lineStep = QFontMetricsF(font).height() * kLineHeight;
    qreal y = 0;
    qreal widest = 0;
    layout.beginLayout();
    // Each line needs its width before the next one is created, because the width decides where
    // the next line starts. createLine returns an invalid line once the text is used up.
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        // Centres the line in its step: a 16 px line in a 23.2 px step starts 3.6 px lower.
        line.setPosition(QPointF(0, y + (lineStep - line.height()) / 2));
        widest = qMax(widest, line.naturalTextWidth());
        y += lineStep;
    }
    layout.endLayout();
    return y;
}

// Gives the width the text really fills after wrapping, so the layout must have been through
// layoutBody first.
qreal naturalWidth(const QTextLayout &layout)
{
    qreal w = 0;
    for (int i = 0; i < layout.lineCount(); ++i)
        w = qMax(w, layout.lineAt(i).naturalTextWidth());
    return w;
}

// Paints a message bubble; only the visible rows are ever measured and drawn.
class BubbleDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Must lay the text out at the same width and with the same font as paint, or the row height
    // won't fit the bubble. A text height of 46.4 gives 47 + 18 + 6 = 71.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const qreal maxText = bubbleMax(option) - 2 * kPadX;
        QTextLayout layout;
        const qreal h = layoutBody(layout, index.data(PartnerChatModel::BodyRole).toString(), font(), maxText);
        return QSize(option.rect.width(), int(std::ceil(h)) + 2 * kPadY + kGap);
    }

    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const Palette &pal = appPalette();
        const bool mine = index.data(PartnerChatModel::MineRole).toBool();
        const QString body = index.data(PartnerChatModel::BodyRole).toString();
        QTextLayout layout;
        // The first pass at the full width finds the height and the widest line, which let a short
        // message get a narrow bubble.
        const qreal h = layoutBody(layout, body, font(), bubbleMax(option) - 2 * kPadX);
        const qreal textWidth = qMin(bubbleMax(option) - 2 * kPadX, naturalWidth(layout));
        // Relayout at the width actually used, so right-to-left lines align inside the bubble.
        layoutBody(layout, body, font(), qMax<qreal>(textWidth, 1));
        const qreal w = textWidth + 2 * kPadX;
        const QRectF row = QRectF(option.rect).adjusted(kInset, 0, -kInset, 0);
        const bool rtl = option.direction == Qt::RightToLeft;
        // Mine at the end side of the reading direction, the partner's at the start side.
        const bool atRight = mine != rtl;
        // Own messages sit at the right in left-to-right layouts and at the left in right-to-left
        // ones; the partner's take the other side.
        QRectF bubble(atRight ? row.right() - w : row.left(), row.top(), w, h + 2 * kPadY);
        const bool ownSideRight = atRight;
        // The view paints its other rows with the same painter, so pen and render hints are put
        // back at the end.
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        const qreal r = 18, small = 5;
        // The bottom corner on the bubble's own side gets the small radius: at the right edge that
        // is the right one with 5, while the left one keeps 18.
        const qreal bl = ownSideRight ? r : small;
        const qreal br = ownSideRight ? small : r;
        path.moveTo(bubble.left() + r, bubble.top());
        path.lineTo(bubble.right() - r, bubble.top());
        path.quadTo(bubble.topRight(), QPointF(bubble.right(), bubble.top() + r));
        path.lineTo(bubble.right(), bubble.bottom() - br);
        path.quadTo(bubble.bottomRight(), QPointF(bubble.right() - br, bubble.bottom()));
        path.lineTo(bubble.left() + bl, bubble.bottom());
        path.quadTo(bubble.bottomLeft(), QPointF(bubble.left(), bubble.bottom() - bl));
        path.lineTo(bubble.left(), bubble.top() + r);
        path.quadTo(bubble.topLeft(), QPointF(bubble.left() + r, bubble.top()));
        QColor fill;
        // Own bubbles are opaque. The partner's fill is translucent, 26 of 255 on dark and 18 of
        // 255 on light, so the background shows through.
        if (mine)
            fill = QColor(0x8B, 0x5C, 0xF6);
        else
            fill = pal.isDark ? QColor(255, 255, 255, 0x1A) : QColor(0x0F, 0x17, 0x2A, 0x12);
        p->fillPath(path, fill);
        // The text layout draws with the painter's pen, so the text colour is set here.
        p->setPen(mine ? QColor(Qt::white) : pal.text);
        layout.draw(p, QPointF(bubble.left() + kPadX, bubble.top() + kPadY));
        p->restore();
    }

    static QFont font() { return kit::font(14); }

private:
    // The row minus its insets and the window share both limit the bubble, with 80 as the floor.
    // In a 400 px window with a row as wide, min(368, 300) gives 300; with a 760 px row in a 1200
    // px window, min(728, 900) gives 728.
    static qreal bubbleMax(const QStyleOptionViewItem &option)
    {
        const QWidget *view = option.widget;
        // Without a view to ask, the row's width stands in for the window's.
        const qreal width = view && view->window() ? view->window()->width() : option.rect.width();
        return qMax<qreal>(80, qMin<qreal>(option.rect.width() - 2 * kInset, width * kBubbleShare));
    }
};

} // namespace

// ---------------------------------------------------------------- state

SpeakingPartnerChatState::SpeakingPartnerChatState(int roomId, QObject *parent)
    : QObject(parent), m_roomId(roomId), m_pollTimer(new QTimer(this))
{
    m_pollTimer->setInterval(kPollMs);
    connect(m_pollTimer, &QTimer::timeout, this, [this] { startDetached(load()); });
    connect(&AppLifecycle::instance(), &AppLifecycle::changed, this,
        [this](AppLifecycle::State state) { onLifecycle(state); });
    // The first load doesn't wait for the timer, which fires only after a whole interval.
    startDetached(load());
    // Only in the foreground: a chat opened in the background waits for the next resume.
    if (AppLifecycle::instance().state() != AppLifecycle::State::paused)
        m_pollTimer->start();
}

// Counts the interval from now, also when the timer was already running, so the next poll is a
// full interval away.
void SpeakingPartnerChatState::restartPoll()
{
    m_pollTimer->stop();
    m_pollTimer->start();
}

// Only these two states touch the timer; any other state leaves it as it was.
void SpeakingPartnerChatState::onLifecycle(AppLifecycle::State state)
{
    if (state == AppLifecycle::State::resumed)
        restartPoll();
    else if (state == AppLifecycle::State::paused)
        m_pollTimer->stop();
}

// Fetches the whole message list. Calls from the timer and from the error view's retry may
// overlap, so a call made while another load runs returns at once.
QCoro::Task<void> SpeakingPartnerChatState::load()
{
    if (m_loading)
        co_return;
    m_loading = true;
    // The sheet can close and delete this object during the request. After the wait only self may
    // be used, and only once it has been checked.
    QPointer<SpeakingPartnerChatState> self(this);
    const quint64 generation = AppState::instance().generation();
    QJsonValue answer;
    std::exception_ptr failure;
    // The failure is kept rather than handled in place, so that the checks below apply to success
    // and failure alike.
    try {
        answer = co_await ApiClient::instance().get(
            QStringLiteral("sprechen_partner_chat_messages"), ApiQuery { { QStringLiteral("room_id"), m_roomId } });
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    // Cleared before the generation check: an answer that gets dropped there must not block later
    // loads.
    self->m_loading = false;
    if (!AppState::instance().isCurrent(generation))
        co_return;
    if (failure) {
        // An error is reported only while there is nothing to show. A failed poll later on keeps
        // the messages on screen, and the timer tries again.
        if (!self->m_messages) {
            self->m_error = failure;
            Q_EMIT self->changed();
        }
        co_return;
    }
    const QJsonObject data = asJsonMapOrEmpty(answer);
    self->m_messages = asMapItems(data.value(QStringLiteral("messages")));
    // Only a JSON true allows sending; a missing field closes the chat.
    self->m_canSend = data.value(QStringLiteral("can_send")) == QJsonValue(true);
    self->m_error = nullptr;
    // changed comes first so that the model holds the new rows before the panel is asked to
    // scroll.
    Q_EMIT self->changed();
    const int count = int(self->m_messages->size());
    // Without this check each poll would pull a reader of older messages back to the bottom.
    if (count != self->m_lastCount) {
        self->m_lastCount = count;
        Q_EMIT self->countChanged();
    }
}

QCoro::Task<void> SpeakingPartnerChatState::send()
{
    if (!m_input)
        co_return;
    const QString text = m_input->toPlainText().trimmed();
    // The Enter key reaches this method even while a message is on its way, so the flag keeps the
    // text from being sent twice.
    if (text.isEmpty() || m_sending)
        co_return;
    m_sending = true;
    Q_EMIT changed();
    QPointer<SpeakingPartnerChatState> self(this);
    const quint64 generation = AppState::instance().generation();
    QJsonValue answer;
    std::exception_ptr failure;
    try {
        answer = co_await ApiClient::instance().post(
            QStringLiteral("sprechen_partner_chat_send"), QJsonObject { { "room_id", m_roomId }, { "body", text } });
    } catch (...) {
        failure = std::current_exception();
    }
    // The sheet (and with it the field) may have closed during the request.
    if (!self || !AppState::instance().isCurrent(generation))
        co_return;
    if (failure) {
        // The field keeps its text after a failure, so the user can send it again.
        if (self->m_input)
            showApiError(self->m_input, failure);
    } else {
        if (self->m_input)
            self->m_input->clear();
        // The server's answer is appended as the new message, so it appears without waiting for
        // the next poll. If nothing has loaded yet, the list starts with this one message.
        QList<QJsonObject> next = self->m_messages.value_or(QList<QJsonObject>());
        next.append(asJsonMapOrEmpty(answer));
        self->m_messages = next;
        // Remembering the new count stops the next poll, which brings the same number, from
        // scrolling again.
        self->m_lastCount = int(next.size());
        // Here the signal comes before changed, unlike in load. That works because the panel puts
        // off the scroll until the event loop runs again, when sync has already filled the model.
        Q_EMIT self->countChanged();
    }
    self->m_sending = false;
    Q_EMIT self->changed();
}

// ---------------------------------------------------------------- panel

SpeakingPartnerChat::SpeakingPartnerChat(
    int roomId, qint64 myUserId, QString partnerName, QJsonObject partner, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("speakingPartnerChat"));
    const Palette &pal = appPalette();
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);

    auto *header = new QHBoxLayout;
    header->setContentsMargins(16, 4, 16, 10);
    header->setSpacing(10);
    const qint64 partnerId = asInt(partner.value(QStringLiteral("id")));
    // Turns an empty or missing text into no value, so the avatar gets either real text or
    // nothing.
    const auto optionalText = [&partner](const char *key) -> std::optional<QString> {
        const QString v = asText(partner.value(QLatin1String(key)));
        return v.isEmpty() ? std::nullopt : std::optional<QString>(v);
    };
    header->addWidget(new UserAvatar(partnerName, optionalText("photo_thumb_url"), 34, std::nullopt,
        optionalText("avatar"), optionalText("frame"),
        partnerId > 0 ? std::optional<qint64>(partnerId) : std::nullopt));
    auto *name = kit::label(partnerName, 16, 700, pal.text);
    name->setObjectName(QStringLiteral("partnerChatName"));
    // The name is another user's text, so it is shown literally. The ignored width below lets a
    // long name be cut instead of widening the sheet.
    name->setTextFormat(Qt::PlainText);
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    name->setAlignment(readingStart());
    header->addWidget(name, 1);
    col->addLayout(header);
    auto *divider = new QWidget;
    divider->setFixedHeight(1);
    divider->setAutoFillBackground(true);
    QPalette dp = divider->palette();
    dp.setColor(QPalette::Window, pal.border);
    divider->setPalette(dp);
    col->addWidget(divider);

    auto *areaHost = new QWidget;
    m_area = new QStackedLayout(areaHost);
    // Starts with an empty layout; sync adds the error view once there is an error to show.
    m_errorHost = new QWidget;
    new QVBoxLayout(m_errorHost);
    m_loading = new LoadingView;
    m_list = new QListView;
    m_list->setObjectName(QStringLiteral("partnerChatList"));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Rows are laid out 40 at a time, so a long chat doesn't hold up the interface.
    m_list->setLayoutMode(QListView::Batched);
    m_list->setBatchSize(40);
    // A new width changes how the bubbles wrap and how high they are, so the rows must be laid out
    // again on resize.
    m_list->setResizeMode(QListView::Adjust);
    m_list->setSpacing(0);
    m_list->setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    m_model = new PartnerChatModel(myUserId, this);
    m_list->setModel(m_model);
    m_list->setItemDelegate(new BubbleDelegate(m_list));
    // Mouse presses in a list go to its viewport, not to the list, so the filter has to sit there.
    m_list->viewport()->installEventFilter(this);
    m_empty = kit::label(textFor(QStringLiteral("course_sp_chat_empty")), 13.5, 400, pal.textMuted);
    m_empty->setObjectName(QStringLiteral("partnerChatEmpty"));
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->installEventFilter(this);
    m_area->addWidget(m_errorHost);
    m_area->addWidget(m_loading);
    m_area->addWidget(m_list);
    m_area->addWidget(m_empty);
    col->addWidget(areaHost, 1);

    m_closedRow = new QWidget;
    m_closedRow->setObjectName(QStringLiteral("partnerChatClosed"));
    auto *cl = new QHBoxLayout(m_closedRow);
    cl->setContentsMargins(16, 12, 16, 12);
    cl->addStretch();
    cl->addWidget(new IconView(QStringLiteral("lock"), pal.textMuted, 16));
    auto *closedText = kit::label(textFor(QStringLiteral("w_sprechen_partner_chat_closed")), 13, 500, pal.textMuted);
    closedText->setWordWrap(true);
    closedText->setAlignment(Qt::AlignCenter);
    cl->addWidget(closedText);
    cl->addStretch();
    col->addWidget(m_closedRow);

    m_inputRow = new QWidget;
    auto *il = new QHBoxLayout(m_inputRow);
    il->setContentsMargins(12, 8, 12, 8);
    il->setSpacing(8);
    m_input = new QPlainTextEdit;
    m_input->setObjectName(QStringLiteral("partnerChatInput"));
    m_input->setPlaceholderText(textFor(QStringLiteral("course_sp_chat_placeholder")));
    m_input->setFont(kit::font(14));
    stylePartnerTextArea(m_input);
    m_input->setTabChangesFocus(true);
    const int line = QFontMetrics(m_input->font()).lineSpacing();
    m_input->setMinimumHeight(line + 18);
    m_input->setMaximumHeight(line * 3 + 18);
    m_input->setFixedHeight(line + 18);
    m_input->installEventFilter(this);
    connect(m_input, &QPlainTextEdit::textChanged, this, [this, line] {
        QString text = m_input->toPlainText();
        if (text.size() > 2000) {
            // setPlainText would emit textChanged again and re-enter this handler. It also puts
            // the cursor at the start, hence the move to the end.
            const QSignalBlocker block(m_input);
            text.truncate(2000);
            m_input->setPlainText(text);
            m_input->moveCursor(QTextCursor::End);
        }
        // A QPlainTextEdit document gives its height in lines, not pixels. Five lines are held to
        // 3, and with a line spacing of 17 the field becomes 3 * 17 + 18 = 69 px high; beyond that
        // it scrolls.
        const int lines = qBound(1, int(m_input->document()->size().height()), 3);
        m_input->setFixedHeight(line * lines + 18);
        // The text field follows its text's script.
        QTextOption option = m_input->document()->defaultTextOption();
        // An empty field has no script to follow, so it takes the panel's direction.
        option.setTextDirection(text.isEmpty() ? layoutDirection() : textDirectionFor(text));
        m_input->document()->setDefaultTextOption(option);
    });
    il->addWidget(m_input, 1);
    // Created after the field, which it needs for sending. The state already starts its first load
    // in its constructor.
    m_state = new SpeakingPartnerChatState(roomId, this);
    m_state->setInput(m_input);
    m_send = new ChatSendButton(false, [this] { startDetached(m_state->send()); });
    il->addWidget(m_send, 0, Qt::AlignBottom);
    col->addWidget(m_inputRow);

    connect(m_state, &SpeakingPartnerChatState::changed, this, &SpeakingPartnerChat::sync);
    connect(m_state, &SpeakingPartnerChatState::countChanged, this, [this] {
        // After the next layout pass, so the new rows have their heights.
        QTimer::singleShot(0, this, [this] { m_list->scrollToBottom(); });
    });
    // The signals were connected after the first load began, so this call brings the panel in line
    // with whatever the state holds by now.
    sync();
}

// Shows exactly one of four views: error, loading, list or empty. It may be called at any time,
// since it derives everything from the state.
void SpeakingPartnerChat::sync()
{
    const auto &messages = m_state->messages();
    if (m_state->error() && !messages) {
        // changed can arrive several times with the error still standing, so the flag keeps a
        // second error view from being added.
        if (!m_errorShown) {
            // The retry callback holds a guarded pointer, since it may outlive the state.
            QPointer<SpeakingPartnerChatState> state(m_state);
            m_errorHost->layout()->addWidget(new ErrorView(m_state->error(), [state] {
                if (state)
                    startDetached(state->load());
            }));
            m_errorShown = true;
        }
        m_area->setCurrentWidget(m_errorHost);
    } else if (!messages) {
        m_area->setCurrentWidget(m_loading);
    } else if (!messages->isEmpty()) {
        m_model->setMessages(*messages);
        m_area->setCurrentWidget(m_list);
    } else {
        // The model is emptied too, so no old rows are left behind the empty text.
        m_model->setMessages({});
        m_area->setCurrentWidget(m_empty);
    }
    // The closed notice waits for the first answer; until then the input row stays visible.
    const bool closed = !m_state->canSend() && messages.has_value();
    m_closedRow->setVisible(closed);
    m_inputRow->setVisible(!closed);
    m_send->setBusy(m_state->isSending());
}

bool SpeakingPartnerChat::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_input && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Enter sends, while Shift+Enter passes on to the field as a line break. Returning true
        // keeps the plain Enter from adding a line of its own.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && !(key->modifiers() & Qt::ShiftModifier)) {
            startDetached(m_state->send());
            return true;
        }
    } else if ((watched == m_list->viewport() || watched == m_empty) && event->type() == QEvent::MouseButtonPress) {
        // The press only closes the keyboard; it still travels on, so the list can be scrolled as
        // usual.
        dismissKeyboard(this);
    } else if (watched == window() && event->type() == QEvent::Resize) {
        fitTo(window());
    }
    return QWidget::eventFilter(watched, event);
}

void SpeakingPartnerChat::fitTo(QWidget *window)
{
    // 70 % of the window high, the sheet card's own padding included; as wide as the sheet allows.
    setFixedHeight(int(window->height() * 0.7) - 44);
    // Matches the overlay's width of 760, but a narrower window sets the limit: 400 px wide gives
    // 400.
    setMinimumWidth(qMin(760, window->width()));
}

QCoro::Task<void> SpeakingPartnerChat::open(
    QWidget *context, int roomId, qint64 myUserId, QString partnerName, QJsonObject partner)
{
    if (!context || !context->window())
        co_return;
    QWidget *window = context->window();
    auto *panel = new SpeakingPartnerChat(roomId, myUserId, std::move(partnerName), std::move(partner));
    panel->fitTo(window);
    auto *overlay = new ModalOverlay(window, panel, ModalOverlay::Placement::bottom, 760, QMargins(0, 22, 0, 22));
    // Lets the panel follow the window's size while the sheet is open. Qt drops the filter by
    // itself when the panel is deleted.
    window->installEventFilter(panel);
    co_await runModal(overlay);
}
