/*
 * Drives OfflinePacksPage as shown on the first run against a fake API server: levels and extras
 * are picked, then downloaded or skipped. OfflineFixture serves the packs a test offers and
 * records the pack requests; FirstRun holds the page and clicks its widgets by object name. Packs,
 * level lists and the UI language are set before FirstRun is built, because the page starts
 * loading by itself. Downloads run asynchronously, so their results are awaited with the QTRY
 * macros before the requests, the installed levels and the page state are compared.
 */
#include "offline/offline_packs_page.h"
#include "ui/learning/course_home/learn_lang_empty_view.h"
#include "offline_page_fixture.h"
#include "ui/kit/app_bar.h"
#include "support/qv_test.h"

#include <QCheckBox>

using namespace offlinetest;

namespace {

// The callback given to the page raises done, so a test can see that the page ended exactly once
// or, after a failure, not at all. The callback holds this, so the object has to stay where it was
// built.
struct FirstRun {
    explicit FirstRun() : page(true, [this] { ++done; }) {}
    bool loaded() const { return !page.state()->loading(); }
    QWidget *levelCard(const QString &level) const { return visibleChild(&page, QStringLiteral("odLevel") + level); }
    void tap(const QString &name) const
    {
        auto *b = visibleChild<QAbstractButton>(&page, name);
        // On a missing button this records the failure and returns from tap, before b is used as a
        // null pointer.
        QVERIFY2(b, qPrintable(name));
        b->click();
    }
    QString summary() const
    {
        auto *l = visibleChild<QLabel>(&page, QStringLiteral("odSummary"));
        return l ? l->text().remove(QChar(0x200C)) : QStringLiteral("<none>");
    }
    OfflinePacksPage page;
    int done = 0;
};

QStringList imageRequests(const qvtest::FakeApiServer &server)
{
    QStringList out;
    // The prefix /media/ has seven characters, so /media/b1.png becomes b1.png. The order of the
    // requests is kept.
    for (const auto &r : server.requests())
        if (r.path.startsWith(QLatin1String("/media/")))
            out << r.path.mid(7);
    return out;
}

} // namespace

class FirstRunSetupTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void skipEndsAtOnce();
    void fetchesInLevelOrderWithChosenPictures();
    void summaryLine_data();
    void summaryLine();
    void languageChipResetsTheChoice();
    void failedRunCanBeRepeated();
    void noLevelsNothingToDownload();
    void screenshots();
};

void FirstRunSetupTest::skipEndsAtOnce()
{
    OfflineFixture f;
    QVERIFY(f.started);
    f.offer(QStringLiteral("A1"), QStringLiteral("v1"), QJsonArray{QJsonValue(question(1))});
    FirstRun run;
    QVERIFY(!run.page.findChild<AppBar *>());
    // A1 is selected before anything has been waited for. Skipping works at this point too: done
    // is 1 right after the click.
    QCOMPARE(run.page.state()->selectedLevels(), QSet<QString>{"A1"});
    run.tap(QStringLiteral("odSkip"));
    QCOMPARE(run.done, 1);
    QVERIFY(f.packRequests.isEmpty());
}

