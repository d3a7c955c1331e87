// Word packs on the device (files, registry, starter lists) and the two panels of the lobbies.
#include "core/app_paths.h"
#include "core/detached_task.h"
#include "engine_fixture.h"
#include "game_screen_fixture.h"
#include "games/struggled_words_panel.h"
#include "games/word_packs_page.h"
#include "shell/app_theme.h"
#include "support/qv_test.h"
#include "ui/kit/overlays.h"
#include "ui/kit/press_controls.h"
#include "ui/theme/palette.h"

#include <QApplication>
#include <QLabel>
#include <QTemporaryDir>
#include <memory>

using namespace gamestest;

namespace {

// The default of 30 words is what keyAndFile and offlinePanel expect to find in the registry and
// in the header line.
QJsonObject serverPack(const QString &level, const QString &version, int words = 30)
{
    QJsonObject p = pack(words, level);
    p.insert("version", version);
    return p;
}

// The server's wg_pack: the full pack, or with meta=1 its version.
void servePacks(qvtest::FakeApiServer &server, QHash<QString, QString> versions)
{
    // The handler outlives this call, so it keeps its own copy of the versions. A level not listed
    // answers "v1": with only B1 set to v2, A2 is still v1. Tests call servePacks again to put a
    // new version on the server half-way through.
    server.on("wg_pack", [versions](const qvtest::FakeApiServer::Request &r) {
        const QString level = r.queryValue("level");
        if (r.queryValue("meta") == "1")
            return Reply::ok(QJsonObject {{"version", versions.value(level, "v1")}});
        return Reply::ok(serverPack(level, versions.value(level, "v1")));
    });
}

QString toastText(QWidget *w)
{
    // Toasts are looked for from the top-level window, not below the widget itself. The last one
    // found is taken, and an empty string means that none is there.
    const auto toasts = w->window()->findChildren<Toast *>();
    return toasts.isEmpty() ? QString() : toasts.last()->message();
}

} // namespace

class WordPacksTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs once before the other slots. The toast checks below depend on it, as toastText looks
    // for the kit's Toast widgets.
    void initTestCase() { installKitToastPresenter(); }
    void keyAndFile();
    void infoReadsBack_data();
    void infoReadsBack();
    void failedWriteKeepsTheOldPack();
    void cachedPackIsNoDownload();
    void removedPackIsGone();
    void guestFallsBackToEnglish();
    void versionCheck();
    void formatSize_data();
    void formatSize();
    void downloadAllSkipsCurrent();
    void offlinePanel();
    void panelScreens();
    void struggledAddsTheRest();
    void struggledQueuedAndRefused();
    void struggledScreens();
    void guestStruggledWordsAskToSignIn();
};

void WordPacksTest::keyAndFile()
{
    EngineFixture f;
    f.signIn();
    setUiLanguageCode("fa");
    servePacks(f.server, {});
    // The file name further down holds the same three parts as the key, with underscores in place
    // of the bars.
    QCOMPARE(wordPackKey("A1", "fa"), QString("de|A1|fa"));
    const auto info = run(f.engine().downloadPack("A1", "fa"));
    QVERIFY(!info.error);
    QVERIFY(QFile::exists(f.support.filePath("wgpack_de_A1_fa.json")));
    const auto registry = f.engine().loadPackRegistry();
    QVERIFY(registry.contains("de|A1|fa"));
    QCOMPARE(registry.value("de|A1|fa").words, 30);
    // The size recorded must be that of the file really on disk, and savedAt comes from the
    // fixture's clock, so both can be compared exactly.
    QCOMPARE(registry.value("de|A1|fa").bytes, QFileInfo(f.support.filePath("wgpack_de_A1_fa.json")).size());
    QCOMPARE(registry.value("de|A1|fa").savedAt, f.clock.now().toMSecsSinceEpoch());
    QCOMPARE(f.server.last("wg_pack").queryValue("ui"), QString("fa"));
}

