/*
 * Builds the home's grid of shortcut tiles and the list of games. Both containers use a local add
 * helper that pairs an icon, two colours and a text with a page builder, so a page is constructed
 * at the tap and not with the list. Which tiles appear is settled once, in the HomeFeatureTiles
 * constructor. Tiles paint their whole face themselves, while game cards lay child widgets over a
 * painted background; both draw their icon square with paintGradientSquare().
 */
#include "home/home_feature_tiles.h"

#include "duels/duels_pages.h"
#include "games/games_pages.h"
#include "home/daily_practice_page.h"
#include "home/night_pill_card.h"
#include "lessons/lessons_pages.h"
#include "pet_screens/pet_screens_pages.h"
#include "social/social_pages.h"
#include "state/app_state.h"
#include "teacher/teacher_pages.h"
#include "ui/kit/cards.h"
#include "ui/kit/elements.h"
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

namespace {

const QColor kTileInk(0x3A, 0x31, 0x89);
const QColor kTileNight(0x0F, 0x10, 0x18);

// The gradient runs from corner to corner when diagonal is set, else straight from left to right;
// the rounded path keeps it inside the corners.
void paintGradientSquare(QPainter &p, const QRectF &box, qreal radius, const QColor &a, const QColor &b, bool diagonal)
{
    QLinearGradient g(box.topLeft(), diagonal ? box.bottomRight() : box.topRight());
    g.setColorAt(0, a);
    g.setColorAt(1, b);
    QPainterPath path;
    path.addRoundedRect(box, radius, radius);
    p.fillPath(path, g);
}

} // namespace

// Item i goes to row i / 2 and column i % 2. With five items the last lands in row 2, column 0,
// and the filler goes to row 2, column 1. An empty list adds no widgets.
void placeTwoByTwo(QGridLayout *grid, const QList<QWidget *> &items)
{
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    for (int i = 0; i < items.size(); ++i)
        grid->addWidget(items.at(i), i / 2, i % 2);
    if (items.size() % 2 == 1) {
        auto *empty = new QWidget;
        empty->setObjectName(QStringLiteral("emptyCell"));
        grid->addWidget(empty, int(items.size()) / 2, 1);
    }
}

// ---------------------------------------------------------------- HomeFeatureTile

HomeFeatureTile::HomeFeatureTile(
    std::function<QWidget *()> makePage, QColor first, QColor second, QString icon, QString label, QWidget *parent)
    : QAbstractButton(parent)
    , m_makePage(std::move(makePage))
    , m_first(std::move(first))
    , m_second(std::move(second))
    , m_icon(std::move(icon))
{
    setObjectName(QStringLiteral("homeFeatureTile"));
    setText(label);
    setAccessibleName(label);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // The page is made inside the handler, so each tap gets a new one; a tile without a builder
    // ignores the tap.
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_makePage)
            auto pushing = pushPage(this, m_makePage());
    });
}

QSize HomeFeatureTile::sizeHint() const
{
    // The height is derived from the nominal width of 160, so the hint agrees with
    // heightForWidth() for the same label.
    return QSize(160, heightForWidth(160));
}

// Adds up the same vertical steps that paintEvent() draws: 16 above, the 44 px square, a gap of
// 10, the label and 16 below. A label 30 px high gives 116. A change to either method's spacing
// has to be made in both.
int HomeFeatureTile::heightForWidth(int w) const
{
    const QFontMetrics fm(kit::font(12.5, 800));
    // The label wraps at w - 20, the width left by the 10 px side margins in paintEvent(), so 160
    // measures at 140. The floor of 40 keeps the wrap width positive for very narrow tiles, and
    // the height of 1000 just leaves room to wrap.
    const QRect r = fm.boundingRect(QRect(0, 0, qMax(40, w - 20), 1000), Qt::TextWordWrap | Qt::AlignHCenter, text());
    return 16 + 44 + 10 + qMin(r.height(), fm.lineSpacing() * 4) + 16;
}

// Painted from back to front: background, pressed shade, gradient square, icon, label. The shade
// comes before the square so that a press darkens the background alone.
void HomeFeatureTile::paintEvent(QPaintEvent *)
{
    const Palette &pal = appPalette();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath path;
    path.addRoundedRect(box, 20, 20);
    // The dark tile fades from a faint tint of its first colour into the night colour and needs an
    // outline to stand out; the light one is plain white.
    if (pal.isDark) {
        QLinearGradient g(box.topLeft(), box.bottomRight());
        g.setColorAt(0, kit::alpha(m_first, 0.2));
        g.setColorAt(1, kTileNight);
        p.fillPath(path, g);
        p.strokePath(path, QPen(kit::alpha(m_first, 0.28), 1));
    } else {
        p.fillPath(path, Qt::white);
    }
    if (isDown())
        p.fillPath(path, QColor(0, 0, 0, 20));
    // Centred across the tile: at a width of 160 it starts at x = 58. It ends at y = 60, so the
    // label begins at 70, and the icon inside keeps 22 px after the inset of 11 on each side.
    const QRectF square((width() - 44) / 2.0, 16, 44, 44);
    paintGradientSquare(p, square, 16, m_first, m_second, false);
    kit::paintIcon(p, square.adjusted(11, 11, -11, -11), m_icon, Qt::white);
    p.setFont(kit::font(12.5, 800));
    p.setPen(pal.isDark ? QColor(Qt::white) : kTileInk);
    const QFontMetrics fm(p.font());
    // Room for four lines, the same limit that heightForWidth() puts on the label.
    const QRectF textBox(10, square.bottom() + 10, width() - 20, fm.lineSpacing() * 4);
    p.drawText(textBox, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, text());
}

