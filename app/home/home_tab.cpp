/*
 * Puts together the home tab as a column of keyed parts, in a light and a dark look. Each
 * HomeTab::rebuild compares the look key first: if it is unchanged, the present column gets a new
 * list of parts and reuses each widget whose key stayed the same; otherwise a whole new column
 * replaces the old one in the scroll area. Parts are built from one reading of HomeInputs, and
 * their keys must name what they were built from, or a stale widget stays on screen.
 * HomeCardKeeper holds cards that should survive both ways, between beginBuild and endBuild. The
 * smaller painted widgets of the home are defined here as well.
 */
#include "home/home_tab.h"

#include "state/app_state.h"
#include "core/clock.h"
#include "core/ui_language_state.h"
#include "db/content_repository.h"
#include "offline/offline_pages.h"
#include "state/pack_manager.h"
#include "ui/learning/course_home/guest_quota_banner.h"
#include "ui/learning/course_home/home_card_kit.h"
#include "home/home_feature_tiles.h"
#include "home/home_ranking_cards.h"
#include "home/home_rules.h"
#include "home/home_spotlight_grid.h"
#include "home/home_stats_card.h"
#include "lessons/lessons_pages.h"
#include "social/social_pages.h"
#include "ui/app_state_scope.h"
#include "ui/kit/app_button.h"
#include "ui/kit/cards.h"
#include "ui/kit/drop_widget.h"
#include "ui/kit/elements.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/levels.h"
#include "ui/kit/overlays.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/ui_language.h"
#include "ui/values/cefr_level.h"
#include "vocab/vocab_pages.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextLayout>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

namespace {

// The widest the column gets; rebuild centres it in wider windows.
constexpr int kHomeWidth = 900;
const QColor kNavy(0x1E, 0x1B, 0x4B);
const QColor kMint(0x71, 0xF1, 0xD4);
const QColor kViolet(0x8B, 0x5C, 0xF6);

// What every build of the home reads.
struct HomeInputs {
    std::optional<UserProfile> user;
    bool signedIn = false;
    bool online = true;
    LearnLang lang = LearnLang::de;
    // The app's current level, used for the missing-pack notice; userLevel below comes from the
    // profile and feeds the hero.
    QString level;
    QString userLevel;
    bool placementOffered = false;
    bool placementTaken = false;
    // Signed in, with a placement offered for the language and not yet taken. It is never true for
    // a guest, so parts shown for guests and parts shown for this never meet.
    bool placementPending = false;
    bool firstSteps = false;
    bool anyPack = false;
    // Stays false when there is no pack at all; anyPack tells that case apart.
    bool levelMissing = false;
    // Filled for guests only, and empty when the repository could not be read.
    std::optional<int> left, cap;
    bool wordOfDay = false;
};

// Takes one snapshot for a build, so that the choice of parts, their keys and their content agree
// with each other.
HomeInputs readHomeInputs()
{
    HomeInputs in;
    const AppState &st = readAppState();
    in.user = st.user();
    in.signedIn = in.user.has_value();
    in.online = st.online();
    in.lang = st.currentLearnLang();
    in.level = st.currentLevel();
    in.userLevel = in.user ? in.user->levelFor(in.user->learnLang()) : QString();
    // Guests and profiles without a level for their language are treated as A1.
    if (in.userLevel.isEmpty())
        in.userLevel = QStringLiteral("A1");
    in.placementOffered = featureAvailable(in.lang, LangFeature::placement);
    in.placementTaken = in.user && in.user->placementTaken();
    in.placementPending = in.signedIn && in.placementOffered && !in.placementTaken;
    // A language without a placement is passed on as if it had been taken, so its learners are not
    // held to a step they cannot do.
    in.firstSteps = in.user
        && firstStepsDue(in.user->lastActiveDate(), in.placementTaken || !in.placementOffered, in.user->role());
    try {
        PackManager &packs = PackManager::instance();
        in.anyPack = packs.hasAnyPack();
        in.levelMissing = in.anyPack && !packs.downloadedLevels().contains(in.level);
    } catch (...) {
        // When the packs cannot be read the home acts as if there were none. levelMissing is still
        // false here, as its assignment did not complete.
        in.anyPack = false;
    }
    if (!in.signedIn) {
        try {
            in.cap = ContentRepository::instance().practiceDailyCap();
            in.left = ContentRepository::instance().practiceLeftToday();
        } catch (...) {
            // Both go together: if the cap was read but the count then failed, no lone cap is left
            // behind.
            in.cap.reset();
            in.left.reset();
        }
    }
    in.wordOfDay = featureAvailable(in.lang, LangFeature::wordOfDay);
    return in;
}

QString homeText(const char *key)
{
    return textFor(QLatin1String(key));
}

QLabel *offlineNote()
{
    QLabel *note = kit::label(homeText("today_offline_note"), 12, 500, appPalette().textMuted);
    note->setObjectName(QStringLiteral("homeOfflineNote"));
    note->setAlignment(Qt::AlignCenter);
    note->setWordWrap(true);
    return note;
}

// Hands the widget back so that a factory can name and return it in one expression.
QWidget *named(QWidget *w, const char *name)
{
    w->setObjectName(QLatin1String(name));
    return w;
}

// One character for each flag, in the order given: { true, false, true } becomes "101". The order
// and number must stay the same for one kind of key, or different states could look alike.
QString homeFlags(std::initializer_list<bool> flags)
{
    QString out;
    for (bool f : flags)
        out += f ? QLatin1Char('1') : QLatin1Char('0');
    return out;
}

// Everything a part that reads the learner's record builds from: the record itself and the app
// state's generation it belongs to, today (streaks count days), and the home's inputs.
QString homeStateKey(const HomeInputs &in)
{
    // QJsonObject keeps its keys sorted, so equal records give equal text. For a guest this piece
    // is empty.
    QString key = in.user ? QString::fromUtf8(QJsonDocument(in.user->map()).toJson(QJsonDocument::Compact)) : QString();
    key += QLatin1Char('|') + QString::number(readAppState().generation());
    // The local date makes the first rebuild after midnight renew the statistics card, whose
    // freeze offer counts missed days only while it is being built.
    key += QLatin1Char('|') + Clock::now().toLocalTime().date().toString(Qt::ISODate);
    key += QLatin1Char('|') + QString::number(int(in.lang)) + QLatin1Char('|') + in.level + QLatin1Char('|') + in.userLevel;
    // placementPending is left out because it follows from three flags that are here. The guest's
    // left and cap do not matter to a part built from the record.
    key += QLatin1Char('|') + homeFlags({ in.signedIn, in.online, in.placementOffered, in.placementTaken, in.firstSteps,
                                  in.anyPack, in.levelMissing, in.wordOfDay });
    return key;
}

// A card the keeper holds: the part is that very card, so its key names it.
HomePart keptPart(QWidget *card)
{
    // The factory makes nothing new; it hands over the keeper's card, and the column's layout
    // becomes its place. As long as the keeper returns the same card, the key stays the same and
    // setParts leaves the card where it is.
    return { QStringLiteral("kept:") + QString::number(quintptr(card), 16), [card] { return card; } };
}

// What every part of a look shares, so a change of it builds the whole column again.
QString homeLookKey()
{
    // Language, direction and colours are read by widgets while they are built, and the part keys
    // do not mention them. Putting them here means that a change of one renews the column instead
    // of leaving old texts or colours behind.
    const Palette &pal = appPalette();
    QString key = uiLanguageCode() + QLatin1Char('|') + QString::number(int(QGuiApplication::layoutDirection()));
    for (const QColor &c : { pal.background, pal.surface, pal.surfaceAlt, pal.border, pal.text, pal.textSecondary,
             pal.textMuted, pal.accent, pal.accentAlt })
        key += QLatin1Char('|') + c.name(QColor::HexArgb);
    return key + QLatin1Char('|') + homeFlags({ pal.isDark });
}

} // namespace