void WordPacksTest::infoReadsBack_data()
{
    QTest::addColumn<QJsonObject>("json");
    QTest::addColumn<qint64>("words");
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<QString>("version");
    QTest::newRow("full") << WordPackInfo {"de", "A1", "fa", "v3", 1200, 350000, 5}.toJson() << qint64(1200)
                          << qint64(350000) << "v3";
    // Values of another type are converted, not refused: 12.7 words are cut to 12, the number 4
    // becomes the text "4", and the missing size reads as 0.
    QTest::newRow("no bytes") << QJsonObject {{"words", 12.7}, {"version", 4}} << qint64(12) << qint64(0) << "4";
    // A missing version reads as the text "null", not as an empty string.
    QTest::newRow("nothing") << QJsonObject {} << qint64(0) << qint64(0) << "null";
}

void WordPacksTest::infoReadsBack()
{
    QFETCH(QJsonObject, json);
    QFETCH(qint64, words);
    QFETCH(qint64, bytes);
    QFETCH(QString, version);
    EngineFixture f;
    // The row is parsed, saved and loaded again, so the values checked below have passed through
    // the stored registry as well as through fromJson.
    f.engine().savePackRegistry({{"de|A1|fa", WordPackInfo::fromJson(json)}});
    const WordPackInfo info = f.engine().loadPackRegistry().value("de|A1|fa");
    QCOMPARE(info.words, words);
    QCOMPARE(info.bytes, bytes);
    QCOMPARE(info.version, version);
    QCOMPARE(WordPackInfo::fromJson(info.toJson()), info);
    // Even an entry read from an empty object is written with its full set of seven fields.
    QCOMPARE(info.toJson().keys().size(), 7);
}

void WordPacksTest::failedWriteKeepsTheOldPack()
{
    EngineFixture f;
    f.signIn();
    servePacks(f.server, {{"A1", "v1"}});
    QVERIFY(!run(f.engine().downloadPack("A1", "en")).error);
    const QString path = f.engine().packFilePath("de|A1|en");
    QFile old(path);
    QVERIFY(old.open(QIODevice::ReadOnly));
    // Kept byte for byte, so that a file cut short or partly overwritten later cannot pass for the
    // old one.
    const QByteArray before = old.readAll();
    old.close();
    const auto registry = f.engine().loadPackRegistry();
    // The next download dies half-way through its write, as on a full disk.
    servePacks(f.server, {{"A1", "v2"}});
    // The v2 pack differs from v1 only in its version, which has the same length. Half the old
    // file's size therefore cannot hold it: for a file of 2000 bytes the write stops at 1000.
    f.engine().setPackWriteLimit(before.size() / 2);
    // With the clock moved on, a registry entry rewritten by the failed download would carry
    // another savedAt and show up in the comparison below.
    f.clock.advanceSecs(60);
    QVERIFY(run(f.engine().downloadPack("A1", "en")).error);
    // Opened again by its path, so this reads what lies there after the failed download.
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), before);
    QCOMPARE(f.engine().loadPackRegistry(), registry);
    QCOMPARE(asText(qvtest::awaitTask(f.engine().loadPack("A1", "en"))->value("version")), QString("v1"));
}

void WordPacksTest::cachedPackIsNoDownload()
{
    // If this action were cacheable, the API client could answer a download from its cache while
    // the server is away, and the failure expected below would not come.
    QVERIFY(!ApiClient::isCacheableAction("wg_pack"));
    EngineFixture f;
    f.signIn();
    servePacks(f.server, {});
    QVERIFY(!run(f.engine().downloadPack("A1", "en")).error);
    const auto registry = f.engine().loadPackRegistry();
    f.server.on("wg_pack", Reply::drop());
    f.clock.advanceSecs(60);
    const auto offline = run(f.engine().downloadPack("A1", "en"));
    // Status 0 means that no HTTP answer arrived, unlike a refusal such as 503.
    QCOMPARE(apiErrorOf(offline.error)->status, 0);
    QCOMPARE(f.engine().loadPackRegistry(), registry);
    // The outer value is the task's result, the inner optional the answer itself. Empty means
    // "cannot tell", which is not the same as an outdated pack.
    QCOMPARE(run(f.engine().isPackCurrent("A1", "en")).value->has_value(), false);
}