// ---------------------------------------------------------------- HomeFeatureTiles

HomeFeatureTiles::HomeFeatureTiles(std::function<void(int)> openFromHome, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("homeFeatureTiles"));
    // Language and sign-in are read once here. A later change of either does not alter these
    // tiles; the widget has to be built again.
    const LearnLang lang = readAppState().currentLearnLang();
    const bool signedIn = kit::isSignedIn();
    const bool shadowing = featureAvailable(lang, LangFeature::shadowing);
    QList<QWidget *> items;
    // Appends to m_tiles, m_numbers and items together, so the same index means the same tile in
    // all three. The number belongs to the shortcut and not to its position: a guest whose
    // language has every feature gets 1, 2, 3 and 5.
    const auto add = [&](int number, bool shown, std::function<QWidget *()> make, QColor a, QColor b, const char *icon,
                         const QString &label) {
        if (!shown)
            return;
        auto *tile = new HomeFeatureTile(std::move(make), a, b, QLatin1String(icon), label);
        m_tiles << tile;
        m_numbers << number;
        items << tile;
    };
    // Tiles 1, 2 and 4 open the same page class and differ in the arguments they pass to it.
    add(1, shadowing, [] { return new MyVideosPage(QStringLiteral("video"), false); }, QColor(0xC084FC),
        QColor(0xA855F7), "videocam", textFor(QStringLiteral("home_spot_shadowing_title")));
    add(2, featureAvailable(lang, LangFeature::hoeren), [] { return new MyVideosPage(QStringLiteral("video"), true); },
        QColor(0x88CAEC), QColor(0x22D3EE), "headphones", textFor(QStringLiteral("home_spot_listening_title")));
    add(3, featureAvailable(lang, LangFeature::sprechenPartner), [] { return new SpeakingPartnerHubPage; },
        QColor(0xFBBF24), QColor(0xF59E0B), "mic", textFor(QStringLiteral("home_spot_sprechen_partner_title")));
    add(4, shadowing && signedIn, [] { return new MyVideosPage(QStringLiteral("podcast"), false); }, QColor(0xFB7185),
        QColor(0xBE123C), "podcasts", textFor(QStringLiteral("nav_podcasts")));
    // The one tile without a condition, so the grid is never empty.
    add(5, true, [] { return new GamesHubPage; }, QColor(0x4F8CFF), QColor(0xA855F7), "sports_esports",
        textFor(QStringLiteral("games_hub_title")));
    add(6, signedIn, [] { return new NightPillCard; }, QColor(0xA78BFA), QColor(0x6366F1), "bedtime",
        textFor(QStringLiteral("wn_nav_night_pill")));
    add(7, signedIn, [] { return new DailyPracticePage; }, QColor(0xFBBF24), QColor(0xF97316), "bolt",
        textFor(QStringLiteral("home_daily")));
    // The callback is captured by copy because the tap comes long after this constructor's
    // parameter is gone.
    add(8, signedIn, [openFromHome] { return new PetHomePage(openFromHome); }, QColor(0xF59E0B), QColor(0xEF4444),
        "pets", QStringLiteral("Quori"));
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(12);
    // The tiles were made without a parent; adding them to this widget's layout gives them one,
    // and with it an owner.
    placeTwoByTwo(grid, items);
}

// ---------------------------------------------------------------- GameHubCard