// ---------------------------------------------------------------- HeroHeadline

HeroHeadline::HeroHeadline(QString pre, QString highlight, QString post, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("heroHeadline"));
    // Joins the pieces with single spaces and notes where the highlight lies. "Learn", "German"
    // and "now" give "Learn German now" with start 6 and length 6; with an empty first piece the
    // start is 0 and no space leads.
    if (!pre.isEmpty())
        m_text = pre + QLatin1Char(' ');
    m_highlightStart = int(m_text.size());
    m_highlightLength = int(highlight.size());
    m_text += highlight;
    if (!post.isEmpty())
        m_text += QLatin1Char(' ') + post;
    // The text is painted by hand, so assistive tools learn it from here.
    setAccessibleName(m_text);
    QSizePolicy sp(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Without this flag layouts would not ask heightForWidth, and a wrapped headline could be cut
    // off.
    sp.setHeightForWidth(true);
    setSizePolicy(sp);
}

namespace {

// Breaks the text into lines of the given width and returns their total height. Measuring and
// painting both use it, so that they wrap alike.
qreal layoutHeadline(QTextLayout &layout, qreal width)
{
    layout.beginLayout();
    qreal y = 0;
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        // The width comes first, because it decides where the line ends and so how high it is.
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();
    return y;
}

} // namespace

int HeroHeadline::heightForWidth(int w) const
{
    QTextLayout layout(m_text, kit::font(24, 900));
    QTextOption opt;
    opt.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(opt);
    // Rounded up with two pixels to spare: two lines of 31.5 give 63 and so 65. Widths below 40
    // are measured as 40, which keeps the height from growing without bound in a very narrow
    // column.
    return int(std::ceil(layoutHeadline(layout, qMax(40, w)))) + 2;
}

QSize HeroHeadline::sizeHint() const
{
    return QSize(360, heightForWidth(360));
}