void WordPacksTest::removedPackIsGone()
{
    EngineFixture f;
    f.signIn();
    servePacks(f.server, {});
    QVERIFY(!run(f.engine().downloadPack("A1", "en")).error);
    // A pack lives in three places: in memory, in its file and in the registry. removePack has to
    // clear them together, or a copy left in memory would still be handed out by loadPack.
    QVERIFY(f.engine().hasPackInMemory("de|A1|en"));
    QVERIFY(qvtest::awaitTask(f.engine().loadPack("A1", "en")).has_value());
    qvtest::awaitTask(f.engine().removePack("A1", "en"));
    QVERIFY(!qvtest::awaitTask(f.engine().loadPack("A1", "en")).has_value());
    QVERIFY(!QFile::exists(f.engine().packFilePath("de|A1|en")));
    QVERIFY(f.engine().loadPackRegistry().isEmpty());
}

void WordPacksTest::guestFallsBackToEnglish()
{
    EngineFixture f;
    QTemporaryDir assets;
    const QString oldAssets = AppPaths::assetsDir();
    // The temporary folder gets the English starter list alone, so the request for "de" below
    // finds no list of its own and has to fall back.
    AppPaths::setAssetsDir(assets.path());
    QDir(assets.path()).mkpath("starter");
    QFile en(assets.filePath("starter/wg_de_en.json"));
    QVERIFY(en.open(QIODevice::WriteOnly));
    en.write(QJsonDocument(serverPack("A1", "starter-en")).toJson());
    // Closed before the engine reads it, so that the buffered bytes are on disk.
    en.close();
    // The file holds a pack made for A1 while B2 is asked for: a guest gets the starter list
    // whatever the level.
    const auto guest = qvtest::awaitTask(f.engine().loadPack("B2", "de"));
    QVERIFY(guest.has_value());
    QCOMPARE(guest->value("version").toString(), QString("starter-en"));
    // A signed-in learner without a downloaded pack has none, even after the guest's list was read.
    f.signIn();
    QVERIFY(!qvtest::awaitTask(f.engine().loadPack("B2", "de")).has_value());
    // The assets folder is set for the whole process; later slots would otherwise look into a
    // temporary folder that is deleted when this one ends.
    AppPaths::setAssetsDir(oldAssets);
}

void WordPacksTest::versionCheck()
{
    EngineFixture f;
    f.signIn();
    // Nothing has been downloaded yet, so there is no version to compare and the answer is empty,
    // not false.
    QCOMPARE(run(f.engine().isPackCurrent("A1", "en")).value->has_value(), false);
    servePacks(f.server, {{"A1", "v1"}});
    QVERIFY(!run(f.engine().downloadPack("A1", "en")).error);
    // The first star opens the task's result, the second the optional inside it; reading it that
    // way is right only where an answer is expected.
    QCOMPARE(**run(f.engine().isPackCurrent("A1", "en")).value, true);
    servePacks(f.server, {{"A1", "v2"}});
    QCOMPARE(**run(f.engine().isPackCurrent("A1", "en")).value, false);
    // A busy server leaves the question open: the answer goes back to empty and must not report
    // the pack as outdated.
    f.server.on("wg_pack", Reply::fail("busy", 503));
    QCOMPARE(run(f.engine().isPackCurrent("A1", "en")).value->has_value(), false);
}

void WordPacksTest::formatSize_data()
{
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("900") << qint64(900) << "1 KB";
    // 1 KB is the least that is shown, even for nothing.
    QTest::newRow("0") << qint64(0) << "1 KB";
    // Exactly 1048576 bytes still counts in KB, so MB begins only above that. The next row divides
    // 1572864 by 1048576 and gets 1.5.
    QTest::newRow("1 MiB") << qint64(1048576) << "1024 KB";
    QTest::newRow("1.5 MiB") << qint64(1572864) << "1.5 MB";
}

void WordPacksTest::formatSize()
{
    QFETCH(qint64, bytes);
    QFETCH(QString, text);
    QCOMPARE(WordPacksPageState::formatSize(bytes), text);
}