void FirstRunSetupTest::fetchesInLevelOrderWithChosenPictures()
{
    OfflineFixture f;
    QVERIFY(f.started);
    f.server.onPath(QStringLiteral("/media/a1.png"), [](const Request &) { return Reply::raw("PNG", 200, "image/png"); });
    f.server.onPath(QStringLiteral("/media/b1.png"), [](const Request &) { return Reply::raw("PNG", 200, "image/png"); });
    f.offer(QStringLiteral("A1"), QStringLiteral("v1"), QJsonArray{QJsonValue(question(1, f.server.rootUrl() + "/media/a1.png"))});
    f.offer(QStringLiteral("A2"), QStringLiteral("v1"), QJsonArray{QJsonValue(question(2))});
    f.offer(QStringLiteral("B1"), QStringLiteral("v1"), QJsonArray{QJsonValue(question(3, f.server.rootUrl() + "/media/b1.png"))});
    FirstRun run;
    QTRY_VERIFY(run.loaded());
    QVERIFY(visibleChild(run.levelCard(QStringLiteral("A1")), QStringLiteral("odYourLevel")));
    // B1 is picked first, then A1 again after taking it out.
    run.tap(QStringLiteral("odLevelA1"));
    run.tap(QStringLiteral("odLevelB1"));
    run.tap(QStringLiteral("odCheckA1"));
    // A1 starts out selected, so the first tap removed it, the second added B1 and the check mark
    // brought A1 back. The levels were thus picked as B1, A1, while the requests below must go A1,
    // B1.
    QCOMPARE(run.page.state()->selectedLevels(), (QSet<QString>{"A1", "B1"}));
    auto *pics = visibleChild<QCheckBox>(&run.page, QStringLiteral("odExtraB1_pics"));
    QVERIFY(pics && !pics->isChecked());
    pics->click();
    QCOMPARE(run.page.state()->extrasOf(QStringLiteral("B1")), QSet<QString>{"pics"});
    QVERIFY(run.page.state()->extrasOf(QStringLiteral("A1")).isEmpty());

    QStringList stages;
    // The stage text changes during the run, so it is collected at each change; a look at the
    // label after the end would miss the steps in between. The connection has to exist before the
    // download is tapped.
    connect(run.page.state(), &OfflinePacksPageState::changed, &run.page, [&] {
        if (auto *l = visibleChild<QLabel>(&run.page, QStringLiteral("odStage")))
            stages << l->text();
    });
    run.tap(QStringLiteral("odFirstDownload"));
    QTRY_COMPARE(run.done, 1);
    // A2 was offered but not selected, so it is not fetched. Both packs name a picture, yet only
    // b1.png is requested, since pictures were ticked for B1 alone.
    QCOMPARE(f.packRequests, (QStringList{"A1", "B1"}));
    QCOMPARE(imageRequests(f.server), QStringList{"b1.png"});
    QCOMPARE(PackManager::instance().downloadedLevels(), (QStringList{"A1", "B1"}));
    QVERIFY2(stages.contains(QStringLiteral("Installing…")), qPrintable(stages.join(" | ")));
    QVERIFY2(stages.contains(QStringLiteral("Pictures 1 of 1")), qPrintable(stages.join(" | ")));
    // The first run leaves the outdated list alone.
    QVERIFY(readAppState().outdatedLevels().isEmpty());
}

void FirstRunSetupTest::summaryLine_data()
{
    // A1 has 2 questions and B1 has 3, together 5. The videos of B1 take 3 * 1048576 / 2 = 1572864
    // bytes, shown as 1.5 MB. Persian uses its own digits and decimal sign, while German keeps the
    // point.
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QStringList>("selected");
    QTest::addColumn<bool>("videos");
    QTest::addColumn<QString>("summary");
    QTest::newRow("en one") << "en" << QStringList{"A1"} << false << "1 level · 2 questions";
    QTest::newRow("en two") << "en" << QStringList{"A1", "B1"} << false << "2 levels · 5 questions";
    QTest::newRow("de one") << "de" << QStringList{"A1"} << false << "1 Niveau · 2 Fragen";
    QTest::newRow("de two") << "de" << QStringList{"A1", "B1"} << false << "2 Niveaus · 5 Fragen";
    QTest::newRow("fa one") << "fa" << QStringList{"A1"} << false << QStringLiteral("۱ سطح · ۲ سؤال");
    QTest::newRow("fa two") << "fa" << QStringList{"A1", "B1"} << false << QStringLiteral("۲ سطح · ۵ سؤال");
    QTest::newRow("en videos") << "en" << QStringList{"A1", "B1"} << true << "2 levels · 5 questions · videos 1.5 MB";
    QTest::newRow("de videos") << "de" << QStringList{"B1"} << true << "1 Niveau · 3 Fragen · Videos 1.5 MB";
    QTest::newRow("fa videos") << "fa" << QStringList{"B1"} << true << QStringLiteral("۱ سطح · ۳ سؤال · ویدیو ۱٫۵ مگابایت");
    QTest::newRow("en none") << "en" << QStringList() << false << "Select at least one level";
    QTest::newRow("de none") << "de" << QStringList() << false << "Wähle mindestens ein Niveau";
}

