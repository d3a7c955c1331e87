/*
 * Turns the server's achievements into a page of badge tiles under a line counting the earned
 * ones. The page gives LoaderPage a loader and a builder: the loader fetches the entries, and the
 * builder makes a tile from each and sets them in a grid below the header. A tile settles its
 * colour, icon and texts once, on creation, and painting reads those fields. Texts come from a
 * built-in table, with the entry's own texts for codes the table lacks. Tile and count share one
 * test of what is earned, so they agree.
 */
#include "home/achievements_page.h"

#include "api/api_client.h"
#include "core/ui_language_state.h"
#include "ui/values/practice_category_rules.h"
#include "ui/kit/cards.h"
#include "ui/kit/elements.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/small_controls.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/values/digits.h"
#include "ui/values/json_values.h"

#include <QHash>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// One row per code. The six texts are two groups of three in the same language order, so a
// description sits three places after its title; the tile's constructor relies on that distance.
struct Texts {
    const char *code;
    const char16_t *t[6];
};

const Texts kTexts[] = {
    { "first_quiz", { u"اولین قدم", u"First step", u"Erster Schritt", u"اولین آزمونت را کامل کن", u"Complete your first quiz", u"Schließe dein erstes Quiz ab" } },
    { "first_win", { u"اولین پیروزی", u"First victory", u"Erster Sieg", u"اولین مسابقه\u200cات را ببر", u"Win your first match", u"Gewinne dein erstes Match" } },
    { "streak_7", { u"هفت روز پیاپی", u"Seven in a row", u"Sieben Tage in Folge", u"هفت روز متوالی فعالیت کن", u"Be active seven days in a row", u"Sei sieben Tage in Folge aktiv" } },
    { "streak_30", { u"یک ماه بی\u200cوقفه", u"A month unbroken", u"Ein Monat ohne Unterbrechung", u"سی روز متوالی فعالیت کن", u"Be active thirty days in a row", u"Sei dreißig Tage in Folge aktiv" } },
    { "win_10", { u"قهرمان", u"Champion", u"Champion", u"ده مسابقه ببر", u"Win ten matches", u"Gewinne zehn Matches" } },
    { "perfect_solo", { u"بی\u200cنقص", u"Flawless", u"Fehlerfrei", u"یک آزمون را کامل و بدون خطا بزن", u"Complete a quiz perfectly, no mistakes", u"Schließe ein Quiz perfekt ab, ohne Fehler" } },
    { "grammar_master", { u"استاد گرامر", u"Grammar master", u"Grammatikmeister", u"ده آزمون گرامر کامل کن", u"Complete ten grammar quizzes", u"Schließe zehn Grammatik-Quiz ab" } },
    { "level_b1", { u"راه\u200cیافته B1", u"Reached B1", u"B1 erreicht", u"به سطح B1 برس", u"Reach level B1", u"Erreiche Niveau B1" } },
    { "social", { u"اجتماعی", u"Social", u"Sozial", u"اولین دوستت را اضافه کن", u"Add your first friend", u"Füge deinen ersten Freund hinzu" } },
    { "perfect_5", { u"بی\u200cنقص\u200cهای پیاپی", u"Flawless streak", u"Fehlerfrei-Serie", u"۵ آزمون کامل و بدون خطا بزن", u"Complete 5 quizzes perfectly", u"Schließe 5 Quiz perfekt ab" } },
    { "win_50", { u"قهرمان بزرگ", u"Grand champion", u"Großmeister", u"۵۰ مسابقه ببر", u"Win 50 matches", u"Gewinne 50 Matches" } },
    { "streak_100", { u"صد روز طلایی", u"Golden hundred", u"Goldene Hundert", u"۱۰۰ روز متوالی فعالیت کن", u"Be active 100 days in a row", u"Sei 100 Tage in Folge aktiv" } },
    { "level_c1", { u"استاد آلمانی", u"German master", u"Deutschmeister", u"به سطح C1 برس", u"Reach level C1", u"Erreiche Niveau C1" } },
    { "vocab_master", { u"گنجینه\u200cی واژگان", u"Vocabulary treasure", u"Wortschatz-Schatz", u"ده آزمون واژگان کامل کن", u"Complete ten vocabulary quizzes", u"Schließe zehn Wortschatz-Quiz ab" } },
    { "reading_master", { u"خواننده\u200cی حرفه\u200cای", u"Pro reader", u"Profi-Leser", u"ده آزمون درک مطلب کامل کن", u"Complete ten reading comprehension quizzes", u"Schließe zehn Leseverstehen-Quiz ab" } },
    { "idiom_master", { u"استاد اصطلاحات", u"Idiom master", u"Redewendungsmeister", u"ده آزمون اصطلاحات کامل کن", u"Complete ten idiom quizzes", u"Schließe zehn Redewendungen-Quiz ab" } },
    { "challenger", { u"مبارز", u"Challenger", u"Herausforderer", u"۱۰ مسابقه بازی کن (برد یا باخت)", u"Play 10 matches (win or lose)", u"Spiele 10 Matches (Sieg oder Niederlage)" } },
    { "mistake_solver", { u"یادگیرنده\u200cی پیگیر", u"Persistent learner", u"Beharrlicher Lerner", u"۲۰ اشتباه را دوباره درست جواب بده", u"Answer 20 mistakes correctly again", u"Beantworte 20 Fehler erneut richtig" } },
    { "placement_done", { u"خودشناس", u"Self-aware", u"Selbsterkenntnis", u"آزمون تعیین سطح را کامل کن", u"Complete the placement test", u"Schließe den Einstufungstest ab" } },
    { "social_5", { u"محبوب", u"Popular", u"Beliebt", u"۵ دوست اضافه کن", u"Add 5 friends", u"Füge 5 Freunde hinzu" } }
};