void WordPacksTest::downloadAllSkipsCurrent()
{
    EngineFixture f;
    f.signIn();
    servePacks(f.server, {{"A1", "v1"}, {"B1", "v1"}});
    QVERIFY(!run(f.engine().downloadPack("A1", "en")).error);
    QVERIFY(!run(f.engine().downloadPack("B1", "en")).error);
    // Only B1 moves on at the server, so A1 is current, B1 is outdated and the other levels are
    // not on the device.
    servePacks(f.server, {{"A1", "v1"}, {"B1", "v2"}});
    WordPacksPageState state("B1", false);
    qvtest::awaitTask(state.load());
    QVERIFY(state.updates().contains("B1"));
    // Drops the requests made by the downloads and by load(), so that the list below holds only
    // what downloadAll sends.
    f.server.clearLog();
    qvtest::awaitTask(state.downloadAll());
    QStringList downloaded;
    for (const auto &r : f.server.requests("wg_pack"))
        downloaded << r.queryValue("level");
    // The levels come in this order and A1 is missing altogether: the log would also show a
    // version request for it, so a current pack costs no request here.
    QCOMPARE(downloaded, (QStringList {"A2", "B1", "B2", "C1"}));
    QVERIFY(state.updates().isEmpty());
    QCOMPARE(state.registry().value("de|B1|en").version, QString("v2"));
}

void WordPacksTest::offlinePanel()
{
    EngineFixture f;
    f.signIn();
    servePacks(f.server, {});
    QVERIFY(!run(f.engine().downloadPack("A1", "en")).error);
    f.engine().enqueue(playEntry(1));
    // Removes the download's own request, so the count of 0 at the end covers just what the panel
    // does.
    f.server.clearLog();
    WordPacksPage page("A1", true);
    page.resize(420, 700);
    page.show();
    // The page loads its state by itself once shown; the queued round turning up is the sign that
    // it has.
    QTRY_COMPARE(page.state()->queued(), 1);
    QVERIFY(page.findChild<QWidget *>("offline_notice"));
    QVERIFY(page.findChild<QWidget *>("queue_notice"));
    page.state()->setExpanded(true);
    for (const QString &level : {"A2", "B1"})
        QVERIFY(!page.findChild<GameButton *>("download_" + level)->isEnabled());
    QVERIFY(!page.findChild<GameButton *>("download_all")->isEnabled());
    QVERIFY(page.headerLine().contains("30"));
    // A1 is the only pack on the device, so removing it must turn the header back to its text for
    // no packs.
    qvtest::awaitTask(page.state()->removeLevel("A1"));
    QCOMPARE(page.headerLine(), textFor("wg_offline_none_short"));
    // Offline: no version check was asked.
    QCOMPARE(f.server.count("wg_pack"), 0);
}


