/*
 * Builds the home's grid of tappable feature tiles and the first-steps card that a user can close
 * for good. The grid decides once, in its constructor, which tiles to show from the learned
 * language and the sign-in state, and each tile creates its page when tapped. A tile draws its own
 * background and, for one special badge, a slanted corner strip. The first-steps card rebuilds its
 * content from a dismissed flag that is stored per user, and emits changed() once it has been
 * closed.
 */
#include "home/home_spotlight_grid.h"

#include "state/app_state.h"
#include "core/pref_store.h"
#include "home/daily_practice_page.h"
#include "ui/learning/course_home/home_card_kit.h"
#include "home/home_feature_tiles.h"
#include "home/night_pill_card.h"
#include "pet_screens/pet_screens_pages.h"
#include "social/social_pages.h"
#include "ui/app_state_scope.h"
#include "ui/kit/app_bar.h"
#include "ui/kit/app_button.h"
#include "ui/kit/cards.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/overlays.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "videos/videos_pages.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>

// ---------------------------------------------------------------- SpotlightTile

SpotlightTile::SpotlightTile(
    QColor colour, QString icon, QString title, QString badge, std::function<void()> onTap, QWidget *parent)
    : QWidget(parent)
    , m_title(std::move(title))
    , m_badge(std::move(badge))
    , m_ribbon(!m_badge.isEmpty() && m_badge == ribbonText())
    , m_onTap(std::move(onTap))
{
    // m_ribbon is computed from the member m_badge because the parameter has already been moved
    // from, so the class has to declare m_badge before m_ribbon. A badge equal to ribbonText()
    // becomes the painted strip, any other non-empty badge becomes the pill below.
    setObjectName(QStringLiteral("spotlightTile"));
    setAccessibleName(m_title);
    setCursor(Qt::PointingHandCursor);
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(10, 10, 10, 12);
    col->setSpacing(8);
    auto *panel = new SpotIconTile(colour, icon);
    panel->setFixedHeight(96);
    col->addWidget(panel);
    auto *row = new QHBoxLayout;
    row->setSpacing(6);
    auto *name = new ClampedText(m_title, kit::font(13.5, 800), homeink::indigo, 2);
    name->setObjectName(QStringLiteral("spotlightTitle"));
    // The stretch gives the title all the spare width, which keeps the pill at the row's far end.
    row->addWidget(name, 1);
    if (!m_badge.isEmpty() && !m_ribbon) {
        QLabel *pill = kit::label(m_badge, 9.5, 900, Qt::white);
        pill->setObjectName(QStringLiteral("spotlightNewBadge"));
        pill->setStyleSheet(QStringLiteral("background: %1; border-radius: 8px; padding: 1px 7px;").arg(colour.name()));
        row->addWidget(pill, 0, Qt::AlignVCenter);
    }
    col->addLayout(row);
}

// Serves as both the strip's text and the marker that asks for a strip: the grid passes it as the
// badge and the constructor compares against it. The texts are in the order Persian, English,
// German.
QString SpotlightTile::ribbonText()
{
    return pickByUiLanguage({ QStringLiteral("پرطرفدارترین"), QStringLiteral("Most popular"),
        QStringLiteral("Am beliebtesten") });
}

// Positive angles turn clockwise in Qt, so 45 makes the strip run down to the right across the top
// right corner, and -45 mirrors it for the top left.
qreal SpotlightTile::ribbonAngle() const
{
    return layoutDirection() == Qt::RightToLeft ? -45.0 : 45.0;
}

