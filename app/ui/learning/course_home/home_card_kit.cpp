/*
 * Paints the home's small controls by hand and wires their taps. Constructors fix the texts, child
 * layouts and action; the paint handlers work out boxes from the current size at each repaint.
 * Button-based controls run their action from QAbstractButton::clicked, while the cards check the
 * mouse release themselves. In the painted buttons and pills, sizeHint and paintEvent are two
 * halves of one sum: they use the same font, and the extra width in the hint pays for the offsets
 * in the painting, so they must change together. Painted controls mirror themselves for
 * right-to-left, while those made of child widgets leave that to QHBoxLayout.
 */
#include "ui/values/server_time.h"
#include "ui/learning/course_home/home_card_kit.h"

#include "state/app_state.h"
#include "ui/learning/pet_drawing/pet_avatar.h"
#include "ui/painters/spotlight_art_painter.h"
#include "ui/kit/cards.h"
#include "ui/kit/kit_style.h"
#include "ui/painters/home_card_painters.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/values/digits.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

// Takes the reading direction from the caller, which has already picked the side for the box; the
// direction affects the icon, not its place.
void paintChevron(QPainter &p, const QRectF &box, const QColor &colour, bool rtl)
{
    kit::paintIcon(p, box, QStringLiteral("chevron_right"), colour, rtl ? Qt::RightToLeft : Qt::LeftToRight);
}

// A labelled button that runs the action on a click.
void makeTapButton(QAbstractButton *button, const QString &label, std::function<void()> onTap)
{
    button->setText(label);
    button->setAccessibleName(label);
    button->setCursor(Qt::PointingHandCursor);
    // The button is also the context object, so the connection ends with it, and the lambda owns
    // the action. The test inside matters because calling an empty std::function throws.
    QObject::connect(button, &QAbstractButton::clicked, button, [onTap = std::move(onTap)] {
        if (onTap)
            onTap();
    });
}

// The radius is in pixels, not per cent, so a caller wanting round ends passes half the height: 10
// for a box 20 high.
QPainterPath roundedPath(const QRectF &r, qreal radius)
{
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    return path;
}

// The fixed drawing of a prompt card on its end side.
class PromptCardArt : public QWidget {
public:
    explicit PromptCardArt(HomePromptCard::Art art)
        : m_art(art)
    {
        // Each drawing has its own fixed size, so the card's text column gets all the width left
        // over. A new Art value needs a case here and in paintEvent, or it has neither a size nor
        // a picture.
        switch (art) {
        case HomePromptCard::Art::placement:
            setFixedSize(104, 104);
            break;
        case HomePromptCard::Art::wordOfDay:
            setFixedSize(110, 96);
            break;
        case HomePromptCard::Art::learningPath:
            setFixedSize(150, 84);
            break;
        }
        // Lets a press and release on the drawing reach the card beneath, whose release handler
        // runs the action.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r(rect());
        switch (m_art) {
        case HomePromptCard::Art::placement:
            PlacementCardPainter().paint(p, r);
            break;
        case HomePromptCard::Art::wordOfDay:
            WordOfDayCardPainter().paint(p, r);
            break;
        case HomePromptCard::Art::learningPath:
            LearningPathCardPainter().paint(p, r);
            break;
        }
    }

private:
    HomePromptCard::Art m_art;
};

} // namespace

// ---------------------------------------------------------------- HomeSectionLink

HomeSectionLink::HomeSectionLink(QString label, std::function<void()> onTap, QWidget *parent)
    : QAbstractButton(parent)
{
    setObjectName(QStringLiteral("homeSectionLink"));
    makeTapButton(this, label, std::move(onTap));
}

QSize HomeSectionLink::sizeHint() const
{
    const QFontMetrics fm(kit::font(12.5, 600));
    // The 22 covers the 18 that paintEvent keeps free for the chevron (16 and a gap of 2) plus 4
    // spare. A label 60 wide asks for 82 and gets a text box of 64.
    return QSize(fm.horizontalAdvance(text()) + 22, qMax(24, fm.height() + 6));
}