void WordPacksTest::panelScreens()
{
    EngineFixture f;
    f.signIn();
    servePacks(f.server, {{"A1", "v1"}, {"A2", "v1"}});
    // Packs are kept for each language, so A1 is fetched in en, fa and de before the looks begin
    // to switch the UI language.
    QVERIFY(!run(f.engine().downloadPack("A1", "en")).error);
    QVERIFY(!run(f.engine().downloadPack("A1", "fa")).error);
    QVERIFY(!run(f.engine().downloadPack("A1", "de")).error);
    f.engine().enqueue(playEntry(1));
    f.engine().enqueue(playEntry(2));
    // Theme, palette and layout direction belong to the whole application. They are put back after
    // the loop so that later slots don't inherit the last look.
    const ThemeBrightness brightness = themeBrightness();
    const QPalette keptPalette = QGuiApplication::palette();
    for (const ScreenLook &look : screenLooks()) {
        const QString &lang = look.lang;
        setUiLanguageCode(lang);
        setThemeBrightness(look.brightness);
        QApplication::setLayoutDirection(lang == "fa" ? Qt::RightToLeft : Qt::LeftToRight);
        WordPacksPage folded("A1", false);
        qvtest::awaitTask(folded.state()->load());
        takeAppTheme(folded);
        qvtest::saveScreenshot(&folded, "word_packs_folded" + look.suffix, lang, QSize(460, 220));
        WordPacksPage open("A1", false);
        qvtest::awaitTask(open.state()->load());
        open.state()->setExpanded(true);
        takeAppTheme(open);
        qvtest::saveScreenshot(&open, "word_packs_open" + look.suffix, lang, QSize(460, 560));
        WordPacksPage downloading("A1", false);
        qvtest::awaitTask(downloading.state()->load());
        downloading.state()->setExpanded(true);
        // The held reply keeps the download open while its progress is checked and pictured. It is
        // set after load(), whose own version requests would otherwise be held as well.
        f.server.on("wg_pack", Reply::ok(serverPack("A2", "v1")).heldBack());
        auto task = downloading.state()->downloadLevel("A2");
        QTRY_VERIFY(downloading.findChild<QWidget *>("progress_A2"));
        // While one level is downloading, the buttons of the others are locked.
        QVERIFY(!downloading.findChild<GameButton *>("download_B1")->isEnabled());
        takeAppTheme(downloading);
        qvtest::saveScreenshot(&downloading, "word_packs_downloading" + look.suffix, lang, QSize(460, 560));
        // QTRY_VERIFY can evaluate its expression again after it has come true. A second
        // releaseHeld() then finds nothing and returns 0, so the sum is tested and not the single
        // call. The wait is needed because the request may not have reached the server yet.
        int released = 0;
        QTRY_VERIFY((released += f.server.releaseHeld()) > 0);
        // Awaited while the page is still in scope, so the download has ended before its state
        // goes away.
        qvtest::awaitTask(std::move(task));
        // Takes A2 off the device again, so the offline picture and later looks don't show it as
        // downloaded.
        qvtest::awaitTask(f.engine().removePack("A2", lang));
        WordPacksPage offline("A1", true);
        qvtest::awaitTask(offline.state()->load());
        offline.state()->setExpanded(true);
        takeAppTheme(offline);
        qvtest::saveScreenshot(&offline, "word_packs_offline" + look.suffix, lang, QSize(460, 620));
        // Replaces the held A2 reply, which would otherwise answer the requests of the next look
        // too.
        servePacks(f.server, {{"A1", "v1"}, {"A2", "v1"}});
    }
    setThemeBrightness(brightness);
    QGuiApplication::setPalette(keptPalette);
    QApplication::setLayoutDirection(Qt::LeftToRight);
}

namespace {

// Each word has its own case: 1 is complete, 2 has a translated example but no example, 3 has a
// second line in "sub", and 4 has its id as text, which must be read as the number 4.
QList<QJsonObject> roundWords()
{
    return {
        {{"vocab_id", 1}, {"word", "der Hund"}, {"tr", "dog"}, {"example", "Der Hund bellt."}, {"example_tr", "The dog barks."}},
        {{"vocab_id", 2}, {"word", "die Katze"}, {"tr", "cat"}, {"example_tr", "shown without an example? no"}},
        {{"vocab_id", 3}, {"word", "das Haus"}, {"tr", "house"}, {"sub", "Häuser"}},
        {{"vocab_id", "4"}, {"word", "der Baum"}, {"tr", "tree"}},
    };
}

// Pictures of the expanded panel of two struggled words in every language and theme.
void saveStruggledPanelLooks(const QString &name)
{
    const ThemeBrightness brightness = themeBrightness();
    const QPalette keptPalette = QGuiApplication::palette();
    for (const ScreenLook &look : screenLooks()) {
        setUiLanguageCode(look.lang);
        setThemeBrightness(look.brightness);
        QApplication::setLayoutDirection(look.lang == "fa" ? Qt::RightToLeft : Qt::LeftToRight);
        // Words 1 and 3 are the struggled ones, so the panel has both a struggled list and other
        // words of the round to show. It is built after the language is set, because its texts
        // depend on it.
        StruggledWordsPanel panel({roundWords()[0], roundWords()[2]}, roundWords());
        panel.setExpanded(true);
        takeAppTheme(panel);
        qvtest::saveScreenshot(&panel, name + look.suffix, look.lang, QSize(520, 520));
    }
    setThemeBrightness(brightness);
    QGuiApplication::setPalette(keptPalette);
    QApplication::setLayoutDirection(Qt::LeftToRight);
}

} // namespace

