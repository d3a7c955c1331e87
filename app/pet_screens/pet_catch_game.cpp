/*
 * Draws the catch game: an avatar on a stage, a ball that flies over it, and below them a word
 * with a grid of answer tiles. The rules live in PetCatchGameState; a tap on a tile goes to its
 * tap method, and its changed signal brings control back to sync. sync compares the avatar and the
 * ball with the state, then empties the body and builds it again for the current phase. Widgets in
 * the body therefore last only until the next change, and nothing may hold on to them.
 */
#include "pet_screens/pet_catch_game.h"

#include "core/detached_task.h"
#include "pet_screens/pet_catch_state.h"
#include "pet_screens/pet_game_avatar.h"
#include "pet_screens/pet_game_common.h"
#include "ui/kit/app_button.h"
#include "ui/kit/cards.h"
#include "ui/kit/elements.h"
#include "ui/kit/kit_style.h"
#include "ui/learning/pet_drawing/pet_avatar.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <cmath>

namespace {

constexpr int kCatchStageHeight = 150;
// Centred in the 150 px stage, the avatar has 5 px free above and below.
constexpr double kCatchAvatarSize = 140;
const QColor kCatchRight(0x34, 0xD3, 0x99);
const QColor kCatchWrong(0xFB, 0x71, 0x85);

} // namespace

// ---------------------------------------------------------------- ball

PetCatchBall::PetCatchBall(QWidget *parent)
    : QWidget(parent)
{
    // The ball lies over the whole stage, so without this it would take the mouse events meant for
    // what is under it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setObjectName(QStringLiteral("petCatchBall"));
    // It covers the stage it flies over, whatever size the stage takes.
    if (parent) {
        parent->installEventFilter(this);
        setGeometry(parent->rect());
    }
}

bool PetCatchBall::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    // The resize is only observed; the base result lets the stage handle the event itself.
    return QWidget::eventFilter(watched, event);
}

// Maps progress to the ball's place, size and opacity, with bottom as the distance from the
// stage's lower edge. At 0 it is -80 with scale 0.6, so the ball starts out of sight below the
// stage; at 0.8 it is 16 with scale 0.92, still opaque; at 0.9 the opacity is about 0.5; at 1 the
// ball is 40 up, full size and invisible.
PetCatchBall::Pose PetCatchBall::poseAt(double v)
{
    v = std::clamp(v, 0.0, 1.0);
    Pose p;
    p.bottom = 40 - 120 * (1 - v);
    p.scale = 0.6 + 0.4 * v;
    p.opacity = v <= 0.8 ? 1.0 : std::max(0.0, (1 - v) / 0.2);
    return p;
}

void PetCatchBall::fly()
{
    if (kit::animationsOff()) {
        // Progress 1 is the invisible end of the flight, so with animations off no ball is seen.
        setProgress(1);
        return;
    }
    if (!m_anim) {
        m_anim = new QVariantAnimation(this);
        m_anim->setStartValue(0.0);
        m_anim->setEndValue(1.0);
        m_anim->setDuration(PetCatchGameState::kBallMs);
        connect(m_anim, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) { setProgress(v.toDouble()); });
    }
    // Stopped first because start does nothing to a running animation; a second ball soon after
    // the first then flies from the beginning.
    m_anim->stop();
    m_anim->start();
}

void PetCatchBall::setProgress(double v)
{
    m_v = v;
    update();
}

void PetCatchBall::paintEvent(QPaintEvent *)
{
    const Pose pose = poseAt(m_v);
    if (pose.opacity <= 0)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(pose.opacity);
    const double side = 38; // the 30-px emoji's own square, drawn unscaled at full size
    // Moves the origin to the ball's centre, so the scaling below grows it around its middle. In a
    // 150 px stage the centre ends at 150 - 40 - 19 = 91.
    p.translate(width() / 2.0, height() - pose.bottom - side / 2);
    p.scale(pose.scale, pose.scale);
    drawPetEmoji(p, QRectF(-side / 2, -side / 2, side, side), QStringLiteral("⚽"), 30);
}

// ---------------------------------------------------------------- tiles