void HomeSectionLink::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // The chevron stands at the reading end: at width 82 it takes 66 to 82, or 0 to 16 in
    // right-to-left, and the text box leaves out 18 on that same side.
    const QRectF chevron(rtl ? 0 : width() - 16, (height() - 16) / 2.0, 16, 16);
    const QRectF textBox = QRectF(rect()).adjusted(rtl ? 18 : 0, 0, rtl ? 0 : -18, 0);
    p.setFont(kit::font(12.5, 600));
    p.setPen(homeink::teal);
    p.drawText(textBox, Qt::AlignVCenter | (rtl ? Qt::AlignRight : Qt::AlignLeft), text());
    paintChevron(p, chevron, homeink::teal, rtl);
}

// ---------------------------------------------------------------- HomeSectionHeader

HomeSectionHeader::HomeSectionHeader(QString title, HomeSectionLink *link, QWidget *parent)
    : QWidget(parent)
    , m_link(link)
{
    setObjectName(QStringLiteral("homeSectionHeader"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(4, 8, 4, 0);
    row->setSpacing(8);
    // The colour is picked once, at construction: the fixed indigo on a light theme, the palette's
    // text colour otherwise. A header has to be built again to follow a theme switch.
    m_title = kit::label(title, 18, 800, isLightTheme() ? homeink::indigo : appPalette().text);
    m_title->setObjectName(QStringLiteral("homeSectionTitle"));
    m_title->setWordWrap(true);
    // The stretch gives the title all the free width, which pushes the link to the far end. Adding
    // the link to the row also makes the header its parent and so its owner.
    row->addWidget(m_title, 1);
    if (m_link)
        row->addWidget(m_link, 0, Qt::AlignVCenter);
}

QString HomeSectionHeader::title() const
{
    return m_title->text();
}

// ---------------------------------------------------------------- HomeSectionAction

HomeSectionAction::HomeSectionAction(QString icon, QString label, std::function<void()> onTap, QWidget *parent)
    : QAbstractButton(parent)
    , m_icon(std::move(icon))
{
    setObjectName(QStringLiteral("homeSectionAction"));
    makeTapButton(this, label, std::move(onTap));
}

QSize HomeSectionAction::sizeHint() const
{
    const QFontMetrics fm(kit::font(11, 800));
    // paintEvent uses 28 before the text (10 margin, 14 icon, 4 gap) and 10 after it, so 40 leaves
    // 2 spare: a label 50 wide makes a chip of 90 with a text box of 52.
    return QSize(fm.horizontalAdvance(text()) + 40, 28);
}

void HomeSectionAction::paintEvent(QPaintEvent *)
{
    // Read at each repaint, unlike the colours handed to labels, so the chip takes a new accent
    // the next time it is painted.
    const QColor accent = appPalette().accent;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts the 1-pixel outline on pixel centres; on the bare edge half of it
    // would fall outside the widget and be cut off.
    const QPainterPath path = roundedPath(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14);
    p.fillPath(path, kit::alpha(accent, 0.12));
    p.strokePath(path, QPen(kit::alpha(accent, 0.3), 1));
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const QRectF iconBox(rtl ? width() - 26 : 10, (height() - 14) / 2.0, 14, 14);
    kit::paintIcon(p, iconBox, m_icon, accent);
    p.setFont(kit::font(11, 800));
    p.setPen(accent);
    p.drawText(QRectF(rect()).adjusted(rtl ? 10 : 28, 0, rtl ? -28 : -10, 0), Qt::AlignCenter, text());
}

// ---------------------------------------------------------------- DividedCard

DividedCard::DividedCard(QList<QWidget *> children, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("dividedCard"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    bool first = true;
    for (QWidget *child : children) {
        // Skipped before the line is considered, so callers may pass null for an absent row: a,
        // null, b gives two rows and one line, and a leading null gives no line at the top.
        if (!child)
            continue;
        // The line goes in front of every row but the first, so n rows have n - 1 lines, and an
        // empty list has none.
        if (!first) {
            auto *line = new QWidget;
            line->setObjectName(QStringLiteral("dividedCardLine"));
            line->setFixedHeight(1);
            // A plain QWidget doesn't fill itself from its palette unless asked to; without this
            // the Window colour set below would not show.
            line->setAutoFillBackground(true);
            QPalette pal = line->palette();
            pal.setColor(QPalette::Window, homeink::divider);
            line->setPalette(pal);
            col->addWidget(line);
            ++m_lines;
        }
        // The layout makes the card the child's parent, so the card deletes it.
        col->addWidget(child);
        first = false;
    }
}

void DividedCard::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Qt paints a parent before its children, so the rows lie on top of this fill. The layout has
    // no margins, and a row with an opaque background would cover the rounded corners.
    p.fillPath(roundedPath(QRectF(rect()), 20), homeink::card);
}

// ---------------------------------------------------------------- HomeSpotCard

HomeSpotCard::HomeSpotCard(
    QWidget *leading, QString title, QWidget *subtitle, QWidget *trailing, std::function<void()> onTap, QWidget *parent)
    : QWidget(parent)
    , m_onTap(std::move(onTap))
{
    // No paint handler here: the row draws no surface of its own and shows what it stands on, such
    // as a DividedCard.
    setObjectName(QStringLiteral("homeSpotCard"));
    setAccessibleName(title);
    // The hand shows only when a tap does something. The member is tested because the parameter
    // has been moved from.
    if (m_onTap)
        setCursor(Qt::PointingHandCursor);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(14, 10, 14, 10);
    row->setSpacing(12);
    if (leading)
        row->addWidget(leading, 0, Qt::AlignVCenter);
    auto *col = new QVBoxLayout;
    col->setSpacing(4);
    auto *name = new ClampedText(title, kit::font(14, 700), homeink::indigo, 2);
    name->setObjectName(QStringLiteral("homeSpotCardTitle"));
    col->addWidget(name);
    if (subtitle)
        col->addWidget(subtitle);
    // Only the text column stretches; leading and trailing keep their own width at the two ends.
    // Null controls are left out and take no spacing.
    row->addLayout(col, 1);
    if (trailing)
        row->addWidget(trailing, 0, Qt::AlignVCenter);
}

void HomeSpotCard::mouseReleaseEvent(QMouseEvent *event)
{
    // Qt keeps sending mouse events to the pressed widget, so a release can arrive from outside
    // it: sliding off before letting go cancels the tap. A child that accepts the mouse, such as a
    // button, keeps its click and this handler doesn't run.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap)
        m_onTap();
}

// ---------------------------------------------------------------- SpotIconTile

SpotIconTile::SpotIconTile(QColor colour, QString icon, QWidget *parent)
    : QWidget(parent)
    , m_colour(std::move(colour))
    , m_icon(std::move(icon))
{
    setObjectName(QStringLiteral("spotIconTile"));
    setMinimumHeight(84);
    // Asks the member, since the parameter was moved into it. For other icons m_pet stays null,
    // and that null is what paintEvent goes by to draw the picture instead.
    if (isPaw(m_icon)) {
        PetAvatarLook look;
        look.species = QStringLiteral("panda");
        look.stage = 4;
        look.mood = QStringLiteral("happy");
        look.want = QStringLiteral("happy");
        look.timeOfDay = QStringLiteral("day");
        look.weather = QStringLiteral("clear");
        look.size = 54;
        // Read once while the tile is built; a tile made before a change of learned language keeps
        // the earlier code in its look.
        look.language = learnLangCode(readAppState().currentLearnLang());
        look.pauseOffscreen = true; // the home scrolls
        look.noTouch = true;        // a tap opens the card, not a poke
        m_pet = new PetAvatar(look, this);
    }
}

bool SpotIconTile::isPaw(const QString &icon)
{
    // Both names mean the pet preview; the match is exact and case-sensitive.
    return icon == QLatin1String("pets") || icon == QLatin1String("paw");
}

void SpotIconTile::resizeEvent(QResizeEvent *)
{
    // The tile has no layout, so the preview gets its place and size only here.
    if (m_pet)
        m_pet->setGeometry(rect());
}

void SpotIconTile::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPainterPath path = roundedPath(QRectF(rect()), 16);
    p.fillPath(path, kit::alpha(m_colour, 0.16));
    // The preview is a child widget and paints itself over the tint. The painted picture is drawn
    // here and so must be clipped, or it could spill past the rounded corners.
    if (!m_pet) {
        p.setClipPath(path);
        SpotlightArtPainter(m_icon, m_colour).paint(p, QRectF(rect()));
    }
}

// ---------------------------------------------------------------- prompt cards

HomePromptCard::HomePromptCard(Art art, QString title, QWidget *under, std::function<void()> onTap, QWidget *parent)
    : QWidget(parent)
    , m_title(std::move(title))
    , m_content(under)
    , m_onTap(std::move(onTap))
{
    setCursor(Qt::PointingHandCursor);
    // Uses m_title because the parameter is empty-handed after the move; the heading below does
    // the same.
    setAccessibleName(m_title);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(18, 16, 14, 16);
    row->setSpacing(12);
    auto *col = new QVBoxLayout;
    col->setSpacing(8);
    QLabel *heading = kit::label(m_title, 18, 800, homeink::indigo);
    heading->setObjectName(QStringLiteral("titledHomeCardTitle"));
    heading->setWordWrap(true);
    col->addWidget(heading);
    // Without content the heading stands alone, as in PathPromptCard. Otherwise the layout makes
    // the card the owner, and content() goes on giving access to it.
    if (m_content)
        col->addWidget(m_content);
    row->addLayout(col, 1);
    row->addWidget(new PromptCardArt(art), 0, Qt::AlignVCenter);
    // Maximum makes the hinted height the upper limit, so a column with room to spare doesn't
    // stretch the card.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
}

void HomePromptCard::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Inset by half a pixel for the same reason as the chip's outline: the 1-pixel border stays
    // whole and sharp.
    const QPainterPath path = roundedPath(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 22);
    p.fillPath(path, homeink::card);
    p.strokePath(path, QPen(homeink::cardBorder, 1));
}