void HeroHeadline::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Font and wrap mode must match heightForWidth, or the painted lines would not fit the height
    // reserved for them.
    QTextLayout layout(m_text, kit::font(24, 900));
    QTextOption opt;
    opt.setWrapMode(QTextOption::WordWrap);
    opt.setTextDirection(layoutDirection());
    opt.setAlignment(layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft);
    layout.setTextOption(opt);
    // The gradient spans the whole widget, so the colours of the highlight depend on where in the
    // line it stands.
    QLinearGradient g(0, 0, width(), 0);
    g.setColorAt(0, QColor(0x93, 0xC5, 0xFD));
    g.setColorAt(0.5, QColor(0x38, 0xBD, 0xF8));
    g.setColorAt(1, QColor(0xA7, 0x8B, 0xFA));
    QTextLayout::FormatRange range;
    // Colours the highlight alone; the rest takes the painter's pen, set below to white or indigo
    // by theme.
    range.start = m_highlightStart;
    range.length = m_highlightLength;
    range.format.setForeground(QBrush(g));
    layout.setFormats({ range });
    layoutHeadline(layout, width());
    p.setPen(appPalette().isDark ? QColor(Qt::white) : homeink::indigo);
    layout.draw(&p, QPointF(0, 0));
}

// ---------------------------------------------------------------- LevelPathStrip

LevelPathStripPainter::LevelPathStripPainter(QString level, bool rtl)
    : m_index(qMax(0, cefrLevelIndex(level)))
    , m_rtl(rtl)
{ }

// Draws the connecting line first, then each level's dot and label over it. The constructor raises
// a negative index to 0, so a level that is not found marks the first one.
void LevelPathStripPainter::paint(QPainter &p, const QRectF &rect) const
{
    const Palette &pal = appPalette();
    const QStringList &levels = allLevels();
    const int n = int(levels.size());
    const qreal step = rect.width() / n;
    const qreal lineY = rect.top() + 14;
    // The centre of a level's slot, counted from the other side in right-to-left layouts. With
    // five levels over 300 pixels a step is 60: the first level lies at 30, or at 270 when
    // mirrored.
    const auto xOf = [&](int i) {
        const int slot = m_rtl ? n - 1 - i : i;
        return rect.left() + step * (slot + 0.5);
    };
    // Runs from the first to the last level rather than from left to right, so it turns round with
    // the path.
    QLinearGradient g(xOf(0), 0, xOf(n - 1), 0);
    g.setColorAt(0, kit::alpha(pal.accent, 0.5));
    g.setColorAt(1, kit::alpha(pal.accent2, 0.5));
    p.setPen(QPen(QBrush(g), 2));
    p.drawLine(QPointF(xOf(0), lineY), QPointF(xOf(n - 1), lineY));
    p.setFont(kit::font(10.5, 800));
    for (int i = 0; i < n; ++i) {
        const QPointF c(xOf(i), lineY);
        // Levels already passed get a small faded dot, the current one a full dot over a glow, and
        // those ahead a grey one.
        if (i <= m_index) {
            if (i == m_index) {
                QRadialGradient glow(c, 16);
                glow.setColorAt(0, kit::alpha(pal.accent, 0.45));
                glow.setColorAt(1, kit::alpha(pal.accent, 0));
                p.setPen(Qt::NoPen);
                p.setBrush(glow);
                p.drawEllipse(c, 16, 16);
                p.setBrush(pal.accent);
                p.drawEllipse(c, 8, 8);
            } else {
                p.setPen(Qt::NoPen);
                p.setBrush(kit::alpha(pal.accent, 0.55));
                p.drawEllipse(c, 5.5, 5.5);
            }
        } else {
            p.setPen(QPen(QColor(0x9C, 0xA3, 0xAF), 1.2));
            p.setBrush(QColor(0x4B, 0x55, 0x63));
            p.drawEllipse(c, 5, 5);
        }
        QColor labelColour = pal.textMuted;
        // The current level is tested first, so its colour wins when it is also the last one.
        if (i == m_index)
            labelColour = pal.accent;
        else if (i == n - 1)
            labelColour = QColor(0xC4, 0xB5, 0xFD);
        p.setPen(labelColour);
        // The label box is one step wide and centred on the dot, so neighbouring labels do not
        // share space.
        p.drawText(QRectF(c.x() - step / 2, lineY + 14, step, 20), Qt::AlignHCenter | Qt::AlignTop, levels.at(i));
    }
}

LevelPathStrip::LevelPathStrip(QString level, QWidget *parent)
    : QWidget(parent)
    , m_level(std::move(level))
{
    setObjectName(QStringLiteral("levelPathStrip"));
    // Just enough for the painter: the line lies at 14, the labels begin 14 below it and are 20
    // high, which makes 48.
    setMinimumHeight(48);
}

int LevelPathStrip::markedIndex() const
{
    // Asks the painter, so the rule for unknown levels stands in one place. The direction does not
    // affect the index.
    return LevelPathStripPainter(m_level).markedIndex();
}

void LevelPathStrip::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The path runs A1 to C1 in reading order.
    LevelPathStripPainter(m_level, layoutDirection() == Qt::RightToLeft).paint(p, QRectF(rect()));
}

// ---------------------------------------------------------------- HomeNoticeRow