PetCatchTile::PetCatchTile(int index, QString text, Mark mark, bool enabled, std::function<void(int)> onTap, QWidget *parent)
    : QWidget(parent)
    , m_index(index)
    , m_text(std::move(text))
    , m_mark(mark)
    , m_onTap(std::move(onTap))
{
    setObjectName(QStringLiteral("petCatchOption%1").arg(index));
    // Qt gives a disabled widget no mouse or key input, so the handlers below need no check of
    // their own.
    setEnabled(enabled);
    setCursor(enabled ? Qt::PointingHandCursor : Qt::ArrowCursor);
    setFocusPolicy(enabled ? Qt::TabFocus : Qt::NoFocus);
    setAccessibleName(m_text);
}

QColor PetCatchTile::ballColour(int index)
{
    static const QColor colours[] = {
        QColor(0xF5, 0x9E, 0x0B), // amber
        QColor(0x3B, 0x82, 0xF6), // blue
        QColor(0xEC, 0x48, 0x99), // pink
        QColor(0x8B, 0x5C, 0xF6), // violet
    };
    // The second modulo keeps negative indexes inside the table: -1 gives 3 (violet), and 5 gives
    // 1 (blue).
    return colours[((index % 4) + 4) % 4];
}

void PetCatchTile::paintEvent(QPaintEvent *)
{
    const Palette &pal = appPalette();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // A 2 px pen reaches 1 px beyond the box on each side, so the inset keeps a marked tile's
    // border from being cut off.
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    QColor fill = pal.surface;
    QColor border = pal.border;
    if (m_mark == Mark::right) {
        fill = kit::blend(kit::alpha(kCatchRight, 0.2), pal.surface);
        border = kCatchRight;
    } else if (m_mark == Mark::wrong) {
        fill = kit::blend(kit::alpha(kCatchWrong, 0.2), pal.surface);
        border = kCatchWrong;
    }
    p.setPen(QPen(border, m_mark == Mark::none ? 1 : 2));
    p.setBrush(fill);
    p.drawRoundedRect(box, 14, 14);

    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const double dot = 14;
    const double pad = 14;
    // The dot leads in reading order, on the right in a right-to-left layout. Left to right, the
    // box starts at 1, the dot at 15 and the text at 37, and the text stops 14 px before the far
    // edge.
    const double dotX = rtl ? box.right() - pad - dot : box.left() + pad;
    p.setPen(Qt::NoPen);
    p.setBrush(ballColour(m_index));
    p.drawEllipse(QRectF(dotX, box.center().y() - dot / 2, dot, dot));

    const QFont f = kit::font(13.5, 700);
    p.setFont(f);
    p.setPen(pal.text);
    const QRectF textBox = rtl ? QRectF(box.left() + pad, box.top(), dotX - 8 - box.left() - pad, box.height())
                               : QRectF(dotX + dot + 8, box.top(), box.right() - pad - dotX - dot - 8, box.height());
    const QString shown = QFontMetricsF(f).elidedText(m_text, Qt::ElideRight, textBox.width());
    p.drawText(textBox, Qt::AlignVCenter | (rtl ? Qt::AlignRight : Qt::AlignLeft), shown);
}

void PetCatchTile::mouseReleaseEvent(QMouseEvent *e)
{
    // Counts only when the button is released over the tile, so dragging off it cancels the tap.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && m_onTap)
        m_onTap(m_index);
}

void PetCatchTile::keyPressEvent(QKeyEvent *e)
{
    if ((e->key() == Qt::Key_Space || e->key() == Qt::Key_Return) && m_onTap)
        m_onTap(m_index);
    else
        QWidget::keyPressEvent(e);
}

PetCatchGrid::PetCatchGrid(QList<PetCatchTile *> tiles, QWidget *parent)
    : QWidget(parent)
    , m_tiles(std::move(tiles))
{
    for (PetCatchTile *t : m_tiles)
        t->setParent(this);
    QSizePolicy sp(QSizePolicy::Preferred, QSizePolicy::Preferred);
    sp.setHeightForWidth(true);
    setSizePolicy(sp);
}

