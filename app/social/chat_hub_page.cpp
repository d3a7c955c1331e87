/*
 * Puts the chat list and the support tickets on one page, behind two pill tabs and a new-ticket
 * button. Control runs one way: a tap on a pill or the button changes the page state, its changed
 * signal calls sync, and sync brings the pills, the stacked bodies and the tickets page in line. A
 * pill therefore never selects itself. New-ticket requests travel as a growing counter, which lets
 * the same request be told apart from a plain tab change. Tab 0 is the chats and tab 1 the
 * tickets, in the pills, the state and the stack alike.
 */
#include "social/chat_hub_page.h"

#include "account/account_pages.h"
#include "social/chat_list_view.h"
#include "ui/kit/app_button.h"
#include "ui/kit/elements.h"
#include "ui/kit/kit_style.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStackedWidget>
#include <QVBoxLayout>

// ---------------------------------------------------------------- tab pills

namespace {
// Size hint, label cutting and painting all count with these values and pillFont; measuring with
// others in one place would cut or shift the label.
constexpr int kPillIcon = 16;
constexpr int kPillGap = 6;
constexpr int kPillPadX = 12;
QFont pillFont() { return kit::font(13, 800); }
} // namespace

ChatTabPill::ChatTabPill(int index, QString icon, QString label, std::function<void(int)> onTap, QWidget *parent)
    : QWidget(parent), m_index(index), m_icon(std::move(icon)), m_label(std::move(label)), m_onTap(std::move(onTap))
{
    setObjectName(QStringLiteral("chatTab") + QString::number(index));
    setCursor(Qt::PointingHandCursor);
    // Ignored keeps the label's length out of the width: with equal stretch in the row the pills
    // come out equally wide, and a long label is shortened instead.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    setAccessibleName(m_label);
}

void ChatTabPill::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    update();
}

QSize ChatTabPill::sizeHint() const
{
    const QFontMetrics fm(pillFont());
    // A label 60 pixels wide gives 24 + 16 + 6 + 60 = 106. The height is the larger of icon and
    // font, plus 16.
    return {2 * kPillPadX + kPillIcon + kPillGap + fm.horizontalAdvance(m_label), qMax(kPillIcon, fm.height()) + 16};
}

// Room for the icon alone, 40 pixels wide, which fits shownLabel dropping the text when space runs
// out.
QSize ChatTabPill::minimumSizeHint() const { return {2 * kPillPadX + kPillIcon, sizeHint().height()}; }

QRectF ChatTabPill::contentRect() const { return QRectF(rect()).adjusted(kPillPadX, 0, -kPillPadX, 0); }

QString ChatTabPill::shownLabel() const
{
    // A pill 100 wide leaves 100 - 24 - 16 - 6 = 54 for the label; at 46 or less nothing is left
    // and only the icon is painted.
    const qreal room = contentRect().width() - kPillIcon - kPillGap;
    return room <= 0 ? QString() : QFontMetrics(pillFont()).elidedText(m_label, Qt::ElideRight, int(room));
}

void ChatTabPill::paintEvent(QPaintEvent *)
{
    const Palette &pal = appPalette();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (m_selected) {
        QPainterPath path;
        path.addRoundedRect(r, 12, 12);
        p.fillPath(path, pal.accent);
    }
    const QColor ink = m_selected ? pal.onAccent : pal.textMuted;
    // Icon and label centred together, the icon first in the reading direction.
    const QString text = shownLabel();
    const QFontMetricsF fm(pillFont());
    const qreal textW = text.isEmpty() ? 0 : fm.horizontalAdvance(text);
    const qreal total = kPillIcon + (text.isEmpty() ? 0 : kPillGap + textW);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // With a text of 40 in a pill 100 wide, the total is 62 and start is 19. Left to right, the
    // icon sits at 19 and the text at 41; right to left, the text sits at 19 and the icon at 65.
    const qreal start = r.center().x() - total / 2;
    const qreal iconX = rtl ? start + total - kPillIcon : start;
    kit::paintIcon(p, QRectF(iconX, r.center().y() - kPillIcon / 2.0, kPillIcon, kPillIcon), m_icon, ink);
    if (!text.isEmpty()) {
        const qreal textX = rtl ? start : start + kPillIcon + kPillGap;
        p.setFont(pillFont());
        p.setPen(ink);
        // AlignAbsolute stops Qt from mirroring AlignLeft in right-to-left layouts, as textX
        // already accounts for the direction. The extra pixel of width is slack for rounding.
        p.drawText(QRectF(textX, r.top(), textW + 1, r.height()),
                   Qt::AlignAbsolute | Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
    }
}

void ChatTabPill::mouseReleaseEvent(QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && m_onTap)
        m_onTap(m_index);
}

