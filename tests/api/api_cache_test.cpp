/*
 * Runs ApiClient against a fake server and checks the answers it keeps on disk: when one is
 * written, when it stands in for a request that failed, how a bundled seed fills the folder for a
 * guest, and what is removed to stay in bounds. A key made of token, language, action and query
 * names each file, so a case can go from a request to its file and look at it directly. The
 * modification time serves as the time of last use, so cases set it back by hand to make files
 * look old. The client is one shared instance; cases that touch files build a Fixture first and
 * count on an empty cache.
 */
#include "api/api_client.h"
#include "api/api_error.h"
#include "api_test_util.h"
#include "core/app_paths.h"
#include "support/qv_test.h"
#include "support/test_paths.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <sys/stat.h>

using namespace apitest;

namespace {

const QString kMe = QStringLiteral("me");

// The file's identity on disk: a rewrite (written aside, then renamed) gives a new one.
ino_t inodeOf(const QString &path)
{
    struct stat st {};
    // A file that cannot be looked up gives 0. The caller checks its first inode against 0, since
    // two failed lookups would otherwise pass for an unchanged file.
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

// Turns a key into a path the way the client names its files, with .json added; callers pass the
// bare key.
QString cacheFile(const QString &key) { return ApiClient::instance().cacheDir() + QLatin1Char('/') + key + QStringLiteral(".json"); }

// Hidden files are listed too, so a half-written file under a dotted name would be noticed. QDir
// sorts by name by default, which lets the cases compare the result with a fixed list, and a
// folder that does not exist gives an empty one.
QStringList cacheFiles()
{
    return QDir(AppPaths::supportDir() + QStringLiteral("/api_cache")).entryList(QDir::Files | QDir::Hidden);
}

// A fake assets folder with a guest seed, for one test.
class SeedAssets {
public:
    // Points the process-wide assets folder at a temporary one. With write set to false the
    // starter folder exists but holds no seed.json, which is the case of a missing asset.
    explicit SeedAssets(const QByteArray &seed, bool write = true)
    {
        QDir().mkpath(m_dir.filePath(QStringLiteral("starter")));
        if (write) {
            // The file is closed at the end of this block, so the seed is complete on disk before
            // the folder is put to use.
            QFile f(m_dir.filePath(QStringLiteral("starter/seed.json")));
            f.open(QIODevice::WriteOnly);
            f.write(seed);
        }
        AppPaths::setAssetsDir(m_dir.path());
    }
    // The real assets folder is set again first; m_dir is destroyed after this body and takes the
    // temporary folder with it, so the app does not point at a removed one.
    ~SeedAssets() { AppPaths::setAssetsDir(qvtest::sourcePath("assets")); }

private:
    QTemporaryDir m_dir;
};

// Builds one entry of the seed. The body is JSON text inside JSON: the complete answer with
// success and data, as a string, just as a server would send it. Query and lang are left out when
// empty. An entry without a lang is meant for all languages, one with a lang for that language
// alone.
QByteArray seedEntry(const QString &endpoint, const QJsonObject &query, const QJsonValue &data,
                     const QString &lang = QString())
{
    QJsonObject entry{{QStringLiteral("endpoint"), endpoint},
                      {QStringLiteral("body"), QString::fromUtf8(QJsonDocument(QJsonObject{
                                                   {QStringLiteral("success"), true}, {QStringLiteral("data"), data}})
                                                                      .toJson(QJsonDocument::Compact))}};
    if (!query.isEmpty())
        entry.insert(QStringLiteral("query"), query);
    if (!lang.isEmpty())
        entry.insert(QStringLiteral("lang"), lang);
    return QJsonDocument(entry).toJson(QJsonDocument::Compact);
}

} // namespace

class ApiCacheTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void keyIsTheHashOfUserLanguageActionAndQuery_data();
    void keyIsTheHashOfUserLanguageActionAndQuery();
    void keyIgnoresPairOrderButNotUserOrLanguage();
    void answerIsServedWhenTheServerCannotBeReached_data();
    void answerIsServedWhenTheServerCannotBeReached();
    void fileHoldsTheWholeAnswerAndClearingRemovesIt();
    void answerArrivingAfterClearIsNotStored();
    void sameAnswerAgainIsNotRewritten_data();
    void sameAnswerAgainIsNotRewritten();
    void seedAnswersAGuestOffline_data();
    void seedAnswersAGuestOffline();
    void seedKeepsExistingFilesAndStopsAtABadEntry();
    void seedIsSkippedForSignedInUserOrMissingAsset();
    void seedEntryForOneLanguageAnswersOnlyThatLanguage();
    void liveActionsAreNeverStored_data();
    void liveActionsAreNeverStored();
    void boundDropsTheLeastRecentlyUsed();
    void writesKeepTheCacheInItsBound();
    void startRemovesLeftoversOfInterruptedWrites();
    void startRemovesOldPrivateTemporaryFiles();
};