void FirstRunSetupTest::summaryLine()
{
    QFETCH(QString, lang);
    QFETCH(QStringList, selected);
    QFETCH(bool, videos);
    QFETCH(QString, summary);
    OfflineFixture f;
    QVERIFY(f.started);
    setUiLanguageCode(lang);
    f.offer(QStringLiteral("A1"), QStringLiteral("v1"), QJsonArray{question(1), question(2)});
    f.offer(QStringLiteral("B1"), QStringLiteral("v1"), QJsonArray{question(3), question(4), question(5)});
    f.clips = QJsonObject{{"B1", QJsonObject{{"count", 2}, {"bytes", 3 * 1048576 / 2}}}};
    FirstRun run;
    QTRY_VERIFY(run.loaded() && !run.page.state()->clipVersions().isEmpty());
    // Takes out the preselected A1, so the row's list is built up from nothing. If the list has
    // A1, the loop taps it a second time and puts it back.
    run.tap(QStringLiteral("odLevelA1"));
    for (const QString &level : selected)
        run.tap(QStringLiteral("odLevel") + level);
    if (videos) {
        auto *vids = visibleChild<QCheckBox>(&run.page, QStringLiteral("odExtraB1_vids"));
        QVERIFY(vids);
        vids->click();
    }
    QCOMPARE(run.summary(), summary);
    auto *download = buttonNamed(&run.page, QStringLiteral("odFirstDownload"));
    QCOMPARE(download->isEnabled(), !selected.isEmpty());
    if (videos) {
        // Taking the level out drops its videos from the line; its extras stay for later.
        run.tap(QStringLiteral("odLevelB1"));
        QVERIFY(!run.summary().contains(QStringLiteral("MB")));
        QVERIFY(run.page.state()->extrasOf(QStringLiteral("B1")).contains(QStringLiteral("vids")));
    }
}

void FirstRunSetupTest::languageChipResetsTheChoice()
{
    OfflineFixture f;
    QVERIFY(f.started);
    // English has no B1 here, so the change of language must also remove that card and the extras
    // ticked for it.
    AppState::instance().applyLangLevels(QJsonObject{{"de", QJsonArray{"A1", "A2", "B1"}}, {"en", QJsonArray{"A1", "A2"}}});
    f.offer(QStringLiteral("A1"), QStringLiteral("v1"), QJsonArray{QJsonValue(question(1))});
    f.offer(QStringLiteral("B1"), QStringLiteral("v1"), QJsonArray{QJsonValue(question(3))});
    FirstRun run;
    QTRY_VERIFY(run.loaded());
    run.tap(QStringLiteral("odLevelB1"));
    visibleChild<QCheckBox>(&run.page, QStringLiteral("odExtraB1_pics"))->click();
    visibleChild<QCheckBox>(&run.page, QStringLiteral("odExtraA1_pics"))->click();
    const int versionLoads = f.server.count(QStringLiteral("offline_pack"));

    // The chip of the current language does nothing.
    run.tap(QStringLiteral("odLangde"));
    QVERIFY(!run.page.state()->switchingLanguage());
    QCOMPARE(run.page.state()->selectedLevels(), (QSet<QString>{"A1", "B1"}));

    run.tap(QStringLiteral("odLangen"));
    // Both hold right after the tap, before the new language has loaded: the old selection is
    // cleared at once.
    QVERIFY(run.page.state()->switchingLanguage());
    QVERIFY(run.page.state()->selectedLevels().isEmpty());
    // A second tap during the change does nothing.
    run.tap(QStringLiteral("odLangtr"));
    QTRY_VERIFY(run.loaded());
    // The tap on tr during the change had no effect: language and open database are both en, and
    // exactly one more version request went out. A1 is selected again as the default, but its
    // pictures are no longer ticked.
    QCOMPARE(readAppState().currentLearnLang(), LearnLang::en);
    QCOMPARE(LocalDb::instance().lang(), QStringLiteral("en"));
    QCOMPARE(run.page.state()->selectedLevels(), QSet<QString>{"A1"});
    QVERIFY(run.page.state()->extrasOf(QStringLiteral("A1")).isEmpty());
    QVERIFY(run.page.state()->extrasOf(QStringLiteral("B1")).isEmpty());
    QVERIFY(!run.levelCard(QStringLiteral("B1")));
    QVERIFY(run.levelCard(QStringLiteral("A2")));
    QCOMPARE(f.server.count(QStringLiteral("offline_pack")), versionLoads + 1);
    QCOMPARE(f.server.last(QStringLiteral("offline_pack")).queryValue(QStringLiteral("lang")), QStringLiteral("en"));
}

