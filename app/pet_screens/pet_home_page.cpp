/*
 * Builds the pet's home page and the sheet for choosing a weather city. The page makes its widgets
 * once, and from then on PetHomePageState is the single source of what they show: its changed
 * signal runs rebuild, which copies the state into the widgets and lets the scene sync itself.
 * Taps, drops and room choices go the other way, as calls on the state, and come back as another
 * rebuild when it signals a change. Parts that are costly or short-lived, such as the speech
 * bubble, menu bars, action strip, ball and need chips, are made again only when a remembered key
 * or counter differs, so rebuild can run as often as needed.
 */
#include "pet_screens/pet_screens_pages.h"

#include "core/detached_task.h"
#include "core/user_profile.h"
#include "pet/pet_pages.h"
#include "pet_screens/pet_home_controls.h"
#include "pet_screens/pet_home_state.h"
#include "pet_screens/pet_room.h"
#include "pet_screens/pet_speech_bubble.h"
#include "state/app_state.h"
#include "ui/kit/app_button.h"
#include "ui/kit/elements.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/menu_bar_hook.h"
#include "ui/kit/overlays.h"
#include "ui/kit/pointer_tracker.h"
#include "ui/kit/press_controls.h"
#include "ui/learning/pet_drawing/pet_avatar.h"
#include "ui/painters/feature_painters.h"
#include "ui/texts/text_lookup.h"
#include "ui/values/digits.h"

#include <QDragEnterEvent>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>
#include <cmath>

namespace {

const QColor kNavy(0x1E, 0x2A, 0x4A);
// A hard one-pixel shadow stands in for the soft one; lighter, so thin Persian strokes stay white.
const QColor kChromeShadow(0, 0, 0, 90);

// White over dark scenes and navy over light ones; the painted buttons and the menu bars both take
// their colour from here, so they stay matched.
QColor chromeColour(bool dark)
{
    return dark ? QColor(Qt::white) : kNavy;
}

// Draws the chrome's glyphs: the shadow pass first over dark scenes, then the glyphs themselves.
void paintChrome(bool dark, const std::function<void(const QPointF &, const QColor &)> &draw)
{
    if (dark)
        draw(QPointF(0, 1), kChromeShadow);
    draw(QPointF(), chromeColour(dark));
}

// The same shadow choice as paintChrome, in the list form makeFeatureMenuBar takes. An empty list
// means no shadow, which is the light scene's case.
QList<LabelShadow> chromeShadows(bool dark)
{
    if (!dark)
        return {};
    return { { QPointF(0, 1), QColor(0, 0, 0, 153) } };
}

// An icon (and optional text) in the chrome colour, with the chrome's shadow over dark scenes.
class PetChromeButton : public QWidget {
public:
    // The text starts empty and the chrome light; the page sets both, along with the current icon,
    // on each rebuild.
    PetChromeButton(QString icon, int iconSize, std::function<void()> onTap, QWidget *parent)
        : QWidget(parent), m_icon(std::move(icon)), m_iconSize(iconSize), m_onTap(std::move(onTap))
    {
        setCursor(Qt::PointingHandCursor);
        setMinimumHeight(36);
    }
    void setIcon(const QString &icon)
    {
        m_icon = icon;
        update();
    }
    QString icon() const { return m_icon; }
    // The text is part of the size hint, so the layout has to be told as well as the painter.
    // Changing the icon or the darkness keeps the size, and a repaint is enough there.
    void setText(const QString &text)
    {
        m_text = text;
        updateGeometry();
        update();
    }
    QString text() const { return m_text; }
    void setDark(bool dark)
    {
        m_dark = dark;
        update();
    }
    // The one way a tap is carried out, whether it comes from the mouse or from code calling it
    // directly. An empty callback still gives the haptic tick and then does nothing.
    void click()
    {
        hapticFeedback(HapticKind::light);
        if (m_onTap)
            m_onTap();
    }
    // Eight pixels of room on each side of the icon, plus a gap of 4 and the text if there is one.
    // A 22 px icon alone asks for 38 by 36; a 14 px icon with a 40 px text asks for 14 + 16 + 4 +
    // 40 = 74 by 36. The font must be the one paintEvent uses, or the text would not fit.
    QSize sizeHint() const override
    {
        int w = m_iconSize + 16;
        if (!m_text.isEmpty())
            w += 4 + QFontMetrics(kit::font(12, 900)).horizontalAdvance(m_text);
        return QSize(w, 36);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        // This width already holds the 4 px gap, so an empty text adds nothing and the icon sits
        // alone in the middle.
        const double textWidth = m_text.isEmpty() ? 0 : 4 + QFontMetrics(kit::font(12, 900)).horizontalAdvance(m_text);
        const double total = m_iconSize + textWidth;
        const double x0 = (width() - total) / 2;
        // Icon and text are centred as one block and swap sides in a right-to-left layout. With a
        // width of 74, an icon of 14 and a text of 40, the block is 58 wide and starts at 8: left
        // to right the icon is at 8, right to left it is at 8 + 44 = 52.
        const QRectF iconRect(rtl ? x0 + textWidth : x0, (height() - m_iconSize) / 2.0, m_iconSize, m_iconSize);
        const QRectF textRect(rtl ? x0 : x0 + m_iconSize + 4, 0, textWidth, height());
        const auto draw = [&](const QPointF &shift, const QColor &colour) {
            kit::paintMaterialIcon(p, iconRect.translated(shift), m_icon, colour);
            if (!m_text.isEmpty()) {
                p.setPen(colour);
                p.setFont(kit::font(12, 900));
                p.drawText(textRect.translated(shift), Qt::AlignVCenter | Qt::AlignHCenter, m_text);
            }
        };
        paintChrome(m_dark, draw);
    }
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        // Letting go outside the button does nothing, so a press can be called off by dragging
        // away first.
        if (rect().contains(e->position().toPoint()))
            click();
    }

private:
    QString m_icon;
    int m_iconSize;
    std::function<void()> m_onTap;
    QString m_text;
    bool m_dark = false;
};