// The hash is printed as a signed number, so a value with its top bit set gets a minus sign: the
// unsigned a7b154d44b4ca85b appears as -584eab2bb4b357a5. The fixed values keep the key format
// from changing unnoticed, which would leave the files already on users' disks unfound.
void ApiCacheTest::keyIsTheHashOfUserLanguageActionAndQuery_data()
{
    QTest::addColumn<QString>("token");
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("action");
    QTest::addColumn<ApiQuery>("query");
    QTest::addColumn<QString>("key");
    // Expected values: 64-bit FNV-1a of "<token>|<lang>|<action>?<sorted pairs>".
    QTest::newRow("guest, top bit set") << QStringLiteral("-") << QString() << QStringLiteral("me") << ApiQuery{} << QStringLiteral("me_-584eab2bb4b357a5");
    QTest::newRow("signed in, sorted pairs")
        << QStringLiteral("tok") << QStringLiteral("de") << QStringLiteral("home")
        << ApiQuery{{QStringLiteral("page"), 2}, {QStringLiteral("level"), QStringLiteral("A1")},
                    {QStringLiteral("skip"), QString()}}
        << QStringLiteral("home_31d193f1a7c1a5d7");
    // G, the hyphen and H each become an underscore while the small letters stay, and one more
    // underscore parts the name from the hash: "Get-Home" gives "_et__ome_".
    QTest::newRow("odd action name") << QStringLiteral("-") << QStringLiteral("zh") << QStringLiteral("Get-Home") << ApiQuery{} << QStringLiteral("_et__ome_");
}

void ApiCacheTest::keyIsTheHashOfUserLanguageActionAndQuery()
{
    QFETCH(QString, token);
    QFETCH(QString, lang);
    QFETCH(QString, action);
    QFETCH(ApiQuery, query);
    QFETCH(QString, key);
    const QString got = ApiClient::responseCacheKeyFor(token, lang, action, query);
    // An expected key that ends in an underscore carries no hash, so it is compared as a
    // beginning; the others must match in full.
    if (key.endsWith(QLatin1Char('_')))
        QVERIFY2(got.startsWith(key), qPrintable(got)); // only the name part is checked
    else
        QCOMPARE(got, key);
}

void ApiCacheTest::keyIgnoresPairOrderButNotUserOrLanguage()
{
    Fixture f;
    ApiClient &api = ApiClient::instance();
    const ApiQuery ab{{QStringLiteral("a"), 1}, {QStringLiteral("b"), QStringLiteral("x")}};
    const ApiQuery ba{{QStringLiteral("b"), QStringLiteral("x")}, {QStringLiteral("a"), 1}};
    // No language has been learned yet, so this key stands for a guest without one. Below, naming
    // "de" must give a different key, and once "de" is the learned language the call without a
    // language must give the same key as the one that names it.
    const QString guest = api.responseCacheKey(kMe, ab);
    QCOMPARE(api.responseCacheKey(kMe, ba), guest);
    QVERIFY(api.responseCacheKey(kMe, ab, QStringLiteral("de")) != guest);
    api.setLearnLang(QStringLiteral("de"));
    QCOMPARE(api.responseCacheKey(kMe, ab), api.responseCacheKey(kMe, ab, QStringLiteral("de")));
    api.setToken(QStringLiteral("tok"));
    // Language, action and query are equal on both sides; only the token differs from the guest's
    // "-". This keeps one user's copy from being served to another or to a guest.
    QVERIFY(api.responseCacheKey(kMe, ab) != ApiClient::responseCacheKeyFor(QStringLiteral("-"), QStringLiteral("de"), kMe, ab));
}