GameHubCard::GameHubCard(std::function<void()> onTap, QColor first, QColor second, QString icon, QString title,
    QString subtitle, QString badge, QWidget *parent)
    : QWidget(parent)
    , m_onTap(std::move(onTap))
    , m_first(first)
    , m_title(std::move(title))
    , m_badge(badge.toUpper())
{
    // The title argument has been moved from by now, so the body must read m_title. The badge is
    // likewise read from m_badge, which holds the capitals.
    setObjectName(QStringLiteral("gameHubCard"));
    setAccessibleName(m_title);
    setCursor(Qt::PointingHandCursor);
    const Palette &pal = appPalette();
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(14, 14, 14, 14);
    row->setSpacing(14);
    // A small local widget that only overrides painting, so it needs no signals of its own; its
    // colours and icon are set right after construction, before it can be painted.
    struct Tile : QWidget {
        QColor a, b;
        QString icon;
        void paintEvent(QPaintEvent *) override
        {
            QPainter p(this);
            p.setRenderHint(QPainter::Antialiasing);
            paintGradientSquare(p, QRectF(rect()), 16, a, b, true);
            kit::paintIcon(p, QRectF(rect()).adjusted(14, 14, -14, -14), icon, Qt::white);
        }
    };
    auto *art = new Tile;
    art->a = first;
    art->b = second;
    art->icon = icon;
    art->setFixedSize(56, 56);
    row->addWidget(art, 0, Qt::AlignVCenter);
    auto *col = new QVBoxLayout;
    col->setSpacing(4);
    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(8);
    auto *heading = new ClampedText(m_title, kit::font(15, 900), pal.text, 2);
    heading->setObjectName(QStringLiteral("gameHubTitle"));
    // Without a badge the title takes the full row. With one it gets no stretch and the spare
    // width goes to the end of the row, which keeps the pill next to the title.
    titleRow->addWidget(heading, m_badge.isEmpty() ? 1 : 0);
    if (!m_badge.isEmpty()) {
        auto *pill = kit::label(m_badge, 10, 900, QColor(0x45, 0x1A, 0x03));
        pill->setObjectName(QStringLiteral("gameHubBadge"));
        pill->setStyleSheet(QStringLiteral("background: #FBBF24; border-radius: 9px; padding: 2px 8px;"));
        titleRow->addWidget(pill, 0, Qt::AlignVCenter);
        titleRow->addStretch(1);
    }
    col->addLayout(titleRow);
    col->addWidget(new ClampedText(subtitle, kit::font(12.5, 500), pal.textMuted, 4, 1.2));
    row->addLayout(col, 1);
    auto *chevron = new IconView(QStringLiteral("chevron_right"), first, 18, true);
    chevron->setFixedSize(30, 30);
    row->addWidget(chevron, 0, Qt::AlignVCenter);
}

void GameHubCard::paintEvent(QPaintEvent *)
{
    const Palette &pal = appPalette();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 20, 20);
    // The surface goes down first because the tint over it is nearly transparent; alone, it would
    // let the page behind show through.
    p.fillPath(path, pal.surface);
    p.fillPath(path, kit::alpha(m_first, pal.isDark ? 0.12 : 0.07));
    p.strokePath(path, QPen(kit::alpha(m_first, 0.35), 1));
}

// A tap counts on release of the left button, and only while the pointer is still over the card,
// so dragging off before letting go cancels it.
void GameHubCard::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap)
        m_onTap();
}

// ---------------------------------------------------------------- GamesHubPage

GamesHubPage::GamesHubPage(QWidget *parent)
    : TitledPage(textFor(QStringLiteral("games_hub_title")), new QWidget, parent)
{
    setObjectName(QStringLiteral("gamesHubPage"));
    auto *column = new QWidget;
    auto *col = new QVBoxLayout(column);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(12);
    // The cards' callbacks hold this guarded pointer instead of a bare one and do nothing once the
    // page is gone.
    QPointer<QWidget> self(this);
    // One key yields both texts: "duo" reads duo_title and duo_subtitle. A game without a badge
    // key passes an empty badge, and the card then leaves out the pill.
    const auto add = [&](const char *key, const char *icon, QColor a, QColor b, std::function<QWidget *()> make,
                         const char *badgeKey = nullptr) {
        const QString k = QLatin1String(key);
        // make is captured by copy, as the helper's argument ends with the call, and it runs at
        // each tap to build a new page.
        auto *card = new GameHubCard([self, make] {
            if (self)
                auto pushing = pushPage(self, make());
        }, a, b, QLatin1String(icon), textFor(k + QStringLiteral("_title")), textFor(k + QStringLiteral("_subtitle")),
            badgeKey ? textFor(QLatin1String(badgeKey)) : QString());
        m_cards << card;
        col->addWidget(card);
    };
    // The order of these calls is the order on screen and in cards().
    add("duo", "groups", QColor(0x4F8CFF), QColor(0xA855F7), [] { return new DuoLobbyPage; }, "duo_vip_new");
    add("flip", "flip", QColor(0x38BDF8), QColor(0x8B5CF6), [] { return new FlipLobbyPage; });
    add("search", "grid_on", QColor(0x14B8A6), QColor(0x4F46E5), [] { return new WordSearchMenuPage; });
    add("rain", "water_drop", QColor(0x3B82F6), QColor(0x9333EA), [] { return new WordRainMenuPage; });
    add("conn", "hub", QColor(0x22C55E), QColor(0x0D9488), [] { return new ConnectionsHubPage; });
    add("stories", "menu_book", QColor(0xF472B6), QColor(0x8B5CF6), [] { return new StoriesPage; });
    add("live", "sensors", QColor(0x10B981), QColor(0x3B82F6), [] { return new LiveClassPage; });
    // Takes up the spare height, so the cards stay at the top instead of spreading out in a tall
    // window.
    col->addStretch();
    column->setMaximumWidth(720);
    auto *box = new QVBoxLayout(body());
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(centredScrollColumn(column, 16, 16, 16, 32));
}