HomeNoticeRow::HomeNoticeRow(QString icon, QColor colour, QString text, std::function<void()> onTap, QWidget *parent)
    : QWidget(parent)
    , m_colour(colour)
    , m_text(std::move(text))
    , m_onTap(std::move(onTap))
{
    setObjectName(QStringLiteral("homeNoticeRow"));
    setAccessibleName(m_text);
    setCursor(Qt::PointingHandCursor);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 14, 12, 14);
    row->setSpacing(12);
    row->addWidget(new IconView(icon, colour, 22), 0, Qt::AlignVCenter);
    auto *label = new ClampedText(m_text, kit::font(13.5, 600), appPalette().text, 3, 1.2);
    label->setObjectName(QStringLiteral("homeNoticeText"));
    row->addWidget(label, 1);
    row->addWidget(new IconView(QStringLiteral("chevron_right"), appPalette().textMuted, 18, true), 0, Qt::AlignVCenter);
}

void HomeNoticeRow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 18, 18);
    p.fillPath(path, appPalette().surface);
    // The tint is nearly transparent, so the plain surface has to be filled under it first.
    p.fillPath(path, kit::alpha(m_colour, 0.07));
    p.strokePath(path, QPen(kit::alpha(m_colour, 0.4), 1));
}

void HomeNoticeRow::mouseReleaseEvent(QMouseEvent *event)
{
    // Acts on release, so a press can be called off by moving out of the row before letting go.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap)
        m_onTap();
}

// ---------------------------------------------------------------- PracticeLeftCard

PracticeLeftCard::PracticeLeftCard(int left, std::optional<int> cap, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("practiceLeftCard"));
    const Palette &pal = appPalette();
    m_text = textFor(QStringLiteral("home_practice_left"), { { QStringLiteral("n"), left } });
    auto *inner = new QWidget;
    auto *col = new QVBoxLayout(inner);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(10);
    auto *row = new QHBoxLayout;
    row->setSpacing(10);
    row->addWidget(new IconView(QStringLiteral("bolt"), pal.accent, 22), 0, Qt::AlignVCenter);
    auto *label = new ClampedText(m_text, kit::font(14, 700), pal.text, 2);
    label->setObjectName(QStringLiteral("practiceLeftText"));
    row->addWidget(label, 1);
    col->addLayout(row);
    // Without a cap, or with a cap of 0, there is no share to show: the card has its text alone
    // and m_bar stays empty.
    if (cap && *cap > 0) {
        // The bar shows what is used up, not what is left: a cap of 10 with 3 left gives 0.7. If
        // more is left than the cap, the clamp holds it at 0.
        m_bar = std::clamp(double(*cap - left) / double(*cap), 0.0, 1.0);
        auto *bar = new ProgressBar(*m_bar, pal.accent, 8);
        bar->setObjectName(QStringLiteral("practiceLeftBar"));
        col->addWidget(bar);
    }
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(new AppCard(inner, QMargins(16, 14, 16, 14), 18));
}

// ---------------------------------------------------------------- GuestHeroCard

GuestHeroCard::GuestHeroCard(std::function<void()> onTap, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("guestHeroCard"));
    // The language is read once here, so LightHomeView puts it in this part's key to get a new
    // card when it changes.
    const LearnLang lang = readAppState().currentLearnLang();
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(20, 20, 20, 20);
    col->setSpacing(12);
    QLabel *badge = kit::label(textFor(learnLangKey(QStringLiteral("home_badge"), lang)), 11, 800, Qt::white);
    badge->setObjectName(QStringLiteral("guestHeroBadge"));
    badge->setStyleSheet(QStringLiteral("background: %1; border-radius: 11px; padding: 3px 10px;").arg(kViolet.name()));
    col->addWidget(badge, 0, Qt::AlignLeading);
    // One paragraph: pre, the highlight in mint, post.
    const QString pre = textFor(learnLangKey(QStringLiteral("home_hero_pre"), lang));
    const QString post = homeText("home_hero_post");
    auto *headline = new QLabel;
    headline->setObjectName(QStringLiteral("guestHeroHeadline"));
    headline->setTextFormat(Qt::RichText);
    headline->setWordWrap(true);
    headline->setFont(kit::font(21, 900));
    // The texts go into rich text, so they are escaped; a "<" or "&" in a translation would
    // otherwise be taken as markup. The mint span lies inside the white one and overrides it for
    // the highlight.
    QString html = pre.toHtmlEscaped() + QLatin1Char(' ') + QStringLiteral("<span style=\"color:%1\">").arg(kMint.name())
        + homeText("home_hero_highlight").toHtmlEscaped() + QStringLiteral("</span>");
    if (!post.isEmpty())
        html += QLatin1Char(' ') + post.toHtmlEscaped();
    headline->setText(QStringLiteral("<span style=\"color:#ffffff\">") + html + QStringLiteral("</span>"));
    col->addWidget(headline);
    auto *desc = new ClampedText(
        textFor(lang == LearnLang::de ? QStringLiteral("home_hero_desc_new") : QStringLiteral("home_hero_desc_lang")),
        kit::font(13.5, 500), QColor(0xC7, 0xC6, 0xE6), 0, 1.35);
    col->addWidget(desc);
    auto *button = new HomeMintButton(homeText("home_start_practice"), QStringLiteral("play_arrow"), std::move(onTap));
    button->setObjectName(QStringLiteral("guestHeroStart"));
    col->addWidget(button);
}