void ApiCacheTest::answerIsServedWhenTheServerCannotBeReached_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("token");
    QTest::addColumn<Reply>("first");
    QTest::addColumn<Reply>("later");
    QTest::addColumn<int>("status"); // -1: served from the cache, else the error's status

    // In the four profile rows that begin with this answer a copy is on disk before the second
    // request. It is used when the server cannot be reached, or when a guest gets 401. A signed-in
    // user's 401 and a 500 come through as errors although the copy is there. A dropped connection
    // without a copy gives status 0.
    const Reply fresh = Reply::ok(QJsonObject{{QStringLiteral("v"), 1}});
    const Reply denied = Reply::fail(QStringLiteral("x"), 401);
    QTest::newRow("offline") << QStringLiteral("profile") << QString() << fresh << Reply::drop() << -1;
    QTest::newRow("guest 401") << QStringLiteral("profile") << QString() << fresh << denied << -1;
    QTest::newRow("signed-in 401") << QStringLiteral("profile") << QStringLiteral("tok") << fresh << denied << 401;
    QTest::newRow("server error") << QStringLiteral("profile") << QString() << fresh << Reply::fail(QStringLiteral("x"), 500) << 500;
    QTest::newRow("questions never cached") << QStringLiteral("questions") << QString() << fresh << Reply::drop() << 0;
    // The first answer has HTTP status 200 but reports a failure. It must not be kept, so the
    // later request finds no copy and fails.
    QTest::newRow("refusal is not stored") << QStringLiteral("profile") << QString() << Reply::fail(QStringLiteral("x"), 200)
                                           << Reply::drop() << 0;
}

void ApiCacheTest::answerIsServedWhenTheServerCannotBeReached()
{
    QFETCH(QString, action);
    QFETCH(QString, token);
    QFETCH(Reply, first);
    QFETCH(Reply, later);
    QFETCH(int, status);
    Fixture f;
    QVERIFY(f.started);
    ApiClient &api = ApiClient::instance();
    if (!token.isEmpty())
        api.setToken(token);
    // Where the client calls this on a 401, the token is gone in the middle of the request. The
    // signed-in row still expects the error and not the copy a guest would get.
    api.setOnSessionExpired([] { ApiClient::instance().setToken(std::nullopt); });
    // The queued answer is used up by the first request; the standing one then serves the second.
    // The result of the first run is left unchecked, because in the refusal row it is meant to
    // fail.
    f.server.enqueue(action, first);
    f.server.on(action, later);
    const ApiQuery query{{QStringLiteral("id"), 3}};
    run(api.get(action, query));

    if (!token.isEmpty())
        api.setToken(token); // the copy belongs to this user
    // getReply() is used here because its value also tells where the data came from, through
    // fromCache.
    const auto out = run(api.getReply(action, query));
    if (status < 0) {
        QVERIFY(!out.error);
        QVERIFY(out.value->fromCache);
        QCOMPARE(out.value->data, QJsonValue(QJsonObject{{QStringLiteral("v"), 1}}));
    } else {
        const auto err = apiErrorOf(out.error);
        QVERIFY(err);
        QCOMPARE(err->status, status);
    }
}

void ApiCacheTest::fileHoldsTheWholeAnswerAndClearingRemovesIt()
{
    Fixture f;
    QVERIFY(f.started);
    ApiClient &api = ApiClient::instance();
    // The body has letters outside ASCII and is sent as it stands, so the comparison with the file
    // below is byte for byte and would show a changed encoding or a rewritten JSON.
    const QByteArray body = R"({"success":true,"data":{"name":"نام"}})";
    f.server.on(kMe, Reply::raw(body));
    const auto fresh = run(api.getReply(kMe));
    QVERIFY(!fresh.error);
    QVERIFY(!fresh.value->fromCache);

    const QString key = api.responseCacheKey(kMe, {});
    QCOMPARE(cacheFiles(), QStringList{key + QStringLiteral(".json")}); // nothing half-written beside it
    QFile file(cacheFile(key));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), body);

    // Clearing removes the folder itself and not just its files. The write after it is refused: a
    // key holding "../" would put the file outside the cache folder.
    api.clearCache();
    QVERIFY(!QDir(AppPaths::supportDir() + QStringLiteral("/api_cache")).exists());
    QVERIFY(!api.readCacheFile(key));
    QVERIFY(!api.writeCacheFile(QStringLiteral("../escape"), QStringLiteral("x")));
}

