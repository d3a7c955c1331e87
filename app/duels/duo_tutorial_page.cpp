/*
 * Draws the Duo tutorial and shows it in a bottom overlay. DuoTutorialPage keeps one index into
 * duoTutorialSlideOrder; the buttons move it through pressLeft and pressRight, and show() then
 * replaces the drawing and the buttons, sets the texts and moves the dots to match.
 * DuoSlideIllustration paints one slide by its number with the tile, dot and bomb helpers, while
 * DuoTutorialDots paints the position. showDuoTutorial awaits the overlay and afterwards sets the
 * stored flag that readDuoTutorialSeen reports.
 */
#include "duels/duo_tutorial_page.h"

#include "duels/duo_rules.h"

#include "core/pref_store.h"
#include "ui/kit/app_bar.h"
#include "ui/kit/app_button.h"
#include "ui/kit/cards.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/overlays.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/ui_language.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// Read and written under this one name; after a rename, users who already saw the tutorial would
// read as not having seen it.
const QString kDuoTutSeenKey = QStringLiteral("duo_tut_seen");
const QColor kDuoTutBomb(0xB45309);
const QColor kDuoTutGold(0xFBBF24);

enum class DuoTileLook { plain, foundBlue, foundPurple, used };

void duoPaintBomb(QPainter &p, const QRectF &box, const QColor &colour)
{
    kit::paintIcon(p, box, QStringLiteral("warning"), colour);
}

void duoPaintTile(QPainter &p, const QRectF &r, DuoTileLook look, const QString &text = QString())
{
    p.save();
    const bool dark = look != DuoTileLook::plain;
    QColor edge(0xD3D8E4);
    if (look == DuoTileLook::foundBlue)
        edge = duoPlayerColor(1);
    else if (look == DuoTileLook::foundPurple)
        edge = duoPlayerColor(2);
    else if (look == DuoTileLook::used)
        edge = QColor(0x2A2D3F);
    p.setPen(QPen(edge, dark && look != DuoTileLook::used ? 2 : 1));
    p.setBrush(dark ? QColor(0x12131B) : QColor(Qt::white));
    // Drawn one unit inside r, so that the 2-wide edge of a found tile, which lies half on each
    // side of the path, stays within r.
    p.drawRoundedRect(r.adjusted(1, 1, -1, -1), 8, 8);
    if (look == DuoTileLook::foundBlue || look == DuoTileLook::foundPurple)
        kit::paintIcon(p, QRectF(r.center() - QPointF(9, 9), QSizeF(18, 18)), QStringLiteral("check"), edge);
    if (!text.isEmpty()) {
        QFont f = p.font();
        // A tile 40 high gives 15.2 and is capped at 15; only tiles lower than about 39.5 get
        // smaller text, such as 9 for a height of 24.
        f.setPixelSize(int(qMin<qreal>(15, r.height() * 0.38)));
        f.setBold(true);
        f.setStrikeOut(look == DuoTileLook::used);
        p.setFont(f);
        p.setPen(look == DuoTileLook::used ? QColor(0x6B7090) : QColor(0x141826));
        // Words on the tiles are German: left to right whatever the UI's direction.
        p.setLayoutDirection(Qt::LeftToRight);
        p.drawText(r, Qt::AlignCenter | Qt::TextDontClip, text);
    }
    p.restore();
}

void duoPaintDot(QPainter &p, const QPointF &centre, qreal radius, const QColor &colour, bool outline = false)
{
    p.save();
    p.setPen(outline ? QPen(colour, 1.5) : Qt::NoPen);
    p.setBrush(outline ? Qt::NoBrush : QBrush(colour));
    p.drawEllipse(centre, radius, radius);
    p.restore();
}