// The sleep or wake button: a 22 high icon over its label.
class PetSleepButton : public QWidget {
public:
    // Sleep state and darkness are fixed at construction and there are no setters: rebuild makes a
    // new button when either changes.
    PetSleepButton(bool asleep, bool dark, std::function<void()> onTap, QWidget *parent)
        : QWidget(parent), m_asleep(asleep), m_dark(dark), m_onTap(std::move(onTap))
    {
        setObjectName(QStringLiteral("petSleepButton"));
        setCursor(Qt::PointingHandCursor);
        // The label names what a tap will do, not how the pet is now: a sleeping pet gets the wake
        // text, and paintEvent picks the sun icon to match.
        m_label = textFor(asleep ? QStringLiteral("pet_wake_btn") : QStringLiteral("pet_sleep_btn"));
        setAccessibleName(m_label);
        // At least 48 wide, otherwise the label plus 6 on each side: a label of 30 gives 48, one
        // of 60 gives 72. The height of 46 holds the icon from 2 to 24 and the label from 24 to
        // 44.
        setFixedSize(std::max(48, QFontMetrics(kit::font(10.5, 900)).horizontalAdvance(m_label) + 12), 46);
    }
    QString label() const { return m_label; }
    void click()
    {
        hapticFeedback(HapticKind::light);
        if (m_onTap)
            m_onTap();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF icon((width() - 22) / 2.0, 2, 22, 22);
        const QRectF text(0, 24, width(), 20);
        const auto draw = [&](const QPointF &shift, const QColor &colour) {
            kit::paintMaterialIcon(p, icon.translated(shift), m_asleep ? QStringLiteral("wb_sunny") : QStringLiteral("nightlight"), colour);
            p.setPen(colour);
            p.setFont(kit::font(10.5, 900));
            p.drawText(text.translated(shift), Qt::AlignCenter, m_label);
        };
        paintChrome(m_dark, draw);
    }
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        if (rect().contains(e->position().toPoint()))
            click();
    }

private:
    bool m_asleep, m_dark;
    std::function<void()> m_onTap;
    QString m_label;
};

// The bottom panel's backing: a veil of black at 89/255 with corners of 18 px, the path a style
// sheet rule of that background and radius fills. A style sheet on the panel sent each paint of
// every child through its rules: the panel cost a frame of the moving pet more than the sky.
class PetBottomPanel : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        const qreal dpr = devicePixelRatioF();
        // The image is kept in device pixels so that it stays sharp on scaled screens: a panel of
        // 300 by 120 at a ratio of 1.5 needs 450 by 180. The ratio is compared as well as the
        // size, because the image's own ratio decides how large it is drawn.
        const QSize px = (QSizeF(size()) * dpr).toSize();
        // Drawn once per size and copied after: filling the round path anew each frame cost as
        // much as the rest of the panel.
        if (m_veil.size() != px || m_veil.devicePixelRatio() != dpr) {
            m_veil = QImage(px, QImage::Format_ARGB32_Premultiplied);
            // Must be set before the painter opens on the image: paintVeil works in the widget's
            // logical coordinates, and this ratio is what maps them to the larger pixel grid.
            m_veil.setDevicePixelRatio(dpr);
            // A new QImage holds undefined pixels, and the area outside the round corners is never
            // painted, so it has to be cleared first.
            m_veil.fill(Qt::transparent);
            QPainter vp(&m_veil);
            paintVeil(vp);
        }
        p.drawImage(QPointF(0, 0), m_veil);
    }

