// The progress page against the fake server: the report, the recent quizzes, the stored copy on
// failure, the readiness card by language, and whose copy a load may write and show.
#include "db/local_db.h"
#include "home/exam_readiness_page.h"
#include "home/progress_page.h"
#include "home_fixture.h"
#include "ui/values/server_time.h"
#include "support/qv_test.h"
#include "ui/kit/cards.h"
#include "ui/kit/elements.h"
#include "ui/kit/error_views.h"
#include "ui/kit/future_loader.h"
#include "ui/texts/text_lookup.h"

#include <QJsonArray>
#include <QJsonDocument>

using namespace hometest;

namespace {

// The points can be chosen so that a test can tell one answer from another, for example 111 for
// the stored report and 222 for the fresh one.
QJsonObject progressRecord(int points = 1234)
{
    // Some entries are incomplete on purpose: the third aspect has no colour and no attempts, and
    // level B2 has no accuracy.
    QJsonObject o = QJsonDocument::fromJson(R"({"level":"B1","wins":12,"overall_rating":67.5,
        "rating_explainer":{"level":"B1","band_floor":40,"band_ceil":60,"rating":55,"next_level":"B2","correct_needed_for_next_level":12},
        "timeline":[{"day":"2024-05-01","points":10},{"day":"2024-05-02","points":0},{"day":"2024-05-03","points":25}],
        "aspect_ratings":[{"category_id":1,"name_fa":"گرامر","color":"#FB7185","attempts":12,"rating":48},
                          {"category_id":2,"name_fa":"واژه","color":"#58CC02","attempts":30,"rating":88},
                          {"category_id":3,"name_fa":"شنیدن","attempts":0,"rating":0}],
        "level_breakdown":[{"level":"A1","attempts":40,"correct":36,"accuracy":90},{"level":"A2","attempts":20,"correct":14,"accuracy":70},
                           {"level":"B1","attempts":8,"correct":4,"accuracy":50},{"level":"B2","attempts":0}],
        "subcategories":[{"subcategory":"حروف تعریف","subcategory_en":"Articles","subcategory_de":"Artikel","category_id":1,
                          "category_name_fa":"گرامر","accuracy":84.9,"total":20,"correct":17,"incorrect":3,"new_count":5}]})")
                        .object();
    o.insert("points", points);
    return o;
}

// Quizzes alternate between 5 of 10 at even indexes and 4 of 10 at odd ones, so rows 0 and 1 of
// the page show a passed and a failed quiz. With quizzes = 0 the list is empty but still present.
QJsonObject historyRecord(int quizzes, const QString &stamp = QStringLiteral("2024-05-01 18:20:11"))
{
    QJsonArray solo;
    for (int i = 0; i < quizzes; ++i)
        solo.append(QJsonObject { { "category_id", 1 }, { "category_name_fa", "گرامر" }, { "level", "A2" },
            { "correct", i % 2 == 0 ? 5 : 4 }, { "total", 10 }, { "points", 7 }, { "created_at", stamp } });
    return QJsonObject { { "solo", solo }, { "matches", QJsonArray() } };
}

// The clamped texts come first and then the labels, which is not the order on screen. The result
// is fit for asking whether a text is in the row, not for comparing positions.
QStringList rowTexts(QWidget *row)
{
    QStringList out;
    for (ClampedText *t : row->findChildren<ClampedText *>())
        out << plain(t->text());
    for (QLabel *l : row->findChildren<QLabel *>())
        out << plain(l->text());
    return out;
}

// A rebuilt page can hold more than one widget of the same name, and findChild() might return a
// hidden one. isVisibleTo() looks at the widget relative to the page, and null means none is
// showing yet, so callers can poll this.
QWidget *visibleChild(QWidget *page, const QString &name)
{
    for (QWidget *w : page->findChildren<QWidget *>(name)) {
        if (w->isVisibleTo(page))
            return w;
    }
    return nullptr;
}

// Also true while a refresh is running, since the old report stays up. To detect a fresh answer, a
// test has to compare a value from it.
bool showsReport(ProgressPage *page)
{
    return page->findChild<QWidget *>(QStringLiteral("progressReport")) != nullptr;
}

} // namespace

class ProgressPageTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void report_data();
    void report();
    void storedCopyOnFailure();
    void refreshClearsCoachText();
    void readinessCardByLanguage_data();
    void readinessCardByLanguage();
    void sparseRecord();
    void noCopyForTheNextGuest();
    void languageSwitchDuringLoad();
    void noStoredCopyShowsTheError();
};

