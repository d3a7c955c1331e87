/*
 * Draws one story from loading to its end card and turns taps into calls on StoryPlayerState,
 * which holds the story, phase, partner, log and finish result. The page changes little itself:
 * when the state or the UI language signals a change, rebuild() throws the widget tree away and
 * builds the loading view, the partner choice or the chat afresh. Only a few things outlive a
 * rebuild: the scroll offset, the last satisfaction value drawn and the recap page. Loading starts
 * after the first show, and closeWith() is the single way out, after which rebuilds and scrolling
 * do nothing. The free functions at the top map languages, traits and satisfaction values to
 * texts, emoji and colours.
 */
#include "lessons/stories/story_player_page.h"

#include "api/api_client.h"
#include "state/app_state.h"
#include "core/ui_language_state.h"
#include "ui/learning/quiz_controls/word_game_look.h"
#include "lessons/stories/story_recap_page.h"
#include "ui/values/quiz_text_rules.h"
#include "ui/kit/app_bar.h"
#include "ui/kit/cards.h"
#include "ui/kit/image_disk_cache.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/press_controls.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/values/digits.h"
#include "ui/values/json_values.h"

#include <QEasingCurve>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <algorithm>

namespace {

const QColor playerPink(0xF472B6);
constexpr int playerColumnWidth = 480;

// Translations are read from "fa" for the Persian UI and from "en" for any other UI language.
// Callers test the result for emptiness before they add a label, so a line without a translation
// takes no space.
QString playerTranslation(const QJsonObject &line)
{
    return asText(line.value(uiLang() == Lang::fa ? QStringLiteral("fa") : QStringLiteral("en")));
}

// The label lets the mouse through, so a click on the text reaches the PlayerFace around it and
// runs its onTap. The learned flag wins over uiDirection: learned-language text stays left to
// right even in the Persian UI, and uiDirection has an effect only there.
QLabel *playerLabel(
    const QString &text, qreal size, int weight, const QColor &colour, bool learned = false, bool uiDirection = false)
{
    QLabel *l = kit::label(text, size, weight, colour);
    l->setWordWrap(true);
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    if (learned) {
        l->setLayoutDirection(Qt::LeftToRight);
        l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    } else if (uiDirection && uiLang() == Lang::fa) {
        // The leading edge of a right-to-left label is its right one.
        l->setLayoutDirection(Qt::RightToLeft);
        l->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    }
    return l;
}

QColor playerInk()
{
    return isLightTheme() ? QColor(0x1F1B4D) : QColor(Qt::white);
}
QColor playerMuted()
{
    return isLightTheme() ? QColor(0x5A5470) : QColor(255, 255, 255, 178);
}

// A rounded face in a vertical gradient with a hard shadow below; taps run onTap.
class PlayerFace : public QWidget {
public:
    // An invalid shadow colour, as from QColor(), means that no shadow is painted. The bottom
    // contents margin of 3 keeps a layout inside the face off the strip where the shadow shows;
    // callers that want flat pills set it back to 0.
    PlayerFace(QColor top, QColor bottom, QColor shadow, qreal radius = 16, QWidget *parent = nullptr)
        : QWidget(parent)
        , m_top(top)
        , m_bottom(bottom)
        , m_shadow(shadow)
        , m_radius(radius)
    {
        setContentsMargins(0, 0, 0, 3);
    }
    // Left empty, the face is plain decoration and ignores clicks. The function is a member of the
    // widget, so the widget has to outlive the call; this is why rebuild() uses deleteLater() on
    // the old tree.
    std::function<void()> onTap;
    QColor top() const { return m_top; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The face gives up its lowest 3 pixels whether or not there is a shadow. With a height of
        // 40 it covers 0 to 37 and the shadow 3 to 40, so once the face is drawn over it only the
        // lower rim of the shadow remains visible.
        const QRectF face = QRectF(rect()).adjusted(0, 0, 0, -3);
        p.setPen(Qt::NoPen);
        if (m_shadow.isValid()) {
            p.setBrush(m_shadow);
            p.drawRoundedRect(face.translated(0, 3), m_radius, m_radius);
        }
        // The colours run from the top left corner to the bottom right one, so on a wide face the
        // change is seen mostly from left to right.
        QLinearGradient g(face.topLeft(), face.bottomRight());
        g.setColorAt(0, m_top);
        g.setColorAt(1, m_bottom);
        p.setBrush(g);
        p.drawRoundedRect(face, m_radius, m_radius);
    }
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        // Acts on release, not on press. The pressed widget keeps receiving the mouse until the
        // button goes up, so dragging off the face and letting go outside it cancels the tap.
        if (onTap && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
            onTap();
    }

private:
    QColor m_top, m_bottom, m_shadow;
    qreal m_radius;
};

// The partner's satisfaction bar; moves linearly to a new value.
class PlayerSatisfactionBar : public QWidget {
public:
    PlayerSatisfactionBar(int from, int to, int ms, QWidget *parent = nullptr)
        : QWidget(parent)
        , m_value(from)
        , m_target(to)
    {
        setObjectName(QStringLiteral("storySatisfactionBar"));
        setFixedHeight(10);
        // With equal values or no duration there is nothing to move, and the bar shows its target
        // from the first paint. Otherwise it starts at the old value and each animation step
        // repaints it. The animation is a child of the bar and dies with it when a rebuild
        // replaces the bar midway.
        if (from != to && ms > 0) {
            auto *anim = new QVariantAnimation(this);
            anim->setStartValue(double(from));
            anim->setEndValue(double(to));
            anim->setDuration(ms);
            connect(anim, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
                m_value = v.toDouble();
                update();
            });
            anim->start(QAbstractAnimation::DeleteWhenStopped);
        } else {
            m_value = to;
        }
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(isLightTheme() ? QColor(0xE5E7EB) : QColor(255, 255, 255, 36));
        p.drawRoundedRect(QRectF(rect()), 5, 5);
        QRectF fill(rect());
        // The value is a percentage, clamped so that a number outside 0 to 100 can't draw past the
        // track: 45 on a bar 300 wide fills 135, and 120 fills all 300.
        fill.setWidth(width() * std::clamp(m_value / 100.0, 0.0, 1.0));
        // In a right-to-left layout the fill grows from the right edge.
        if (layoutDirection() == Qt::RightToLeft)
            fill.moveRight(width());
        // The colour follows the target and not the moving value, so going from 50 to 62 turns the
        // bar green at once while its width is still catching up.
        p.setBrush(storySatisfactionColour(m_target));
        p.drawRoundedRect(fill, 5, 5);
    }

private:
    // The value being drawn, which moves during the animation; m_target stays fixed and decides
    // only the colour.
    double m_value;
    int m_target;
};