private:
    void paintVeil(QPainter &p) const
    {
        constexpr qreal radius = 18;
        const QColor veil(0, 0, 0, 89);
        // Two corners need 36 px along each side. A smaller panel would make the arcs overlap, so
        // it gets a plain rectangle instead.
        if (2 * radius > width() || 2 * radius > height()) {
            p.fillRect(rect(), veil);
            return;
        }
        const QRectF r(rect());
        QPainterPath path;
        // The outline runs clockwise from the left end of the top edge. Qt counts angles
        // anticlockwise from three o'clock, so each corner sweeps -90: the top right one goes from
        // 90 to 0, the bottom right one from 0 to -90.
        path.moveTo(r.x() + radius, r.y());
        path.lineTo(r.right() - radius, r.y());
        path.arcTo(r.right() - 2 * radius, r.y(), 2 * radius, 2 * radius, 90, -90);
        path.lineTo(r.right(), r.bottom() - radius);
        path.arcTo(r.right() - 2 * radius, r.bottom() - 2 * radius, 2 * radius, 2 * radius, 0, -90);
        path.lineTo(r.x() + radius, r.bottom());
        path.arcTo(r.x(), r.bottom() - 2 * radius, 2 * radius, 2 * radius, 270, -90);
        path.lineTo(r.x(), r.y() + radius);
        path.arcTo(r.x(), r.y(), 2 * radius, 2 * radius, 180, -90);
        path.closeSubpath();
        p.setRenderHint(QPainter::Antialiasing);
        p.fillPath(path, veil);
    }
    QImage m_veil;
};

} // namespace

// ---------------------------------------------------------------- the scene

// The middle of the page: room, drop highlight, pet, ball, streak badge, need chips, confetti.
class PetSceneArea : public QWidget {
public:
    // Children made later lie above earlier ones, so the order here is the stacking order: room,
    // avatar, streak badge, confetti. The badge and the confetti start hidden until sync finds
    // something to show.
    explicit PetSceneArea(PetHomePageState *state, QWidget *parent)
        : QWidget(parent), m_state(state)
    {
        setObjectName(QStringLiteral("petScene"));
        setAcceptDrops(true);
        // Holds the scene left to right whatever the language, and children without a direction of
        // their own inherit it.
        setLayoutDirection(Qt::LeftToRight);
        m_room = new PetRoomLayer(QStringLiteral("home"), this);
        m_avatar = new PetAvatar(PetAvatarLook {}, this);
        m_avatar->setObjectName(QStringLiteral("petHomeAvatar"));
        m_streak = new QLabel(this);
        m_streak->setObjectName(QStringLiteral("petStreak"));
        m_streak->setTextFormat(Qt::PlainText);
        m_streak->setToolTip(textFor(QStringLiteral("pet_streak_title")));
        m_streak->setStyleSheet(QStringLiteral("background:rgba(0,0,0,115); color:#FDE047; border-radius:10px; padding:2px 8px; font-weight:900;"));
        m_streak->setFont(kit::font(11, 900));
        m_streak->hide();
        m_confetti = new PetConfetti(0, this);
        // The confetti covers the whole scene when shown; without this it would take the taps
        // meant for the widgets below.
        m_confetti->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_confetti->hide();
    }

    PetAvatar *avatar() const { return m_avatar; }
    bool dropHighlight() const { return m_dragOver; }
    QWidget *chips() const { return m_chips; }
    PetBallThrow *ball() const { return m_ball; }