// A missing field and one of another type both give an empty string, so callers need no check of
// their own.
QString plainStr(const QJsonObject &o, const char *key)
{
    const QJsonValue v = o.value(QLatin1String(key));
    return v.isString() ? v.toString() : QString();
}

// Only a JSON true counts. A 1 or the text "true" leaves the badge locked.
bool earnedOf(const QJsonObject &a)
{
    const QJsonValue v = a.value(QStringLiteral("earned"));
    return v.isBool() && v.toBool();
}

} // namespace

// Searches the table from the top, which is enough for its few rows. The empty optional, unlike an
// empty list, tells the caller plainly to use the entry's own texts.
std::optional<QStringList> achievementTexts(const QString &code)
{
    for (const Texts &row : kTexts)
        if (code == QLatin1String(row.code)) {
            QStringList out;
            // The literals end in a zero, which is how fromUtf16 finds their length.
            for (const char16_t *t : row.t)
                out << QString::fromUtf16(t);
            return out;
        }
    return std::nullopt;
}

// Translates the icon names sent by the server into those the app draws with. The lookup is
// case-sensitive, so "award" is not found as such and gets the fallback, which happens to be the
// icon of "Award" too.
QString achievementIconName(const QString &serverIcon)
{
    static const QHash<QString, QString> icons {
        { QStringLiteral("Award"), QStringLiteral("workspace_premium") },
        { QStringLiteral("Footprints"), QStringLiteral("directions_walk") },
        { QStringLiteral("Swords"), QStringLiteral("sports_martial_arts") },
        { QStringLiteral("Flame"), QStringLiteral("local_fire_department") },
        { QStringLiteral("Trophy"), QStringLiteral("emoji_events") },
        { QStringLiteral("Star"), QStringLiteral("star") },
        { QStringLiteral("BookOpen"), QStringLiteral("menu_book") },
        { QStringLiteral("GraduationCap"), QStringLiteral("school") },
        { QStringLiteral("Users"), QStringLiteral("groups") },
        { QStringLiteral("BookText"), QStringLiteral("auto_stories") },
        { QStringLiteral("MessageSquare"), QStringLiteral("chat_bubble") },
        { QStringLiteral("Dumbbell"), QStringLiteral("fitness_center") },
        { QStringLiteral("Target"), QStringLiteral("gps_fixed") },
    };
    return icons.value(serverIcon, QStringLiteral("workspace_premium"));
}

// Nothing is caught here, so an exception from the request reaches whoever awaits the task. The
// function itself returns a list in every other case, possibly an empty one, and never an empty
// optional.
QCoro::Task<std::optional<QList<QJsonObject>>> loadAchievements()
{
    const QString action = QStringLiteral("achievements");
    const QJsonValue data = co_await ApiClient::instance().get(action);
    co_return asMapList(data);
}

