/*
 * Shows the frequent questions as cards that open and close, followed by three link cards for the
 * tour, the web help and support. The state object remembers which topics are open and emits
 * changed on each toggle. The page answers by throwing its list away and building it again, so a
 * card never changes after it is made. A tap therefore runs from the card to the state, and from
 * there back to the page.
 */
#include "account/faq_page.h"

#include "account/account_pages.h"
#include "account/account_shell_links.h"
#include "account/settings_page.h"
#include "ui/kit/cards.h"
#include "ui/kit/elements.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/overlays.h"
#include "ui/kit/press_controls.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"

#include <QAccessible>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// One question card; a tap opens or closes it.
class FaqCard : public QWidget {
public:
    // Builds the card for one fixed state, open or closed. The tap callback changes the state
    // object, not this widget, and a new card then takes its place.
    FaqCard(const QString &topic, bool open, std::function<void()> onTap) : m_onTap(std::move(onTap))
    {
        setObjectName(QStringLiteral("faq_") + topic);
        setCursor(Qt::PointingHandCursor);
        setProperty("expanded", open);
        setAccessibleName(textFor(QStringLiteral("faq_q_") + topic));
        // The answer becomes the accessible description only while the card is open, so a screen
        // reader is told no more than is shown.
        setAccessibleDescription(open ? textFor(QStringLiteral("faq_a_") + topic) : QString());
        const Palette &pal = appPalette();
        auto *inner = new QWidget;
        auto *col = new QVBoxLayout(inner);
        col->setContentsMargins(0, 0, 0, 0);
        col->setSpacing(8);
        auto *row = new QHBoxLayout;
        row->setSpacing(10);
        auto *question = new ClampedText(textFor(QStringLiteral("faq_q_") + topic), kit::font(15, 700), pal.text);
        question->setObjectName(QStringLiteral("faqQuestion"));
        row->addWidget(question, 1);
        auto *icon = new IconView(open ? QStringLiteral("expand_less") : QStringLiteral("expand_more"), pal.textMuted, 22);
        icon->setObjectName(QStringLiteral("faqExpand"));
        icon->setFixedSize(22, 22);
        row->addWidget(icon, 0, Qt::AlignTop);
        col->addLayout(row);
        // A closed card has no answer widget at all, so it takes up no height for it.
        if (open) {
            auto *answer = new ClampedText(textFor(QStringLiteral("faq_a_") + topic), kit::font(14), pal.textSecondary);
            answer->setObjectName(QStringLiteral("faqAnswer"));
            col->addWidget(answer);
        }
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(new AppCard(inner, QMargins(16, 14, 16, 14), 16));
    }

protected:
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        // Letting go outside the card does not count, so a press can be called off by dragging
        // away.
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && m_onTap)
            m_onTap();
    }

private:
    std::function<void()> m_onTap;
};

// Badge, title over subtitle, and a trailing icon, tappable.
QWidget *linkCard(const char *name, const QString &icon, const QColor &colour, const QString &title,
    const QString &subtitle, const QString &trailing, int trailingSide, bool mirrored, std::function<void()> onTap)
{
    const Palette &pal = appPalette();
    auto *inner = new QWidget;
    auto *row = new QHBoxLayout(inner);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(13);
    row->addWidget(new IconBadge(icon, colour, 46), 0, Qt::AlignVCenter);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(new ClampedText(title, kit::font(15, 700), pal.text));
    texts->addWidget(new ClampedText(subtitle, kit::font(13), pal.textMuted));
    // The texts take all the spare width, which pushes the trailing icon to the far edge.
    row->addLayout(texts, 1);
    auto *end = new IconView(trailing, pal.textMuted, trailingSide, mirrored);
    end->setObjectName(QStringLiteral("trailingIcon"));
    // Makes the mirroring readable from outside through the widget's properties.
    end->setProperty("mirrored", mirrored);
    end->setFixedSize(trailingSide, trailingSide);
    row->addWidget(end, 0, Qt::AlignVCenter);
    QWidget *card = tappableCard(new AppCard(inner, QMargins(16, 14, 16, 14), 16), std::move(onTap));
    card->setObjectName(QLatin1String(name));
    return card;
}

} // namespace

// The order here is the order on the page. Each topic is also the ending of two text keys: "sync"
// needs "faq_q_sync" for the question and "faq_a_sync" for the answer. A new topic needs both
// texts.
const QStringList &faqTopics()
{
    static const QStringList topics{QStringLiteral("verify"), QStringLiteral("badlink"), QStringLiteral("login"),
        QStringLiteral("offline"), QStringLiteral("sync"), QStringLiteral("account"), QStringLiteral("level"),
        QStringLiteral("reminder"), QStringLiteral("delete")};
    return topics;
}