    // Brings the scene in line with the state and the current size. It runs on each resize and
    // each page rebuild, so nothing here may restart an effect already playing: the ball and the
    // chips are made again only when their counters change.
    void sync()
    {
        const PetSceneSize size = petSceneSize(width(), height());
        // The state is told the scene's size before anything that may depend on it is read back
        // below.
        m_state->setSceneArea(width(), height());
        m_room->setRoom(m_state->room());
        // The layer shrinks to nothing for the home room; another room needs the scene again.
        m_room->setGeometry(rect());
        m_avatar->setLook(m_state->avatarLook(size.wanderRange));
        const double side = size.avatarSize;
        // The avatar gets a box wider than it is high, capped at the scene. With a side of 200, a
        // scene 400 wide gives a box of 320 starting at 40, and a scene 300 wide gives the full
        // 300 starting at 0.
        const double w = std::min<double>(width(), side * 1.6);
        m_avatar->setGeometry(QRect(int((width() - w) / 2), int((height() - side) / 2), int(w), int(side)));
        // Ball.
        if (m_state->ballThrows() > 0 && m_state->ballThrows() != m_ballKey) {
            m_ballKey = m_state->ballThrows();
            delete m_ball;
            m_ball = new PetBallThrow(side, m_state->ballX(), this);
            m_ball->show();
        }
        if (m_ball)
            m_ball->setGeometry(rect());
        // Streak.
        const auto &user = AppState::instance().user();
        // Without a user the streak counts as 0, which hides the badge below.
        const qint64 streak = user ? user->streakCount() : 0;
        if (m_state->isSignedIn() && streak > 0) {
            m_streak->setText(QStringLiteral("🔥 ") + localizeDigits(QVariant(streak)));
            m_streak->adjustSize();
            m_streak->move(6, 6);
            m_streak->show();
        } else {
            m_streak->hide();
        }
        // Need chips over the pet.
        const auto change = m_state->needChange();
        // The pair holds a counter and the list of deltas. A change already shown or one with an
        // empty list builds nothing, so a sync during the effect does not start it over.
        if (change && !change->second.isEmpty() && change->first != m_chipKey) {
            m_chipKey = change->first;
            delete m_chips;
            auto *row = new QWidget;
            auto *lay = new QHBoxLayout(row);
            lay->setContentsMargins(0, 0, 0, 0);
            lay->setSpacing(4);
            for (const PetNeedDelta &d : change->second)
                lay->addWidget(new PetNeedChip(d.key, d.delta, true, row));
            row->adjustSize();
            // The effect can end after the state is gone, so its callback holds a guarded pointer.
            // It also hands back the counter it was made for, which tells the state which change
            // has ended.
            QPointer<PetHomePageState> state = m_state;
            const int counter = change->first;
            m_chips = new PetPopEffect(row, 24, 2600, [state, counter] {
                if (state)
                    state->clearNeedChange(counter);
            }, this);
            // The change was cleared in the state, so its chips go too. The chip key stays, and
            // the same counter will not bring them back.
            m_chips->show();
        } else if (!change && m_chips) {
            delete m_chips;
            m_chips = nullptr;
        }
        // Centred, 6% down from the top: 24 px in a scene 400 high. Done on each sync so the chips
        // follow a resize.
        if (m_chips)
            m_chips->move((width() - m_chips->width()) / 2, int(0.06 * height()));
        // Confetti.
        if (m_state->confetti() > 0) {
            // The key is the state's confetti count, and 0 leaves the layer as it is. Raising it
            // puts the confetti over the pet; the badge and chips are raised after it and so stay
            // readable on top.
            m_confetti->setGeometry(rect());
            m_confetti->setKey(m_state->confetti());
            m_confetti->show();
            m_confetti->raise();
        }
        m_streak->raise();
        if (m_chips)
            m_chips->raise();
    }

protected:
    void resizeEvent(QResizeEvent *) override
    {
        m_room->setGeometry(rect());
        sync();
    }
    void paintEvent(QPaintEvent *) override
    {
        // A parent paints before its children, so this faint highlight lies behind the pet, the
        // ball and the chips.
        if (!m_dragOver)
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 20));
        p.drawRoundedRect(rect(), 24, 24);
    }
    void dragEnterEvent(QDragEnterEvent *e) override
    {
        // Leaving the event unaccepted turns the drag away, and Qt then sends no drop for it. The
        // highlight appears only for a drag that was accepted.
        if (!e->mimeData()->hasText())
            return;
        e->acceptProposedAction();
        m_dragOver = true;
        update();
    }
    void dragLeaveEvent(QDragLeaveEvent *) override
    {
        m_dragOver = false;
        update();
    }
    void dropEvent(QDropEvent *e) override
    {
        // A drop is not followed by a leave event, so the highlight has to be cleared here as
        // well, before the data is looked at.
        m_dragOver = false;
        update();
        if (!e->mimeData()->hasText())
            return;
        e->acceptProposedAction();
        m_state->onDrop(e->mimeData()->text());
    }
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        // Only the horizontal position is passed on; the state decides what a tap at that place
        // does.
        if (e->button() == Qt::LeftButton)
            m_state->onSceneTap(e->position().x());
    }

private:
    // Handed in by the page, which made it; the scene does not own it.
    PetHomePageState *m_state;
    PetRoomLayer *m_room;
    PetAvatar *m_avatar;
    QLabel *m_streak;
    PetConfetti *m_confetti;
    // Guarded pointers, as for the chips: if an effect is deleted elsewhere they turn null, and
    // sync can test them without touching a dead widget.
    QPointer<PetBallThrow> m_ball;
    int m_ballKey = 0;
    QPointer<PetPopEffect> m_chips;
    int m_chipKey = 0;
    bool m_dragOver = false;
};

// ---------------------------------------------------------------- the page