void ApiCacheTest::sameAnswerAgainIsNotRewritten_data()
{
    QTest::addColumn<QByteArray>("second");
    QTest::addColumn<bool>("rewritten");
    const QByteArray first = R"({"success":true,"data":{"online":3}})";
    // The three rows part the ways two answers can compare. One changed digit leaves the length
    // equal, so a check of the size alone would miss it; 30 in place of 3 changes the length as
    // well.
    QTest::newRow("the same answer: only marked as used") << first << false;
    QTest::newRow("one digit changed") << QByteArray(R"({"success":true,"data":{"online":4}})") << true;
    QTest::newRow("longer") << QByteArray(R"({"success":true,"data":{"online":30}})") << true;
}

// A poll that brings the same answer every few seconds writes nothing to disk; the copy still
// counts as used, so the size bound keeps it.
void ApiCacheTest::sameAnswerAgainIsNotRewritten()
{
    QFETCH(QByteArray, second);
    QFETCH(bool, rewritten);
    Fixture f;
    QVERIFY(f.started);
    ApiClient &api = ApiClient::instance();
    const QByteArray first = R"({"success":true,"data":{"online":3}})";
    f.server.on(kMe, Reply::raw(first));
    QVERIFY(!run(api.getReply(kMe)).error);
    const QString path = cacheFile(api.responseCacheKey(kMe, {}));
    const ino_t before = inodeOf(path);
    QVERIFY(before != 0);
    // The file is made to look an hour old, so that a later touch stands out clearly from the time
    // of its first writing.
    const QDateTime hourAgo = QDateTime::currentDateTimeUtc().addSecs(-3600);
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.setFileTime(hourAgo, QFileDevice::FileModificationTime));
    }

    f.server.on(kMe, Reply::raw(second));
    QVERIFY(!run(api.getReply(kMe)).error);
    // A rewrite goes through a new file and so changes the inode; a mere touch keeps it.
    QCOMPARE(inodeOf(path) != before, rewritten);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), second);
    // In all rows the time must have moved to about now, an hour after hourAgo. Asking for half of
    // that leaves ample room for coarse file times and a slow run.
    QVERIFY(QFileInfo(path).lastModified().toUTC() > hourAgo.addSecs(1800));
    QCOMPARE(cacheFiles().size(), 1);
}

void ApiCacheTest::answerArrivingAfterClearIsNotStored()
{
    Fixture f;
    QVERIFY(f.started);
    ApiClient &api = ApiClient::instance();
    api.setToken(QStringLiteral("tok"));
    // The held answer opens the gap the case is about: the request has reached the server, but its
    // answer comes only with releaseHeld().
    f.server.on(kMe, Reply::ok(QJsonObject{{QStringLiteral("id"), 9}}).heldBack());
    auto task = api.get(kMe);
    // Signing out clears the cache while the signed-in user's answer is still on its way.
    QVERIFY(QTest::qWaitFor([&] { return f.server.heldCount() == 1; }));
    // Sign-out and clearing happen before the answer is let go. Were it stored on arrival, the
    // former user's data would be back on a disk that had just been cleared.
    api.setToken(std::nullopt);
    api.clearCache();
    QCOMPARE(f.server.releaseHeld(), 1);
    const auto out = run(std::move(task));
    // The waiting caller still gets its answer; only the storing is left out.
    QVERIFY(!out.error);
    QVERIFY(cacheFiles().isEmpty());
}

void ApiCacheTest::seedAnswersAGuestOffline_data()
{
    QTest::addColumn<QString>("learnLang");
    QTest::newRow("no learned language") << QString();
    QTest::newRow("zh") << QStringLiteral("zh");
    QTest::newRow("de") << QStringLiteral("de");
}

