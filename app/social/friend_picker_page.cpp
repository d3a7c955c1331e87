/*
 * Loads the friend list and shows it as tappable cards that lead into a chat. The state object
 * fetches the list, keeps the friends or the error and emits changed; the page answers each signal
 * in sync by building a new view for what it finds: error, loading, no friends or cards. A tap
 * goes back to the state, which swaps the picker for the chat page on the same stack.
 */
#include "social/friend_picker_page.h"

#include "api/api_client.h"
#include "core/detached_task.h"
#include "social/chat_message_bubble.h"
#include "social/chat_page.h"
#include "state/app_state.h"
#include "ui/kit/cards.h"
#include "ui/kit/elements.h"
#include "ui/kit/error_views.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/overlays.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/values/json_values.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>


FriendPickerPageState::FriendPickerPageState(QWidget *page) : QObject(page), m_page(page)
{
    startDetached(load());
}

QCoro::Task<void> FriendPickerPageState::load()
{
    m_error = nullptr;
    Q_EMIT changed();
    QPointer<FriendPickerPageState> self(this);
    const quint64 generation = AppState::instance().generation();
    try {
        const QJsonValue data = co_await ApiClient::instance().get(QStringLiteral("friends"));
        // The page may be gone or the app's generation may have moved on during the wait. self is
        // tested first, since m_page is a member of the object it guards.
        if (!self || !m_page || !AppState::instance().isCurrent(generation))
            co_return;
        m_friends = asMapItems(asJsonMapOrEmpty(data).value(QLatin1String("friends")));
        Q_EMIT changed();
    } catch (...) {
        if (!self || !m_page || !AppState::instance().isCurrent(generation))
            co_return;
        m_error = std::current_exception();
        Q_EMIT changed();
    }
}

void FriendPickerPageState::openChat(const QJsonObject &friendMap)
{
    if (!m_page)
        return;
    auto *chat = new ChatPage(int(asInt(friendMap.value(QLatin1String("id")))), asText(friendMap.value(QLatin1String("name"))));
    // The chat has no parent yet, so when there is no stack or the stack declines the swap, it is
    // freed here.
    PageStack *stack = PageStack::of(m_page);
    if (!stack || !stack->replacePage(m_page, chat))
        delete chat;
}

FriendPickerPage::FriendPickerPage(QWidget *parent)
    : TitledPage(chatText(QStringLiteral("chat_pick_friend")), new QWidget, parent)
{
    setObjectName(QStringLiteral("friendPickerPage"));
    m_layout = new QVBoxLayout(body());
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_state = new FriendPickerPageState(this);
    connect(m_state, &FriendPickerPageState::changed, this, &FriendPickerPage::sync);
    // The state's constructor has already started the load, before the signal was connected, so
    // the first view is drawn by hand.
    sync();
}

QList<QWidget *> FriendPickerPage::friendCards() const
{
    QList<QWidget *> out;
    for (QWidget *w : findChildren<QWidget *>(QStringLiteral("friendCard")))
        out << w;
    return out;
}

void FriendPickerPage::sync()
{
    // Deleted later, not at once: the retry tap of an ErrorView runs load, whose first changed
    // arrives here while that view's own handler is still on the call stack.
    if (m_shown)
        m_shown->deleteLater();
    const Palette &pal = appPalette();
    if (m_state->error()) {
        m_shown = new ErrorView(m_state->error(), [this] { startDetached(m_state->load()); });
    } else if (!m_state->friends()) {
        m_shown = new LoadingView();
    } else if (m_state->friends()->isEmpty()) {
        auto *panel = new MessagePanel(QStringLiteral("group_add"), chatText(QStringLiteral("chat_no_friends")));
        panel->setObjectName(QStringLiteral("chatNoFriends"));
        m_shown = new MaxWidthBox(panel, 760);
    } else {
        QList<QWidget *> cards;
        QPointer<FriendPickerPageState> state(m_state);
        for (const QJsonObject &f : *m_state->friends()) {
            auto *inner = new QWidget;
            auto *row = new QHBoxLayout(inner);
            row->setContentsMargins(0, 0, 0, 0);
            row->setSpacing(12);
            const QString name = asText(f.value(QLatin1String("name")));
            row->addWidget(InitialAvatar::forUser(f, name, 46, inner));
            auto *col = new QVBoxLayout;
            col->setSpacing(2);
            auto *n = new ClampedText(name, kit::font(14.5, 800), pal.text, 1, 1.0, Qt::AlignLeading, inner);
            // With the width hint ignored, a long name takes the room left in the row instead of
            // widening the card.
            n->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
            col->addWidget(n);
            col->addWidget(kit::label(asText(f.value(QLatin1String("level"))), 12, 500, pal.textMuted, inner));
            row->addLayout(col, 1);
            row->addWidget(new IconView(QStringLiteral("chat_bubble"), pal.accent, 20, false, inner));
            // The tap holds its own copy of the friend, as f is only a loop reference into a list
            // that a later load replaces.
            QWidget *card = tappableCard(new AppCard(inner, QMargins(12, 10, 12, 10), 20), [state, f] {
                if (state)
                    state->openChat(f);
            });
            card->setObjectName(QStringLiteral("friendCard"));
            auto *spaced = new QWidget;
            auto *sc = new QVBoxLayout(spaced);
            sc->setContentsMargins(0, 0, 0, 8);
            sc->addWidget(card);
            cards << spaced;
        }
        m_shown = new PageList(cards, 760, QMargins(16, 8, 16, 32), 0, true);
    }
    m_layout->addWidget(m_shown, 1);
}

void FriendPickerPage::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), appPalette().background);
}