struct PetHomePage::Parts {
    PetSky *sky = nullptr;
    PointerTracker *tracker = nullptr;
    QWidget *column = nullptr;
    PetChromeButton *back = nullptr;
    PetChromeButton *city = nullptr;
    PetChromeButton *sound = nullptr;
    PetChromeButton *wardrobe = nullptr;
    QWidget *bubbleHost = nullptr;
    QPointer<PetSpeechBubble> bubble;
    QString bubbleKey;
    QHBoxLayout *middle = nullptr;
    QPointer<QWidget> bar0, bar1;
    // Starts at a value rebuild never computes (it uses 1, 0 and -2), so the first rebuild always
    // counts as a change.
    int barsChrome = -1;
    PetSceneArea *scene = nullptr;
    PetRoomBar *rooms = nullptr;
    QScrollArea *strip = nullptr;
    QWidget *stripBody = nullptr;
    // The buttons, darkness and sleep state the strip was last built from; a difference in one of
    // them makes rebuild replace the strip's body.
    QList<PetActionButton> stripButtons;
    int stripChrome = -1;
    bool stripAsleep = false;
    QWidget *panel = nullptr;
    QWidget *nameRow = nullptr;
    QLabel *name = nullptr;
    QLabel *stage = nullptr;
    PetNeedsPanel *needs = nullptr;
    QLabel *guestText = nullptr;
};

// Sets up the fixed frame of widgets and leaves their content to rebuild. The callback is copied,
// not moved, because both the state and the menu bars built later need it.
PetHomePage::PetHomePage(std::function<void(int)> openFromHome, QWidget *parent)
    : QWidget(parent), m_openFromHome(openFromHome), m_state(new PetHomePageState(openFromHome, this)), m(new Parts)
{
    setObjectName(QStringLiteral("petHomePage"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);
    m_state->setContext(this);
    // Lets the state close the page without knowing about the stack. Outside a PageStack the call
    // does nothing.
    m_state->setCloseHook([this] {
        if (PageStack *stack = PageStack::of(this))
            stack->closePage(this);
    });

    // The sky is a child of the page itself, outside the column and its layouts, so resizeEvent
    // has to size it.
    m->sky = new PetSky(this);
    m->column = new QWidget;
    auto *col = new QVBoxLayout(m->column);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);

    // Top bar.
    auto *top = new QHBoxLayout;
    top->setContentsMargins(8, 6, 8, 0);
    top->setSpacing(2);
    m->back = new PetChromeButton(QStringLiteral("arrow_back"), 22, [this] {
        if (PageStack *stack = PageStack::of(this))
            stack->back();
    }, m->column);
    m->back->setObjectName(QStringLiteral("petBack"));
    m->back->setToolTip(textFor(QStringLiteral("w_nav_back")));
    top->addWidget(m->back);
    top->addStretch();
    m->city = new PetChromeButton(QStringLiteral("place"), 14, [this] { startDetached(m_state->openCitySheet()); }, m->column);
    m->city->setObjectName(QStringLiteral("petCityButton"));
    top->addWidget(m->city);
    // The tap only flips the setting. The icon and tooltip follow in rebuild, which is connected
    // to soundOnChanged below.
    m->sound = new PetChromeButton(QStringLiteral("volume_up"), 20, [] { setPetSound(!PetSound::instance().soundOn()); }, m->column);
    m->sound->setObjectName(QStringLiteral("petSoundSwitch"));
    top->addWidget(m->sound);
    m->wardrobe = new PetChromeButton(QStringLiteral("palette"), 20, [this] { m_state->openWardrobe(); }, m->column);
    m->wardrobe->setObjectName(QStringLiteral("petWardrobeButton"));
    m->wardrobe->setToolTip(textFor(QStringLiteral("pet_custom_aria")));
    top->addWidget(m->wardrobe);
    col->addLayout(top);

    // Bubble.
    m->bubbleHost = new QWidget(m->column);
    m->bubbleHost->setObjectName(QStringLiteral("petBubbleHost"));
    m->bubbleHost->setMaximumWidth(420);
    auto *bubbleLay = new QVBoxLayout(m->bubbleHost);
    bubbleLay->setContentsMargins(0, 0, 0, 0);
    auto *bubbleRow = new QHBoxLayout;
    bubbleRow->setContentsMargins(16, 4, 16, 0);
    bubbleRow->addWidget(m->bubbleHost);
    col->addLayout(bubbleRow);

    // Menu bars and the scene.
    m->middle = new QHBoxLayout;
    m->middle->setContentsMargins(0, 0, 0, 0);
    m->middle->setSpacing(0);
    m->scene = new PetSceneArea(m_state, m->column);
    // The stretch gives the scene the width the menu bars leave; the stretch on the middle row
    // below does the same for the height.
    m->middle->addWidget(m->scene, 1);
    col->addLayout(m->middle, 1);

    // Rooms and actions.
    m->rooms = new PetRoomBar(m_state->room(), [this](const QString &room) { m_state->setRoom(room); }, m->column);
    col->addWidget(m->rooms);
    col->addSpacing(4);
    m->strip = new QScrollArea(m->column);
    m->strip->setObjectName(QStringLiteral("petActionStrip"));
    m->strip->setFixedHeight(54);
    m->strip->setFrameShape(QFrame::NoFrame);
    m->strip->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m->strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m->strip->setWidgetResizable(true);
    m->strip->setStyleSheet(QStringLiteral("QScrollArea{background:transparent;} QScrollArea > QWidget > QWidget{background:transparent;}"));
    col->addWidget(m->strip);

    // Bottom panel.
    m->panel = new PetBottomPanel(m->column);
    m->panel->setObjectName(QStringLiteral("petBottomPanel"));
    m->panel->setMaximumWidth(520);
    auto *pc = new QVBoxLayout(m->panel);
    pc->setContentsMargins(14, 10, 14, 10);
    pc->setSpacing(6);
    auto *nameBox = new QWidget;
    auto *nr = new QHBoxLayout(nameBox);
    nr->setContentsMargins(0, 0, 0, 0);
    nr->setSpacing(8);
    m->name = kit::label(QString(), 12.5, 900, Qt::white, nameBox);
    m->name->setObjectName(QStringLiteral("petName"));
    // A pet name with markup characters is shown as typed and not read as rich text.
    m->name->setTextFormat(Qt::PlainText);
    nr->addWidget(m->name);
    m->stage = kit::label(QString(), 10.5, 800, Qt::white, nameBox);
    m->stage->setObjectName(QStringLiteral("petStage"));
    m->stage->setStyleSheet(QStringLiteral("background:rgba(255,255,255,46); border-radius:9px; padding:1px 8px;"));
    nr->addWidget(m->stage);
    nr->addStretch();
    // The name and stage labels are wrapped as one pressable widget. It is this wrapper, not the
    // inner box, that rebuild shows and hides.
    m->nameRow = new PressScale(nameBox, [this] { m_state->openWardrobe(); }, m->panel);
    m->nameRow->setObjectName(QStringLiteral("petNameRow"));
    pc->addWidget(m->nameRow);
    // The first callback runs a care action chosen in the panel. The second reports how far the
    // needs moved; the scene takes its chips from the state, not from the panel.
    m->needs = new PetNeedsPanel([this](const QString &a) { m_state->runAction(a); },
        [this](const QList<PetNeedDelta> &d) { m_state->onNeedsChanged(d); }, m->panel);
    pc->addWidget(m->needs);
    m->guestText = kit::label(textFor(QStringLiteral("pet_say_guest")), 12, 700, Qt::white, m->panel);
    m->guestText->setObjectName(QStringLiteral("petGuestText"));
    m->guestText->setAlignment(Qt::AlignCenter);
    m->guestText->setWordWrap(true);
    pc->addWidget(m->guestText);
    auto *panelRow = new QHBoxLayout;
    panelRow->setContentsMargins(10, 4, 10, 10);
    panelRow->addWidget(m->panel);
    col->addLayout(panelRow);

    m->tracker = new PointerTracker(m->column, this);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m->tracker);

    // State and sound changes both lead to the same full refresh. The direct call after them fills
    // the widgets before the page is first shown.
    connect(m_state, &PetHomePageState::changed, this, &PetHomePage::rebuild);
    connect(&PetSound::instance(), &PetSound::soundOnChanged, this, &PetHomePage::rebuild);
    rebuild();
}

