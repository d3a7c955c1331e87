/*
 * Shows the pet walk as a page whose contents all follow one PetWalkState. A tap on a thing goes
 * through its button's callback to the state, and the state's changed signal leads back to
 * PetWalk::sync(), which updates the scene, the progress line, the home button and the card. The
 * moving scenery skips that path: each animation step only repaints its band of the scene. The
 * state starts when the page is shown and is disposed when the sheet closes and again in the
 * destructor.
 */
#include "pet_screens/pet_walk.h"

#include "core/detached_task.h"
#include "pet_screens/pet_game_avatar.h"
#include "pet_screens/pet_game_common.h"
#include "pet_screens/pet_walk_state.h"
#include "ui/kit/app_button.h"
#include "ui/kit/cards.h"
#include "ui/kit/elements.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/small_controls.h"
#include "ui/learning/pet_drawing/pet_avatar.h"
#include "ui/speech/tts_service.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/ui_language.h"

#include <QEasingCurve>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <cmath>

namespace {

// The second control point has y 1.275, above the end value 1, so the scale runs past full size
// before it settles.
QEasingCurve walkPopCurve()
{
    QEasingCurve c(QEasingCurve::BezierSpline);
    c.addCubicBezierSegment(QPointF(0.175, 0.885), QPointF(0.32, 1.275), QPointF(1, 1));
    return c;
}

// The name of a thing in the pet's language: left to right in its own isolate, at the reading
// start of the line.
QLabel *walkWordLabel(const QString &text, Qt::LayoutDirection direction, qreal size, int weight, const QColor &colour)
{
    // The text is isolated before the reading direction is applied, so the name keeps its own
    // order inside a right-to-left line.
    QLabel *l = kit::label(petReadingLine(isolated(text), direction), size, weight, colour);
    l->setTextFormat(Qt::PlainText);
    return l;
}

} // namespace

// ---------------------------------------------------------------- item button

PetWalkItemButton::PetWalkItemButton(QString emoji, std::function<void()> onTap, QWidget *parent)
    : QWidget(parent)
    , m_emoji(std::move(emoji))
    , m_onTap(std::move(onTap))
{
    // The 6 extra pixels are split unevenly: the disc is painted at (3, 1), which leaves 3 on each
    // side, 1 above and 5 below, where the shadow falls.
    setFixedSize(int(petwalk::kItemSize) + 6, int(petwalk::kItemSize) + 6);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setAccessibleName(m_emoji);
}

void PetWalkItemButton::popIn()
{
    // m_pop is never cleared, so a thing pops in once and later calls do nothing. The scale test
    // does the same where animations are off and no m_pop is made.
    if (m_pop || m_scale >= 1)
        return;
    if (kit::animationsOff()) {
        m_scale = 1;
        update();
        return;
    }
    m_pop = new QVariantAnimation(this);
    m_pop->setStartValue(0.0);
    m_pop->setEndValue(1.0);
    m_pop->setDuration(petwalk::kPopMs);
    m_pop->setEasingCurve(walkPopCurve());
    connect(m_pop, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_scale = v.toDouble();
        update();
    });
    m_pop->start();
}

void PetWalkItemButton::click()
{
    // Calling an empty std::function throws, so a button without a callback ignores the tap.
    if (m_onTap)
        m_onTap();
}

QSize PetWalkItemButton::sizeHint() const
{
    return size();
}

void PetWalkItemButton::paintEvent(QPaintEvent *)
{
    // The scale starts at 0, so a button shown before its pop begins paints nothing.
    if (m_scale <= 0)
        return;
    // The raised disc with its emoji is drawn once per thing and size; a frame copies it.
    const qreal dpr = devicePixelRatioF();
    // Size and emoji are fixed after construction, so only a new pixel ratio, as after a move to
    // another screen, makes the face stale.
    if (m_face.isNull() || m_face.devicePixelRatio() != dpr) {
        m_face = QPixmap((QSizeF(size()) * dpr).toSize());
        // Set before the painter opens, so the drawing below uses widget coordinates. At ratio 2
        // the pixmap has twice the pixels along each side.
        m_face.setDevicePixelRatio(dpr);
        m_face.fill(Qt::transparent);
        QPainter f(&m_face);
        f.setRenderHint(QPainter::Antialiasing);
        const double d = petwalk::kItemSize;
        const QRectF disc(3, 1, d, d);
        f.setPen(Qt::NoPen);
        // The shadow is drawn first and 2.5 lower. The disc over it has alpha 179 of 255, about 70
        // percent, so the meadow shows through.
        f.setBrush(QColor(0, 0, 0, 38));
        f.drawEllipse(disc.translated(0, 2.5));
        f.setBrush(QColor(255, 255, 255, 179));
        f.drawEllipse(disc);
        drawPetEmoji(f, QRectF(disc.center() - QPointF(15, 15), QSizeF(30, 30)), m_emoji, 24);
    }
    QPainter p(this);
    if (m_scale == 1) {
        p.drawPixmap(0, 0, m_face);
        return;
    }
    // Growing from the disc's centre while it pops in.
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QPointF centre(3 + petwalk::kItemSize / 2, 1 + petwalk::kItemSize / 2);
    // Painter transforms apply to points in reverse order: the centre moves to the origin, is
    // scaled there and moves back, so it stays put at every scale.
    p.translate(centre);
    p.scale(m_scale, m_scale);
    p.translate(-centre);
    p.drawPixmap(0, 0, m_face);
}