// Paints the rounded card under the child widgets, then the strip if this tile has one. The clip
// is set before the painter is moved and turned, so it stays on the tile's outline and cuts the
// strip at the rounded corner.
void SpotlightTile::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 20, 20);
    p.fillPath(path, homeink::card);
    if (!m_ribbon)
        return;
    // A strip across the top corner on the reading end: the top right, or the top left in
    // right-to-left layouts (turned the other way).
    p.setClipPath(path);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const qreal reach = 46;
    // The origin moves to the strip's centre, 46 px in from the top and the side, before turning:
    // on a tile 180 px wide that is x = 134, or 46 in right-to-left. Rotating first would swing
    // this offset away as well.
    p.translate(rtl ? reach : width() - reach, reach);
    p.rotate(ribbonAngle());
    const QFont f = kit::font(9, 900);
    const QFontMetrics fm(f);
    // The strip has to run past both edges. Its centre is about 65 px from each edge along the
    // slant, and its inner long side about 75 px, so half of the minimum 160 covers both. Longer
    // texts get 30 px of room at each end.
    const qreal stripW = qMax<qreal>(fm.horizontalAdvance(m_badge) + 60, 160);
    const QRectF strip(-stripW / 2, -10, stripW, 20);
    p.fillRect(strip, QColor(0xE5, 0x48, 0x6A));
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(strip, Qt::AlignCenter, m_badge);
}

void SpotlightTile::mouseReleaseEvent(QMouseEvent *event)
{
    // A release after dragging off the tile does not count as a tap, and a tile without a callback
    // ignores taps.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap)
        m_onTap();
}

// ---------------------------------------------------------------- HomeSpotlightGrid

HomeSpotlightGrid::HomeSpotlightGrid(std::function<void(int)> navigate, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("homeSpotlightGrid"));
    const LearnLang lang = readAppState().currentLearnLang();
    const bool signedIn = kit::isSignedIn();
    const bool shadowing = featureAvailable(lang, LangFeature::shadowing);
    const QString newBadge = textFor(QStringLiteral("home_spot_new_badge"));
    // The tile callbacks run long after this constructor, so they reach the grid through a guarded
    // pointer that turns null when the grid is destroyed.
    QPointer<QWidget> self(this);
    QList<QWidget *> items;
    // Adds one tile, or nothing when its condition is false. It captures the constructor's locals
    // by reference and so may be used only in here, whereas the tap callback copies self and make
    // because it outlives this call. The page is built by make() at the tap, not before.
    const auto add = [&](int number, bool shown, QColor colour, const char *icon, const QString &title,
                         const QString &badge, std::function<QWidget *()> make) {
        if (!shown)
            return;
        auto *tile = new SpotlightTile(colour, QLatin1String(icon), title, badge, [self, make] {
            if (self)
                auto pushing = pushPage(self, make());
        });
        // m_tiles and m_numbers grow together, so the same index means the same tile in both. A
        // number stays with its feature when others are left out: signed out, with every language
        // feature available, the numbers are 1, 2, 3 and 5.
        m_tiles << tile;
        m_numbers << number;
        items << tile;
    };
    add(1, shadowing, QColor(0xAB20FE), "videocam", textFor(QStringLiteral("home_spot_shadowing_title")),
        SpotlightTile::ribbonText(), [] { return new MyVideosPage(QStringLiteral("video"), false); });
    add(2, featureAvailable(lang, LangFeature::hoeren), QColor(0x6E5CF0), "headphones",
        textFor(QStringLiteral("home_spot_listening_title")), QString(),
        [] { return new MyVideosPage(QStringLiteral("video"), true); });
    add(3, featureAvailable(lang, LangFeature::sprechenPartner), QColor(0xF09A37), "mic",
        textFor(QStringLiteral("home_spot_sprechen_partner_title")), newBadge, [] { return new SpeakingPartnerHubPage; });
    // Needs both the language feature and a signed-in user, unlike the shadowing tile, which also
    // appears when signed out.
    add(4, shadowing && signedIn, QColor(0xE5486A), "podcasts", textFor(QStringLiteral("nav_podcasts")), newBadge,
        [] { return new MyVideosPage(QStringLiteral("podcast"), false); });
    // Has no condition, so the grid always holds at least this tile.
    add(5, true, QColor(0x3B9BD6), "sports_esports", textFor(QStringLiteral("games_hub_title")), QString(),
        [] { return new GamesHubPage; });
    // navigate is copied into the callback, since the constructor's parameter is gone by the time
    // of the tap.
    add(6, signedIn, QColor(0xF2A65A), "pets", QStringLiteral("Quori"), QString(),
        [navigate] { return new PetHomePage(navigate); });
    add(7, signedIn, QColor(0x5A4FC0), "nightlight", textFor(QStringLiteral("wn_nav_night_pill")), QString(),
        [] { return new NightPillCard; });
    add(8, signedIn, QColor(0xFFB800), "bolt", textFor(QStringLiteral("home_daily")), QString(),
        [] { return new DailyPracticePage; });
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(12);
    placeTwoByTwo(grid, items);
}