ChatHubTabs::ChatHubTabs(QList<ChatTabPill *> pills, QWidget *parent) : QWidget(parent), m_pills(std::move(pills))
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(4, 4, 4, 4);
    row->setSpacing(4);
    for (ChatTabPill *pill : m_pills) {
        // The pills arrive without a parent; from here on this widget owns them, which keeps the
        // pointers in m_pills valid.
        pill->setParent(this);
        row->addWidget(pill, 1);
    }
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setSelected(0);
}

void ChatHubTabs::setSelected(int index)
{
    m_selected = index;
    // Compares each pill's own index, not its place in the list; an index that no pill has leaves
    // them all unselected.
    for (ChatTabPill *pill : m_pills)
        pill->setSelected(pill->index() == index);
}

void ChatHubTabs::paintEvent(QPaintEvent *)
{
    const Palette &pal = appPalette();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath track;
    track.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
    p.fillPath(track, pal.surface);
    p.strokePath(track, QPen(pal.border, 1));
}

// ---------------------------------------------------------------- state

void ChatHubPageState::selectTab(int tab)
{
    if (tab == m_tab)
        return;
    m_tab = tab;
    Q_EMIT changed();
}

void ChatHubPageState::requestNewTicket()
{
    // Sets the tab directly instead of through selectTab, so listeners get one signal with both
    // values in place. It is sent even when the tickets tab is already open, because the counter
    // has moved.
    m_tab = 1;
    ++m_request;
    Q_EMIT changed();
}

ChatHubPage::ChatHubPage(QWidget *parent)
    : TitledPage(chatText(QStringLiteral("chat_title")), new QWidget, parent), m_state(new ChatHubPageState(this))
{
    setObjectName(QStringLiteral("chatHubPage"));
    auto *col = new QVBoxLayout(body());
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    auto *header = new QWidget(body());
    header->setObjectName(QStringLiteral("chatHubHeader"));
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(16, 12, 16, 4);
    row->setSpacing(8);
    m_tabs = new ChatHubTabs({tabPill(0, QStringLiteral("chat_bubble"), chatText(QStringLiteral("chat_tab_chats"))),
                              tabPill(1, QStringLiteral("support_agent"), chatText(QStringLiteral("chat_tab_tickets")))},
                             header);
    m_tabs->setObjectName(QStringLiteral("chatTabs"));
    m_tabs->setSelected(m_state->tab());
    row->addWidget(m_tabs, 1);
    auto *ticket = new AppButton(chatText(QStringLiteral("chat_new_ticket")), [this] { m_state->requestNewTicket(); },
                                 BtnKind::primary, header);
    ticket->setIconName(QStringLiteral("add")).setSmall(true);
    ticket->setObjectName(QStringLiteral("chatNewTicket"));
    row->addWidget(ticket);
    col->addWidget(header);
    m_bodies = new QStackedWidget(body());
    m_list = new ChatListView;
    m_tickets = new SupportTicketsPage(true, 0);
    // The order of adding gives the stack its indexes, and sync passes the tab number straight in,
    // so the list must come first.
    m_bodies->addWidget(m_list);
    m_bodies->addWidget(m_tickets);
    col->addWidget(m_bodies, 1);
    // Connected last, when all the widgets sync touches exist. The first state needs no sync: the
    // pills were set above and the stack opens on its first page.
    connect(m_state, &ChatHubPageState::changed, this, &ChatHubPage::sync);
}

ChatTabPill *ChatHubPage::tabPill(int index, const QString &icon, const QString &label)
{
    return new ChatTabPill(index, icon, label, [this](int i) { m_state->selectTab(i); });
}

void ChatHubPage::showEvent(QShowEvent *e)
{
    // Decided at each show and not in the constructor, since the page may be placed in its
    // surroundings only after it was built.
    setAppBarVisible(!kit::insideBarScope(this));
    TitledPage::showEvent(e);
}

void ChatHubPage::sync()
{
    m_tabs->setSelected(m_state->tab());
    m_bodies->setCurrentIndex(m_state->tab());
    // Passes the counter on only when it differs. After one request both sides hold 1, so
    // switching tabs back and forth does not ask for another ticket.
    if (m_tickets->newTicketRequest() != m_state->newTicketRequest())
        m_tickets->setNewTicketRequest(m_state->newTicketRequest());
}

void ChatHubPage::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), appPalette().background);
}