// A small rounded pill with a text.
// oneLine: a pill centred on its own, as wide as its text (a wrapped label there picks a narrow
// width of its own and breaks a short phrase in two).
QWidget *playerPill(const QString &text, QColor fill, QColor ink, bool oneLine = false)
{
    // Equal top and bottom colours make a flat fill, and the invalid colour leaves out the shadow.
    auto *face = new PlayerFace(fill, fill, QColor(), 12);
    face->setContentsMargins(0, 0, 0, 0);
    auto *h = new QHBoxLayout(face);
    h->setContentsMargins(10, 4, 10, 4);
    QLabel *label = playerLabel(text, 11.5, 800, ink);
    label->setWordWrap(!oneLine);
    label->setAlignment(Qt::AlignCenter);
    h->addWidget(label);
    return face;
}

// The column of the screen: at most 480 wide, centred.
QWidget *playerColumn(QWidget *content)
{
    auto *outer = new QWidget;
    auto *h = new QHBoxLayout(outer);
    h->setContentsMargins(12, 0, 12, 0);
    h->addStretch(1);
    content->setMaximumWidth(playerColumnWidth);
    // The factor of 100 against 1 on each side gives the content nearly all the width until it
    // reaches its maximum. In a window 1000 wide, 976 remain inside the margins, the content stops
    // at 480 and the two stretches share the rest evenly, which centres it.
    h->addWidget(content, 100);
    h->addStretch(1);
    return outer;
}

} // namespace

// Gives the polite and the familiar form of address that buildPick() inserts into the trait texts.
// Languages without an entry here, English among them, get a description in words instead of a
// pronoun.
StoryAddressForms storyAddressForms(const QString &learnLang)
{
    if (learnLang == QLatin1String("de"))
        return { QStringLiteral("Sie"), QStringLiteral("du") };
    if (learnLang == QLatin1String("tr"))
        return { QStringLiteral("siz"), QStringLiteral("sen") };
    if (learnLang == QLatin1String("zh"))
        return { QStringLiteral("您"), QStringLiteral("你") };
    return { QStringLiteral("formal English"), QStringLiteral("casual English") };
}

// Looks up the pair joined as "trait=value", for example "hurry=time". An unknown pair gives an
// empty string, which buildEntry() checks for so that a hint doesn't begin with a stray space. A
// new trait value needs an entry here to get its emoji.
QString storyTraitEmoji(const QString &trait, const QString &value)
{
    static const QHash<QString, QString> emoji {
        { QStringLiteral("mood=great"), QStringLiteral("☀\uFE0F") },
        { QStringLiteral("mood=ok"), QStringLiteral("⛅") },
        { QStringLiteral("mood=bad"), QStringLiteral("🌧\uFE0F") },
        { QStringLiteral("smile=yes"), QStringLiteral("😊") },
        { QStringLiteral("smile=no"), QStringLiteral("😐") },
        { QStringLiteral("foreign=warm"), QStringLiteral("🤗") },
        { QStringLiteral("foreign=neutral"), QStringLiteral("🙂") },
        { QStringLiteral("foreign=cold"), QStringLiteral("🙄") },
        { QStringLiteral("service=helpful"), QStringLiteral("🙌") },
        { QStringLiteral("service=normal"), QStringLiteral("👌") },
        { QStringLiteral("service=unhelpful"), QStringLiteral("🥱") },
        { QStringLiteral("tolerance=easygoing"), QStringLiteral("😌") },
        { QStringLiteral("tolerance=normal"), QStringLiteral("😶") },
        { QStringLiteral("tolerance=touchy"), QStringLiteral("😤") },
        { QStringLiteral("formal=relaxed"), QStringLiteral("👟") },
        { QStringLiteral("formal=normal"), QStringLiteral("👔") },
        { QStringLiteral("formal=strict"), QStringLiteral("🎩") },
        { QStringLiteral("hurry=time"), QStringLiteral("🛋\uFE0F") },
        { QStringLiteral("hurry=normal"), QStringLiteral("🕒") },
        { QStringLiteral("hurry=hurry"), QStringLiteral("⏱\uFE0F") },
    };
    return emoji.value(trait + QLatin1Char('=') + value);
}

// Tells which of the partner's traits a hint is about, so that buildEntry() can put the emoji of
// that trait before it. The first three tests match a whole family of keys by prefix, the next two
// a single key each. Any other key counts as mood, so "stx_ok_hurry" gives "hurry" but another key
// beginning with "stx_ok" gives "mood".
QString storyHintTrait(const QString &hintKey)
{
    if (hintKey.startsWith(QLatin1String("stx_inf")))
        return QStringLiteral("formal");
    if (hintKey.startsWith(QLatin1String("stx_off")))
        return QStringLiteral("foreign");
    if (hintKey.startsWith(QLatin1String("stx_rude")))
        return QStringLiteral("tolerance");
    if (hintKey == QLatin1String("stx_ok_hurry"))
        return QStringLiteral("hurry");
    if (hintKey == QLatin1String("stx_ok_unhelpful"))
        return QStringLiteral("service");
    return QStringLiteral("mood");
}

// Green from 60, amber from 40 to 59, red below 40. The limits 60 and 40 are also steps in
// storySatisfactionEmoji(), so colour and face change together there; moving a limit in one
// function alone would part them.
QColor storySatisfactionColour(int s)
{
    if (s >= 60)
        return QColor(0x4ADE80);
    return s >= 40 ? QColor(0xFBBF24) : QColor(0xFB7185);
}