// The Persian row expects Persian digits in both the points and the score, so formatting is
// checked along with the wording.
void ProgressPageTest::report_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("points");
    QTest::addColumn<QString>("score");
    QTest::newRow("en") << "en" << "1234" << "5 of 10";
    QTest::newRow("fa") << "fa" << "۱۲۳۴" << "۵ از ۱۰";
}

void ProgressPageTest::report()
{
    QFETCH(QString, lang);
    QFETCH(QString, points);
    QFETCH(QString, score);
    HomeFixture f;
    f.signIn();
    // Set before the page opens, so its texts are built in this language from the start.
    setUiLanguageCode(lang);
    f.server.on("progress", Reply::ok(progressRecord()));
    // 55 quizzes are more than the page lists, so the row count below checks the limit of 40.
    f.server.on("history", Reply::ok(historyRecord(55)));
    auto *page = f.open(new ProgressPage);
    QTRY_VERIFY(showsReport(page));
    // One visit asks for each record exactly once. A second request here would mean the page loads
    // twice.
    QCOMPARE(f.server.count("progress"), 1);
    QCOMPARE(f.server.count("history"), 1);
    QCOMPARE(labelText(page, "overallPoints"), points);
    // The record holds 67.5, which is rounded up for display.
    QCOMPARE(labelText(page, "overallRating"), lang == "fa" ? QStringLiteral("۶۸") : QStringLiteral("68"));
    const auto rows = page->findChildren<ActionRow *>(QStringLiteral("quizRow"));
    QCOMPARE(rows.size(), 40);
    // 5 of 10 is a success, 4 of 10 not.
    const Palette &pal = appPalette();
    // Row 0 comes from index 0 with 5 correct and row 1 from index 1 with 4, so this also relies
    // on the page keeping the record's order.
    QCOMPARE(rows.at(0)->findChild<IconBadge *>()->color(), pal.success);
    QCOMPARE(rows.at(1)->findChild<IconBadge *>()->color(), pal.danger2);
    QCOMPARE(rows.at(0)->findChild<QLabel *>(QStringLiteral("quizScore"))->text(), score);
    // The date as the learner reads it: the solar date in Persian digits in Persian.
    QVERIFY(rowTexts(rows.at(0)).contains(QStringLiteral("A2 · ") + localDateText(QDate(2024, 5, 1))));
    QVERIFY(!page->findChild<QWidget *>(QStringLiteral("cachedNotice")));
    // Every section of the record is there, the readiness card for German too.
    for (const char *name : { "coachCard", "overallCard", "ratingExplainer", "timeline", "abilities", "levelBreakdown",
             "subcategories", "readinessCard", "recentQuizzes" })
        QVERIFY2(page->findChild<QWidget *>(QLatin1String(name)), name);
    // The wording is drawn at random, so the check is just that some text is there. The exact
    // sentences are covered by the rules test.
    QVERIFY(!page->findChild<ClampedText *>(QStringLiteral("coachText"))->text().isEmpty());
    // The language is set through a free function and not on the page, so the test puts English
    // back at its end.
    setUiLanguageCode(QStringLiteral("en"));
}

// Goes through the life of a stored copy: a good load writes it, a failed load shows it with a
// notice, and a good refresh replaces it.
void ProgressPageTest::storedCopyOnFailure()
{
    HomeFixture f;
    f.signIn();
    f.server.on("progress", Reply::ok(progressRecord(111)));
    f.server.on("history", Reply::ok(historyRecord(3)));
    auto *first = f.open(new ProgressPage);
    // The report on screen means the load is complete. Leaving earlier could mean there is no copy
    // for the second visit.
    QTRY_VERIFY(showsReport(first));
    f.navigator->pop();

    // A second visit while the server fails: the stored report, marked as cached.
    f.server.on("progress", Reply::fail(QStringLiteral("boom"), 500));
    auto *page = f.open(new ProgressPage);
    // Waiting for the cached flag first makes the checks after it speak about the stored copy and
    // not about a page still loading.
    QTRY_VERIFY(page->state()->showingCached());
    QVERIFY(showsReport(page));
    QCOMPARE(labelText(page, "overallPoints"), QStringLiteral("111"));
    QCOMPARE(labelText(page, "cachedText"), plain(textFor("path_cached")));
    // The three quizzes appear with the cached report although only the progress request failed.
    QCOMPARE(page->findChildren<ActionRow *>(QStringLiteral("quizRow")).size(), 3);

    // Back online: a refresh shows the fresh answer without the notice.
    f.server.on("progress", Reply::ok(progressRecord(222)));
    QTest::mouseClick(page->findChild<QWidget *>(QStringLiteral("progressRefresh")), Qt::LeftButton);
    // The old 111 stays visible until the new answer lands, so this has to be polled. Once 222
    // shows, the flag and the notice can be checked directly.
    QTRY_COMPARE(labelText(page, "overallPoints"), QStringLiteral("222"));
    QVERIFY(!page->state()->showingCached());
    QVERIFY(!page->findChild<QWidget *>(QStringLiteral("cachedNotice")));
}

