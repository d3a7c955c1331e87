/*
 * Drives the offline packs page against a fake server and a local database, and checks both what
 * the page shows and what its state object reports. A test offers packs on the server, installs
 * some of them, builds the page and waits until the version request has ended, since cards and
 * buttons depend on that answer. It then clicks buttons found by object name, or calls the state
 * directly, and compares card texts, stored versions and the order of pack requests. The outdated
 * levels are also read back from the app state.
 */
#include "offline/offline_packs_page.h"
#include "ui/learning/course_home/learn_lang_empty_view.h"
#include "offline_page_fixture.h"
#include "support/qv_test.h"

#include <QMenu>
#include <QPointer>
#include <memory>

using namespace offlinetest;

namespace {

// The result is null when no such card is visible; tests rely on that to prove that a card is
// absent.
QWidget *card(const OfflinePacksPage &page, const QString &level)
{
    return visibleChild(&page, QStringLiteral("odCard") + level);
}

// A missing card gives "<no card>" and a missing label an empty string, so a failed comparison
// tells the two apart. The zero-width non-joiner (U+200C) is removed because it is invisible and
// would break comparisons with plain text.
QString cardLine(const OfflinePacksPage &page, const QString &level)
{
    QWidget *c = card(page, level);
    if (!c)
        return QStringLiteral("<no card>");
    auto *l = visibleChild<QLabel>(c, QStringLiteral("odLevelLine"));
    return l ? l->text().remove(QChar(0x200C)) : QString();
}

QString rowLine(const OfflinePacksPage &page, const QString &level, const QString &row)
{
    QWidget *c = card(page, level);
    QWidget *r = visibleChild(c, row);
    // Takes the row's second label. value(1) gives an empty string when there are fewer than two,
    // where an index would be out of range.
    return r ? labelTexts(r).value(1) : QStringLiteral("<no row>");
}

// True once the version request has ended either way. Waiting for success alone would run into the
// timeout in the tests that let it fail.
bool versionsLoaded(const OfflinePacksPage &page)
{
    return page.state()->packVersions().has_value() || page.state()->hasVersionsError();
}

} // namespace

class OfflinePacksPageTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void downloadsLevelsShowingProgress();
    void failureStopsTheRunAndKeepsTheFailedLevelOutdated();
    void removalAsksFirst();
    void outdatedMeansADifferentVersion_data();
    void outdatedMeansADifferentVersion();
    void updateAllAndRefreshAllNeverTogether_data();
    void updateAllAndRefreshAllNeverTogether();
    void downloadAllStopsAtTheLearnersLevel_data();
    void downloadAllStopsAtTheLearnersLevel();
    void videosRowCountsTheLargerNumber();
    void picturesRowOnlyWithPictureQuestions();
    void megabytesWithOneDecimal_data();
    void megabytesWithOneDecimal();
    void closingDuringARunStartsNoFurtherLevel();
    void versionFailureLocksDownloads();
    void noLevelsShowsTheEmptyView();
    void screenshots();
};