// Rectangles of n tiles in rows of `columns`, centred in box.
QList<QRectF> duoTileGrid(const QRectF &box, int n, int columns, qreal tileW, qreal tileH, qreal gap)
{
    QList<QRectF> out;
    // Rounds up, so a part row counts: 5 tiles in 4 columns make (5 + 3) / 4 = 2 rows.
    const int rows = (n + columns - 1) / columns;
    // The block is centred as full rows: 4 columns of 62 with gaps of 8 are 272 wide. A short last
    // row starts at the left edge of that block.
    const qreal width = columns * tileW + (columns - 1) * gap;
    const qreal height = rows * tileH + (rows - 1) * gap;
    const QPointF origin(box.center().x() - width / 2, box.center().y() - height / 2);
    for (int i = 0; i < n; ++i)
        out << QRectF(origin + QPointF((i % columns) * (tileW + gap), (i / columns) * (tileH + gap)), QSizeF(tileW, tileH));
    return out;
}

} // namespace

// ---------------------------------------------------------------- position dots

DuoTutorialDots::DuoTutorialDots(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("duoTutDots"));
    setFixedHeight(10);
    m_anim.setDuration(200);
    m_anim.setStartValue(0.0);
    m_anim.setEndValue(1.0);
    connect(&m_anim, &QVariantAnimation::valueChanged, this, [this] { update(); });
}

void DuoTutorialDots::setCurrent(int index)
{
    if (index == m_current)
        return;
    // The dot being left must be recorded before m_current changes, as paintEvent shrinks it while
    // the new one grows. A change during a running animation starts over from 0, with the dot just
    // left at full width.
    m_previous = m_current;
    m_current = index;
    m_anim.stop();
    m_anim.start();
}

void DuoTutorialDots::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // When the animation is not running, t is 1: the current dot has its full width and the
    // previous one is small again.
    const qreal t = m_anim.state() == QAbstractAnimation::Running ? m_anim.currentValue().toReal() : 1.0;
    const qreal small = 7, wide = 22, gap = 6;
    auto widthOf = [&](int i) {
        // The current dot grows from 7 to 22 while the previous one shrinks from 22 to 7; at t 0.4
        // they are 13 and 16. Their sum stays 29, so the row keeps its width of 126 and does not
        // shift as it animates.
        const qreal w = i == m_current ? small + (wide - small) * t : (i == m_previous ? wide - (wide - small) * t : small);
        return w;
    };
    qreal total = 8 * gap;
    for (int i = 0; i < 9; ++i)
        total += widthOf(i);
    const QColor blue(0x4F8CFF);
    const QColor muted = appPalette().textMuted;
    // The dots advance the way the UI reads, like the buttons below them.
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    qreal x = (width() - total) / 2;
    for (int k = 0; k < 9; ++k) {
        // Slot k runs from left to right on screen; in a right-to-left UI it shows dot 8 - k,
        // which puts dot 0 at the right end.
        const int i = rtl ? 8 - k : k;
        const qreal w = widthOf(i);
        const qreal share = i == m_current ? t : (i == m_previous ? 1 - t : 0);
        QColor c;
        c.setRgbF(muted.redF() + (blue.redF() - muted.redF()) * share, muted.greenF() + (blue.greenF() - muted.greenF()) * share,
            muted.blueF() + (blue.blueF() - muted.blueF()) * share);
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawRoundedRect(QRectF(x, (height() - small) / 2, w, small), small / 2, small / 2);
        x += w + gap;
    }
}

// ---------------------------------------------------------------- illustrations

DuoSlideIllustration::DuoSlideIllustration(int slide, QWidget *parent)
    : QWidget(parent)
    , m_slide(slide)
{
    setObjectName(QStringLiteral("duoSlideArt%1").arg(slide));
    // The drawings are boards and words: they read left to right in every UI language.
    setLayoutDirection(Qt::LeftToRight);
}