// ---------------------------------------------------------------- FirstStepsCard

FirstStepsCard::FirstStepsCard(qint64 userId, QWidget *parent)
    : QWidget(parent)
    , m_userId(userId)
{
    setObjectName(QStringLiteral("firstStepsCard"));
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    // Has to be read before rebuild(), which decides on this flag. A user with no stored value has
    // not dismissed the card.
    m_dismissed = PrefStore::instance().getBool(prefKey(m_userId)).value_or(false);
    rebuild();
}

// The id is part of the key so that closing the card for one account leaves it open for others on
// the same device: user 42 gets qv_first_steps_dismissed_42. Changing the prefix would bring back
// cards already closed.
QString FirstStepsCard::prefKey(qint64 userId)
{
    return QStringLiteral("qv_first_steps_dismissed_") + QString::number(userId);
}

// The card is hidden and the choice handed to the store before changed() is emitted, so a listener
// already finds the new state.
void FirstStepsCard::dismiss()
{
    m_dismissed = true;
    rebuild();
    PrefStore::instance().setBool(prefKey(m_userId), true);
    Q_EMIT changed();
}

void FirstStepsCard::rebuild()
{
    if (m_content) {
        m_content->hide();
        // dismiss() is called from the close button, which sits inside this content. Deleting at
        // once would destroy the button while its handler is still running, so it is hidden now
        // and deleted from the event loop later.
        m_content->deleteLater();
        m_content = nullptr;
    }
    // Returning here leaves m_content null, so a dismissed card holds no content at all.
    if (m_dismissed != false) {
        hide();
        return;
    }
    const Palette &pal = appPalette();
    auto *inner = new QWidget;
    auto *col = new QVBoxLayout(inner);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(8);
    auto *top = new QHBoxLayout;
    QLabel *title = kit::label(textFor(QStringLiteral("fs_title")), 17, 800, pal.text);
    title->setWordWrap(true);
    title->setObjectName(QStringLiteral("firstStepsTitle"));
    top->addWidget(title, 1);
    QPointer<FirstStepsCard> self(this);
    auto *close = new IconButton(QStringLiteral("close"), textFor(QStringLiteral("close")), [self] {
        if (self)
            self->dismiss();
    }, nullptr, 32);
    close->setObjectName(QStringLiteral("firstStepsClose"));
    top->addWidget(close, 0, Qt::AlignTop);
    col->addLayout(top);
    auto *bodyText = new ClampedText(textFor(QStringLiteral("fs_body")), kit::font(13.5, 500), pal.textSecondary, 0, 1.3);
    col->addWidget(bodyText);
    auto *cta = new AppButton(textFor(QStringLiteral("fs_cta")), [self] {
        if (self)
            auto pushing = pushPage(self, new DailyPracticePage);
    }, BtnKind::primary);
    cta->setObjectName(QStringLiteral("firstStepsCta"));
    cta->setIconName(QStringLiteral("play_arrow"));
    col->addWidget(cta, 0, Qt::AlignLeading);
    m_content = new AppCard(inner, QMargins(18, 16, 18, 16), 22);
    layout()->addWidget(m_content);
    // Undoes an earlier hide(). An explicitly hidden widget does not reappear when its parent is
    // shown, so both outcomes of rebuild() set the visibility themselves.
    show();
}