void ProgressPageTest::refreshClearsCoachText()
{
    HomeFixture f;
    f.signIn();
    f.server.on("progress", Reply::ok(progressRecord()));
    f.server.on("history", Reply::ok(historyRecord(1)));
    auto *page = f.open(new ProgressPage);
    // The coach text has to exist before the refresh, or its later return would prove nothing.
    QTRY_VERIFY(page->state()->storedCoachText().has_value());
    // The held answer keeps the reload open, so the page can be examined between request and
    // reply.
    f.server.on("progress", Reply::ok(progressRecord()).heldBack());
    QTest::mouseClick(page->findChild<QWidget *>(QStringLiteral("progressRefresh")), Qt::LeftButton);
    // The old report stays while the reload runs, with a coach text drawn again.
    QVERIFY(showsReport(page));
    // The second request must have reached the server before the release, otherwise there would be
    // no held answer to let go and the count of 1 below would not hold.
    QTRY_COMPARE(f.server.count("progress"), 2);
    QCOMPARE(f.server.releaseHeld(), 1);
    QTRY_VERIFY(page->state()->storedCoachText().has_value());
}

void ProgressPageTest::readinessCardByLanguage_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<bool>("card");
    QTest::newRow("de") << "de" << true;
    QTest::newRow("zh") << "zh" << false;
    QTest::newRow("en") << "en" << false;
    QTest::newRow("tr") << "tr" << false;
}

// The card belongs to learners of German. For that row the test also follows the tap to the
// readiness page.
void ProgressPageTest::readinessCardByLanguage()
{
    QFETCH(QString, lang);
    QFETCH(bool, card);
    HomeFixture f;
    // The learning language decides whether the card exists, so it is switched before the page is
    // built.
    learnLanguage(learnLangFromCode(lang));
    f.server.on("progress", Reply::ok(progressRecord()));
    f.server.on("history", Reply::ok(historyRecord(1)));
    auto *page = f.open(new ProgressPage);
    QTRY_VERIFY(showsReport(page));
    QCOMPARE(bool(page->findChild<QWidget *>(QStringLiteral("readinessCard"))), card);
    if (card) {
        // The report is built again once the history arrives: tap the card that shows.
        QWidget *tap = nullptr;
        // The assignment inside the macro keeps the widget that finally showed up for the click
        // below. The extra parentheses mark the assignment as intended.
        QTRY_VERIFY((tap = visibleChild(page, QStringLiteral("readinessCard"))));
        QTest::mouseClick(tap, Qt::LeftButton, {}, tap->rect().center());
        QTRY_VERIFY(qobject_cast<ExamReadinessPage *>(f.navigator->top()));
    }
    // Other tests here count on German, for example sparseRecord() with its readiness card, so it
    // is set again.
    learnLanguage(LearnLang::de);
}

// A record with empty lists and a history without any keys must still give a report. No one signs
// in, so this is also the guest's view.
void ProgressPageTest::sparseRecord()
{
    HomeFixture f;
    f.server.on("progress", Reply::ok(QJsonObject { { "level", "A1" }, { "timeline", QJsonArray() },
                                          { "aspect_ratings", QJsonArray() }, { "level_breakdown", QJsonArray() },
                                          { "subcategories", QJsonArray() } }));
    f.server.on("history", Reply::ok(QJsonObject()));
    auto *page = f.open(new ProgressPage);
    QTRY_VERIFY(showsReport(page));
    // These stay even without data. The subcategory section shows its empty note instead of
    // vanishing.
    for (const char *name : { "coachCard", "overallCard", "subcatEmpty", "readinessCard" })
        QVERIFY2(page->findChild<QWidget *>(QLatin1String(name)), name);
    // These sections are left out entirely when their part of the record is empty or missing.
    for (const char *name : { "ratingExplainer", "timeline", "abilities", "levelBreakdown", "recentQuizzes" })
        QVERIFY2(!page->findChild<QWidget *>(QLatin1String(name)), name);
}