void ApiCacheTest::seedAnswersAGuestOffline()
{
    QFETCH(QString, learnLang);
    Fixture f;
    QVERIFY(f.started);
    const QByteArray seed = "[" + seedEntry(QStringLiteral("home"), QJsonObject{{QStringLiteral("level"), QStringLiteral("A1")}},
                                            QJsonValue(QStringLiteral("seeded home")))
        + "," + seedEntry(QStringLiteral("questions"), {}, QJsonValue(1)) + "]";
    SeedAssets assets(seed);
    ApiClient &api = ApiClient::instance();
    // The learned language decides which of the seeded files the guest's request finds. The entry
    // names no language, so each row has to find the same data.
    api.setLearnLang(learnLang);
    QVERIFY(runVoid(api.seedGuestCache()).done);
    QCOMPARE(cacheFiles().size(), 5); // one file per language value; questions is never stored

    // Dropping the connection leaves the seeded file as the only source. The query must be the one
    // in the seed, as it is part of the key.
    f.server.on(QStringLiteral("home"), Reply::drop());
    const ApiQuery query{{QStringLiteral("level"), QStringLiteral("A1")}};
    const auto out = run(api.getReply(QStringLiteral("home"), query));
    QVERIFY(!out.error);
    QVERIFY(out.value->fromCache);
    QCOMPARE(out.value->data, QJsonValue(QStringLiteral("seeded home")));
}

void ApiCacheTest::seedKeepsExistingFilesAndStopsAtABadEntry()
{
    Fixture f;
    ApiClient &api = ApiClient::instance();
    // The entries are read in order: a, me, c, d. The one for c has no body and ends the seeding,
    // so a is written and d is not. The commas around c keep the array valid JSON, which makes the
    // entry the bad part and not the file.
    const QByteArray seed = "[" + seedEntry(QStringLiteral("a"), {}, QJsonValue(1)) + ","
        + seedEntry(kMe, {}, QJsonValue(QStringLiteral("seed"))) + R"(,{"endpoint":"c"},)"
        + seedEntry(QStringLiteral("d"), {}, QJsonValue(4)) + "]";
    SeedAssets assets(seed);
    const QString meKey = api.responseCacheKey(kMe, {}, QString());
    // A live answer for me is there before the seeding starts; the seed's older text must not
    // replace it.
    QVERIFY(api.writeCacheFile(meKey, QStringLiteral(R"({"success":true,"data":"live"})")));
    QVERIFY(runVoid(api.seedGuestCache()).done);

    QCOMPARE(*api.readCacheFile(meKey), QStringLiteral(R"({"success":true,"data":"live"})"));
    // Entry a names no language, so it is also found under "tr": the languages are filled in for
    // each entry before the next one is read.
    QVERIFY(api.readCacheFile(api.responseCacheKey(QStringLiteral("a"), {}, QStringLiteral("tr"))));
    QVERIFY(!api.readCacheFile(api.responseCacheKey(QStringLiteral("d"), {}, QString())));
}

void ApiCacheTest::seedIsSkippedForSignedInUserOrMissingAsset()
{
    Fixture f;
    ApiClient &api = ApiClient::instance();
    {
        // The seed itself is good here, so the token alone is what keeps the cache empty. The
        // block ends this assets folder, and with it the path change, before the next one is set
        // up.
        SeedAssets assets("[" + seedEntry(QStringLiteral("a"), {}, QJsonValue(1)) + "]");
        api.setToken(QStringLiteral("tok"));
        QVERIFY(runVoid(api.seedGuestCache()).done);
        QVERIFY(cacheFiles().isEmpty());
        api.setToken(std::nullopt);
    }
    // Without a seed file the task still has to finish normally, leaving nothing behind.
    SeedAssets none(QByteArray(), false);
    QVERIFY(runVoid(api.seedGuestCache()).done);
    QVERIFY(cacheFiles().isEmpty());
}