PetHomePage::~PetHomePage() = default;

QWidget *PetHomePage::sceneArea() const
{
    return m->scene;
}

PetSky *PetHomePage::sky() const
{
    return m->sky;
}

PetNeedsPanel *PetHomePage::needsPanel() const
{
    return m->needs;
}

PetSpeechBubble *PetHomePage::bubble() const
{
    return m->bubble;
}

PetAvatar *PetHomePage::avatar() const
{
    return m->scene->avatar();
}

// Direct children only, so that widgets inside a button are not listed as buttons themselves. The
// list is empty as long as no strip has been built.
QList<QWidget *> PetHomePage::actionButtons() const
{
    QList<QWidget *> out;
    if (m->stripBody)
        for (QWidget *w : m->stripBody->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
            out << w;
    return out;
}

// The state is made active before it is started. The rebuild is needed even if the state did not
// change, because the back button depends on the page's place in the stack, which no connected
// signal reports.
void PetHomePage::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    m_state->setActive(true);
    m_state->start();
    rebuild();
}

void PetHomePage::hideEvent(QHideEvent *e)
{
    QWidget::hideEvent(e);
    m_state->setActive(false);
}

void PetHomePage::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    // The sky fills the page and is pushed beneath its siblings, so the column with the controls
    // stays on top.
    m->sky->setGeometry(rect());
    m->sky->lower();
}