// Works out everything the tile shows from the entry, which is not kept. The earned flag is set in
// the initializer list because colour, icon and text colour below all depend on it.
AchievementTile::AchievementTile(QJsonObject a, QWidget *parent)
    : QWidget(parent)
    , m_earned(earnedOf(a))
{
    setObjectName(QStringLiteral("achievementTile"));
    const Palette &pal = appPalette();
    // A colour that is not a string is passed on as none, with gold as the fallback. A locked tile
    // ignores the entry's colour altogether.
    const QJsonValue colour = a.value(QStringLiteral("color"));
    m_color = m_earned ? parseHexColor(colour.isString() ? std::optional<QString>(colour.toString()) : std::nullopt, pal.gold)
                       : pal.textMuted;
    m_icon = m_earned ? achievementIconName(plainStr(a, "icon")) : QStringLiteral("lock");
    // Persian takes column 0 and German 2; any other interface language gets English.
    const int column = uiLang() == Lang::fa ? 0 : uiLang() == Lang::de ? 2 : 1;
    if (const auto texts = achievementTexts(plainStr(a, "code"))) {
        m_title = texts->at(column);
        // For German this reads index 5, the title having come from index 2.
        m_description = texts->at(column + 3);
    } else {
        // The entry's own texts are read from its fa fields whatever the interface language is.
        m_title = plainStr(a, "title_fa");
        m_description = plainStr(a, "desc_fa");
    }
    auto *col = new QVBoxLayout(this);
    // The top margin keeps the labels clear of the badge that paintEvent draws: the box starts
    // about 14 pixels down and is 52 high, so it ends near 66 and leaves some 10 pixels. Change
    // the two together.
    col->setContentsMargins(12, 76, 12, 14);
    col->setSpacing(4);
    QLabel *title = kit::label(m_title, 14, 700, m_earned ? pal.text : pal.textMuted);
    title->setObjectName(QStringLiteral("achievementTitle"));
    // Part of the texts can come from the server; as plain text, any markup in them is shown
    // literally instead of being rendered. The same holds for the description.
    title->setTextFormat(Qt::PlainText);
    title->setAlignment(Qt::AlignHCenter);
    title->setWordWrap(true);
    QLabel *desc = kit::label(m_description, 12, 500, pal.textMuted);
    desc->setObjectName(QStringLiteral("achievementDescription"));
    desc->setTextFormat(Qt::PlainText);
    desc->setAlignment(Qt::AlignHCenter);
    desc->setWordWrap(true);
    col->addWidget(title);
    col->addWidget(desc);
    col->addStretch(1);
    setMinimumHeight(150);
}

// Draws the card, the badge box and the icon. The title and description are child labels, which Qt
// paints on top afterwards.
void AchievementTile::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const Palette &pal = appPalette();
    // A one-pixel pen is centred on its line, so the half-pixel inset keeps the whole border
    // inside the widget.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setBrush(pal.surface);
    p.setPen(QPen(m_earned ? kit::alpha(m_color, 0.25) : pal.border, 1));
    p.drawRoundedRect(r, 18, 18);
    const QRectF box(r.center().x() - 26, r.top() + 14, 52, 52);
    if (m_earned) {
        p.setBrush(kit::alpha(m_color, 0.09));
        p.setPen(QPen(kit::alpha(m_color, 0.19), 1));
    } else {
        // A locked box gets a barely visible fill, light on a dark theme and dark on a light one,
        // so that it stands out from the card in both.
        p.setBrush(pal.isDark ? kit::alpha(Qt::white, 0.03) : kit::alpha(QColor(0x0F, 0x17, 0x2A), 0.03));
        p.setPen(QPen(pal.border, 1));
    }
    p.drawRoundedRect(box, 14, 14);
    // The lock is drawn smaller than an earned icon; both are centred in the box by half their
    // side.
    const qreal side = m_earned ? 28 : 22;
    kit::paintIcon(p, QRectF(box.center().x() - side / 2, box.center().y() - side / 2, side, side), m_icon, m_color);
}

// Builds the line from pieces in a fixed order: for 3 earned of 20 it is 3, the w_home_of text,
// 20, then the closing text. An empty list gives 0 and 0.
QString AchievementsPage::countLine(const QList<QJsonObject> &achievements)
{
    int earned = 0;
    for (const QJsonObject &a : achievements)
        earned += earnedOf(a) ? 1 : 0;
    return localizeDigits(earned) + u' ' + textFor(QStringLiteral("w_home_of")) + u' '
        + localizeDigits(int(achievements.size())) + u' ' + textFor(QStringLiteral("w_achievements_unlocked_of"));
}

// The builder captures nothing and works on the loaded list alone, so it can run again for a
// reload. Tiles keep the order of the server's list.
AchievementsPage::AchievementsPage(QWidget *parent)
    : LoaderPage<QList<QJsonObject>>(textFor(QStringLiteral("ach_title")), &loadAchievements,
        [](QWidget *, const QList<QJsonObject> &list, Reload) -> QWidget * {
            QList<QWidget *> tiles;
            // The tiles are made without a parent and handed on to the grid.
            for (const QJsonObject &a : list)
                tiles << new AchievementTile(a);
            auto *header = new SectionHeader(textFor(QStringLiteral("w_achievements_title")), countLine(list));
            header->setObjectName(QStringLiteral("achievementsHeader"));
            auto *grid = new TileGrid(tiles, 2, 3);
            grid->setObjectName(QStringLiteral("achievementsGrid"));
            return new PageList({ header, grid }, 760, QMargins(16, 8, 16, 32), 12);
        },
        parent)
{
    setObjectName(QStringLiteral("achievementsPage"));
}
