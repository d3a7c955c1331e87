// A learner's walk through the rankings on a real display: from the home's ranking card to the
// full ranking, through scope, tab, sort and pages, a friend request, a profile, the badges.
#include "home/achievements_page.h"
#include "home/home_ranking_cards.h"
#include "home/ranking_controls.h"
#include "home/ranking_page.h"
#include "home_fixture.h"
#include "social/social_pages.h"
#include "support/qv_test.h"
#include "ui/kit/avatars.h"

#include <QJsonArray>

using namespace hometest;

namespace {
// Learners with ranks 1 to n, ids counting up from 300 and points falling by ten: walkers(16) ends
// at rank 16 with id 315 and 850 points. Each starts with the relation "none", and the walk later
// sends a friend request from one of these rows.
QJsonArray walkers(int n)
{
    QJsonArray list;
    for (int i = 0; i < n; ++i)
        list.append(QJsonObject { { "rank", i + 1 }, { "user_id", 300 + i }, { "name", QString("Learner %1").arg(i + 1) },
            { "points", 1000 - i * 10 }, { "relation", "none" }, { "level", "A2" } });
    return list;
}
} // namespace

class RankingWalkTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void walk();
};

void RankingWalkTest::walk()
{
    HomeFixture f;
    f.signIn();
    setProfileOpener([](QWidget *context, qint64 id) { auto pushing = pushPage(context, new UserProfilePage(int(id))); });
    // The same sixteen rows answer each ranking request, whatever scope, tab or sort it asks for,
    // so the steps below check the page state and the query sent, not which rows came back.
    f.server.on("ranking", Reply::ok(walkers(16)));
    f.server.on("friend_add", Reply::ok(QJsonObject()));
    f.server.on("achievements", Reply::ok(QJsonArray { QJsonObject { { "code", "first_quiz" }, { "earned", true } } }));
    auto *card = new HomeRankingCard;
    f.navigator->setHome(card);
    QTRY_VERIFY(card->findChild<QWidget *>(QStringLiteral("rankCardLink")));
    QTest::mouseClick(card->findChild<QWidget *>(QStringLiteral("rankCardLink")), Qt::LeftButton);
    QTRY_VERIFY(qobject_cast<RankingPage *>(f.navigator->top()));
    auto *page = static_cast<RankingPage *>(f.navigator->top());
    RankingPageState *s = page->state();
    QTRY_VERIFY(s->rows().has_value());
    // QVERIFY2 returns only from this lambda: a missing control fails the test and skips the click
    // instead of passing a null widget to mouseClick.
    const auto tap = [&](const QString &name) {
        auto *w = page->findChild<QWidget *>(name);
        QVERIFY2(w, qPrintable(name));
        QTest::mouseClick(w, Qt::LeftButton);
    };
    tap(QStringLiteral("scope_all"));
    QCOMPARE(s->scope(), QStringLiteral("all"));
    QTRY_VERIFY(s->rows().has_value());
    tap(QStringLiteral("tab_B1"));
    QTRY_VERIFY(s->rows().has_value());
    QCOMPARE(s->tab(), QStringLiteral("B1"));
    tap(QStringLiteral("sort_streak"));
    QTRY_VERIFY(s->rows().has_value());
    QCOMPARE(f.server.requests("ranking").last().queryValue("sort"), QStringLiteral("streak"));
    tap(QStringLiteral("rankNext"));
    // Sixteen rows spread over two pages, so one step forward reaches the last.
    QTRY_COMPARE(labelText(page, "rankPageLabel"), QStringLiteral("2 of 2"));
    auto *row = page->findChild<LeaderboardRow *>();
    QVERIFY(row && row->addButton());
    QTest::mouseClick(row->addButton(), Qt::LeftButton);
    QTRY_VERIFY(f.toasts().contains(textFor("w_friends_toast_request_sent")));
    // The row is looked up afresh, so the check doesn't rest on the earlier pointer outliving a
    // redraw.
    QTRY_COMPARE(page->findChild<LeaderboardRow *>()->relationText(), textFor("w_friends_relation_pending"));
    QTest::mouseClick(page->findChild<LeaderboardRow *>(), Qt::LeftButton, {}, QPoint(200, 10));
    QTRY_VERIFY(qobject_cast<UserProfilePage *>(f.navigator->top()));
    f.navigator->pop();
    auto *badges = f.open(new AchievementsPage);
    QTRY_VERIFY(badges->value().has_value());
    QVERIFY(badges->findChild<AchievementTile *>());
    // The opener is held outside this test, so an empty one replaces the lambda before the walk
    // ends.
    setProfileOpener({});
}

QV_TEST(RankingWalkTest)
#include "ranking_walk_test.moc"