// Follows a run of two levels from the offer through download and installation to the finished
// cards.
void OfflinePacksPageTest::downloadsLevelsShowingProgress()
{
    OfflineFixture f;
    QVERIFY(f.started);
    f.offer(QStringLiteral("A1"), QStringLiteral("v1"), QJsonArray{question(1), question(2)});
    f.offer(QStringLiteral("A2"), QStringLiteral("v1"), QJsonArray{QJsonValue(question(3))});
    OfflinePacksPage page;
    QTRY_VERIFY(versionsLoaded(page));
    // Nothing is installed yet, so these numbers come from the server's offer.
    QCOMPARE(cardLine(page, QStringLiteral("A2")), QStringLiteral("1 questions · 4 words"));
    QVERIFY(page.findChild<QWidget *>("odMore")->isHidden());

    QStringList seen;
    // Notes the busy level's card text at each change. Slots run in the order they were connected,
    // so this one comes after those the page connected to the same signal while it was built.
    connect(page.state(), &OfflinePacksPageState::changed, &page, [&] {
        if (const auto &busy = page.state()->busyLevel())
            seen << *busy + QLatin1Char(' ') + cardLine(page, *busy);
    });
    QVERIFY(!synctest::run(page.state()->downloadLevels({QStringLiteral("A1"), QStringLiteral("A2")})).failed());
    QCOMPARE(f.packRequests, (QStringList{"A1", "A2"}));
    QVERIFY2(seen.contains(QStringLiteral("A1 Starting…")), qPrintable(seen.join(" | ")));
    // The received size varies from run to run, so only its form is checked: digits, a point, one
    // decimal and MB.
    QVERIFY2(seen.filter(QRegularExpression(QStringLiteral("^A1 Downloading… \\d+\\.\\d MB$"))).size() >= 1,
             qPrintable(seen.join(" | ")));
    QVERIFY(seen.contains(QStringLiteral("A1 Installing…")));
    QVERIFY(seen.contains(QStringLiteral("A2 Installing…")));
    // Levels run one after the other. indexOf gives -1 for a missing entry, so this also fails if
    // "A2 Starting…" never appeared.
    QVERIFY(seen.indexOf(QStringLiteral("A1 Installing…")) < seen.indexOf(QStringLiteral("A2 Starting…")));

    QVERIFY(!page.state()->busy());
    QVERIFY(!page.state()->statusText());
    // The card now shows what was stored: A1's pack holds two questions and no words, followed by
    // its size.
    QVERIFY(cardLine(page, QStringLiteral("A1")).startsWith(QStringLiteral("2 questions · 0 words · ")));
    QVERIFY(pillTexts(card(page, QStringLiteral("A1"))).contains(QStringLiteral("Ready")));
    QVERIFY(!page.findChild<QWidget *>("odMore")->isHidden());
    QVERIFY(buttonNamed(card(page, QStringLiteral("A1")), QStringLiteral("odLevelRemove")));
    QVERIFY(!buttonNamed(card(page, QStringLiteral("A1")), QStringLiteral("odLevelDownload")));
}

// Updates three outdated levels where the second one fails: A1 is replaced, A2 keeps its old pack
// and B1 is not even requested.
void OfflinePacksPageTest::failureStopsTheRunAndKeepsTheFailedLevelOutdated()
{
    OfflineFixture f;
    QVERIFY(f.started);
    f.offer(QStringLiteral("A1"), QStringLiteral("v1"), QJsonArray{QJsonValue(question(1))});
    f.offer(QStringLiteral("A2"), QStringLiteral("v1"), QJsonArray{QJsonValue(question(2))});
    f.offer(QStringLiteral("B1"), QStringLiteral("v1"), QJsonArray{QJsonValue(question(3))});
    QVERIFY(f.install(QStringLiteral("A1")) && f.install(QStringLiteral("A2")) && f.install(QStringLiteral("B1")));
    // The server moves on; the second level's new pack is broken.
    f.offer(QStringLiteral("A1"), QStringLiteral("v2"), QJsonArray{question(1), question(11)});
    f.offer(QStringLiteral("A2"), QStringLiteral("v2"), QJsonArray{question(2), question(12)});
    f.offer(QStringLiteral("B1"), QStringLiteral("v2"), QJsonArray{question(3), question(13)});
    f.failing.insert(QStringLiteral("A2"));
    // Cleared so that the later comparison sees only the requests made by the click.
    f.packRequests.clear();

    OfflinePacksPage page;
    QTRY_VERIFY(versionsLoaded(page));
    QCOMPARE(readAppState().outdatedLevels(), (QStringList{"A1", "A2", "B1"}));
    AppButton *updateAll = buttonNamed(&page, QStringLiteral("odUpdateAll"));
    QVERIFY(updateAll && updateAll->isEnabled());
    updateAll->click();
    // The click only starts the run, so the test waits for both the failure text and the end of
    // the run.
    QTRY_VERIFY(page.state()->statusText().has_value() && !page.state()->busy());

    QCOMPARE(f.packRequests, (QStringList{"A1", "A2"}));
    // The text shown is the server's own error message, not a general one.
    QCOMPARE(*page.state()->statusText(), QStringLiteral("Paket defekt"));
    QVERIFY(labelTexts(&page).contains(QStringLiteral("Paket defekt")));
    const QMap<QString, PackInfo> installed = page.state()->installedPacks();
    QCOMPARE(installed.value(QStringLiteral("A1")).version, std::optional<QString>(QStringLiteral("v2")));
    // A failed update must leave the earlier pack in place, so the level stays usable at v1.
    QCOMPARE(installed.value(QStringLiteral("A2")).version, std::optional<QString>(QStringLiteral("v1")));
    // Only the level that was fetched leaves the list: the failed one and the one never started stay.
    QCOMPARE(readAppState().outdatedLevels(), (QStringList{"A2", "B1"}));
    QVERIFY(buttonNamed(&page, QStringLiteral("odUpdateAll")));

    // The next operation clears the failure text.
    f.failing.clear();
    QVERIFY(!synctest::run(page.state()->downloadLevels({QStringLiteral("A2")})).failed());
    QVERIFY(!page.state()->statusText());
    QCOMPARE(readAppState().outdatedLevels(), QStringList{"B1"});
}

