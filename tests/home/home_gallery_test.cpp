// Pictures of the home and the daily pages in Persian, English and German, light and dark, for
// looking at: both homes of a guest and of a new learner with a freeze offer, the games hub, the
// daily challenge's intro and result, the evening pill and the morning question.
#include "home/daily_practice_page.h"
#include "home/home_feature_tiles.h"
#include "home/home_tab.h"
#include "home/night_pill_card.h"
#include "home/protein_question_page.h"
#include "home_fixture.h"
#include "support/qv_test.h"
#include "support/test_env.h"

#include <QFile>
#include <QJsonArray>
#include <functional>

using namespace hometest;

namespace {

QJsonArray galleryQuestions(int n)
{
    QJsonArray out;
    for (int i = 1; i <= n; ++i)
        out << QJsonObject { { "id", i }, { "q_type", "choice" }, { "prompt_de", QStringLiteral("Frage %1").arg(i) },
            { "options", QJsonArray { "a", "b", "c" } }, { "correct_index", 1 } };
    return out;
}

} // namespace

class HomeGalleryTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void homes_data();
    void homes();
    void gamesHub_data();
    void gamesHub();
    void dailyPages_data();
    void dailyPages();
};

void HomeGalleryTest::homes_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<bool>("dark");
    QTest::addColumn<bool>("signedIn");
    for (const char *lang : { "fa", "en", "de" })
        for (bool dark : { false, true })
            for (bool signedIn : { false, true })
                QTest::newRow(qPrintable(QStringLiteral("%1 %2 %3").arg(lang, dark ? "dark" : "light",
                                  signedIn ? "learner" : "guest")))
                    << QString::fromLatin1(lang) << dark << signedIn;
}

void HomeGalleryTest::homes()
{
    QFETCH(QString, lang);
    QFETCH(bool, dark);
    QFETCH(bool, signedIn);
    HomeFixture f;
    f.addPack(QStringLiteral("A1"));
    f.setLocalUsed(12);
    if (signedIn)
        f.signIn({ { "streak_count", 7 }, { "points", 1240 }, { "overall_rating", 47 }, { "level", "B1" },
            { "last_active_date", "" } });
    // The freeze offer needs a last active day two days back; the first-steps card none: the
    // learner shows both in turn, the freeze in the dark look.
    if (signedIn && dark)
        f.signIn({ { "streak_count", 7 }, { "points", 1240 }, { "overall_rating", 47 }, { "level", "B1" },
            { "last_active_date", QDate::currentDate().addDays(-2).toString(Qt::ISODate) } });
    if (signedIn && !dark)
        f.signIn({ { "streak_count", 7 }, { "points", 1240 }, { "overall_rating", 47 }, { "level", "B1" },
            { "last_active_date", QDate::currentDate().addDays(-3).toString(Qt::ISODate) } });
    shoot(f, signedIn ? "home_learner" : "home_guest", lang, dark, [] { return new HomeTab([](int) {}); },
        QSize(1000, 2000));
    if (signedIn) {
        f.signIn({ { "id", 8 }, { "streak_count", 0 }, { "last_active_date", "" } });
        shoot(f, "home_first_steps", lang, dark, [] { return new HomeTab([](int) {}); }, QSize(1000, 1400));
    }
}

void HomeGalleryTest::gamesHub_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<bool>("dark");
    for (const char *lang : { "fa", "en", "de" })
        for (bool dark : { false, true })
            QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(lang, dark ? "dark" : "light")))
                << QString::fromLatin1(lang) << dark;
}

void HomeGalleryTest::gamesHub()
{
    QFETCH(QString, lang);
    QFETCH(bool, dark);
    HomeFixture f;
    shoot(f, "games_hub", lang, dark, [] { return new GamesHubPage; }, QSize(900, 1100));
    f.signIn();
    shoot(f, "home_tiles", lang, dark, [] { return new HomeFeatureTiles([](int) {}); }, QSize(700, 900));
}

void HomeGalleryTest::dailyPages_data()
{
    gamesHub_data();
}

void HomeGalleryTest::dailyPages()
{
    QFETCH(QString, lang);
    QFETCH(bool, dark);
    HomeFixture f;
    f.signIn({ { "streak_count", 1 } });
    f.server.on("daily", Reply::ok(QJsonObject { { "questions", galleryQuestions(7) }, { "total", 10 },
                             { "session_id", "s" }, { "streak", 4 } }));
    const auto dailyReady = [](QWidget *w) {
        return static_cast<DailyPracticePage *>(w)->shownView() != QLatin1String("loading");
    };
    shoot(f, "daily_intro", lang, dark, [] { return new DailyPracticePage; }, QSize(900, 800), dailyReady);
    f.server.on("daily", Reply::ok(QJsonObject { { "done", true }, { "streak", 5 },
                             { "result", QJsonObject { { "correct", 13 }, { "total", 20 }, { "points", 30 } } } }));
    shoot(f, "daily_result", lang, dark, [] { return new DailyPracticePage; }, QSize(900, 900), dailyReady);
    f.server.on("pills_today", Reply::fail(QStringLiteral("down"), 500));
    shoot(f, "night_pill", lang, dark, [] { return new NightPillCard; }, QSize(900, 1150), [](QWidget *w) {
        return static_cast<NightPillCard *>(w)->shownDose() != QLatin1String("loading");
    });
    f.server.on("protein_question", Reply::ok(QJsonObject { { "question", galleryQuestions(1).first() }, { "pct", 63 } }));
    shoot(f, "morning_question", lang, dark, [] { return new ProteinQuestionPage; }, QSize(900, 900), [](QWidget *w) {
        return static_cast<ProteinQuestionPage *>(w)->shownView() != QLatin1String("loading");
    });
}

QV_TEST(HomeGalleryTest)
#include "home_gallery_test.moc"