void GuestHeroCard::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 24, 24);
    p.fillPath(path, kNavy);
}

// ---------------------------------------------------------------- HomeTipsSection

HomeTipsSection::HomeTipsSection(QWidget *wordOfDayTip, std::function<void()> onPath, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("homeTipsSection"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(12);
    // A null tip leaves the path card alone. A tip from the keeper moves out of its former section
    // when it is added here, so that section can be deleted without taking the tip along.
    if (wordOfDayTip)
        col->addWidget(wordOfDayTip);
    col->addWidget(new PathPromptCard(homeText("wn_home_feature_path"), std::move(onPath)));
}

// ---------------------------------------------------------------- HomeCardKeeper

QWidget *HomeCardKeeper::take(const QString &key, const std::function<QWidget *()> &make)
{
    // Marks the key as wanted in this build, even when the card exists already; endBuild removes
    // the cards that were not asked for.
    m_used << key;
    // A QPointer turns null when its card was deleted elsewhere, for instance together with a
    // parent. The card is then made anew; otherwise the same one is returned with the state it has
    // gathered.
    QPointer<QWidget> &slot = m_cards[key];
    if (!slot)
        slot = make();
    return slot;
}

// Closes a build. It must run after the parts are in place, as it deletes the cards whose keys
// were not taken and forgets entries whose card is already gone.
void HomeCardKeeper::endBuild()
{
    for (auto it = m_cards.begin(); it != m_cards.end();) {
        if (!m_used.contains(it.key()) || !it.value()) {
            if (it.value()) {
                // Hidden at once so that it does not linger on screen, and deleted later so that
                // code still running in it can finish.
                it.value()->hide();
                it.value()->deleteLater();
            }
            // erase already returns the next entry, so the iterator moves on by itself only in the
            // other branch.
            it = m_cards.erase(it);
        } else {
            ++it;
        }
    }
}

// ---------------------------------------------------------------- openers

void HomeTab::openPlacement(QWidget *from)
{
    openPage(from, new PlacementPage);
}

void HomeTab::openOfflinePacks(QWidget *from)
{
    openPage(from, new OfflinePacksPage(false));
}

void HomeTab::openPage(QWidget *from, QWidget *page)
{
    // Nothing waits for the page to close; the result is held merely until this call returns.
    auto pushing = pushPage(from, page);
}

// ---------------------------------------------------------------- LightHomeView

LightHomeView::LightHomeView(std::function<void(int)> openFromHome, HomeCardKeeper *keeper, QWidget *parent)
    : HomePartsColumn(parent)
    , m_openFromHome(std::move(openFromHome))
    , m_keeper(keeper)
{
    setObjectName(QStringLiteral("lightHomeView"));
    // The first filling takes from the keeper, so the owner must have called beginBuild before
    // making this view.
    refresh();
}

// Lists the parts for the present state from top to bottom and leaves it to setParts to find out
// what really changed. It runs within HomeTab::rebuild, whose beginBuild and endBuild surround it.
void LightHomeView::refresh()
{
    const HomeInputs in = readHomeInputs();
    HomeCardKeeper *keeper = m_keeper;
    // The factories and buttons capture copies instead of this, so a button's action does not
    // depend on the view's members.
    const auto open = m_openFromHome;
    QPointer<QWidget> self(this);
    const auto placement = [self] {
        if (self)
            HomeTab::openPlacement(self);
    };
    // Serves guests at the top and signed-in learners under the tips. The two conditions exclude
    // each other, so one card at most appears.
    const auto placementCard = [placement] {
        return new PlacementPromptCard(homeText("home_placement"), homeText("home_hero_desc_new"), placement);
    };
    QList<HomePart> parts;
    if (!in.signedIn && in.placementOffered)
        parts << HomePart { QStringLiteral("placementPrompt"), placementCard };
    // The key holds the whole record, so any change in it gives a new statistics card, while an
    // unrelated rebuild leaves the card alone.
    if (in.signedIn)
        parts << HomePart { QStringLiteral("stats|") + homeStateKey(in), [open] {
                               return new HomeStatsCard([open] { if (open) open(2); },
                                   uiText("تمرین", "Practise", "Üben"), uiText("آمار", "Statistics", "Statistik"));
                           } };
    if (!in.signedIn) {
        parts << HomePart { QStringLiteral("guestHero|") + QString::number(int(in.lang)),
            [open] { return new GuestHeroCard([open] { if (open) open(2); }); } };
        // It follows the count itself.
        parts << HomePart { QStringLiteral("guestQuota"), [] { return new GuestQuotaBanner; }, Qt::AlignLeading };
    }
    if (in.signedIn && in.firstSteps) {
        // The user id is in the keeper's key, so another account gets a card of its own and the
        // same one keeps what it has read about its dismissal.
        const qint64 id = in.user->id();
        parts << keptPart(keeper->take(QStringLiteral("firstSteps:") + QString::number(id), [id] { return new FirstStepsCard(id); }));
    }
    parts << HomePart { QStringLiteral("tipsHeader"),
        [] { return new HomeSectionHeader(uiText("پیشنهادها", "Tips", "Tipps")); } };
    if (in.placementPending)
        parts << HomePart { QStringLiteral("placementPending"), placementCard };
    QWidget *tip = nullptr;
    // Offline the tip is not taken, so endBuild forgets it and a new one is made when the
    // connection is back.
    if (in.wordOfDay && in.online)
        tip = keeper->take(QStringLiteral("wordOfDayTip"), [] { return new WordOfDayMiniCard; });
    // The section wraps the tip, so its key carries the tip's address: a tip that comes, goes or
    // is remade needs a new section around it. Without a tip the key ends in 0.
    parts << HomePart { QStringLiteral("tips|") + QString::number(quintptr(tip), 16),
        [tip, open] { return new HomeTipsSection(tip, [open] { if (open) open(1); }); } };
    parts << HomePart { QStringLiteral("dailyHeader"),
        [] { return new HomeSectionHeader(uiText("یادگیری روزانه", "Daily learning", "Täglich lernen")); } };
    parts << HomePart { QStringLiteral("spotlight|") + QString::number(int(in.lang)) + homeFlags({ in.signedIn }),
        [open] { return new HomeSpotlightGrid(open); } };
    if (!in.online) {
        parts << HomePart { QStringLiteral("offline"), [] { return offlineNote(); } };
    } else {
        // Taken only online; after an offline build these cards are gone and start afresh.
        parts << keptPart(keeper->take(QStringLiteral("telegram"), [] { return new TelegramBanner; }));
        parts << keptPart(keeper->take(QStringLiteral("ranking"), [] { return new HomeRankingCard; }));
        parts << keptPart(keeper->take(QStringLiteral("topTeachers"), [] { return new HomeTopTeachersCard; }));
    }
    setParts(parts);
}

// ---------------------------------------------------------------- HomePartsColumn

HomePartsColumn::HomePartsColumn(QWidget *parent)
    : QWidget(parent)
    , m_box(new QVBoxLayout(this))
{
    m_box->setContentsMargins(0, 0, 0, 0);
    m_box->setSpacing(14);
    // The stretch at the end keeps the parts together at the top when the column is higher than
    // they are.
    m_box->addStretch();
}

// Brings the column to the given list with as little change as it can. A key that was there before
// keeps its widget, a new key calls its factory, and what is left over is dropped.
void HomePartsColumn::setParts(const QList<HomePart> &parts)
{
    QHash<QString, QWidget *> old;
    // Widgets deleted in the meantime are skipped, so their keys count as new and are built again.
    for (const auto &[key, widget] : std::as_const(m_parts))
        if (widget)
            old.insert(key, widget);
    QList<std::pair<QString, QPointer<QWidget>>> next;
    next.reserve(parts.size());
    m_built = 0;
    // Starts from the counts. If they differ it is false, and the test in the loop then stops
    // before reading m_parts at a position that may not exist.
    bool same = parts.size() == m_parts.size();
    for (const HomePart &part : parts) {
        // A repeated key gets a suffix: three parts named "x" become "x", "x+" and "x++". The
        // names follow the order, so they find the same widgets next time.
        QString key = part.key;
        // Two parts alike (none is listed twice today) still get one widget each.
        while (std::any_of(next.cbegin(), next.cend(), [&](const auto &n) { return n.first == key; }))
            key += QLatin1Char('+');
        // Taking it out of old means that what remains there afterwards is no longer wanted under
        // its former key.
        QWidget *w = old.take(key);
        if (!w) {
            w = part.make();
            ++m_built;
        }
        const qsizetype i = next.size();
        same = same && m_parts.at(i).first == key && m_parts.at(i).second == w;
        next.append({ key, w });
    }
    // With the same widgets in the same order the layout is left untouched, so an update that
    // changes nothing causes no new layout pass.
    if (!same) {
        // Every item but the stretch goes; the kept widgets stay children of this column.
        while (m_box->count() > 0)
            delete m_box->takeAt(0);
        for (qsizetype i = 0; i < next.size(); ++i)
            m_box->addWidget(next.at(i).second, 0, parts.at(i).alignment);
        m_box->addStretch();
        // A factory may return a widget that is already in the column under another key, as kept
        // cards are not made new. Such a widget is in use again and must not be dropped.
        for (QWidget *w : std::as_const(old))
            if (std::none_of(next.cbegin(), next.cend(), [w](const auto &n) { return n.second == w; }))
                kit::dropWidget(w);
    }
    // Replaced last, because the comparison above needs the former list.
    m_parts = std::move(next);
}

// ---------------------------------------------------------------- HomeTab

HomeTab::HomeTab(std::function<void(int)> openFromHome, QWidget *parent)
    : QWidget(parent)
    , m_openFromHome(std::move(openFromHome))
{
    setObjectName(QStringLiteral("homeTab"));
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea;
    m_scroll->setObjectName(QStringLiteral("homeScroll"));
    // The holder follows the width of the viewport, so with no horizontal scroll bar the texts
    // wrap instead of running out of sight.
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->addWidget(m_scroll);
    appStateOf(this, [this] { rebuild(); });
    connect(&ContentRepository::instance(), &ContentRepository::localUseCountChanged, this, [this] { rebuild(); });
    connect(&UiLanguageState::instance(), &UiLanguageState::changed, this, [this] { rebuild(); });
    // Needs m_scroll, so it stands after the scroll area is set up.
    rebuild();
}

// Names the widgets in the current column in layout order, hidden ones included. Before the first
// build the list is empty, and the closing stretch is passed over because it has no widget.
QStringList HomeTab::partNames() const
{
    QStringList names;
    if (!m_column)
        return names;
    QWidget *root = m_light ? m_column->findChild<LightHomeView *>() : m_column->findChild<QWidget *>(QStringLiteral("darkHomeView"));
    if (!root || !root->layout())
        return names;
    for (int i = 0; i < root->layout()->count(); ++i)
        if (QWidget *w = root->layout()->itemAt(i)->widget())
            names << w->objectName();
    return names;
}

// Counts the factories called by the last setParts, so 0 means that the widgets were all reused.
int HomeTab::partsBuiltLastTime() const
{
    return m_look ? m_look->builtLastTime() : 0;
}

// Has a short way and a long one. With the look unchanged the column is updated in place, which
// also leaves the scroll position alone; otherwise a new column is built, the kept cards move over
// and the position is put back.
void HomeTab::rebuild()
{
    ++m_builds;
    // Pairs with endBuild on both ways out. A way without it would leave unwanted cards in the
    // keeper.
    m_keeper.beginBuild();
    const QString lookKey = homeLookKey();
    if (m_look && lookKey == m_lookKey) {
        // The cast holds because m_light is set together with m_look, and the dark flag is part of
        // the look key, so the theme cannot have changed on this path.
        if (m_light)
            static_cast<LightHomeView *>(m_look)->refresh();
        else
            m_look->setParts(darkParts());
        m_keeper.endBuild();
        return;
    }
    // Read before the old column is taken out, since the scroll bar loses its range with it.
    const int scrolled = m_scroll->verticalScrollBar()->value();
    m_lookKey = lookKey;
    m_light = !appPalette().isDark;
    if (m_light) {
        m_look = new LightHomeView(m_openFromHome, &m_keeper);
    } else {
        // Must be stored before darkParts is called: that method captures m_look as the widget its
        // pages are opened from.
        m_look = new HomePartsColumn;
        m_look->setObjectName(QStringLiteral("darkHomeView"));
        m_look->setParts(darkParts());
    }
    m_look->setMaximumWidth(kHomeWidth);
    auto *holder = new QWidget;
    holder->setObjectName(QStringLiteral("homeColumn"));
    auto *centre = new QHBoxLayout(holder);
    centre->setContentsMargins(16, 12, 16, 32);
    centre->addStretch(1);
    // The column takes nearly all the width until it reaches its maximum; then the two stretches
    // share the rest. With 1200 inside the margins, 900 go to the column and about 150 to each
    // side.
    centre->addWidget(m_look, 100);
    centre->addStretch(1);
    // The kept cards now live in the new column; the old one goes without them.
    QWidget *old = m_scroll->takeWidget();
    // setWidget would delete a widget still in place, so the old one was taken out first and can
    // go by deleteLater once running code has left it.
    m_scroll->setWidget(holder);
    m_column = holder;
    if (old) {
        old->hide();
        old->deleteLater();
    }
    // Only now are the taken cards in their new places, so the others can go.
    m_keeper.endBuild();
    QPointer<QScrollArea> scroll(m_scroll);
    // The new column has its full height only after the layout has run, and the scroll bar would
    // cut the value down to its present range. Waiting for the event loop gives it the right range
    // first.
    QTimer::singleShot(0, this, [scroll, scrolled] {
        if (scroll)
            scroll->verticalScrollBar()->setValue(scrolled);
    });
}

// The dark counterpart of LightHomeView::refresh. It only returns the list; its two callers in
// rebuild hand it to setParts.
QList<HomePart> HomeTab::darkParts()
{
    // Shared and constant, so the factories look at the very snapshot the keys were made from,
    // without a copy for each.
    const auto in = std::make_shared<const HomeInputs>(readHomeInputs());
    const auto open = m_openFromHome;
    QPointer<QWidget> self(m_look);

    // One factory for two places: at the top for guests, below the pack notices for learners whose
    // placement is pending. Other signed-in learners see no hero.
    const auto hero = [in, open, self]() -> QWidget * {
        const Palette &pal = appPalette();
        auto *inner = new QWidget;
        auto *h = new QVBoxLayout(inner);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(12);
        auto *badge = new StatPill(textFor(learnLangKey(QStringLiteral("home_badge"), in->lang)), pal.accent,
            QStringLiteral("auto_awesome"));
        badge->setObjectName(QStringLiteral("heroBadge"));
        h->addWidget(badge, 0, Qt::AlignLeading);
        h->addWidget(new HeroHeadline(textFor(learnLangKey(QStringLiteral("home_hero_pre"), in->lang)),
            homeText("home_hero_highlight"), homeText("home_hero_post")));
        QString desc;
        // For German, guests and learners with a placement get the text with their level, and
        // learners without one get the text for new learners. Other languages share a text without
        // a level.
        if (in->lang == LearnLang::de && (!in->signedIn || in->placementTaken))
            desc = textFor(QStringLiteral("home_hero_desc"), { { QStringLiteral("level"), hskLevelName(in->userLevel, in->lang) } });
        else if (in->lang == LearnLang::de)
            desc = homeText("home_hero_desc_new");
        else
            desc = homeText("home_hero_desc_lang");
        auto *descText = new ClampedText(desc, kit::font(13.5, 500), pal.textSecondary, 0, 1.35);
        descText->setObjectName(QStringLiteral("heroDesc"));
        h->addWidget(descText);
        if (in->lang == LearnLang::de)
            h->addWidget(new LevelPathStrip(in->userLevel));
        AppButton *primary;
        // Guests go straight to the path even where a placement is offered; the placement button
        // is for signed-in learners who still have it ahead.
        if (!in->signedIn || !in->placementOffered || in->placementTaken) {
            primary = new AppButton(homeText("home_continue_path"), [open] { if (open) open(1); }, BtnKind::primary);
            primary->setIconName(QStringLiteral("play_arrow"));
        } else {
            primary = new AppButton(homeText("home_placement"), [self] {
                if (self)
                    HomeTab::openPlacement(self);
            }, BtnKind::primary);
            primary->setIconName(QStringLiteral("flag"));
        }
        primary->setObjectName(QStringLiteral("heroPrimary"));
        primary->setExpand(true);
        h->addWidget(primary);
        auto *secondary = new AppButton(homeText("home_start_practice"), [open] { if (open) open(2); }, BtnKind::secondary);
        secondary->setIconName(QStringLiteral("quiz"));
        secondary->setObjectName(QStringLiteral("heroPractice"));
        secondary->setExpand(true);
        h->addWidget(secondary);
        AppCard *card = makeTintCard(inner, QMargins(20, 20, 20, 20), pal.accent);
        card->setObjectName(QStringLiteral("homeHero"));
        return card;
    };
    // Names every input the hero reads. A guest at A1 with a placement offered gets a key ending
    // in "A1010"; the look key covers texts and colours.
    const QString heroKey = QStringLiteral("hero|") + QString::number(int(in->lang)) + QLatin1Char('|') + in->userLevel
        + homeFlags({ in->signedIn, in->placementOffered, in->placementTaken });

    QList<HomePart> parts;
    if (!in->signedIn)
        parts << HomePart { heroKey, hero };
    if (in->online)
        parts << keptPart(m_keeper.take(QStringLiteral("telegram"), [] { return new TelegramBanner; }));
    parts << HomePart { QStringLiteral("features|") + QString::number(int(in->lang)) + homeFlags({ in->signedIn }),
        [open] { return new HomeFeatureTiles(open); } };
    const auto packs = [self] {
        if (self)
            HomeTab::openOfflinePacks(self);
    };
    // One notice at most: no pack at all comes first, and a missing level is looked at only when
    // some pack is there.
    if (!in->anyPack)
        parts << HomePart { QStringLiteral("noPack"), [packs] {
                               return named(new HomeNoticeRow(QStringLiteral("download"), appPalette().accent,
                                                homeText("home_no_pack"), packs),
                                   "homeNoPack");
                           } };
    else if (in->levelMissing)
        parts << HomePart { QStringLiteral("levelMissing|") + in->level + QString::number(int(in->lang)), [in, packs] {
                               return named(new HomeNoticeRow(QStringLiteral("download"), appPalette().accent,
                                                textFor(QStringLiteral("home_level_not_downloaded"),
                                                    { { QStringLiteral("level"), hskLevelName(in->level, in->lang) } }),
                                                packs),
                                   "homeLevelMissing");
                           } };
    if (in->placementPending)
        parts << HomePart { heroKey, hero };
    if (in->signedIn && in->firstSteps) {
        // The same key as in the light home, so the card and its state survive a change of theme.
        const qint64 id = in->user->id();
        parts << keptPart(m_keeper.take(QStringLiteral("firstSteps:") + QString::number(id), [id] { return new FirstStepsCard(id); }));
    }
    // left is tested here, so the factory may read it. The key shows both numbers, "left|3/10", or
    // "left|3/" without a cap, so a used-up practice gives a new card.
    if (!in->signedIn && in->left)
        parts << HomePart { QStringLiteral("left|") + QString::number(*in->left) + QLatin1Char('/')
                + (in->cap ? QString::number(*in->cap) : QString()),
            [in] { return new PracticeLeftCard(*in->left, in->cap); } };
    if (!in->online) {
        parts << HomePart { QStringLiteral("offline"), [] { return offlineNote(); } };
    } else {
        // Named apart from the light home's wordOfDayTip because the two are different widgets; a
        // shared key would hand one look the other's card.
        if (in->wordOfDay)
            parts << keptPart(m_keeper.take(QStringLiteral("wordOfDay"), [] { return new WordOfDayHomeCard; }));
        parts << keptPart(m_keeper.take(QStringLiteral("leaderboard"), [] { return new HomeLeaderboardCard; }));
    }
    return parts;
}