void PetWalkItemButton::mouseReleaseEvent(QMouseEvent *e)
{
    // The pointer may leave while the button is held, so a release outside the widget cancels the
    // tap.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        click();
}

void PetWalkItemButton::keyPressEvent(QKeyEvent *e)
{
    // Other keys go to QWidget, which leaves them unaccepted so that the parent can handle them.
    if (e->key() == Qt::Key_Space || e->key() == Qt::Key_Return)
        click();
    else
        QWidget::keyPressEvent(e);
}

// ---------------------------------------------------------------- scene

PetWalkScene::PetWalkScene(PetWalkState *state, const PetLook &look, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_look(look)
{
    setObjectName(QStringLiteral("petWalkScene"));
    setLayoutDirection(Qt::LeftToRight);
    setFixedHeight(int(petwalk::kSceneHeight));
    setMinimumWidth(280);
    m_avatar = petGameAvatar(m_look, m_state->reaction(), petwalk::kAvatarSize, QStringLiteral("happy"), this);
    m_avatar->setObjectName(QStringLiteral("petWalkAvatar"));
    m_avatar->setFixedSize(int(petwalk::kAvatarSize), int(petwalk::kAvatarSize));
    for (int i = 0; i < m_state->items().size(); ++i) {
        // The button's index is the item's index in the state, and sync() and place() rely on that
        // too. Buttons are therefore hidden when found, not removed from the list.
        auto *b = new PetWalkItemButton(m_state->items().at(i).emoji, [this, i] { m_state->onItemTap(i); }, this);
        b->setObjectName(QStringLiteral("petWalkItem%1").arg(i));
        // Hidden explicitly, so that showing the scene does not bring it up; sync() decides when
        // it appears.
        b->hide();
        m_buttons.append(b);
    }
    // The band has to cover the boxes drawn in paintEvent(). At height 224 they span 89.4 to
    // 134.4, and the band runs from 88 to 135. Change both together.
    if (QVariantAnimation *scenery = m_state->scenery())
        connect(scenery, &QVariantAnimation::valueChanged, this, [this] {
            // Only the band the scenery moves in.
            update(QRect(0, int(height() - 89.6 - 46), width(), 47));
        });
    sync();
}

PetWalkItemButton *PetWalkScene::itemButton(int index) const
{
    if (index < 0 || index >= m_buttons.size())
        return nullptr;
    PetWalkItemButton *b = m_buttons.at(index);
    // isHidden() tells only whether the button itself was hidden, so the answer also holds while
    // the window is not on screen.
    return b && !b->isHidden() ? b : nullptr;
}

void PetWalkScene::sync()
{
    const PetAvatarLook wanted = petGameAvatarLook(m_look, m_state->reaction(), petwalk::kAvatarSize);
    // Changes that keep the reaction leave the avatar untouched.
    if (m_avatar->look().reaction != wanted.reaction)
        m_avatar->setLook(wanted);
    const int shown = std::min(m_state->shown(), int(m_buttons.size()));
    for (int i = 0; i < m_buttons.size(); ++i) {
        PetWalkItemButton *b = m_buttons.at(i);
        if (!b)
            continue;
        // With three things shown and item 1 found, buttons 0 and 2 are on. The others keep their
        // places.
        const bool on = i < shown && !m_state->isFound(i);
        if (on && b->isHidden()) {
            b->show();
            b->raise();
            b->popIn();
        } else if (!on && !b->isHidden()) {
            b->hide();
        }
    }
}

QSize PetWalkScene::sizeHint() const
{
    return QSize(560, int(petwalk::kSceneHeight));
}

void PetWalkScene::resizeEvent(QResizeEvent *)
{
    place();
}

void PetWalkScene::place()
{
    const double w = width();
    const double h = height();
    m_avatar->move(int(std::round((w - petwalk::kAvatarSize) / 2)), int(std::round(h - 4 - petwalk::kAvatarSize)));
    for (int i = 0; i < m_buttons.size(); ++i) {
        if (PetWalkItemButton *b = m_buttons.at(i)) {
            // The place depends on the width, so each resize computes it anew. Its y counts
            // upwards from the scene's bottom edge.
            const QPointF at = petwalk::itemPlace(i, w);
            // The disc's left and bottom edges; the widget has 3 spare on each side, 5 below.
            b->move(int(std::round(at.x() - 3)), int(std::round(h - at.y() - petwalk::kItemSize - 5)));
        }
    }
}

void PetWalkScene::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QRectF r = rect();
    // The sky and the grass change only with the size: drawn once, then copied every frame.
    const qreal dpr = devicePixelRatioF();
    // The key is both size and pixel ratio, since either one changes the pixels needed.
    if (m_backdrop.isNull() || m_backdrop.deviceIndependentSize() != r.size() || m_backdrop.devicePixelRatio() != dpr) {
        m_backdrop = QPixmap((r.size() * dpr).toSize());
        m_backdrop.setDevicePixelRatio(dpr);
        m_backdrop.fill(Qt::transparent);
        QPainter b(&m_backdrop);
        b.setRenderHint(QPainter::Antialiasing);
        QLinearGradient g(r.topLeft(), r.bottomLeft());
        g.setColorAt(0, QColor(0x9F, 0xD8, 0xFF));
        // The two close stops, 0.55 and 0.56, make the horizon a sharp edge. At height 224 it lies
        // at about 123 to 125, and the scenery's base at 134.4 stands on the grass.
        g.setColorAt(0.55, QColor(0xD9, 0xF1, 0xFF));
        g.setColorAt(0.56, QColor(0x7C, 0xCF, 0x6A));
        g.setColorAt(1, QColor(0x5F, 0xB6, 0x53));
        b.setPen(Qt::NoPen);
        b.setBrush(g);
        b.drawRoundedRect(r, 16, 16);
    }
    p.drawPixmap(0, 0, m_backdrop);
    // The scenery (it stays clear of the rounded corners): 36-px emoji 64 apart, standing just under the horizon.
    const double left = petwalk::sceneryLeft(m_state->sceneryValue(), r.width());
    const double bottom = r.height() - 89.6;
    const QStringList &row = petwalk::sceneryRow();
    for (int i = 0; i < row.size(); ++i) {
        const QRectF box(left + 64.0 * i, bottom - 45, 45, 45);
        // Skips emoji wholly outside the scene. With left at -130, box 1 ends at -21 and is
        // skipped, while box 2 spans -2 to 43 and is drawn.
        if (box.right() < 0 || box.left() > r.width())
            continue;
        drawPetEmoji(p, box, row.at(i), 36);
    }
}