// Refreshes the whole page from the state. Simple values are set each time; the bubble, menu bars
// and strip are compared with what Parts remembers and replaced only on a difference.
void PetHomePage::rebuild()
{
    PetHomePageState &s = *m_state;
    const bool signedIn = s.isSignedIn();
    const bool loaded = s.pet().has_value();
    const bool dark = s.darkChrome();
    const PetState shown = s.shownPet();

    m->sky->setInputs(shown.theme(), s.clock(), s.serverWeather(), s.lightsOut());

    // Top bar.
    PageStack *stack = PageStack::of(this);
    // Shown only if this page is the stack's current one and there is something to go back to.
    m->back->setVisible(stack && stack->canPop() && stack->currentWidget() == this);
    m->back->setDark(dark);
    m->city->setVisible(signedIn);
    m->city->setText(petCityLabel(s.weatherCity(), s.weather()));
    m->city->setDark(dark);
    const bool soundOn = PetSound::instance().soundOn();
    m->sound->setIcon(soundOn ? QStringLiteral("volume_up") : QStringLiteral("volume_off"));
    m->sound->setToolTip(petSoundTooltip(soundOn, s.uiLang()));
    m->sound->setAccessibleName(m->sound->toolTip());
    m->sound->setDark(dark);
    m->wardrobe->setVisible(signedIn && loaded);
    m->wardrobe->setDark(dark);

    // Bubble.
    const PetHomePageState::BubbleView view = s.bubbleView();
    // A new key means a new thing to say and gets a new bubble; the null test covers the first run
    // and a bubble that was deleted. With the same key only the tappable flag is updated, and the
    // bubble on screen stays.
    if (view.key != m->bubbleKey || !m->bubble) {
        m->bubbleKey = view.key;
        delete m->bubble;
        QPointer<PetHomePageState> state = m_state;
        m->bubble = new PetSpeechBubble(view.main, view.sub, view.actionable, [state] {
            if (state)
                state->onBubbleTap();
        }, m->bubbleHost);
        m->bubble->setObjectName(QStringLiteral("petBubble"));
        m->bubbleHost->layout()->addWidget(m->bubble);
    } else if (m->bubble->isActionable() != view.actionable) {
        QPointer<PetHomePageState> state = m_state;
        m->bubble->setActionable(view.actionable, [state] {
            if (state)
                state->onBubbleTap();
        });
    }

    // Menu bars, made again when the chrome changes (their colours are fixed when built).
    const int chrome = signedIn ? (dark ? 1 : 0) : -2;
    if (chrome != m->barsChrome) {
        m->barsChrome = chrome;
        delete m->bar0;
        delete m->bar1;
        if (signedIn) {
            m->bar0 = makeFeatureMenuBar(1, chromeColour(dark), chromeShadows(dark), m_openFromHome, m->column);
            m->bar1 = makeFeatureMenuBar(2, chromeColour(dark), chromeShadows(dark), m_openFromHome, m->column);
            m->bar0->setObjectName(QStringLiteral("petMenuBar0"));
            m->bar1->setObjectName(QStringLiteral("petMenuBar1"));
            // The first bar goes before the scene and the second after it, so the scene must
            // already be in the row.
            m->middle->insertWidget(0, m->bar0);
            m->middle->addWidget(m->bar1);
        }
    }

    m->scene->sync();

    // Rooms and actions.
    const bool care = signedIn && loaded;
    m->rooms->setVisible(care);
    m->rooms->setRoom(s.room());
    m->strip->setVisible(care);
    const QList<PetActionButton> buttons = s.actionBar();
    const int stripChrome = dark ? 1 : 0;
    // The sleep state is compared apart from the list because the sleep button's icon and label
    // are fixed when it is built. Replacing the body only on a difference also leaves the strip's
    // scroll position alone on ordinary refreshes.
    if (buttons != m->stripButtons || stripChrome != m->stripChrome || s.isPetAsleep() != m->stripAsleep || !m->stripBody) {
        m->stripButtons = buttons;
        m->stripChrome = stripChrome;
        m->stripAsleep = s.isPetAsleep();
        auto *body = new QWidget;
        auto *row = new QHBoxLayout(body);
        row->setContentsMargins(12, 0, 12, 0);
        row->setSpacing(6);
        // A stretch at both ends centres the buttons when they are narrower than the strip; when
        // they are wider, the strip scrolls.
        row->addStretch();
        // The buttons' callbacks hold a guarded pointer, so a tap after the state has gone does
        // nothing.
        QPointer<PetHomePageState> state = m_state;
        for (const PetActionButton &b : buttons) {
            QWidget *w = nullptr;
            if (b.kind == QLatin1String("sleep")) {
                w = new PetSleepButton(s.isPetAsleep(), dark, [state] {
                    if (state)
                        startDetached(state->toggleSleep());
                }, body);
            } else {
                const QString label = b.labelKey.isEmpty() ? quickCareLabel(s.uiLang()) : textFor(b.labelKey);
                // The callback keeps its own copy, since the local list of buttons is gone by the
                // time of a tap.
                const PetActionButton spec = b;
                auto *e = new PetEmojiButton(b.emoji, label, b.dragData, b.bobs, [state, spec] {
                    if (!state)
                        return;
                    // Care actions are tasks started without waiting for them; the ball and the
                    // games are plain calls. A kind not named here is taken as the name of a game,
                    // so a new care action needs its own branch or it would end up in openGame.
                    if (spec.kind == QLatin1String("quickCare"))
                        startDetached(state->quickCare());
                    else if (spec.kind == QLatin1String("feed"))
                        startDetached(state->feed(spec.food));
                    else if (spec.kind == QLatin1String("wash"))
                        startDetached(state->wash());
                    else if (spec.kind == QLatin1String("gift"))
                        startDetached(state->openGift());
                    else if (spec.kind == QLatin1String("ball"))
                        state->throwBall();
                    else
                        state->openGame(spec.kind);
                }, body);
                w = e;
            }
            // The food is added so that several feed buttons get different names: kind feed with
            // food apple gives petAction_feed_apple, and kind sleep gives petAction_sleep.
            w->setObjectName(QStringLiteral("petAction_") + b.kind + (b.food.isEmpty() ? QString() : QStringLiteral("_") + b.food));
            row->addWidget(w);
        }
        row->addStretch();
        // QScrollArea deletes the widget it held before, and the old buttons with it, so stripBody
        // must move to the new body right away.
        m->strip->setWidget(body);
        m->stripBody = body;
    }

    // Bottom panel.
    m->nameRow->setVisible(signedIn);
    m->needs->setVisible(signedIn);
    m->guestText->setVisible(!signedIn);
    if (signedIn) {
        const QString name = petShownName(shown.name(), s.uiLang());
        // Cut to 260 px with an ellipsis, so a long name leaves room for the stage badge.
        m->name->setText(QFontMetrics(m->name->font()).elidedText(name, Qt::ElideRight, 260));
        // Texts are looked up for stages 1 to 6 only, so other numbers go to the nearest end: 0
        // uses pet_stage_1 and 9 uses pet_stage_6.
        m->stage->setText(textFor(QStringLiteral("pet_stage_") + QString::number(std::clamp(shown.stage(), 1, 6))));
        // The loaded flag goes along because shownPet returns a pet even while the real one is not
        // there yet.
        m->needs->update(shown, loaded);
    }
}