void WordPacksTest::struggledAddsTheRest()
{
    EngineFixture f;
    f.signIn();
    f.server.on("wg_sync", Reply::ok());
    StruggledWordsPanel panel({roundWords()[0]}, roundWords());
    panel.show();
    // The round has four words and one of them was struggled with, which leaves three others.
    QCOMPARE(panel.otherWords().size(), 3);
    QVERIFY(!panel.findChild<QWidget *>("example_tr_2"));
    panel.setExpanded(true);
    qvtest::awaitTask(panel.addWords({3}));
    QCOMPARE(f.server.last("wg_sync").json().value("ids").toArray(), (QJsonArray {3}));
    QCOMPARE(toastText(&panel), textFor("wg_deck_added"));
    // Word 3 was added just before, so of 2, 3 and 4 only 2 and 4 are sent. Sending 4 also shows
    // that its text id was matched as a number.
    qvtest::awaitTask(panel.addWords({2, 3, 4}));
    QCOMPARE(f.server.last("wg_sync").json().value("ids").toArray(), (QJsonArray {2, 4}));
    // With 2, 3 and 4 added there is nothing left for "add all". The wait gives the panel time to
    // rebuild.
    QTRY_VERIFY(!panel.findChild<GameButton *>("add_all"));
    QVERIFY(panel.findChild<QLabel *>("badge_4"));
}

void WordPacksTest::struggledQueuedAndRefused()
{
    EngineFixture f;
    f.signIn();
    // The connection is dropped without an answer. The add is then queued for later and the word
    // already counts as added.
    f.server.on("wg_sync", Reply::drop());
    StruggledWordsPanel panel({}, roundWords());
    panel.show();
    panel.setExpanded(true);
    qvtest::awaitTask(panel.addWords({1}));
    QCOMPARE(toastText(&panel), textFor("wg_deck_queued"));
    QVERIFY(panel.added().contains(1));
    // A refusal is an answer, so it is not queued: the word stays out of added(), its button is
    // offered again, and the toast shows the server's own message.
    f.server.on("wg_sync", Reply::fail("invalid", 400));
    qvtest::awaitTask(panel.addWords({2}));
    QVERIFY(!panel.added().contains(2));
    QTRY_VERIFY(panel.findChild<GameButton *>("add_2"));
    QCOMPARE(toastText(&panel), QString("invalid"));
}

void WordPacksTest::struggledScreens()
{
    EngineFixture f;
    f.signIn();
    saveStruggledPanelLooks("struggled_words");
}

void WordPacksTest::guestStruggledWordsAskToSignIn()
{
    // A guest's round reaches no server review: the panel says so and an add asks to sign in.
    EngineFixture f;
    f.server.on("wg_sync", Reply::ok());
    auto panel = std::make_unique<StruggledWordsPanel>(QList<QJsonObject> {roundWords()[0]}, roundWords());
    panel->setExpanded(true);
    panel->resize(520, 520);
    panel->show();
    // The signed-in note must not appear for a guest, and the struggled word gets an add button in
    // place of its badge.
    QVERIFY(panel->findChild<QLabel *>("struggled_note")->text() != textFor("wg_struggled_note"));
    QVERIFY(!panel->findChild<QLabel *>("badge_1"));
    auto *add = panel->findChild<GameButton *>("add_1");
    QVERIFY(add);
    // Started without waiting for its end, because the sign-in overlay opens in the course of the
    // add and the checks below have to run while it is up.
    startDetached(panel->addWords({1}));
    QVERIFY(QTest::qWaitFor([&] { return !ModalOverlay::openOn(panel->window()).isEmpty(); }));
    // Until the guest signs in nothing may look done: no word marked as added, no toast and no
    // request to the server.
    QVERIFY(panel->added().isEmpty());
    QVERIFY(toastText(panel.get()).isEmpty());
    QCOMPARE(f.server.count("wg_sync"), 0);
    // Closes the overlay before the panel it lies on is destroyed at the end of the slot.
    ModalOverlay::openOn(panel->window()).first()->finish();
    // Saved under its own name, as the same two words look different here from the signed-in
    // pictures of struggledScreens.
    saveStruggledPanelLooks("struggled_words_guest");
}

QV_TEST(WordPacksTest)
#include "word_packs_test.moc"