void HomePromptCard::mouseReleaseEvent(QMouseEvent *event)
{
    // Same rule as HomeSpotCard: left button, released inside, and an action present.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap)
        m_onTap();
}

namespace {

// Built without a parent because it is made in the argument list of the base constructor, before
// the card is a widget; the base then adopts it through its layout.
QWidget *promptSubtitle(const QString &text)
{
    auto *l = new ClampedText(text, kit::font(12.5, 500), QColor(0x6B, 0x68, 0x8A), 3, 1.3);
    l->setObjectName(QStringLiteral("promptCardSubtitle"));
    return l;
}

} // namespace

PlacementPromptCard::PlacementPromptCard(QString title, QString subtitle, std::function<void()> onTap, QWidget *parent)
    : HomePromptCard(Art::placement, std::move(title), promptSubtitle(subtitle), std::move(onTap), parent)
{
    setObjectName(QStringLiteral("placementPromptCard"));
}

// The content is the caller's own widget, handed over for good: the card's layout takes it as a
// child.
TitledHomeCard::TitledHomeCard(QString title, QWidget *content, std::function<void()> onTap, QWidget *parent)
    : HomePromptCard(Art::wordOfDay, std::move(title), content, std::move(onTap), parent)
{
    setObjectName(QStringLiteral("titledHomeCard"));
}