int PetCatchGrid::heightForWidth(int w) const
{
    // Rounds up, so three tiles take two rows. With four tiles at width 480 a tile is 236 wide and
    // about 69.4 high, and two rows with the 8 px gap need 146.8, returned as 147. An empty grid
    // returns early, as the gap term would go negative.
    const qsizetype rows = (m_tiles.size() + 1) / 2;
    if (rows == 0)
        return 0;
    const double tileH = ((w - 8) / 2.0) / 3.4;
    return int(std::ceil(rows * tileH + (rows - 1) * 8));
}

QSize PetCatchGrid::sizeHint() const
{
    // Once laid out, the hint is the height the tiles take at the width the grid has.
    const int w = width() > 0 ? width() : 480;
    return QSize(480, heightForWidth(w));
}

void PetCatchGrid::resizeEvent(QResizeEvent *)
{
    const double tileW = (width() - 8) / 2.0;
    // The same ratio and gaps as in heightForWidth; changing one without the other would cut off
    // tiles or leave space below them.
    const double tileH = tileW / 3.4;
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    for (qsizetype i = 0; i < m_tiles.size(); ++i) {
        const int col = int(i % 2);
        const int row = int(i / 2);
        // At width 480 the first column sits at 0 and the second at 244; right to left they swap,
        // so the first answer stays first in reading order.
        const double x = rtl ? width() - (col + 1) * tileW - col * 8 : col * (tileW + 8);
        m_tiles.at(i)->setGeometry(QRectF(x, row * (tileH + 8), tileW, tileH).toRect());
    }
}

// ---------------------------------------------------------------- page

PetCatchGame::PetCatchGame(QString uiLang, PetLook look, PetChangedCallback onPetChanged, QWidget *parent)
    : QWidget(parent)
    , m_look(std::move(look))
    , m_state(new PetCatchGameState(std::move(uiLang), std::move(onPetChanged), this))
{
    setObjectName(QStringLiteral("petCatchGame"));
    auto *stage = new QWidget;
    stage->setObjectName(QStringLiteral("petCatchStage"));
    stage->setFixedHeight(kCatchStageHeight);
    auto *stageCol = new QVBoxLayout(stage);
    stageCol->setContentsMargins(0, 0, 0, 0);
    m_avatar = petGameAvatar(m_look, m_state->reaction(), kCatchAvatarSize);
    m_avatar->setFixedSize(int(kCatchAvatarSize), int(kCatchAvatarSize));
    stageCol->addWidget(m_avatar, 0, Qt::AlignCenter);
    m_ball = new PetCatchBall(stage);
    // Keeps the ball above the avatar, its sibling on the stage.
    m_ball->raise();
    m_body = new QWidget;
    m_body->setObjectName(QStringLiteral("petCatchBody"));
    // No maximum height: the sheet's measure of the body takes the grid's height at its own width,
    // so both rows of answers are laid out (and scroll when the window is short).
    auto *bodyCol = new QVBoxLayout(m_body);
    bodyCol->setContentsMargins(0, 0, 0, 0);
    bodyCol->setSpacing(10);
    auto *sheet = new SheetHeader(
        textFor(QStringLiteral("pet_catch_title")), { stage, m_body }, nullptr, [this] { closePetSheet(this); });
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->addWidget(sheet);
    // Connected and drawn once before start, so a change that start reports finds the avatar, ball
    // and body already in place.
    connect(m_state, &PetCatchGameState::changed, this, &PetCatchGame::sync);
    sync();
    m_state->start();
}

PetCatchGame::~PetCatchGame()
{
    // The state is a child object and still exists here, as children are deleted later in the base
    // destructor. Closing the sheet also disposes it, so dispose has to stand a second call.
    m_state->dispose();
}

void PetCatchGame::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    // Tried again at the next show as long as no watch has been set up.
    if (!m_watchingSheet)
        m_watchingSheet = watchPetSheetClose(this, [this] { m_state->dispose(); });
}

void PetCatchGame::changeEvent(QEvent *e)
{
    QWidget::changeEvent(e);
    if (e->type() == QEvent::LayoutDirectionChange)
        sync();
}

QList<PetCatchTile *> PetCatchGame::tiles() const
{
    return m_grid ? m_grid->tiles() : QList<PetCatchTile *>();
}