// Five steps of 20, each including its lower limit: 80 already gets the broadest smile, while 79
// gets the mild one. Values below 0 or above 100 fall into the outer steps.
QString storySatisfactionEmoji(int s)
{
    if (s >= 80)
        return QStringLiteral("😄");
    if (s >= 60)
        return QStringLiteral("🙂");
    if (s >= 40)
        return QStringLiteral("😐");
    return s >= 20 ? QStringLiteral("😠") : QStringLiteral("😡");
}

// Starts with the emoji and swaps in the picture when there is one. A picture already on disk is
// loaded here, so the first paint shows it; otherwise the avatar waits for the cache to report the
// file. Mouse events pass through, so an avatar on a card doesn't block the card's tap.
StoryPersonAvatar::StoryPersonAvatar(QJsonObject person, int size, QWidget *parent)
    : QWidget(parent)
    , m_size(size)
    , m_emoji(asText(person.value(QStringLiteral("emoji"))))
{
    setObjectName(QStringLiteral("storyPersonAvatar"));
    setFixedSize(size, size);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_url = storyAvatarUrl(ApiClient::instance().siteBaseUrl(), asText(person.value(QStringLiteral("img"))));
    // Without a picture address the emoji is what stays, and nothing is requested.
    if (!m_url)
        return;
    const QString address = m_url->toString();
    const ImageSource source = cachedImageProvider(address);
    if (source.kind == ImageSource::Kind::file) {
        // A file that can't be read as an image leaves m_image null, and paintEvent() then draws
        // the emoji.
        m_image = QImage(source.file);
        return;
    }
    if (const auto file = ImageDiskCache::fileFor(address)) {
        const QString path = *file;
        // The avatar is the context object of the connection, so an avatar dropped by a rebuild
        // before the file arrives is disconnected when it is destroyed.
        connect(&ImageDiskCacheEvents::instance(), &ImageDiskCacheEvents::fetched, this,
            [this, address, path](const QString &done, bool ok) {
                // The signal comes from one shared object and carries the address it is about, so
                // reports for other pictures are skipped here. A failed fetch keeps the emoji, and
                // a repeated report doesn't load the picture again.
                if (done != address || !ok || !m_image.isNull())
                    return;
                m_image = QImage(path);
                update();
            });
    }
}

void StoryPersonAvatar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF circle(0, 0, m_size, m_size);
    p.setPen(Qt::NoPen);
    // The faint white disc of the dark look; on the light theme a faint pink one, so it shows.
    p.setBrush(isLightTheme() ? kit::alpha(playerPink, 0.14) : QColor(255, 255, 255, 31));
    p.drawEllipse(circle);
    if (!m_image.isNull()) {
        QPainterPath clip;
        clip.addEllipse(circle);
        p.setClipPath(clip);
        // Scales the picture to cover the circle, not to fit inside it, so no gap shows at the
        // edges. A 200 by 100 picture in an avatar of 80 becomes 160 by 80 and is drawn from x =
        // -40; the clip path cuts off the overhang on both sides.
        const QSizeF scaled = QSizeF(m_image.size()).scaled(circle.size(), Qt::KeepAspectRatioByExpanding);
        p.drawImage(QRectF(circle.center() - QPointF(scaled.width() / 2, scaled.height() / 2), scaled), m_image);
        return;
    }
    QFont f = font();
    // The emoji takes 55 percent of the diameter, rounded down: 19 pixels in an avatar of 36. The
    // floor of 6 keeps the font usable in a tiny avatar.
    f.setPixelSize(std::max(6, int(m_size * 0.55)));
    p.setFont(f);
    p.setPen(playerInk());
    p.drawText(circle, Qt::AlignCenter, m_emoji);
}

// Only wires the page up and draws the first view; nothing is loaded until showEvent(). The
// rebuild at the end puts something on the page before the state has sent its first signal.
StoryPlayerPage::StoryPlayerPage(qint64 storyId, bool hasNext, QWidget *parent)
    : QWidget(parent)
    , m_state(new StoryPlayerState(storyId, this, this))
    , m_hasNext(hasNext)
{
    setObjectName(QStringLiteral("storyPlayerPage"));
    m_root = new QVBoxLayout(this);
    m_root->setContentsMargins(0, 0, 0, 0);
    m_root->setSpacing(0);
    connect(m_state, &StoryPlayerState::changed, this, &StoryPlayerPage::rebuild);
    connect(&UiLanguageState::instance(), &UiLanguageState::changed, this, &StoryPlayerPage::rebuild);
    connect(m_state, &StoryPlayerState::scrollToEnd, this, [this] {
        // After the next layout, when the list knows its new height.
        QPointer<StoryPlayerPage> self(this);
        QTimer::singleShot(0, this, [self] {
            if (self)
                self->animateToEnd();
        });
    });
    rebuild();
}

// The recap page usually belongs to the widget tree and is deleted with it. After a rebuild that
// detached it and didn't put it back it has no parent, and then this is the only place that frees
// it.
StoryPlayerPage::~StoryPlayerPage()
{
    m_state->close();
    if (m_recap && !m_recap->parent())
        delete m_recap.data();
}

// Starts the story on the first show only; being hidden and shown again must not start it a second
// time.
void StoryPlayerPage::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    if (m_started)
        return;
    // Set before the timer fires, so that a second show event in between doesn't queue another
    // start.
    m_started = true;
    QPointer<StoryPlayerPage> self(this);
    // Waits for the next turn of the event loop, so that start(), and the closing that may follow
    // a failure, run outside the show event.
    QTimer::singleShot(0, this, [self] {
        if (self)
            self->runStart();
    });
}

void StoryPlayerPage::runStart()
{
    QPointer<StoryPlayerPage> self(this);
    // The pointer is passed as a parameter and not captured. A coroutine's parameters are copied
    // into its own frame, while captures live in the lambda object, which is gone when runStart()
    // returns and would dangle after the co_await.
    auto run = [](QPointer<StoryPlayerPage> self) -> QCoro::Task<void> {
        const bool ok = co_await self->m_state->start();
        // The page may have been deleted while start() was waiting, so the pointer is tested
        // before anything else is touched. A start that reports false closes the page without
        // asking for a next story.
        if (self && !ok)
            self->closeWith(false);
    }(self);
}