// The null leaves the heading alone beside the drawing, so content() returns null for this card.
PathPromptCard::PathPromptCard(QString title, std::function<void()> onTap, QWidget *parent)
    : HomePromptCard(Art::learningPath, std::move(title), nullptr, std::move(onTap), parent)
{
    setObjectName(QStringLiteral("pathPromptCard"));
}

// ---------------------------------------------------------------- pills

HomePill::HomePill(QString text, QColor fill, QColor ink, QString icon, QWidget *parent)
    : QWidget(parent)
    , m_text(std::move(text))
    , m_fill(std::move(fill))
    , m_ink(std::move(ink))
    , m_icon(std::move(icon))
{
    setAccessibleName(m_text);
    // Keeps the pill at exactly its hint in both directions, so a layout can't stretch it and
    // leave the text adrift in a wide fill.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize HomePill::sizeHint() const
{
    const QFontMetrics fm(kit::font(10.5, 700));
    // Without an icon the 16 is 8 on each side. With one, 34 covers the 22 before the text, the 6
    // after it and 6 spare: text 40 wide makes a pill of 74 with a text box of 46.
    return QSize(fm.horizontalAdvance(m_text) + (m_icon.isEmpty() ? 16 : 34), fm.height() + 6);
}

void HomePill::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Half the current height makes both ends half circles whatever the font's height.
    p.fillPath(roundedPath(QRectF(rect()), height() / 2.0), m_fill);
    QRectF textBox(rect());
    if (!m_icon.isEmpty()) {
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        const qreal s = 12;
        kit::paintIcon(p, QRectF(rtl ? width() - 8 - s : 8, (height() - s) / 2, s, s), m_icon, m_ink);
        // The text is centred in what is left beside the icon, not in the whole pill: the icon
        // ends at 20 and the text box begins at 22, mirrored for right-to-left.
        textBox.adjust(rtl ? 6 : 22, 0, rtl ? -22 : -6, 0);
    }
    p.setFont(kit::font(10.5, 700));
    p.setPen(m_ink);
    p.drawText(textBox, Qt::AlignCenter, m_text);
}