void PetCatchGame::sync()
{
    const PetAvatarLook wanted = petGameAvatarLook(m_look, m_state->reaction(), kCatchAvatarSize);
    // The look is replaced only for a different reaction, so a change elsewhere in the game leaves
    // the avatar alone.
    if (m_avatar->look().reaction != wanted.reaction)
        m_avatar->setLook(wanted);
    // A new count marks a new ball. Recording it first means that later syncs for the same ball do
    // not launch it again.
    if (m_state->ballCount() != m_ballsSeen) {
        m_ballsSeen = m_state->ballCount();
        if (m_state->ballFlies())
            m_ball->fly();
    }
    // Without a pick or a flying ball, progress 1 hides whatever was left of the last one.
    if (!m_state->pick() || !m_state->ballFlies())
        m_ball->setProgress(1);

    QLayout *col = m_body->layout();
    // takeAt hands over the layout item alone; the widget in it stays a child of the body and has
    // to be removed separately.
    while (QLayoutItem *item = col->takeAt(0)) {
        if (QWidget *w = item->widget()) {
            // Off the screen at once; deleted once the event that rebuilt it has returned.
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    // The old grid is only waiting to be deleted. The end and error phases return without a new
    // one, and tiles() then gives an empty list.
    m_grid = nullptr;
    const Palette &pal = appPalette();
    using Phase = PetCatchGameState::Phase;
    const Phase phase = m_state->phase();
    if (phase == Phase::end) {
        QLabel *score = kit::label(petReadingLine(m_state->scoreText(), layoutDirection()), 24, 900, pal.text);
        score->setObjectName(QStringLiteral("petCatchScore"));
        score->setAlignment(Qt::AlignCenter);
        col->addWidget(score);
        auto *again = new AppButton(textFor(QStringLiteral("pet_catch_again")), [this] { m_state->playAgain(); });
        again->setObjectName(QStringLiteral("petCatchAgain"));
        again->setExpand(true);
        col->addWidget(again);
        return;
    }
    if (phase == Phase::none) {
        QLabel *error = kit::label(textFor(QStringLiteral("pet_load_error")), 13, 500, pal.text);
        error->setObjectName(QStringLiteral("petCatchError"));
        error->setAlignment(Qt::AlignCenter);
        error->setWordWrap(true);
        col->addWidget(error);
        return;
    }
    QLabel *hint = kit::label(textFor(QStringLiteral("pet_catch_hint")), 12, 500, pal.textSecondary);
    hint->setObjectName(QStringLiteral("petCatchHint"));
    hint->setAlignment(Qt::AlignCenter);
    hint->setWordWrap(true);
    col->addWidget(hint);
    // Server and pack text: plain, in its own direction.
    QLabel *word = kit::label(m_state->shownWord(), 24, 900, pal.text);
    word->setObjectName(QStringLiteral("petCatchWord"));
    word->setTextFormat(Qt::PlainText);
    word->setAlignment(Qt::AlignCenter);
    word->setWordWrap(true);
    col->addWidget(word);
    QList<PetCatchTile *> tiles;
    const QStringList options = m_state->options();
    const auto pick = m_state->pick();
    const bool enabled = m_state->takesTaps();
    for (int i = 0; i < options.size(); ++i) {
        PetCatchTile::Mark mark = PetCatchTile::Mark::none;
        // pick holds the tapped index first and the right one second. With (2, 0) tile 0 is marked
        // right and tile 2 wrong; with (1, 1) the right mark is tested first, so tile 1 shows only
        // that.
        if (pick && i == pick->second)
            mark = PetCatchTile::Mark::right;
        else if (pick && i == pick->first)
            mark = PetCatchTile::Mark::wrong;
        tiles.append(new PetCatchTile(i, options.at(i), mark, enabled, [this](int index) {
            // tap is a coroutine, and this callback is a plain function that cannot await it, so
            // it is started detached.
            startDetached(m_state->tap(index));
        }));
    }
    m_grid = new PetCatchGrid(tiles);
    m_grid->setObjectName(QStringLiteral("petCatchGrid"));
    col->addWidget(m_grid);
    QLabel *progress = kit::label(petReadingLine(m_state->progressText(), layoutDirection()), 12, 700, pal.textSecondary);
    progress->setObjectName(QStringLiteral("petCatchProgress"));
    progress->setAlignment(Qt::AlignCenter);
    col->addWidget(progress);
}