void DuoSlideIllustration::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setLayoutDirection(Qt::LeftToRight);
    // With the page's minimum of 160 for the drawing, this box is 144 high, enough for the tallest
    // tile grid, the 136 of slide 7 (5 rows of 24 and 4 gaps of 4).
    const QRectF box = rect().adjusted(8, 8, -8, -8);
    const QPointF c = box.center();
    const QColor blue = duoPlayerColor(1), purple = duoPlayerColor(2);
    switch (m_slide) {
    case 1: {
        for (const auto &[x, colour] : {std::pair {c.x() - 70, blue}, std::pair {c.x() + 70, purple}}) {
            // The glow goes first and the solid dot over it: it fades from 45 percent opacity at
            // the centre to nothing at radius 56, so only the ring outside radius 30 shows.
            QRadialGradient glow(QPointF(x, c.y()), 56);
            QColor soft = colour;
            soft.setAlphaF(0.45);
            glow.setColorAt(0, soft);
            glow.setColorAt(1, Qt::transparent);
            p.setPen(Qt::NoPen);
            p.setBrush(glow);
            p.drawEllipse(QPointF(x, c.y()), 56, 56);
            duoPaintDot(p, QPointF(x, c.y()), 30, colour);
        }
        kit::paintIcon(p, QRectF(c - QPointF(16, 16), QSizeF(32, 32)), QStringLiteral("sports_kabaddi"), appPalette().text);
        break;
    }
    case 2: {
        const QList<QRectF> tiles = duoTileGrid(box, 8, 4, 62, 40, 8);
        for (int i = 0; i < tiles.size(); ++i) {
            duoPaintTile(p, tiles[i], DuoTileLook::plain);
            const QRectF corner(tiles[i].topRight() + QPointF(-16, 4), QSizeF(12, 12));
            if (i == 0 || i == 3 || i == 5)
                duoPaintDot(p, corner.center(), 5, blue);
            if (i == 2 || i == 7)
                duoPaintBomb(p, tiles[i].adjusted(20, 8, -20, -8), kDuoTutBomb);
        }
        break;
    }
    case 3: {
        const QRectF chip(c.x() - 90, c.y() - 24, 110, 48);
        p.setPen(QPen(kDuoTutGold, 2));
        p.setBrush(Qt::white);
        p.drawRoundedRect(chip, 12, 12);
        QFont f = p.font();
        f.setPixelSize(20);
        f.setBold(true);
        p.setFont(f);
        p.setPen(QColor(0x141826));
        p.drawText(chip, Qt::AlignCenter, QStringLiteral("Meer"));
        const QRectF square(chip.right() + 14, c.y() - 24, 48, 48);
        p.setPen(Qt::NoPen);
        p.setBrush(kDuoTutGold);
        p.drawRoundedRect(square, 10, 10);
        p.setPen(QColor(0x141826));
        p.drawText(square, Qt::AlignCenter, QStringLiteral("3"));
        break;
    }
    case 4: {
        const QList<QRectF> tiles = duoTileGrid(box, 8, 4, 62, 40, 8);
        for (int i = 0; i < tiles.size(); ++i)
            duoPaintTile(p, tiles[i], i < 2 ? DuoTileLook::foundBlue : DuoTileLook::plain, i == 5 ? QStringLiteral("?") : QString());
        break;
    }
    case 5: {
        const qreal r = 7, gap = 6;
        // Seven dots 14 wide with six gaps of 6 make 134, so the centres run from 60 left of the
        // middle to 60 right of it in steps of 20. Dots 7 to 13 form the second, purple row.
        const qreal width = 7 * (2 * r) + 6 * gap;
        for (int i = 0; i < 14; ++i) {
            const int row = i / 7, col = i % 7;
            duoPaintDot(p, QPointF(c.x() - width / 2 + r + col * (2 * r + gap), box.top() + 20 + row * (2 * r + gap)), r, i < 7 ? blue : purple);
        }
        QFont f = p.font();
        f.setPixelSize(40);
        p.setFont(f);
        p.drawText(QRectF(box.left(), box.top() + 60, box.width(), 60), Qt::AlignCenter, QStringLiteral("🏆"));
        break;
    }
    case 6: {
        kit::paintIcon(p, QRectF(c.x() - 92, c.y() - 20, 40, 40), QStringLiteral("timer"), kDuoTutGold);
        QFont f = p.font();
        f.setPixelSize(40);
        f.setBold(true);
        p.setFont(f);
        p.setPen(kDuoTutGold);
        p.drawText(QRectF(c.x() - 44, c.y() - 30, 150, 60), Qt::AlignVCenter | Qt::AlignLeft, codeText(QStringLiteral("30:00")));
        break;
    }
    case 7: {
        // The two lists and the bomb cells 21 and 1 must not overlap, as the blue test comes first
        // and would win. Seven words and one bomb per colour leave 9 of the 25 cells white.
        static const QList<int> blueWords {0, 4, 6, 9, 12, 14, 18}, purpleWords {2, 7, 10, 13, 16, 20, 23};
        const QList<QRectF> cells = duoTileGrid(box, 25, 5, 40, 24, 4);
        for (int i = 0; i < 25; ++i) {
            std::optional<QColor> colour;
            bool bomb = false;
            if (blueWords.contains(i) || i == 21) {
                colour = blue;
                bomb = i == 21;
            } else if (purpleWords.contains(i) || i == 1) {
                colour = purple;
                bomb = i == 1;
            }
            p.setPen(QPen(QColor(0xD3D8E4), 1));
            QColor fill = Qt::white;
            if (colour) {
                fill = *colour;
                fill.setAlphaF(0.25);
            }
            p.setBrush(fill);
            p.drawRoundedRect(cells[i], 5, 5);
            if (colour && bomb)
                duoPaintBomb(p, cells[i].adjusted(12, 3, -12, -3), *colour);
            else if (colour)
                duoPaintDot(p, cells[i].center(), 4, *colour);
        }
        break;
    }
    case 8:
        duoPaintTile(p, QRectF(c.x() - 75, c.y() - 28, 150, 56), DuoTileLook::used, QStringLiteral("Kalender"));
        break;
    case 9: {
        const QList<QRectF> tiles = duoTileGrid(box, 5, 4, 62, 40, 8);
        duoPaintTile(p, tiles[0], DuoTileLook::foundBlue);
        duoPaintTile(p, tiles[1], DuoTileLook::foundPurple);
        duoPaintTile(p, tiles[2], DuoTileLook::plain);
        duoPaintBomb(p, tiles[2].adjusted(20, 8, -20, -8), kDuoTutBomb);
        duoPaintTile(p, tiles[3], DuoTileLook::used, QStringLiteral("abc"));
        duoPaintTile(p, tiles[4], DuoTileLook::plain);
        duoPaintDot(p, tiles[4].topRight() + QPointF(-10, 10), 5, blue);
        break;
    }
    default:
        break;
    }
}