// Walks through removal of one level, first cancelled and then confirmed, and after that removal
// of all levels from the menu.
void OfflinePacksPageTest::removalAsksFirst()
{
    OfflineFixture f;
    QVERIFY(f.started);
    f.offer(QStringLiteral("A1"), QStringLiteral("v1"), QJsonArray{QJsonValue(question(1))});
    f.offer(QStringLiteral("A2"), QStringLiteral("v1"), QJsonArray{QJsonValue(question(2))});
    QVERIFY(f.install(QStringLiteral("A1")) && f.install(QStringLiteral("A2")));
    OfflinePacksPage page;
    page.resize(600, 900);
    page.show();
    QTRY_VERIFY(versionsLoaded(page));
    // The card is rebuilt once the versions are in; a slow build may not have it yet.
    const auto removeA1 = [&page] { return buttonNamed(card(page, QStringLiteral("A1")), QStringLiteral("odLevelRemove")); };

    QTRY_VERIFY(removeA1());
    // The button is looked up anew for each click, because a pointer kept from before could belong
    // to a card that has since been rebuilt.
    removeA1()->click();
    QTRY_VERIFY(!ModalOverlay::openOn(page.window()).isEmpty());
    QVERIFY(labelTexts(ModalOverlay::openOn(page.window()).first()).contains(QStringLiteral("Remove level A1?")));
    QVERIFY(answerDialog(page.window(), QStringLiteral("cancel")));
    QTRY_VERIFY(ModalOverlay::openOn(page.window()).isEmpty());
    // Cancelling must leave the pack installed.
    QVERIFY(page.state()->installedPacks().contains(QStringLiteral("A1")));

    QTRY_VERIFY(removeA1());
    removeA1()->click();
    QTRY_VERIFY(!ModalOverlay::openOn(page.window()).isEmpty());
    QVERIFY(answerDialog(page.window(), QStringLiteral("confirm")));
    QTRY_VERIFY(!page.state()->installedPacks().contains(QStringLiteral("A1")));
    QTRY_VERIFY(buttonNamed(card(page, QStringLiteral("A1")), QStringLiteral("odLevelDownload")));
    // Removing A1 must not touch the other level.
    QVERIFY(page.state()->installedPacks().contains(QStringLiteral("A2")));

    // Remove all, from the bar's menu.
    QAction *removeAll = page.moreMenu()->findChild<QAction *>(QStringLiteral("remove_all"));
    QVERIFY(removeAll);
    QCOMPARE(removeAll->text(), QStringLiteral("Remove all"));
    removeAll->trigger();
    QTRY_VERIFY(!ModalOverlay::openOn(page.window()).isEmpty());
    QVERIFY(labelTexts(ModalOverlay::openOn(page.window()).first()).contains(QStringLiteral("Remove all offline content?")));
    QVERIFY(answerDialog(page.window(), QStringLiteral("confirm")));
    QTRY_VERIFY(page.state()->installedPacks().isEmpty());
    // The menu button disappears again once nothing is installed, as on a fresh page.
    QTRY_VERIFY(page.findChild<QWidget *>("odMore")->isHidden());
}