void ApiCacheTest::seedEntryForOneLanguageAnswersOnlyThatLanguage()
{
    Fixture f;
    ApiClient &api = ApiClient::instance();
    const QByteArray seed = "[" + seedEntry(QStringLiteral("categories"), {}, QJsonValue(QStringLiteral("german")), QStringLiteral("de"))
        + "," + seedEntry(QStringLiteral("categories"), {}, QJsonValue(QStringLiteral("chinese")), QStringLiteral("zh")) + "]";
    SeedAssets assets(seed);
    QVERIFY(runVoid(api.seedGuestCache()).done);
    // Two entries for one action make two files, since each names its language, and no copies for
    // other languages. A learner of "en" finds nothing and does not get German or Chinese
    // categories.
    QCOMPARE(cacheFiles().size(), 2);
    const auto de = api.readCacheFile(api.responseCacheKey(QStringLiteral("categories"), {}, QStringLiteral("de")));
    const auto zh = api.readCacheFile(api.responseCacheKey(QStringLiteral("categories"), {}, QStringLiteral("zh")));
    QVERIFY(de && de->contains(QStringLiteral("german")));
    QVERIFY(zh && zh->contains(QStringLiteral("chinese")));
    QVERIFY(!api.readCacheFile(api.responseCacheKey(QStringLiteral("categories"), {}, QStringLiteral("en"))));
}

void ApiCacheTest::liveActionsAreNeverStored_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("stored");
    QTest::newRow("presence ping") << QStringLiteral("presence_ping") << false;
    QTest::newRow("online count") << QStringLiteral("online_count") << false;
    QTest::newRow("question round") << QStringLiteral("questions") << false;
    QTest::newRow("profile") << QStringLiteral("profile") << true;
}

void ApiCacheTest::liveActionsAreNeverStored()
{
    QFETCH(QString, action);
    QFETCH(bool, stored);
    Fixture f;
    QVERIFY(f.started);
    // The rule is checked twice: as the answer of isCacheableAction() and, below, by the files
    // that requests really leave.
    QCOMPARE(ApiClient::isCacheableAction(action), stored);
    f.server.on(action, Reply::ok(QJsonObject{{"n", 1}}));
    // A poll asks with a new query every time: a stored live answer would be a new file each time.
    for (int i = 0; i < 3; ++i)
        QVERIFY(!run(ApiClient::instance().get(action, {{QStringLiteral("since"), i}})).error);
    // The query is part of the key, so three values of since make three files for an action that
    // may be stored, and none for a live one.
    QCOMPARE(int(cacheFiles().size()), stored ? 3 : 0);
}

namespace {

// An answer file of the given size, last used `age` seconds ago.
void storedAnswer(const QString &key, int bytes, int age)
{
    // One letter is one byte in UTF-8, so the length of the text is the size of the file that the
    // bound counts.
    QVERIFY(ApiClient::instance().writeCacheFile(key, QString(bytes, QLatin1Char('x'))));
    QFile file(cacheFile(key));
    // setFileTime() works on an open file. The time is set after the writing, which would
    // otherwise move it to now.
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-age), QFileDevice::FileModificationTime));
}

// Adds up the finished answers. chopped(5) takes ".json" off, because cacheFile() puts it on
// again. A temporary name such as home_2.json.QwErTy leads to a path that does not exist this way,
// and so counts as 0.
qint64 cacheBytes()
{
    qint64 total = 0;
    for (const QString &name : cacheFiles())
        total += QFileInfo(cacheFile(name.chopped(5))).size();
    return total;
}

} // namespace

void ApiCacheTest::boundDropsTheLeastRecentlyUsed()
{
    Fixture f;
    QVERIFY(f.started);
    ApiClient &api = ApiClient::instance();
    // Five answers of 1000 bytes, a_1 the oldest; reading a_1 makes it the most recently used.
    for (int i = 1; i <= 5; ++i)
        storedAnswer(QStringLiteral("a_%1").arg(i), 1000, 600 - i * 60);
    QVERIFY(api.readCacheFile(QStringLiteral("a_1")));
    // The limit is lowered only after all five are in place, so no trim set off by a write can
    // take one early. Ages run from 540 seconds for a_1 down to 300 for a_5; after the read a_1 is
    // the newest. Of 5000 bytes a_2 and a_3 go, and the 3000 left are allowed, as the bound
    // includes its own value.
    api.setCacheLimit(3000);
    QVERIFY(!runVoid(api.tidyCache()).error);
    QCOMPARE(cacheFiles(), (QStringList{"a_1.json", "a_4.json", "a_5.json"}));
    // Under the bound nothing goes.
    api.setCacheLimit(ApiClient::kDefaultCacheLimit);
    QVERIFY(!runVoid(api.tidyCache()).error);
    QCOMPARE(cacheFiles().size(), 3);
}