// ---------------------------------------------------------------- the sheet

DuoTutorialPage::DuoTutorialPage(std::function<void()> onClose, QWidget *parent)
    : QWidget(parent)
    , m_onClose(std::move(onClose))
{
    setObjectName(QStringLiteral("duoTutorialPage"));
    const Palette &pal = appPalette();
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(12);
    auto *head = new QHBoxLayout;
    QLabel *title = kit::label(textFor(QStringLiteral("duo_tut_title")), 16, 800, pal.text);
    head->addWidget(title, 1);
    auto *close = new IconButton(QStringLiteral("close"), textFor(QStringLiteral("close")), [this] {
        if (m_onClose)
            m_onClose();
    }, nullptr, 32);
    close->setObjectName(QStringLiteral("duoTutClose"));
    head->addWidget(close);
    col->addLayout(head);

    // A lasting holder for the drawing: show() replaces its child, while its place in the column
    // stays.
    m_art = new QWidget;
    auto *artBox = new QVBoxLayout(m_art);
    artBox->setContentsMargins(0, 0, 0, 0);
    m_art->setMinimumHeight(160);
    col->addWidget(m_art);

    m_title = kit::label(QString(), 17, 800, pal.text);
    m_title->setObjectName(QStringLiteral("duoTutSlideTitle"));
    m_title->setWordWrap(true);
    m_title->setAlignment(Qt::AlignCenter);
    col->addWidget(m_title);
    m_body = kit::label(QString(), 14, 500, pal.textSecondary);
    m_body->setObjectName(QStringLiteral("duoTutSlideBody"));
    m_body->setWordWrap(true);
    m_body->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // One height for every slide, so the card keeps its size.
    m_body->setFixedHeight(84);
    col->addWidget(m_body);

    m_dots = new DuoTutorialDots;
    col->addWidget(m_dots);

    m_buttons = new QHBoxLayout;
    m_buttons->setSpacing(10);
    col->addLayout(m_buttons);
    // Comes last, because show() fills the labels, the dots and the button row created above.
    show(0);
}