// Versions are compared for equality and not by order, so a server that went back from v5 to v4
// also makes the level outdated.
void OfflinePacksPageTest::outdatedMeansADifferentVersion_data()
{
    QTest::addColumn<QString>("installed");
    QTest::addColumn<QJsonValue>("server");
    QTest::addColumn<bool>("outdated");
    QTest::newRow("same") << "v5" << QJsonValue("v5") << false;
    QTest::newRow("newer") << "v5" << QJsonValue("v6") << true;
    QTest::newRow("older") << "v5" << QJsonValue("v4") << true;
    // Undefined marks a level the server doesn't list at all. It isn't outdated, as there is
    // nothing to fetch in its place.
    QTest::newRow("no server entry") << "v5" << QJsonValue(QJsonValue::Undefined) << false;
    // Null stands for a listed level without a version, which differs from the installed v5 and so
    // counts as outdated.
    QTest::newRow("entry without version") << "v5" << QJsonValue(QJsonValue::Null) << true;
}

void OfflinePacksPageTest::outdatedMeansADifferentVersion()
{
    QFETCH(QString, installed);
    QFETCH(QJsonValue, server);
    QFETCH(bool, outdated);
    OfflineFixture f;
    QVERIFY(f.started);
    // The row is written directly, without any pack content; the page needs only these figures for
    // the card.
    LocalDb::instance().execute(QStringLiteral("INSERT INTO packs (level, version, count, vocab_count, bytes) VALUES ('A1', ?, 7, 2, 2048)"),
                                {installed});
    if (!server.isUndefined())
        f.versions.insert(QStringLiteral("A1"), server.isNull() ? QJsonObject{{"count", 7}} : QJsonObject{{"version", server}, {"count", 7}});
    OfflinePacksPage page;
    QTRY_VERIFY(versionsLoaded(page));
    QCOMPARE(page.state()->isOutdated(QStringLiteral("A1"), page.state()->installedPacks()), outdated);
    // The same verdict has to reach the app state as well as the card's pill and button.
    QCOMPARE(readAppState().outdatedLevels(), outdated ? QStringList{"A1"} : QStringList());
    const QStringList texts = pillTexts(card(page, QStringLiteral("A1")));
    QCOMPARE(texts.contains(QStringLiteral("New version")), outdated);
    QCOMPARE(texts.contains(QStringLiteral("Ready")), !outdated);
    QCOMPARE(bool(buttonNamed(card(page, QStringLiteral("A1")), QStringLiteral("odLevelUpdate"))), outdated);
    // 2048 bytes are about 0.002 MB, which shows as 0.0. The 7 and the 2 come from the inserted
    // row.
    QCOMPARE(cardLine(page, QStringLiteral("A1")), QStringLiteral("7 questions · 2 words · 0.0 MB"));
}

// The column "shown" holds the object name of the expected button, or an empty text when neither
// button may appear.
void OfflinePacksPageTest::updateAllAndRefreshAllNeverTogether_data()
{
    QTest::addColumn<bool>("installed");
    QTest::addColumn<QString>("serverVersion");
    QTest::addColumn<bool>("versionsFail");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("nothing installed") << false << "v1" << false << "" << false;
    QTest::newRow("all current") << true << "v1" << false << "odRefreshAll" << true;
    QTest::newRow("one outdated") << true << "v2" << false << "odUpdateAll" << true;
    // Without versions no level can be told to be outdated, so the refresh button appears, but
    // disabled.
    QTest::newRow("versions failed") << true << "v1" << true << "odRefreshAll" << false;
}