void ApiCacheTest::writesKeepTheCacheInItsBound()
{
    Fixture f;
    QVERIFY(f.started);
    ApiClient &api = ApiClient::instance();
    const QByteArray big = QJsonDocument(QJsonObject{{"success", true}, {"data", QString(2000, QLatin1Char('y'))}})
                               .toJson(QJsonDocument::Compact);
    f.server.on(QStringLiteral("feed"), Reply::raw(big));
    // The limit is given in whole answers: three fit, and the loop asks for eight. Each page
    // number makes a key of its own, so the files add up and do not replace each other.
    api.setCacheLimit(3 * big.size());
    for (int i = 0; i < 8; ++i) {
        QVERIFY(!run(api.get(QStringLiteral("feed"), {{QStringLiteral("page"), i}})).error);
        // Each write trims on a worker; the next write may come before it ended.
        QTRY_VERIFY(cacheBytes() <= api.cacheLimit());
    }
    // An empty cache would also be within the bound, so the loop alone would pass if each trim
    // removed everything.
    QVERIFY(!cacheFiles().isEmpty());
    // The newest answer stays.
    QVERIFY(api.readCacheFile(api.responseCacheKey(QStringLiteral("feed"), {{QStringLiteral("page"), 7}})));
}

void ApiCacheTest::startRemovesLeftoversOfInterruptedWrites()
{
    Fixture f;
    QVERIFY(f.started);
    ApiClient &api = ApiClient::instance();
    // This answer is as old as the first leftover but has a complete name, so its survival shows
    // that age alone does not remove it.
    storedAnswer(QStringLiteral("kept"), 10, 3600);
    const QString dir = api.cacheDir();
    // Writes a file as a broken-off write leaves it: the final name, a dot and six more letters,
    // with only part of the text inside.
    const auto leftover = [&dir](const QString &name, int age) {
        QFile file(dir + QLatin1Char('/') + name);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("half an ans");
        // The bytes have to reach the file before its time is set. Still in the buffer, they would
        // be written on closing and move the time back to now.
        file.flush();
        QVERIFY(file.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-age), QFileDevice::FileModificationTime));
    };
    leftover(QStringLiteral("kept.json.AbCdEf"), 3600);
    leftover(QStringLiteral("profile_1f.json.XyZabc"), 7200);
    // A write under way right now is left to finish.
    leftover(QStringLiteral("home_2.json.QwErTy"), 0);
    QVERIFY(!runVoid(api.tidyCache()).error);
    // Both old leftovers are gone, also the one whose finished answer was never there. The fresh
    // one stays, since its writer may still rename it.
    QCOMPARE(cacheFiles(), (QStringList{"home_2.json.QwErTy", "kept.json"}));
}

void ApiCacheTest::startRemovesOldPrivateTemporaryFiles()
{
    Fixture f;
    const QString dir = AppPaths::privateTempDir();
    // One file goes into a subfolder, so the removal has to look below the top level as well;
    // mkpath() creates the temporary folder itself along the way.
    QDir().mkpath(dir + QStringLiteral("/exports"));
    const auto file = [&dir](const QString &name, qint64 age) {
        QFile out(dir + QLatin1Char('/') + name);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write("x");
        out.flush();
        QVERIFY(out.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-age), QFileDevice::FileModificationTime));
    };
    // The ages lie on both sides of the limit: 25 and 48 hours must go, 2 hours and a new file
    // must stay. The shorter ones leave time for a file that was just shared or is still being
    // recorded.
    file(QStringLiteral("rec_old.m4a"), 25 * 3600);
    file(QStringLiteral("exports/plan.ics"), 48 * 3600);
    file(QStringLiteral("quorivelta_share.png"), 2 * 3600);
    file(QStringLiteral("rec_now.m4a"), 0);
    AppPaths::removeOldTempFiles(dir);
    QStringList left;
    // The whole tree is walked, so a file left in exports would show up in the list with its
    // relative path.
    QDirIterator it(dir, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        left << QDir(dir).relativeFilePath(it.next());
    // QDirIterator gives no fixed order, so the names are sorted before they are compared.
    left.sort();
    QCOMPARE(left, (QStringList{"quorivelta_share.png", "rec_now.m4a"}));
}

QV_TEST(ApiCacheTest)
#include "api_cache_test.moc"