void DuoTutorialPage::pressLeft()
{
    // Nothing lies before the first slide, so the left button, labelled skip there, closes the
    // page and m_index stays as it is.
    if (m_index == 0) {
        if (m_onClose)
            m_onClose();
        return;
    }
    show(m_index - 1);
}

void DuoTutorialPage::pressRight()
{
    // Tested before moving on, so show() is not given an index past the end of the slide order.
    if (m_index == int(duoTutorialSlideOrder.size()) - 1) {
        if (m_onClose)
            m_onClose();
        return;
    }
    show(m_index + 1);
}

void DuoTutorialPage::show(int index)
{
    // Set before shownSlide() is asked for the slide number n. The number picks the drawing and
    // the text keys (7 gives duo_tut_s7_t and duo_tut_s7_d), while the index drives the dots and
    // the button labels.
    m_index = index;
    const int n = shownSlide();
    auto *artLayout = static_cast<QVBoxLayout *>(m_art->layout());
    // takeAt hands over the layout item, and deleting that item leaves its widget alive, so the
    // old drawing must be deleted too or it would stay in m_art beside the new one.
    while (QLayoutItem *item = artLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    artLayout->addWidget(new DuoSlideIllustration(n));
    m_title->setText(textFor(QStringLiteral("duo_tut_s%1_t").arg(n)));
    m_body->setText(textFor(QStringLiteral("duo_tut_s%1_d").arg(n)));
    // The labels follow pressLeft and pressRight: they read skip or done just where a press closes
    // the page.
    const bool first = index == 0, last = index == int(duoTutorialSlideOrder.size()) - 1;
    delete m_left;
    delete m_right;
    m_left = new AppButton(textFor(first ? QStringLiteral("duo_tut_skip") : QStringLiteral("duo_tut_back")), [this] { pressLeft(); },
        BtnKind::secondary);
    m_left->setObjectName(QStringLiteral("duoTutLeft"));
    m_left->setExpand(true);
    m_right = new AppButton(textFor(last ? QStringLiteral("duo_tut_done") : QStringLiteral("duo_tut_next")), [this] { pressRight(); });
    m_right->setObjectName(QStringLiteral("duoTutRight"));
    m_right->setExpand(true);
    m_buttons->addWidget(m_left, 1);
    m_buttons->addWidget(m_right, 1);
    m_dots->setCurrent(index);
}

// ---------------------------------------------------------------- showing and the flag

QCoro::Task<void> showDuoTutorial(QWidget *context)
{
    if (!context || !context->window())
        co_return;
    QPointer<ModalOverlay> overlay;
    // Captured by reference, because the page must exist before the overlay can be built around
    // it: a copy taken here would stay null and closing the page would do nothing.
    auto *page = new DuoTutorialPage([&overlay] {
        if (overlay)
            overlay->finish(true);
    });
    overlay = new ModalOverlay(context->window(), page, ModalOverlay::Placement::bottom, 560);
    co_await runModal(overlay);
    // The modal's result is not read, so skipping marks the tutorial as seen just as finishing it
    // does.
    markDuoTutorialSeen();
}

bool readDuoTutorialSeen()
{
    PrefStore &store = PrefStore::instance();
    // Until the store is loaded the answer is true, so a caller that opens the tutorial on false
    // does not open it before the real value is known. Once loaded, a missing value means not
    // seen.
    if (!store.isLoaded())
        return true;
    return store.getBool(kDuoTutSeenKey).value_or(false);
}

void markDuoTutorialSeen()
{
    PrefStore &store = PrefStore::instance();
    // Before the store is loaded nothing is written, so the flag stays as it was and the tutorial
    // can still read as unseen later.
    if (store.isLoaded())
        store.setBool(kDuoTutSeenKey, true);
}