void OfflinePacksPageTest::updateAllAndRefreshAllNeverTogether()
{
    QFETCH(bool, installed);
    QFETCH(QString, serverVersion);
    QFETCH(bool, versionsFail);
    QFETCH(QString, shown);
    QFETCH(bool, enabled);
    OfflineFixture f;
    QVERIFY(f.started);
    f.offer(QStringLiteral("A1"), QStringLiteral("v1"), QJsonArray{QJsonValue(question(1))});
    if (installed)
        QVERIFY(f.install(QStringLiteral("A1")));
    // The pack was installed as v1. This second offer changes only what the server announces, so
    // "v2" makes the installed level outdated.
    f.offer(QStringLiteral("A1"), serverVersion, QJsonArray{QJsonValue(question(1))});
    f.versionsFail = versionsFail;
    OfflinePacksPage page;
    QTRY_VERIFY(versionsLoaded(page));
    AppButton *update = buttonNamed(&page, QStringLiteral("odUpdateAll"));
    AppButton *refresh = buttonNamed(&page, QStringLiteral("odRefreshAll"));
    QVERIFY(!(update && refresh));
    AppButton *present = update ? update : refresh;
    QCOMPARE(present ? present->objectName() : QString(), shown);
    if (present)
        QCOMPARE(present->isEnabled(), enabled);
}

// The offer covers the levels up to the learner's own that are not installed yet. At B1 with A2
// installed, that leaves A1 and B1.
void OfflinePacksPageTest::downloadAllStopsAtTheLearnersLevel_data()
{
    QTest::addColumn<QString>("currentLevel");
    QTest::addColumn<QStringList>("installed");
    QTest::addColumn<QStringList>("offered");
    QTest::newRow("guest at A1") << "A1" << QStringList() << QStringList{"A1"};
    QTest::newRow("guest at A1, A1 installed") << "A1" << QStringList{"A1"} << QStringList();
    QTest::newRow("guest at B1") << "B1" << QStringList{"A2"} << QStringList{"A1", "B1"};
}

void OfflinePacksPageTest::downloadAllStopsAtTheLearnersLevel()
{
    QFETCH(QString, currentLevel);
    QFETCH(QStringList, installed);
    QFETCH(QStringList, offered);
    OfflineFixture f;
    QVERIFY(f.started);
    // All three levels are on the server, so a shorter offer comes from the learner's level and
    // the installed packs, not from a lack of packs. Each level gets a question id of its own.
    for (const QString &level : {QStringLiteral("A1"), QStringLiteral("A2"), QStringLiteral("B1")})
        f.offer(level, QStringLiteral("v1"), QJsonArray{QJsonValue(question(level == QLatin1String("A1") ? 1 : level == QLatin1String("A2") ? 2 : 3))});
    for (const QString &level : installed)
        QVERIFY(f.install(level));
    AppState::instance().setCurrentLevel(currentLevel);
    OfflinePacksPage page;
    QTRY_VERIFY(versionsLoaded(page));
    QCOMPARE(page.state()->downloadAllLevels(page.state()->installedPacks()), offered);
    AppButton *all = buttonNamed(&page, QStringLiteral("odDownloadAll"));
    // With nothing left to offer the button is absent, not merely disabled.
    QCOMPARE(bool(all), !offered.isEmpty());
    if (!all)
        return;
    f.packRequests.clear();
    all->click();
    // Waits for the installed count first: !busy() alone could already hold before the run has
    // started.
    QTRY_VERIFY(page.state()->installedPacks().size() == installed.size() + offered.size());
    QTRY_VERIFY(!page.state()->busy());
    // The comparison includes the order, so the levels must be fetched as they were offered.
    QCOMPARE(f.packRequests, offered);
}