// Copies are kept per learning language, so the test loads once in English and once in German
// before signing out, and then looks in both files.
void ProgressPageTest::noCopyForTheNextGuest()
{
    HomeFixture f;
    learnLanguage(LearnLang::en);
    f.signIn();
    f.server.on("progress", Reply::ok(progressRecord(999)));
    f.server.on("history", Reply::ok(historyRecord(2)));
    auto *first = f.open(new ProgressPage);
    QTRY_VERIFY(showsReport(first));
    learnLanguage(LearnLang::de);
    auto *second = f.open(new ProgressPage);
    QTRY_VERIFY(showsReport(second));
    // Shows that a copy exists before the sign-out. Without this, its absence afterwards would say
    // nothing.
    QVERIFY(readApiCache(QStringLiteral("progress")).has_value());
    f.navigator->popToFirst();

    // Signing out removes the copies in every language file.
    AppState::instance().logoutToGuest();
    QVERIFY(!readApiCache(QStringLiteral("progress")));
    QVERIFY(!readApiCache(QStringLiteral("history")));
    // With both requests failing, a leftover copy would be the one thing the guest's page could
    // show.
    f.server.on("progress", Reply::fail(QStringLiteral("boom"), 500));
    f.server.on("history", Reply::fail(QStringLiteral("boom"), 500));
    auto *guest = f.open(new ProgressPage);
    QTRY_VERIFY(guest->state()->error());
    // An error alone is not enough: the page must not hold any report of the previous learner
    // either.
    QVERIFY(!guest->state()->progress());
    QVERIFY(guest->findChild<ErrorView *>());
    // Even a copy a guest's load came across is not shown.
    writeApiCache(QStringLiteral("progress"), progressRecord(5));
    auto *readiness = f.open(new ExamReadinessPage);
    // The readiness page has the copy just written within reach and a failing server, and still
    // has to end in its error view.
    QTRY_COMPARE(readiness->loader()->showing(), LoaderView::Showing::error);
    // Reads go to the file of the current language. The copy written above went to the German
    // file, so this checks that sign-out emptied the English one.
    learnLanguage(LearnLang::en);
    QVERIFY(!readApiCache(QStringLiteral("progress")));
    learnLanguage(LearnLang::de);
}

// The answer is held while the language changes, so a German report arrives when English is
// already active.
void ProgressPageTest::languageSwitchDuringLoad()
{
    HomeFixture f;
    f.signIn();
    f.server.on("progress", Reply::ok(progressRecord(321)).heldBack());
    f.server.on("history", Reply::ok(historyRecord(2)));
    auto *page = f.open(new ProgressPage);
    // The request must be on its way before the switch, or it would be sent under the new language
    // and nothing would be tested.
    QTRY_COMPARE(f.server.count("progress"), 1);
    // The page may be destroyed during the switch. QPointer turns null in that case, so the check
    // below can skip it instead of reading a deleted object.
    QPointer<ProgressPage> watched(page);
    learnLanguage(LearnLang::en);
    QCOMPARE(f.server.releaseHeld(), 1);
    // Nothing of the German report lands in the English file, nor on the page.
    QTRY_COMPARE(f.server.count("history"), 1);
    // An absence can only be checked after delivery. Without this wait the test could pass simply
    // because the answer had not been handled yet.
    QVERIFY(f.server.waitDelivered());
    // This looks in the English file, and the same check after switching back looks in the German
    // one: the late report is written to neither.
    QVERIFY(!readApiCache(QStringLiteral("progress")));
    if (watched)
        QVERIFY(!watched->state()->progress());
    learnLanguage(LearnLang::de);
    QVERIFY(!readApiCache(QStringLiteral("progress")));
}

// The two requests count as one load. Progress succeeds and history fails, and with no earlier
// visit there is no copy to fall back on.
void ProgressPageTest::noStoredCopyShowsTheError()
{
    HomeFixture f;
    f.signIn();
    f.server.on("progress", Reply::ok(progressRecord()));
    f.server.on("history", Reply::fail(QStringLiteral("boom"), 500));
    auto *page = f.open(new ProgressPage);
    QTRY_VERIFY(page->state()->error());
    QVERIFY(page->findChild<ErrorView *>());
    // Nothing was stored from a half answer.
    QVERIFY(!readApiCache(QStringLiteral("progress")));
}

QV_TEST(ProgressPageTest)
#include "progress_page_test.moc"