void FirstRunSetupTest::failedRunCanBeRepeated()
{
    OfflineFixture f;
    QVERIFY(f.started);
    f.offer(QStringLiteral("A1"), QStringLiteral("v1"), QJsonArray{QJsonValue(question(1))});
    f.offer(QStringLiteral("B1"), QStringLiteral("v1"), QJsonArray{QJsonValue(question(3))});
    f.failing.insert(QStringLiteral("B1"));
    FirstRun run;
    QTRY_VERIFY(run.loaded());
    run.tap(QStringLiteral("odLevelB1"));
    run.tap(QStringLiteral("odFirstDownload"));
    // Waits until the run has ended, not just for the message. A1 is installed before B1 fails,
    // and it stays installed. The page does not report that it is done, so the user can try again.
    QTRY_VERIFY(run.page.state()->statusText().has_value() && !run.page.state()->busy());
    QCOMPARE(run.done, 0);
    QCOMPARE(f.packRequests, (QStringList{"A1", "B1"}));
    QCOMPARE(PackManager::instance().downloadedLevels(), QStringList{"A1"});
    QVERIFY(labelTexts(&run.page).contains(QStringLiteral("Paket defekt")));
    QVERIFY(buttonNamed(&run.page, QStringLiteral("odFirstDownload"))->isEnabled());

    f.failing.clear();
    f.packRequests.clear();
    run.tap(QStringLiteral("odFirstDownload"));
    QTRY_COMPARE(run.done, 1);
    // The repeat goes through the whole selection, A1 included although it is already installed.
    // Since packRequests was cleared, this list belongs to the second run alone.
    QCOMPARE(f.packRequests, (QStringList{"A1", "B1"}));
    QVERIFY(!run.page.state()->statusText());
}

void FirstRunSetupTest::noLevelsNothingToDownload()
{
    OfflineFixture f;
    QVERIFY(f.started);
    AppState::instance().applyLangLevels(QJsonObject{{"de", QJsonArray{}}});
    FirstRun run;
    QTRY_VERIFY(run.loaded());
    QVERIFY(run.page.state()->selectedLevels().isEmpty());
    QVERIFY(visibleChild<LearnLangEmptyView>(&run.page, QString()));
    QVERIFY(!buttonNamed(&run.page, QStringLiteral("odFirstDownload"))->isEnabled());
    // With no level to pick, the download stays disabled, so skipping must remain possible or the
    // user could not get past this page.
    QVERIFY(buttonNamed(&run.page, QStringLiteral("odSkip"))->isEnabled());
}

void FirstRunSetupTest::screenshots()
{
    // Saves one picture per language and compares none, with a fresh fixture each time. A1 is
    // preselected, so ticking its videos brings their size into the summary line.
    for (const QString &lang : {QStringLiteral("fa"), QStringLiteral("en"), QStringLiteral("de")}) {
        OfflineFixture f;
        QVERIFY(f.started);
        setUiLanguageCode(lang);
        f.offer(QStringLiteral("A1"), QStringLiteral("v1"), QJsonArray{question(1), question(2)});
        f.offer(QStringLiteral("A2"), QStringLiteral("v1"), QJsonArray{QJsonValue(question(3))});
        f.offer(QStringLiteral("B1"), QStringLiteral("v1"), QJsonArray{QJsonValue(question(4))});
        f.clips = QJsonObject{{"A1", QJsonObject{{"count", 3}, {"bytes", 7 * 1048576}}}};
        FirstRun run;
        QTRY_VERIFY(run.loaded() && !run.page.state()->clipVersions().isEmpty());
        visibleChild<QCheckBox>(&run.page, QStringLiteral("odExtraA1_vids"))->click();
        qvtest::saveScreenshot(&run.page, QStringLiteral("offline_first_run"), lang, QSize(700, 1250));
    }
}

QV_TEST(FirstRunSetupTest)
#include "first_run_setup_test.moc"