// ---------------------------------------------------------------- page

PetWalk::PetWalk(QString talkLang, QString uiLang, PetLook look, PetChangedCallback onPetChanged, QWidget *parent)
    : QWidget(parent)
    , m_look(std::move(look))
    , m_state(new PetWalkState(std::move(talkLang), std::move(uiLang), std::move(onPetChanged), this))
{
    setObjectName(QStringLiteral("petWalk"));
    const Palette &pal = appPalette();
    m_scene = new PetWalkScene(m_state, m_look);
    m_info = new QWidget;
    m_info->setObjectName(QStringLiteral("petWalkInfo"));
    // Maximum keeps the card area from growing taller than its content; the progress line does the
    // same.
    m_info->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    auto *infoCol = new QVBoxLayout(m_info);
    infoCol->setContentsMargins(0, 0, 0, 0);
    m_progress = kit::label(QString(), 13, 700, pal.textSecondary);
    m_progress->setObjectName(QStringLiteral("petWalkProgress"));
    m_progress->setAlignment(Qt::AlignCenter);
    m_progress->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    m_home = new AppButton(textFor(QStringLiteral("pet_walk_home")), [this] { closePetSheet(this); });
    m_home->setObjectName(QStringLiteral("petWalkHome"));
    m_home->setExpand(true);
    m_home->hide();
    auto *sheet = new SheetHeader(textFor(QStringLiteral("pet_walk_title")), { m_scene, m_info, m_progress, m_home },
        nullptr, [this] { closePetSheet(this); });
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->addWidget(sheet);
    connect(m_state, &PetWalkState::changed, this, &PetWalk::sync);
    // m_shownFound starts at -1, so this first call differs even from zero finds and builds the
    // hint.
    sync();
}