// The total in the videos row is the larger of the stored and the offered number, so it can't read
// "5 of 3".
void OfflinePacksPageTest::videosRowCountsTheLargerNumber()
{
    OfflineFixture f;
    QVERIFY(f.started);
    f.offer(QStringLiteral("A1"), QStringLiteral("v1"), QJsonArray{QJsonValue(question(1))});
    f.offer(QStringLiteral("A2"), QStringLiteral("v1"), QJsonArray{QJsonValue(question(2))});
    QVERIFY(f.install(QStringLiteral("A1")) && f.install(QStringLiteral("A2")));
    // Five clips of 1048576 bytes each make the 5.0 MB expected below, although the server offers
    // only three.
    f.storeClips(QStringLiteral("A1"), 5, 1048576);
    // A2's size is 5 * 1048576 / 2 = 2621440 bytes, shown as 2.5 MB.
    f.clips = QJsonObject{{"A1", QJsonObject{{"count", 3}, {"bytes", 3 * 1048576}}},
                          {"A2", QJsonObject{{"count", 4}, {"bytes", 5 * 1048576 / 2}}}};
    OfflinePacksPage page;
    // Clip versions are held apart from pack versions, so waiting for the latter would not
    // guarantee that the row has its numbers.
    QTRY_VERIFY(!page.state()->clipVersions().isEmpty());
    QCOMPARE(rowLine(page, QStringLiteral("A1"), QStringLiteral("odVideosRow")), QStringLiteral("5 of 5 videos · 5.0 MB"));
    // Nothing is missing when more clips are stored than offered, so only removal remains.
    QVERIFY(!buttonNamed(card(page, QStringLiteral("A1")), QStringLiteral("odVidDownload")));
    QVERIFY(buttonNamed(card(page, QStringLiteral("A1")), QStringLiteral("odVidRemove")));
    // Nothing stored yet: the server's count and size, and a download.
    QCOMPARE(rowLine(page, QStringLiteral("A2"), QStringLiteral("odVideosRow")), QStringLiteral("4 videos · 2.5 MB"));
    AppButton *download = buttonNamed(card(page, QStringLiteral("A2")), QStringLiteral("odVidDownload"));
    QVERIFY(download && download->isEnabled());
    QCOMPARE(download->shownText(), QStringLiteral("Download videos"));
    QVERIFY(!buttonNamed(card(page, QStringLiteral("A2")), QStringLiteral("odVidRemove")));
}

// The row counts distinct pictures and not the questions that use them, and it is left out for a
// level without any.
void OfflinePacksPageTest::picturesRowOnlyWithPictureQuestions()
{
    OfflineFixture f;
    QVERIFY(f.started);
    f.offer(QStringLiteral("A1"), QStringLiteral("v1"), QJsonArray{QJsonValue(question(1))});
    const QString pic = f.server.rootUrl() + QStringLiteral("/media/p1.png");
    // Questions 2 and 3 share one picture, hence "0 of 1" below.
    f.offer(QStringLiteral("A2"), QStringLiteral("v1"), QJsonArray{question(2, pic), question(3, pic), question(4)});
    QVERIFY(f.install(QStringLiteral("A1")) && f.install(QStringLiteral("A2")));
    f.server.onPath(QStringLiteral("/media/p1.png"), [](const Request &) { return Reply::raw("PNG", 200, "image/png"); });
    OfflinePacksPage page;
    QTRY_VERIFY(versionsLoaded(page));
    QVERIFY(!visibleChild(card(page, QStringLiteral("A1")), QStringLiteral("odPicturesRow")));
    // Installing the pack stored no picture; pictures need a download of their own.
    QCOMPARE(rowLine(page, QStringLiteral("A2"), QStringLiteral("odPicturesRow")), QStringLiteral("0 of 1 pictures downloaded"));
    AppButton *download = buttonNamed(card(page, QStringLiteral("A2")), QStringLiteral("odPicsDownload"));
    QVERIFY(download);
    QCOMPARE(download->shownText(), QStringLiteral("Download pictures"));
    download->click();
    // Waits for the stored picture as well as the end of the run, since an idle state alone
    // doesn't prove that anything was fetched.
    QTRY_VERIFY(!page.state()->busy() && page.state()->levelMedia(QStringLiteral("A2")).picturesStored == 1);
    QCOMPARE(rowLine(page, QStringLiteral("A2"), QStringLiteral("odPicturesRow")), QStringLiteral("1 of 1 pictures downloaded"));
    QVERIFY(!buttonNamed(card(page, QStringLiteral("A2")), QStringLiteral("odPicsDownload")));
    QVERIFY(buttonNamed(card(page, QStringLiteral("A2")), QStringLiteral("odPicsRemove")));
}