// ---------------------------------------------------------------- the city sheet

QWidget *makePetCitySheet(QPointer<PetHomePageState> state)
{
    auto *field = new QLineEdit;
    field->setObjectName(QStringLiteral("petCityField"));
    field->setPlaceholderText(textFor(QStringLiteral("pet_city_ph")));
    field->setMaxLength(80);
    field->setStyleSheet(QStringLiteral("QLineEdit{border-radius:12px; padding:8px 12px;}"));
    auto *note = kit::label(textFor(QStringLiteral("pet_city_hint")), 11, 500, QColor(0x94, 0xA3, 0xB8));
    note->setObjectName(QStringLiteral("petCityNote"));
    note->setWordWrap(true);
    auto *buttons = new QWidget;
    auto *row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    auto *show = new AppButton(textFor(QStringLiteral("pet_city_show")), [state, field] {
        if (state)
            startDetached(state->searchCity(field->text()));
    }, BtnKind::primary, buttons);
    show->setObjectName(QStringLiteral("petCityShow"));
    row->addWidget(show);
    AppButton *automatic = nullptr;
    // Offered only if a city has been chosen by hand or otherwise set. This is decided once, as
    // the sheet is built; later changes of the state do not add or remove the button.
    if (state && state->weatherCity()) {
        automatic = new AppButton(textFor(QStringLiteral("pet_city_auto")), [state] {
            if (state)
                startDetached(state->clearCity());
        }, BtnKind::ghost, buttons);
        automatic->setObjectName(QStringLiteral("petCityAuto"));
        row->addWidget(automatic);
    }
    row->addStretch();
    // Return starts the same search as the button.
    QObject::connect(field, &QLineEdit::returnPressed, field, [state, field] {
        if (state)
            startDetached(state->searchCity(field->text()));
    });
    auto *sheet = new SheetHeader(textFor(QStringLiteral("pet_city_btn")), { field, note, buttons });
    sheet->setObjectName(QStringLiteral("petCitySheet"));
    if (state) {
        // The note is the connection's context object, so Qt drops the connection when the sheet
        // and its note are destroyed, and the captured labels are not used after that.
        QObject::connect(state.data(), &PetHomePageState::citySheetChanged, note, [state, note, show] {
            if (!state || !state->citySheet())
                return;
            // A search that ends without an error puts the hint and its grey back, so an earlier
            // error does not linger. The button's loading mark follows the searching flag in both
            // cases.
            const auto sheetState = *state->citySheet();
            if (sheetState.error.isEmpty()) {
                note->setText(textFor(QStringLiteral("pet_city_hint")));
                note->setStyleSheet(QStringLiteral("color:#94A3B8;"));
            } else {
                note->setText(sheetState.error);
                note->setStyleSheet(QStringLiteral("color:#FB7185;"));
            }
            show->setLoading(sheetState.searching);
        });
    }
    field->setFocus();
    return sheet;
}
