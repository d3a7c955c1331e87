/*
 * Builds and paints two widgets of the home tab. The first lays out its heading and content beside
 * a drawing, paints its own rounded background beneath them and turns a left-button release into
 * the callback. The second composes its text once, when constructed, so a new time needs a new
 * widget.
 */
#include "home/titled_home_card.h"

#include "ui/kit/cards.h"
#include "ui/kit/kit_style.h"
#include "ui/painters/home_card_painters.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

// QColor ignores the alpha byte of a plain RGB number, so these six-digit values are fully opaque.
const QColor kTitledHomeCardFill(0xFFFFFF);
const QColor kTitledHomeCardBorder(0xE6E8F0);
const QColor kTitledHomeCardInk(0x1F2430);

class TitledHomeCardArt : public QWidget {
public:
    TitledHomeCardArt() { setFixedSize(110, 96); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        WordOfDayCardPainter().paint(p, QRectF(rect()));
    }
};

} // namespace

TitledHomeCard::TitledHomeCard(QString title, QWidget *content, std::function<void()> onTap, QWidget *parent)
    : QWidget(parent)
    , m_title(std::move(title))
    , m_content(content)
    , m_art(new TitledHomeCardArt)
    , m_onTap(std::move(onTap))
{
    setObjectName(QStringLiteral("titledHomeCard"));
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(m_title);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(18, 16, 14, 16);
    row->setSpacing(12);
    auto *col = new QVBoxLayout;
    col->setSpacing(8);
    QLabel *heading = kit::label(m_title, 18, 800, kTitledHomeCardInk);
    heading->setObjectName(QStringLiteral("titledHomeCardTitle"));
    col->addWidget(heading);
    // The content may be null, which leaves the heading alone; otherwise the layout makes the card
    // its parent.
    if (m_content)
        col->addWidget(m_content);
    // The stretch takes the spare height, so a short text column stays at the top beside the
    // taller drawing.
    col->addStretch();
    row->addLayout(col, 1);
    row->addWidget(m_art, 0, Qt::AlignVCenter);
}

void TitledHomeCard::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // The 1-wide pen is centred on the path, so half of it falls outside. The half-pixel inset
    // keeps the whole border within the widget.
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 22, 22);
    p.fillPath(path, kTitledHomeCardFill);
    p.strokePath(path, QPen(kTitledHomeCardBorder, 1));
}

// Acts on release rather than press, so dragging off the card before letting go cancels the tap.
// An empty callback is skipped, because calling an empty std::function throws.
void TitledHomeCard::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap)
        m_onTap();
}

HomeOptionalCard::HomeOptionalCard(QString when, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("homeOptionalCard"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(4, 0, 4, 0);
    row->setSpacing(6);
    const QColor muted = appPalette().textMuted;
    row->addWidget(new IconView(QStringLiteral("history"), muted, 14));
    m_label
        = kit::label(textFor(QStringLiteral("cache_updated"), { { QStringLiteral("when"), when } }), 12, 500, muted);
    m_label->setObjectName(QStringLiteral("homeOptionalCardText"));
    row->addWidget(m_label, 1);
}

QString HomeOptionalCard::text() const
{
    return m_label->text();
}