// One megabyte is 1048576 bytes here, and the text always has one decimal.
void OfflinePacksPageTest::megabytesWithOneDecimal_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("nothing") << "en" << qint64(0) << "0.0";
    // 52428 / 1048576 is just under 0.05 and rounds down; one byte more would pass the half and
    // give 0.1.
    QTest::newRow("just below 0.05") << "en" << qint64(52428) << "0.0";
    // 1310720 bytes are exactly 1.25 MB, so this row fixes that a half is rounded up and not to
    // the even digit.
    QTest::newRow("one and a quarter") << "en" << qint64(1310720) << "1.3";
    // German keeps the decimal point here and does not switch to a comma.
    QTest::newRow("twelve point three") << "de" << qint64(12.34 * 1048576) << "12.3";
    // A negative size counts as zero and must not show up as "-0.0".
    QTest::newRow("negative is none") << "en" << qint64(-5) << "0.0";
    // Persian replaces the digits and also the decimal separator.
    QTest::newRow("persian digits") << "fa" << qint64(12.34 * 1048576) << QStringLiteral("۱۲٫۳");
}

void OfflinePacksPageTest::megabytesWithOneDecimal()
{
    QFETCH(QString, lang);
    QFETCH(qint64, bytes);
    QFETCH(QString, text);
    setUiLanguageCode(lang);
    QCOMPARE(OfflinePacksPageState::megabytes(bytes), text);
    setUiLanguageCode(QStringLiteral("en"));
}

// The run has to outlive its page: the level being fetched is finished, the next one is not
// started, and the outcome is no error.
void OfflinePacksPageTest::closingDuringARunStartsNoFurtherLevel()
{
    OfflineFixture f;
    QVERIFY(f.started);
    f.offer(QStringLiteral("A1"), QStringLiteral("v1"), QJsonArray{QJsonValue(question(1))});
    f.offer(QStringLiteral("A2"), QStringLiteral("v1"), QJsonArray{QJsonValue(question(2))});
    f.offer(QStringLiteral("B1"), QStringLiteral("v1"), QJsonArray{QJsonValue(question(3))});
    // Created on the heap because it is destroyed through deleteLater(). The QPointer turns null
    // at that moment, which the test checks afterwards.
    QPointer<OfflinePacksPage> page = new OfflinePacksPage;
    QTRY_VERIFY(versionsLoaded(*page));
    // The page closes while the second level is being fetched.
    f.onPack = [&](const QString &level) {
        // deleteLater() leaves the destruction to the event loop, so the page doesn't vanish
        // inside this callback.
        if (level == QLatin1String("A2") && page)
            page->deleteLater();
    };
    QVERIFY(!synctest::run(page->state()->downloadLevels({QStringLiteral("A1"), QStringLiteral("A2"), QStringLiteral("B1")})).failed());
    // The page was already destroyed while the run went on, so the second half really worked
    // without it.
    QVERIFY(!page);
    QCOMPARE(f.packRequests, (QStringList{"A1", "A2"}));
    // The level under way completed.
    QCOMPARE(PackManager::instance().downloadedLevels(), (QStringList{"A1", "A2"}));
}