// Leaves the page once, whatever the trigger: a close button, an end-card button or a failed
// start. True asks the opener to go on to the following story. The value goes out both with the
// closing signal and as the page's result on the stack; a page that is on no stack only sends the
// signal.
void StoryPlayerPage::closeWith(bool next)
{
    if (m_closing)
        return;
    // Set before the calls below, because they can signal back into this page. From here on a
    // second closeWith() returns at once, rebuild() leaves the widgets alone and animateToEnd()
    // starts nothing new.
    m_closing = true;
    m_state->close();
    if (m_recap)
        m_recap->state()->close();
    if (m_scrollAnim)
        m_scrollAnim->stop();
    Q_EMIT closing(next);
    if (PageStack *stack = PageStack::of(this))
        stack->closePage(this, QVariant(next));
}

void StoryPlayerPage::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), wgBackgroundColor(themeBrightness()));
    // The glow sits 18 percent down from the top. Its radius is half the width but at least 200,
    // so a page 300 wide gets 200 and one 1000 wide gets 500. It fades to full transparency at the
    // rim, which leaves the background beyond it unchanged.
    QRadialGradient glow(QPointF(width() / 2.0, height() * 0.18), std::max(200.0, width() * 0.5));
    glow.setColorAt(0, kit::alpha(playerPink, isLightTheme() ? 0.16 : 0.22));
    glow.setColorAt(1, kit::alpha(playerPink, 0));
    p.fillRect(rect(), glow);
}

// Scrolls the chat to its newest entry. The end position is read once at the start, so content
// added later needs another call. In the loading view there is no scroll area and the call does
// nothing.
void StoryPlayerPage::animateToEnd()
{
    if (!m_scroll || m_closing)
        return;
    QScrollBar *bar = m_scroll->verticalScrollBar();
    // A running animation is stopped first, or two of them would pull the same scroll bar to
    // different ends.
    if (m_scrollAnim)
        m_scrollAnim->stop();
    const int ms = int(m_state->timing().scroll.count());
    // With no duration set, or when the bar is already at its end, the position is set directly
    // and no animation is made.
    if (ms <= 0 || bar->value() == bar->maximum()) {
        bar->setValue(bar->maximum());
        return;
    }
    auto *anim = new QVariantAnimation(this);
    m_scrollAnim = anim;
    anim->setStartValue(bar->value());
    anim->setEndValue(bar->maximum());
    anim->setDuration(ms);
    QEasingCurve curve(QEasingCurve::BezierSpline);
    // The second control point lies at the height of the end point, so the movement begins quickly
    // and slows to a gentle stop.
    curve.addCubicBezierSegment(QPointF(0, 0), QPointF(0.58, 1), QPointF(1, 1));
    anim->setEasingCurve(curve);
    // The animation belongs to the page and can outlast the scroll area, which a rebuild replaces.
    // Once the old bar is deleted, the remaining steps do nothing.
    QPointer<QScrollBar> target(bar);
    connect(anim, &QVariantAnimation::valueChanged, this, [target](const QVariant &v) {
        if (target)
            target->setValue(v.toInt());
    });
    anim->start(QAbstractAnimation::DeleteWhenStopped);
}