// Removing tells whether the topic was open; if it was not, it is opened instead. Other topics are
// left as they are, so several answers can be open together.
void FaqPageState::toggle(const QString &topic)
{
    if (!m_open.remove(topic))
        m_open.insert(topic);
    Q_EMIT changed();
}

FaqPage::FaqPage(QWidget *parent)
    : TitledPage(textFor(QStringLiteral("faq_title")), new QWidget, parent), m_state(new FaqPageState(this))
{
    setObjectName(QStringLiteral("faqPage"));
    auto *bodyCol = new QVBoxLayout(body());
    bodyCol->setContentsMargins(0, 0, 0, 0);
    auto *column = new QWidget;
    column->setMaximumWidth(760);
    auto *col = new QVBoxLayout(column);
    col->setContentsMargins(0, 0, 0, 0);
    // Has to be set before the first rebuild(), which fills this column's layout.
    m_column = column;
    bodyCol->addWidget(centredScrollColumn(column, 16, 12, 16, 32));
    connect(m_state, &FaqPageState::changed, this, &FaqPage::rebuild);
    rebuild();
}

// Empties the column and fills it again from the state. The open topics live in the state object,
// so they outlast the widgets shown here.
void FaqPage::rebuild()
{
    QLayout *col = m_column->layout();
    // takeAt(0) shortens the layout each time and gives null when it is empty, which ends the
    // loop.
    while (QLayoutItem *item = col->takeAt(0)) {
        if (QWidget *old = item->widget()) {
            old->hide();
            // The tapped card is still inside its mouse handler when this runs, so deleting it at
            // once would pull the object away from under its own code. Hiding it first takes it
            // off the screen straight away.
            old->deleteLater();
        }
        // The layout no longer owns an item it has handed out, and the item does not own its
        // widget, so both need their own deletion.
        delete item;
    }
    auto *content = new QWidget;
    auto *list = new QVBoxLayout(content);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(8);
    QPointer<FaqPageState> state(m_state);
    for (const QString &topic : faqTopics()) {
        // The topic is captured by value, and the guarded pointer makes a tap harmless once the
        // state is gone.
        auto *card = new FaqCard(topic, m_state->isOpen(topic), [state, topic] {
            if (state)
                state->toggle(topic);
        });
        list->addWidget(card);
        if (m_state->isOpen(topic)) {
            // Screen readers hear that the card is now expanded.
            QAccessibleStateChangeEvent event(card, [] {
                QAccessible::State s;
                s.expanded = true;
                return s;
            }());
            QAccessible::updateAccessibility(&event);
        }
    }
    const Palette &pal = appPalette();
    QPointer<FaqPage> self(this);
    list->addSpacing(0);
    list->addWidget(linkCard("faqTour", QStringLiteral("explore"), pal.gold, textFor(QStringLiteral("tour_replay")),
        textFor(QStringLiteral("tour_replay_sub")), QStringLiteral("chevron_right"), 22, true, [] {
            // Looked up at the moment of the tap, so a link set after the page was built still
            // works; with none set, the tap does nothing.
            if (const auto &start = accountShellLinks().startTour)
                start();
        }));
    list->addSpacing(2);
    // This card leaves the app for the web site. Its icon is not mirrored, unlike the chevrons of
    // the other two, which point in the reading direction.
    list->addWidget(linkCard("faqFullHelp", QStringLiteral("public"), pal.accent, textFor(QStringLiteral("faq_full_help")),
        textFor(QStringLiteral("faq_full_help_sub")), QStringLiteral("open_in_new"), 20, false,
        [] { openExternalLink(siteAddress(QStringLiteral("/help"))); }));
    list->addSpacing(2);
    list->addWidget(linkCard("faqContact", QStringLiteral("support_agent"), pal.accent2, textFor(QStringLiteral("faq_contact")),
        textFor(QStringLiteral("faq_contact_sub")), QStringLiteral("chevron_right"), 22, true, [self] {
            // The new page is pushed from this one, so this one must still exist at the time of
            // the tap.
            if (self)
                auto pushing = pushPage(self, new SupportTicketsPage(false, 0));
        }));
    // Takes up the spare height below, so a short list stays at the top instead of spreading out.
    list->addStretch(1);
    col->addWidget(content);
}