// Without the version list the page can't tell what is on offer: the notice appears, "download
// all" is gone, and the level's own button stays visible but disabled.
void OfflinePacksPageTest::versionFailureLocksDownloads()
{
    OfflineFixture f;
    QVERIFY(f.started);
    f.offer(QStringLiteral("A1"), QStringLiteral("v1"), QJsonArray{QJsonValue(question(1))});
    f.versionsFail = true;
    OfflinePacksPage page;
    QTRY_VERIFY(page.state()->hasVersionsError());
    QVERIFY(visibleChild(&page, QStringLiteral("odOfflineNotice")));
    QVERIFY(!buttonNamed(&page, QStringLiteral("odDownloadAll")));
    // With neither a stored pack nor an offer there are no counts to show, so the line falls back
    // to this text.
    QCOMPARE(cardLine(page, QStringLiteral("A1")), QStringLiteral("Not downloaded"));
    QVERIFY(!buttonNamed(card(page, QStringLiteral("A1")), QStringLiteral("odLevelDownload"))->isEnabled());

    // Retry after the server is back.
    f.versionsFail = false;
    buttonNamed(&page, QStringLiteral("odRetry"))->click();
    // Asks for the versions too, because a cleared error alone doesn't mean that the retry has
    // been answered.
    QTRY_VERIFY(!page.state()->hasVersionsError() && page.state()->packVersions());
    QVERIFY(!visibleChild(&page, QStringLiteral("odOfflineNotice")));
    QVERIFY(buttonNamed(card(page, QStringLiteral("A1")), QStringLiteral("odLevelDownload"))->isEnabled());
    QVERIFY(buttonNamed(&page, QStringLiteral("odDownloadAll")));
}

// A language without levels gets the empty view even while one of its packs is still installed.
void OfflinePacksPageTest::noLevelsShowsTheEmptyView()
{
    OfflineFixture f;
    QVERIFY(f.started);
    f.offer(QStringLiteral("A1"), QStringLiteral("v1"), QJsonArray{question(1), question(2)});
    QVERIFY(f.install(QStringLiteral("A1")));
    // An empty list for the language takes its levels away after A1 was installed, so the pack
    // remains without a card.
    AppState::instance().applyLangLevels(QJsonObject{{"de", QJsonArray{}}});
    OfflinePacksPage page;
    QTRY_VERIFY(versionsLoaded(page));
    auto *empty = visibleChild<LearnLangEmptyView>(&page, QString());
    QVERIFY(empty && !empty->isHidden());
    QCOMPARE(empty->titleText(), QStringLiteral("No questions in this language yet"));
    QVERIFY(!buttonNamed(&page, QStringLiteral("odDownloadAll")));
    QVERIFY(!card(page, QStringLiteral("A1")));
    // The installed level still counts, and can still be fetched again.
    QVERIFY(buttonNamed(&page, QStringLiteral("odRefreshAll")));
}

// Saves one picture of the page per interface language. The checks only guard the setup; the look
// itself isn't compared.
void OfflinePacksPageTest::screenshots()
{
    for (const QString &lang : {QStringLiteral("fa"), QStringLiteral("en"), QStringLiteral("de")}) {
        OfflineFixture f;
        QVERIFY(f.started);
        setUiLanguageCode(lang);
        const QString pic = f.server.rootUrl() + QStringLiteral("/media/p1.png");
        f.offer(QStringLiteral("A1"), QStringLiteral("v1"), QJsonArray{question(1, pic), question(2)});
        f.offer(QStringLiteral("A2"), QStringLiteral("v1"), QJsonArray{QJsonValue(question(3))});
        f.offer(QStringLiteral("B1"), QStringLiteral("v1"), QJsonArray{QJsonValue(question(4))});
        QVERIFY(f.install(QStringLiteral("A1")) && f.install(QStringLiteral("A2")));
        // Raising only A2 to v2 puts three kinds of card in one picture: A1 current, A2 outdated
        // and B1 not installed.
        f.offer(QStringLiteral("A2"), QStringLiteral("v2"), QJsonArray{question(3), question(5)});
        f.clips = QJsonObject{{"A1", QJsonObject{{"count", 3}, {"bytes", 7 * 1048576}}}};
        OfflinePacksPage page;
        // The clip numbers must be in before the picture is taken, or A1's videos row could be
        // missing from it.
        QTRY_VERIFY(!page.state()->clipVersions().isEmpty());
        qvtest::saveScreenshot(&page, QStringLiteral("offline_packs"), lang, QSize(700, 1250));
    }
}

QV_TEST(OfflinePacksPageTest)
#include "offline_packs_page_test.moc"