HomeTagPill::HomeTagPill(QString text, QWidget *parent)
    : HomePill(std::move(text), homeink::tag, homeink::indigo, QString(), parent)
{
    setObjectName(QStringLiteral("homeTagPill"));
}

// The digits are converted before the base sees them, so the measured width, the painted text and
// the accessible name all come from the same string.
StarCountPill::StarCountPill(int number, QWidget *parent)
    : HomePill(localizeDigits(number), homeink::cream, homeink::brown, QStringLiteral("star"), parent)
{
    setObjectName(QStringLiteral("starCountPill"));
}

// ---------------------------------------------------------------- CacheAgeNote

CacheAgeNote::CacheAgeNote(QString when, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("homeOptionalCard"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(4, 0, 4, 0);
    row->setSpacing(6);
    const QColor muted = appPalette().textMuted;
    row->addWidget(new IconView(QStringLiteral("history"), muted, 14));
    // The time is turned into text once, here. A later save needs a new note, as there is no way
    // to change this one.
    m_label
        = kit::label(textFor(QStringLiteral("cache_updated"), { { QStringLiteral("when"), localDateTimeText(when) } }), 12, 500, muted);
    m_label->setObjectName(QStringLiteral("homeOptionalCardText"));
    row->addWidget(m_label, 1);
}

QString CacheAgeNote::text() const
{
    return m_label->text();
}

// ---------------------------------------------------------------- TelegramLogo

TelegramLogo::TelegramLogo(int side, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("telegramLogo"));
    // The fixed square is what makes the ellipse in paintEvent a circle.
    setFixedSize(side, side);
}

void TelegramLogo::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(homeink::telegram);
    p.drawEllipse(QRectF(rect()));
    // The margin grows with the side: at 28 it is 6.72 on each side, which leaves 14.56 for the
    // icon.
    const qreal inset = width() * 0.24;
    kit::paintIcon(p, QRectF(rect()).adjusted(inset, inset, -inset, -inset), QStringLiteral("send"), Qt::white);
}

// ---------------------------------------------------------------- HomeMintButton

HomeMintButton::HomeMintButton(QString label, QString icon, std::function<void()> onTap, QWidget *parent)
    : QAbstractButton(parent)
    , m_icon(std::move(icon))
{
    setText(label);
    setAccessibleName(label);
    setCursor(Qt::PointingHandCursor);
    // Takes the full width on offer but holds the height at the hint's 46.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Wired like makeTapButton, with the same guard against an empty action.
    connect(this, &QAbstractButton::clicked, this, [onTap = std::move(onTap)] {
        if (onTap)
            onTap();
    });
}

QSize HomeMintButton::sizeHint() const
{
    const QFontMetrics fm(kit::font(14, 700));
    // 32 is 16 on each side; an icon adds the same 26 (20 and a gap of 6) that paintEvent counts
    // as iconW.
    return QSize(fm.horizontalAdvance(text()) + (m_icon.isEmpty() ? 32 : 58), 46);
}

void HomeMintButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // QAbstractButton repaints on press and release, so reading isDown here is enough to show the
    // darker shade while held.
    p.fillPath(roundedPath(QRectF(rect()), 14), isDown() ? QColor(0x5E, 0xE0, 0xC2) : QColor(0x71, 0xF1, 0xD4));
    const QFont f = kit::font(14, 700);
    const QFontMetrics fm(f);
    const int textW = fm.horizontalAdvance(text());
    const int iconW = m_icon.isEmpty() ? 0 : 26;
    // Centres icon and text as one block. At width 200 with text 80 and an icon, x is 47: the icon
    // takes 47 to 67 and the text starts at 73; in right-to-left the text starts at 47 and the
    // icon at 133.
    const qreal x = (width() - textW - iconW) / 2.0;
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    if (!m_icon.isEmpty()) {
        const qreal ix = rtl ? x + textW + 6 : x;
        kit::paintIcon(p, QRectF(ix, (height() - 20) / 2.0, 20, 20), m_icon, homeink::indigo);
    }
    p.setFont(f);
    p.setPen(homeink::indigo);
    // The box is 2 wider than the measured text, which leaves room for rounding at the last
    // letter.
    p.drawText(QRectF(rtl ? x : x + iconW, 0, textW + 2, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
}