// Builds the whole view again from the current state. The order at the top matters: the scroll
// offset is read while the old area still exists, and the recap page is taken out before the old
// tree is handed over for deletion, since a child left in it would be deleted too.
void StoryPlayerPage::rebuild()
{
    if (m_closing)
        return;
    int keptScroll = m_scroll ? m_scroll->verticalScrollBar()->value() : 0;
    if (m_recap)
        m_recap->setParent(nullptr); // kept across rebuilds: its selection and save live in it
    if (m_content) {
        // Out of the tree now (a tap on it may still be running), deleted later.
        m_root->removeWidget(m_content);
        m_content->hide();
        m_content->setParent(nullptr);
        m_content->deleteLater();
    }
    // The old area is on its way out, and the loading view doesn't create a new one; the null
    // pointer is what animateToEnd() tests.
    m_scroll = nullptr;
    auto *content = new QWidget;
    auto *col = new QVBoxLayout(content);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    if (!m_state->story()) {
        auto *ready = new WordGameGetReady(playerPink);
        // A way out while the story loads (Escape does the same); nothing is counted then.
        auto *close = new IconButton(
            QStringLiteral("close"), textFor(QStringLiteral("close")), [this] { closeWith(false); }, ready);
        close->setObjectName(QStringLiteral("storyClose"));
        close->setIconColor(playerInk());
        // Positioned by hand over the corner of the ready view, because the button is a plain
        // child there and not part of a layout.
        close->move(12, 12);
        col->addWidget(ready);
    } else {
        auto *bar = new QWidget;
        auto *b = new QVBoxLayout(bar);
        b->setContentsMargins(0, 10, 0, 6);
        b->setSpacing(8);
        b->addWidget(playerColumn(buildTopBar()));
        // Both conditions are needed: buildSatisfaction() and the chat entries read the partner
        // without testing it. If either is absent, the partner choice is shown.
        const bool chat = m_state->phase() == QLatin1String("chat") && m_state->partner();
        if (chat)
            b->addWidget(playerColumn(buildSatisfaction()));
        col->addWidget(bar);
        m_scroll = new QScrollArea;
        m_scroll->setObjectName(QStringLiteral("storyScroll"));
        m_scroll->setWidgetResizable(true);
        m_scroll->setFrameShape(QFrame::NoFrame);
        m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_scroll->setStyleSheet(
            QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
        m_scroll->setWidget(playerColumn(chat ? buildChat() : buildPick()));
        col->addWidget(m_scroll, 1);
        // The partner choice begins at the top after each rebuild; only the chat keeps its place.
        if (!chat)
            keptScroll = 0;
        m_scroll->verticalScrollBar()->setValue(keptScroll);
        QPointer<QScrollArea> scroll(m_scroll);
        // The offset is set a second time after the event loop has run. A new scroll area doesn't
        // know the height of its content yet, and a scroll bar clamps a value to its current
        // range, so the direct call above may stop short, even at 0.
        QTimer::singleShot(0, this, [scroll, keptScroll] {
            if (scroll)
                scroll->verticalScrollBar()->setValue(keptScroll);
        });
    }
    m_content = content;
    m_root->addWidget(content);
}

// Needs a loaded story, which rebuild() checks before calling. The translate button is added in
// the chat phase only.
QWidget *StoryPlayerPage::buildTopBar()
{
    const StoryRecord &story = *m_state->story();
    auto *bar = new QWidget;
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    auto *close
        = new IconButton(QStringLiteral("close"), textFor(QStringLiteral("close")), [this] { closeWith(false); });
    close->setObjectName(QStringLiteral("storyClose"));
    close->setIconColor(playerInk());
    row->addWidget(close, 0, Qt::AlignVCenter);
    auto *titles = new QWidget;
    auto *t = new QHBoxLayout(titles);
    t->setContentsMargins(12, 8, 12, 8);
    t->setSpacing(10);
    t->addWidget(playerLabel(story.emoji(), 22, 400, playerInk()));
    auto *lines = new QVBoxLayout;
    lines->setSpacing(0);
    auto *title = new ClampedText(story.title(), kit::font(14, 900), playerInk(), 2);
    title->setObjectName(QStringLiteral("storyTitle"));
    title->setLayoutDirection(Qt::LeftToRight);
    lines->addWidget(title);
    const QString local = story.localizedTitle(uiLang());
    if (!local.isEmpty()) {
        QLabel *sub = playerLabel(local, 11.5, 600, playerMuted(), false, true);
        sub->setObjectName(QStringLiteral("storyLocalTitle"));
        lines->addWidget(sub);
    }
    t->addLayout(lines, 1);
    row->addWidget(new WordGameCard(titles, playerPink, QMargins(0, 0, 0, 0)), 1);
    if (m_state->phase() == QLatin1String("chat")) {
        const bool on = m_state->showTranslations();
        auto *translate = new IconButton(QStringLiteral("translate"), textFor(QStringLiteral("stories_translate")),
            [this] { m_state->setShowTranslations(!m_state->showTranslations()); });
        translate->setObjectName(QStringLiteral("storyTranslate"));
        translate->setProperty("on", on);
        translate->setIconColor(on ? QColor(0x500724) : playerInk());
        // While translations are on, the button sits on a pink disc and uses dark ink to stand out
        // against it; the "on" property carries the same fact.
        if (on) {
            auto *wrap = new PlayerFace(playerPink, playerPink, QColor(), 20);
            wrap->setContentsMargins(0, 0, 0, 0);
            auto *w = new QHBoxLayout(wrap);
            w->setContentsMargins(0, 0, 0, 0);
            w->addWidget(translate);
            row->addWidget(wrap, 0, Qt::AlignVCenter);
        } else {
            row->addWidget(translate, 0, Qt::AlignVCenter);
        }
    }
    return bar;
}

// Shows one card per candidate, and a tap anywhere on a card chooses that partner. Chips, labels
// and avatar let the mouse through, because a child that took the click would leave a dead spot on
// the card.
QWidget *StoryPlayerPage::buildPick()
{
    const StoryRecord &story = *m_state->story();
    const Lang ui = uiLang();
    auto *content = new QWidget;
    auto *col = new QVBoxLayout(content);
    col->setContentsMargins(0, 8, 0, 24);
    col->setSpacing(12);
    QLabel *title = playerLabel(textFor(QStringLiteral("stories_pick_title")), 20, 900, playerInk());
    title->setAlignment(Qt::AlignCenter);
    col->addWidget(title);
    // Without a title in the UI language, the story's own title fills the place in the sentence.
    QString place = story.localizedTitle(ui);
    if (place.isEmpty())
        place = story.title();
    QLabel *sub = playerLabel(
        textFor(QStringLiteral("stories_pick_sub"), { { QStringLiteral("place"), place } }), 13, 600, playerMuted());
    sub->setAlignment(Qt::AlignCenter);
    sub->setObjectName(QStringLiteral("storyPickSub"));
    col->addWidget(sub);
    const StoryAddressForms forms = storyAddressForms(learnLangCode(AppState::instance().currentLearnLang()));
    // A fixed order, so that a given trait is at the same spot on each card and candidates can be
    // compared. These names also form the text keys and the emoji lookup below.
    static const char *const traitOrder[] = { "mood", "smile", "foreign", "service", "tolerance", "formal", "hurry" };
    for (int c = 0; c < m_state->candidates().size(); ++c) {
        const StoryPerson &person = m_state->candidates().at(c);
        auto *card = new PlayerFace(isLightTheme() ? QColor(Qt::white) : QColor(0x1B1C48),
            isLightTheme() ? QColor(0xFDF2F8) : QColor(0x24154A), QColor(0x9D174D), 18);
        card->setObjectName(QStringLiteral("storyPickCard"));
        card->setProperty("candidate", c);
        card->setCursor(Qt::PointingHandCursor);
        // Captures the index and not the person, since the loop's reference into the candidate
        // list must not be kept for a later tap.
        card->onTap = [this, c] { m_state->choosePartner(c); };
        auto *cc = new QVBoxLayout(card);
        cc->setContentsMargins(16, 16, 16, 16);
        cc->setSpacing(8);
        cc->addWidget(new StoryPersonAvatar(person.map, 80), 0, Qt::AlignHCenter);
        QLabel *name = playerLabel(person.displayName(ui), 17, 900, playerInk());
        name->setAlignment(Qt::AlignCenter);
        name->setObjectName(QStringLiteral("storyPickName"));
        cc->addWidget(name);
        const QString role = story.role(ui);
        if (!role.isEmpty()) {
            QLabel *r = playerLabel(role, 12, 600, playerMuted());
            r->setAlignment(Qt::AlignCenter);
            cc->addWidget(r);
        }
        const QString style = person.trait(QStringLiteral("style"));
        static const QHash<QString, QColor> styleFill { { QStringLiteral("warm"), QColor(0x16A34A) },
            { QStringLiteral("neutral"), QColor(0x475569) }, { QStringLiteral("rush"), QColor(0xD97706) },
            { QStringLiteral("cold"), QColor(0x4338CA) } };
        // An unlisted style still gets its chip, in a grey-blue fill.
        QWidget *chip = playerPill(QStringLiteral("💬 ") + textFor(QStringLiteral("sts_style_") + style),
            styleFill.value(style, QColor(0x607D8B)), Qt::white, true);
        chip->setAttribute(Qt::WA_TransparentForMouseEvents);
        cc->addWidget(chip, 0, Qt::AlignHCenter);
        auto *grid = new QGridLayout;
        grid->setSpacing(6);
        int n = 0;
        for (const char *trait : traitOrder) {
            const QString value = person.trait(QLatin1String(trait));
            // "Sie" and "du" inside a Persian text keep their place (isolated runs).
            const QString text = storyTraitEmoji(QLatin1String(trait), value) + QLatin1Char(' ')
                + isolateLatinRuns(textFor(QStringLiteral("sts_%1_%2").arg(QLatin1String(trait), value),
                    { { QStringLiteral("formal"), forms.formal }, { QStringLiteral("inf"), forms.informal } }));
            QWidget *traitChip
                = playerPill(text, isLightTheme() ? QColor(0xF3F1FB) : QColor(255, 255, 255, 20), playerInk());
            traitChip->setObjectName(QStringLiteral("storyTraitChip"));
            traitChip->setAttribute(Qt::WA_TransparentForMouseEvents);
            // Fills two columns row by row. The seven traits take four rows, and the last, n = 6,
            // stands alone in row 3, column 0.
            grid->addWidget(traitChip, n / 2, n % 2);
            ++n;
        }
        cc->addLayout(grid);
        // Looks like a button but has no handler of its own; the click passes through to the card,
        // which does the choosing.
        QWidget *talk = playerPill(
            textFor(QStringLiteral("stories_talk_to"), { { QStringLiteral("name"), person.displayName(ui) } }),
            playerPink, QColor(0x500724));
        talk->setAttribute(Qt::WA_TransparentForMouseEvents);
        cc->addWidget(talk);
        col->addWidget(card);
    }
    QLabel *hint = playerLabel(textFor(QStringLiteral("stories_pick_hint")), 12, 500, playerMuted());
    hint->setAlignment(Qt::AlignCenter);
    col->addWidget(hint);
    col->addStretch(1);
    return content;
}

// Needs a chosen partner. It also updates m_barShown, so it is more than a pure builder: calling
// it an extra time would use up the movement of the bar.
QWidget *StoryPlayerPage::buildSatisfaction()
{
    const StoryPerson &partner = *m_state->partner();
    const int s = m_state->satisfaction();
    auto *content = new QWidget;
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    row->addWidget(new StoryPersonAvatar(partner.map, 36), 0, Qt::AlignVCenter);
    auto *mid = new QVBoxLayout;
    mid->setSpacing(5);
    auto *line = new ClampedText(partner.displayName(uiLang()) + QStringLiteral(" · ")
            + textFor(QStringLiteral("stories_mood")) + QStringLiteral(": ") + percentText(s),
        kit::font(12.5, 800), playerInk(), 2);
    line->setObjectName(QStringLiteral("storySatisfactionText"));
    mid->addWidget(line);
    // A negative m_barShown means that no bar has been drawn yet, and the first one appears in
    // place without moving. Later bars start from the last value: after 50, a satisfaction of 62
    // moves from 50 to 62.
    const int from = m_barShown < 0 ? s : m_barShown;
    mid->addWidget(new PlayerSatisfactionBar(from, s, int(m_state->timing().bar.count())));
    // Remembers the target and not the position reached. The next rebuild, say for a switched
    // translation, then compares 62 with 62 and draws a still bar instead of repeating the
    // movement.
    m_barShown = s;
    row->addLayout(mid, 1);
    QLabel *emoji = playerLabel(storySatisfactionEmoji(s), 22, 400, playerInk());
    emoji->setObjectName(QStringLiteral("storySatisfactionEmoji"));
    row->addWidget(emoji, 0, Qt::AlignVCenter);
    auto *card = new WordGameCard(content, playerPink, QMargins(12, 8, 12, 8));
    card->setObjectName(QStringLiteral("storySatisfaction"));
    return card;
}

// Lays out the log from first to last and below it whatever the state calls for: open answers, a
// retry button, or the end card followed by the recap.
QWidget *StoryPlayerPage::buildChat()
{
    auto *content = new QWidget;
    auto *col = new QVBoxLayout(content);
    col->setContentsMargins(0, 6, 0, 24);
    col->setSpacing(10);
    for (int i = 0; i < m_state->log().size(); ++i)
        col->addWidget(buildEntry(i));
    if (m_state->openOptions())
        col->addWidget(buildChoices());
    // The retry button is left out while a finish request is running, so a second one can't be
    // started on top of it.
    if (m_state->ended() && m_state->finishFailed() && !m_state->finishing()) {
        auto *retry = GameButton::green(
            textFor(QStringLiteral("retry")), [this] { m_state->retryFinish(); }, true);
        retry->setObjectName(QStringLiteral("storyFinishRetry"));
        col->addWidget(retry);
    }
    // A queued finish also counts as an end; buildEnd() then shows a waiting note in place of the
    // stars.
    if (m_state->finishResult() || m_state->finishQueued()) {
        col->addWidget(buildEnd());
        // Made once, with the log as it stands at the end of the story. Later rebuilds reuse the
        // same page; a new one would lose what the learner has selected in it.
        if (!m_recap) {
            const StoryRecord &story = *m_state->story();
            m_recap = new StoryRecapPage(m_state->log(), m_state->storyId(), story.level(), m_state->firstName());
        }
        col->addWidget(m_recap);
        // Detaching a widget hides it, so it has to be shown again. This must come after
        // addWidget(): shown without a parent, the recap would open as a window of its own.
        m_recap->show();
    }
    col->addStretch(1);
    return content;
}

// Builds the bubble for one log entry, with its avatar and, for the learner, the hints below. The
// position is the index in the log and also the key under which the state remembers expanded
// bubbles. Speaker "A" is the learner; any other speaker is drawn as the partner.
QWidget *StoryPlayerPage::buildEntry(int position)
{
    const StoryChatEntry &entry = m_state->log().at(position);
    const bool learner = entry.speaker == QLatin1String("A");
    const Lang ui = uiLang();
    auto *holder = new QWidget;
    holder->setLayoutDirection(Qt::LeftToRight); // partner on the left, learner on the right, in every UI
    auto *outer = new QVBoxLayout(holder);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(4);
    auto *row = new QHBoxLayout;
    row->setSpacing(8);
    QColor top, bottom, shadow, ink;
    if (learner) {
        // An entry without a rating is coloured like "ok", and so is an unknown rating, since only
        // "meh" and "bad" have colours of their own. The "rating" property below stays empty in
        // the first case, so the two can still be told apart.
        const QString rating = entry.rating.value_or(QStringLiteral("ok"));
        if (rating == QLatin1String("meh")) {
            top = QColor(0xFDE68A), bottom = QColor(0xFBBF24), shadow = QColor(0x92400E);
        } else if (rating == QLatin1String("bad")) {
            top = QColor(0xFECDD3), bottom = QColor(0xFB7185), shadow = QColor(0x9F1239);
        } else {
            top = QColor(0xFBCFE8), bottom = QColor(0xF472B6), shadow = QColor(0x9D174D);
        }
        ink = QColor(0x500724);
    } else {
        top = QColor(Qt::white), bottom = QColor(0xE0E7FF), shadow = QColor(0x6366F1), ink = QColor(0x111936);
    }
    auto *bubble = new PlayerFace(top, bottom, shadow, 16);
    bubble->setObjectName(learner ? QStringLiteral("storyBubbleA") : QStringLiteral("storyBubbleB"));
    bubble->setProperty("logPosition", position);
    bubble->setProperty("rating", entry.rating.value_or(QString()));
    bubble->onTap = [this, position] { m_state->toggleExpanded(position); };
    auto *b = new QVBoxLayout(bubble);
    b->setContentsMargins(12, 8, 12, 11);
    b->setSpacing(2);
    // The bubble takes the partner's plain "name" field, while the hint further down uses
    // displayName() for the UI language.
    const QString speaker
        = learner ? m_state->story()->characterName() : asText(m_state->partner()->map.value(QStringLiteral("name")));
    b->addWidget(playerLabel(speaker.toUpper(), 10, 900, kit::alpha(ink, 0.65), true));
    QLabel *text = playerLabel(asText(entry.line.value(QStringLiteral("t"))), 14, 700, ink, true);
    text->setObjectName(QStringLiteral("storyLineText"));
    b->addWidget(text);
    const QString pinyin = asText(entry.line.value(QStringLiteral("p")));
    if (!pinyin.isEmpty())
        b->addWidget(playerLabel(pinyin, 11.5, 500, kit::alpha(ink, 0.7), true));
    const QString translation = playerTranslation(entry.line);
    // A translation appears when the switch in the top bar is on or when this bubble was tapped
    // open. With the switch on, tapping a bubble changes nothing visible.
    if (!translation.isEmpty() && (m_state->showTranslations() || m_state->expanded().contains(position))) {
        QLabel *tr = playerLabel(translation, 12, 500, kit::alpha(ink, 0.75), false, true);
        tr->setObjectName(QStringLiteral("storyLineTranslation"));
        if (ui == Lang::fa)
            tr->setLayoutDirection(Qt::RightToLeft);
        b->addWidget(tr);
    }
    bubble->setMaximumWidth(380);
    QWidget *avatar;
    if (learner) {
        // The learner has no person record, so a small one holding just the emoji is made for the
        // avatar.
        QJsonObject self { { QStringLiteral("emoji"), m_state->story()->characterEmoji() } };
        avatar = new StoryPersonAvatar(self, 36);
        row->addStretch(1);
        row->addWidget(bubble);
        row->addWidget(avatar, 0, Qt::AlignBottom);
    } else {
        avatar = new StoryPersonAvatar(m_state->partner()->map, 36);
        row->addWidget(avatar, 0, Qt::AlignBottom);
        row->addWidget(bubble);
        row->addStretch(1);
    }
    outer->addLayout(row);
    // Hints belong to the learner's own lines. An entry can carry a written tip, a trait hint or
    // both, and both then share one note.
    if (learner && (entry.tip || entry.tipKey)) {
        auto *note = new PlayerFace(isLightTheme() ? QColor(0xFEF3C7) : QColor(0x3B2A0B),
            isLightTheme() ? QColor(0xFEF3C7) : QColor(0x3B2A0B), QColor(), 12);
        note->setObjectName(QStringLiteral("storyHint"));
        note->setContentsMargins(0, 0, 0, 0);
        note->setLayoutDirection(ui == Lang::fa ? Qt::RightToLeft : Qt::LeftToRight);
        auto *n = new QVBoxLayout(note);
        n->setContentsMargins(10, 6, 10, 6);
        n->setSpacing(3);
        const QColor amber = isLightTheme() ? QColor(0x92400E) : QColor(0xFEF3C7);
        if (entry.tip) {
            const QString tip = asText(entry.tip->value(ui == Lang::fa ? QStringLiteral("fa") : QStringLiteral("en")));
            QLabel *t = playerLabel(QStringLiteral("💡 ") + tip, 12, 600, amber, false, true);
            t->setObjectName(QStringLiteral("storyTip"));
            n->addWidget(t);
        }
        if (entry.tipKey) {
            const QString trait = storyHintTrait(*entry.tipKey);
            // Takes the partner's own value for the trait. For the key "stx_ok_hurry" the trait is
            // "hurry", and a partner whose value is "hurry" gets the stopwatch. If the pair has no
            // emoji, the hint stands without one.
            const QString emoji = storyTraitEmoji(trait, m_state->partner()->trait(trait));
            const QString hint
                = textFor(*entry.tipKey, { { QStringLiteral("name"), m_state->partner()->displayName(ui) } });
            QLabel *h
                = playerLabel(emoji.isEmpty() ? hint : emoji + QLatin1Char(' ') + hint, 12, 600, amber, false, true);
            h->setObjectName(QStringLiteral("storyTraitHint"));
            n->addWidget(h);
        }
        auto *indent = new QHBoxLayout;
        // The right margin of 44 is the avatar's 36 plus the row spacing of 8, so the note ends
        // under the right edge of the bubble. A change to either number has to be repeated here.
        indent->setContentsMargins(0, 0, 44, 0);
        indent->addStretch(1);
        note->setMaximumWidth(380);
        indent->addWidget(note);
        outer->addLayout(indent);
    }
    return holder;
}

// Shows the answers the learner can pick now. Needs open options, which buildChat() checks first.
QWidget *StoryPlayerPage::buildChoices()
{
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("storyChoices"));
    auto *col = new QVBoxLayout(content);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(8);
    col->addWidget(playerLabel(
        (m_state->story()->characterName() + QStringLiteral(" · ") + textFor(QStringLiteral("stories_choose")))
            .toUpper(),
        11, 900, playerPink));
    const QList<StoryOption> &options = *m_state->openOptions();
    // The list holds positions in the full option list, in the order of display. If it is 2, 0,
    // the first card shows option 2 and its tap calls answer(2), not answer(0); the loop count
    // must not be used in its place.
    for (int position : m_state->visibleOptions()) {
        const StoryOption &option = options.at(position);
        auto *card = new PlayerFace(isLightTheme() ? QColor(Qt::white) : QColor(0x23245A),
            isLightTheme() ? QColor(0xFDF2F8) : QColor(0x2A1F5E), kit::alpha(playerPink, 0.6), 14);
        card->setObjectName(QStringLiteral("storyOption"));
        card->setProperty("optionPosition", position);
        card->setCursor(Qt::PointingHandCursor);
        card->onTap = [this, position] { m_state->answer(position); };
        auto *c = new QVBoxLayout(card);
        c->setContentsMargins(12, 9, 12, 11);
        c->setSpacing(2);
        c->addWidget(playerLabel(asText(option.value(QStringLiteral("t"))), 13.5, 700, playerInk(), true));
        const QString pinyin = asText(option.value(QStringLiteral("p")));
        if (!pinyin.isEmpty())
            c->addWidget(playerLabel(pinyin, 11.5, 500, playerMuted(), true));
        const QString translation = playerTranslation(option);
        // Only the switch in the top bar reveals translations here. A tap can't open one as it
        // does on a bubble, because on an option it gives the answer.
        if (m_state->showTranslations() && !translation.isEmpty())
            c->addWidget(playerLabel(translation, 11.5, 500, playerMuted(), false, true));
        col->addWidget(card);
    }
    return new WordGameCard(content, playerPink, QMargins(12, 10, 12, 12));
}

