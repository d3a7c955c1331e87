// Pictures of the rankings in Persian and English (German for the badges), light and dark: the
// ranking page in its looks, the home's ranking, teacher and leaderboard cards, the badges.
#include "db/local_db.h"
#include "home/achievements_page.h"
#include "home/home_ranking_cards.h"
#include "home/ranking_page.h"
#include "home_fixture.h"
#include "support/qv_test.h"

#include <QJsonArray>
#include <QVBoxLayout>

using namespace hometest;

namespace {

// Feeds fixed JSON for people, teachers and badges to a fake server, then hands a factory for each
// page or card to shoot, along with a size and a check that tells when the widget is ready. The
// data function makes one row per language and look, and the slot runs the whole series for that
// row on a single fixture. The order inside the slot matters: rankings are answered at once for
// the first shots, replaced by held answers before the leaderboard card, and released before the
// badges.
QJsonArray people(int n)
{
    static const char *names[] = { "Sara Ahmadi", "Jonas Weber", "李明", "Emily Clark", "Mehmet Yılmaz", "Darya",
        "Lukas", "Niloofar Karimi", "Anna", "Reza", "Chen", "Omid", "Paula", "Kian" };
    static const char *levels[] = { "B1", "A2", "", "C1", "A1" };
    QJsonArray list;
    for (int i = 0; i < n; ++i) {
        // All four sortable values fall as i grows, so rank 1 leads under every sort. With 14
        // people the last one has 710 points, a streak of 14, a rating of 14 and 105 league
        // points; from a 17th person on the rating would drop below zero.
        QJsonObject e { { "rank", i + 1 }, { "user_id", 200 + i }, { "name", names[i % 14] }, { "points", 2400 - i * 130 },
            { "streak_count", 40 - i * 2 }, { "overall_rating", 92 - i * 6 }, { "league_points", 300 - i * 15 },
            { "played", 12 - i % 5 }, { "wins", 7 - i % 4 }, { "draws", i % 2 }, { "losses", 2 + i % 3 },
            { "ongoing", i == 3 ? 1 : 0 }, { "relation", i % 3 == 0 ? "friend" : i % 3 == 1 ? "pending" : "none" } };
        // An empty level leaves the key out altogether, so i = 2, 7 and 12 stand for people
        // without a level.
        if (*levels[i % 5])
            e.insert("level", levels[i % 5]);
        // The fifth person is the signed-in one, which puts an own row into the list of five as
        // well as the list of fourteen.
        if (i == 4)
            e.insert("is_me", true);
        list.append(e);
    }
    return list;
}

// The second teacher has no rating and the third no level, so the cards are also drawn with these
// fields absent.
QJsonArray teachers()
{
    return QJsonArray { QJsonObject { { "id", 1 }, { "name", "Frau Keller" }, { "lang", "de" }, { "level", "C1" },
                            { "student_count", 42 }, { "overall_rating", 96 } },
        QJsonObject { { "id", 2 }, { "name", "王老师" }, { "lang", "zh" }, { "level", "B1" }, { "student_count", 17 } },
        QJsonObject { { "id", 3 }, { "name", "Mr Brown" }, { "lang", "en" }, { "student_count", 9 }, { "overall_rating", 71 } } };
}

QJsonArray badges()
{
    QJsonArray list;
    const char *codes[] = { "first_quiz", "streak_7", "win_10", "perfect_solo", "level_b1", "social", "streak_100",
        "vocab_master", "reading_master", "mistake_solver", "mystery" };
    const char *icons[] = { "Footprints", "Flame", "Trophy", "Star", "GraduationCap", "Users", "Flame", "BookOpen",
        "BookText", "Target", "Rocket" };
    const char *colors[] = { "#22C55E", "#F97316", "#EAB308", "#8B5CF6", "#0EA5E9", "#EC4899", "#F59E0B", "#14B8A6",
        "#6366F1", "#EF4444", "bad" };
    // Every third badge is unearned (i = 2, 5 and 8). The last one pairs an unusual code with a
    // colour that is no hex value, and the texts are given in Persian only, whatever language is
    // being shot.
    for (int i = 0; i < 11; ++i)
        list.append(QJsonObject { { "code", codes[i] }, { "icon", icons[i] }, { "color", colors[i] },
            { "earned", i % 3 != 2 }, { "title_fa", "نشان تازه" }, { "desc_fa", "یک کار ویژه انجام بده" } });
    return list;
}

} // namespace

class RankingGalleryTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test pairs this with shots() by the _data suffix and runs that slot once per row.
    void shots_data();
    void shots();
};

void RankingGalleryTest::shots_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<bool>("dark");
    // Three languages times two looks make six rows, tagged like "fa dark".
    for (const char *lang : { "fa", "en", "de" })
        for (bool dark : { false, true })
            QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(lang, dark ? "dark" : "light"))) << lang << dark;
}

void RankingGalleryTest::shots()
{
    QFETCH(QString, lang);
    QFETCH(bool, dark);
    HomeFixture f;
    f.signIn();
    // The scope is looked at before the level; a request with neither, such as the one for the
    // league sort, gets the full list of fourteen.
    f.server.on("ranking", [](const qvtest::FakeApiServer::Request &r) {
        if (r.queryValue("scope") == QLatin1String("friends"))
            return Reply::ok(people(5));
        if (r.queryValue("level") == QLatin1String("C1"))
            return Reply::ok(QJsonArray());
        return Reply::ok(people(14));
    });
    f.server.on("teachers", Reply::ok(teachers()));
    f.server.on("achievements", Reply::ok(badges()));
    dbCachePut(QStringLiteral("home_rank_de_points"), people(5));
    // An empty answer counts as loaded too, because rows() then holds a list of size 0. Without
    // that the shot of the C1 tab would never be ready.
    const auto loaded = [](QWidget *w) {
        auto *page = qobject_cast<RankingPage *>(w);
        return page && page->state()->rows().has_value();
    };
    shoot(f, "ranking_points", lang, dark, [] { return new RankingPage; }, QSize(900, 1500), loaded);
    shoot(f, "ranking_league", lang, dark, [] {
        auto *p = new RankingPage;
        p->state()->selectSort(QStringLiteral("league"));
        return p;
    }, QSize(900, 1500), loaded);
    shoot(f, "ranking_friends", lang, dark, [] {
        auto *p = new RankingPage;
        p->state()->selectTab(QStringLiteral("friends"));
        return p;
    }, QSize(900, 1100), loaded);
    shoot(f, "ranking_empty", lang, dark, [] {
        auto *p = new RankingPage;
        p->state()->selectTab(QStringLiteral("C1"));
        return p;
    }, QSize(900, 900), loaded);
    shoot(f, "home_ranking_cards", lang, dark, [] {
        auto *w = new QWidget;
        auto *col = new QVBoxLayout(w);
        col->addWidget(new HomeRankingCard);
        col->addWidget(new HomeTopTeachersCard);
        col->addStretch(1);
        return w;
    }, QSize(700, 1100), [](QWidget *w) {
        // Both cards load on their own, so the picture waits for the teachers and for the points
        // list.
        auto *t = w->findChild<HomeTopTeachersCard *>();
        return t && !t->teachers().isEmpty() && w->findChild<HomeRankingCard *>()->hasList("points");
    });
    // Held answers: the saved list and its age stay on screen.
    f.server.on("ranking", Reply::ok(people(14)).heldBack());
    // With the ranking answers held, only the teachers can arrive, so they alone decide when this
    // card is ready.
    shoot(f, "home_leaderboard_card", lang, dark, [] {
        auto *w = new QWidget;
        auto *col = new QVBoxLayout(w);
        col->addWidget(new HomeLeaderboardCard);
        col->addStretch(1);
        return w;
    }, QSize(700, 1200), [](QWidget *w) { return !w->findChild<HomeLeaderboardCard *>()->teachers().isEmpty(); });
    // Lets the held ranking answers go before the next shot, which needs only the badges.
    f.server.releaseHeld();
    shoot(f, "achievements", lang, dark, [] { return new AchievementsPage; }, QSize(900, 1300), [](QWidget *w) {
        return static_cast<AchievementsPage *>(w)->value().has_value();
    });
}

QV_TEST(RankingGalleryTest)
#include "ranking_gallery_test.moc"