PetWalk::~PetWalk()
{
    // The state is a child object, deleted only after this body, so it is still valid here. After
    // a normal close this is a second dispose() call.
    m_state->dispose();
}

void PetWalk::closed()
{
    m_state->dispose();
    // The name the speaker read out ends with the sheet.
    if (m_spoke)
        startDetached(TtsService::instance().stop());
}

bool PetWalk::eventFilter(QObject *watched, QEvent *event)
{
    // The speaker is rebuilt with each card, so it is known by its object name. The filter only
    // takes note; the event still reaches the button.
    if (watched->objectName() == QLatin1String("petWalkListen")
        && (event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::KeyPress))
        m_spoke = true;
    return QWidget::eventFilter(watched, event);
}

void PetWalk::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    // A page can be shown more than once. The flag keeps the close watcher from being added twice,
    // while start() runs on every show.
    if (!m_watchingSheet)
        m_watchingSheet = watchPetSheetClose(this, [this] { closed(); });
    m_state->start();
}

void PetWalk::changeEvent(QEvent *e)
{
    QWidget::changeEvent(e);
    if (e->type() == QEvent::LayoutDirectionChange) {
        // The name's label was built for the old direction; -1 matches no count and forces sync()
        // to rebuild the card.
        m_shownFound = -1;
        sync();
    }
}

void PetWalk::sync()
{
    m_scene->sync();
    m_progress->setText(petReadingLine(m_state->progressText(), layoutDirection()));
    m_home->setVisible(m_state->done());
    const int found = int(m_state->found().size());
    // Changes without a new find stop here, so the speaker keeps its focus and is not replaced
    // under the user's hand.
    if (found == m_shownFound)
        return;
    m_shownFound = found;
    QLayout *col = m_info->layout();
    while (QLayoutItem *item = col->takeAt(0)) {
        if (QWidget *w = item->widget()) {
            // Off the screen at once; deleted once the event that rebuilt it has returned.
            w->hide();
            w->deleteLater();
        }
        // takeAt() hands over the layout item, which does not own its widget, so each needs its
        // own deletion.
        delete item;
    }
    const Palette &pal = appPalette();
    const std::optional<WalkItem> last = m_state->lastFound();
    if (!last) {
        QLabel *hint = kit::label(textFor(QStringLiteral("pet_walk_tap")), 12, 500, pal.textMuted);
        hint->setObjectName(QStringLiteral("petWalkHint"));
        hint->setAlignment(Qt::AlignCenter);
        hint->setWordWrap(true);
        col->addWidget(hint);
        return;
    }
    auto *body = new QWidget;
    auto *row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    auto *emoji = new QLabel(last->emoji);
    emoji->setTextFormat(Qt::PlainText);
    emoji->setFont(petEmojiFont(30));
    row->addWidget(emoji);
    auto *words = new QVBoxLayout;
    words->setSpacing(2);
    const QString name = last->name(m_state->talkLang());
    QLabel *nameLabel = walkWordLabel(name, layoutDirection(), 18, 900, pal.text);
    nameLabel->setObjectName(QStringLiteral("petWalkName"));
    words->addWidget(nameLabel);
    QLabel *meaning = kit::label(last->meaning(m_state->uiLang()), 12, 500, pal.textMuted);
    meaning->setObjectName(QStringLiteral("petWalkMeaning"));
    meaning->setTextFormat(Qt::PlainText);
    words->addWidget(meaning);
    row->addLayout(words, 1);
    // Gets the same string as the name label, so what is heard matches what is read.
    auto *listen = new ListenButton(name);
    listen->setObjectName(QStringLiteral("petWalkListen"));
    listen->setToolTip(textFor(QStringLiteral("pet_voice_listen")));
    listen->setAccessibleName(listen->toolTip());
    // Feeds eventFilter(), which looks for the object name set above.
    listen->installEventFilter(this);
    row->addWidget(listen, 0, Qt::AlignVCenter);
    auto *card = new AppCard(body, QMargins(14, 12, 14, 12));
    card->setObjectName(QStringLiteral("petWalkCard"));
    col->addWidget(card);
}