// Closes the chat with the partner's verdict, the reward and the ways onward. The band from
// endBandFor() picks both title and subtitle, so a new band needs the two texts "stories_end_"
// plus its name, with and without "_sub".
QWidget *StoryPlayerPage::buildEnd()
{
    const int s = m_state->satisfaction();
    const QString band = endBandFor(s);
    // Stays an empty object while the finish is only queued, so the code below asks finishResult()
    // itself before it shows stars or points.
    const QJsonObject result = m_state->finishResult().value_or(QJsonObject());
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("storyEndCard"));
    auto *col = new QVBoxLayout(content);
    col->setContentsMargins(0, 4, 0, 4);
    col->setSpacing(8);
    col->addWidget(new StoryPersonAvatar(m_state->partner()->map, 88), 0, Qt::AlignHCenter);
    QLabel *title = playerLabel(textFor(QStringLiteral("stories_end_") + band), 19, 900, playerInk());
    title->setAlignment(Qt::AlignCenter);
    title->setObjectName(QStringLiteral("storyEndTitle"));
    col->addWidget(title);
    QLabel *sub = playerLabel(
        textFor(QStringLiteral("stories_end_") + band + QStringLiteral("_sub")), 12.5, 600, playerMuted());
    sub->setAlignment(Qt::AlignCenter);
    col->addWidget(sub);
    if (m_state->finishResult()) {
        col->addWidget(starRow(int(asInt(result.value(QStringLiteral("stars")))), 44), 0, Qt::AlignHCenter);
    } else {
        // Queued: no stars or points until the server has the result.
        QLabel *queued = playerLabel(textFor(QStringLiteral("wg_pending_sync")), 12.5, 700,
            isLightTheme() ? QColor(0x92400E) : QColor(0xFDE68A));
        queued->setAlignment(Qt::AlignCenter);
        queued->setObjectName(QStringLiteral("storyFinishQueued"));
        col->addWidget(queued);
    }
    auto *pills = new QHBoxLayout;
    pills->addStretch(1);
    pills->addWidget(playerPill(
        textFor(QStringLiteral("stories_mood")) + QStringLiteral(": ") + percentText(s),
        kit::alpha(storySatisfactionColour(s), 0.25), playerInk()));
    const qint64 points = asInt(result.value(QStringLiteral("points")));
    // A result with zero points gets no pill; the satisfaction pill stands alone then.
    if (m_state->finishResult() && points > 0) {
        QWidget *p = playerPill(textFor(QStringLiteral("wg_points"), { { QStringLiteral("n"), points } }),
            kit::alpha(QColor(0xFBBF24), 0.3), playerInk());
        p->setObjectName(QStringLiteral("storyPoints"));
        pills->addWidget(p);
    }
    pills->addStretch(1);
    col->addLayout(pills);
    auto *all = GameButton::slate(textFor(QStringLiteral("stories_all_stories")), [this] { closeWith(false); });
    all->setObjectName(QStringLiteral("storiesAllStories"));
    col->addWidget(all);
    // Offered only if the opener said that another story follows. It is the one button that closes
    // the page with true.
    if (m_hasNext) {
        auto *next = GameButton::green(
            textFor(QStringLiteral("stories_next")), [this] { closeWith(true); }, true);
        next->setObjectName(QStringLiteral("storiesNext"));
        col->addWidget(next);
    }
    return new WordGameCard(content, playerPink, QMargins(16, 16, 16, 16));
}
