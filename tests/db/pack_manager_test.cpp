/*
 * Runs PackManager against a fake server and a local database, then checks what remains in the
 * tables, on disk and in the list of recorded requests. Apart from the file name test, a test
 * builds a PackFixture, checks that it started, sets the server's answers and then waits for the
 * task under test. PackManager and LocalDb are singletons, so the fixture must exist before they
 * are used. The recurring rules are that failures leave earlier data alone, that no temporary
 * files stay behind, and that removing a level spares what others still need.
 */
#include "core/app_paths.h"
#include "state/pack_manager.h"
#include "support/qv_test.h"
#include "sync_fixture.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

using namespace synctest;

namespace {

// A row is positional: 21 entries without keys, with the picture address at index 15. Adding or
// dropping an entry shifts all that follow it. The 3 at index 1 equals the id of the one category
// in packBody. Without an address the entry is a JSON null.
QJsonArray imageQuestionRow(qint64 id, const QJsonValue &imageUrl = QJsonValue())
{
    return QJsonArray{id, 3, QJsonValue(), QStringLiteral("choice"), QStringLiteral("Frage %1").arg(id),
                      QJsonValue(), QJsonValue(), QJsonArray{"a", "b"}, QJsonValue(), QJsonValue(), 1, QJsonValue(),
                      QJsonValue(), QJsonValue(), QJsonValue(), imageUrl, QJsonValue(), QJsonValue(), QJsonValue(),
                      QJsonValue(), 0};
}

// questions must be an array of rows, even for a single question. The vocabulary is left empty, so
// tests can judge an import by its questions alone.
QJsonObject packBody(const QJsonArray &questions, const QString &version)
{
    return QJsonObject{{"categories", QJsonArray{QJsonObject{{"id", 3}, {"slug", "alltag"}, {"sort", 1}}}},
                       {"questions", questions},
                       {"vocab", QJsonArray{}},
                       {"version", version}};
}

// Gives the ids as text in the order of the id column, so results compare directly with lists such
// as {"1", "2"}. A level without questions gives an empty list.
QStringList questionIds(const QString &level)
{
    QStringList out;
    for (const QVariantMap &r : LocalDb::instance().select(QStringLiteral("SELECT id FROM questions WHERE level = ? ORDER BY id"), {level}))
        out << r.value(QStringLiteral("id")).toString();
    return out;
}

// Looks only at files directly in the database folder whose names start with pack_; subfolders are
// not searched. Tests expect an empty list after success as well as after failure.
QStringList packFiles()
{
    return QDir(LocalDb::instance().folder()).entryList({QStringLiteral("pack_*")}, QDir::Files);
}

// Adds short time limits to the server and database of ServerDb. With 2000 ms, an answer delayed
// by 4000 ms counts as none without holding up the test for long. Limits not set here keep their
// defaults.
struct PackFixture : ServerDb {
    PackFixture()
    {
        PackManager::Limits limits;
        limits.packHeaders = limits.packChunk = std::chrono::milliseconds(2000);
        limits.picture = limits.clipHeaders = limits.clipChunk = std::chrono::milliseconds(2000);
        PackManager::instance().setLimits(limits);
    }
    // The singleton outlives the fixture, so the default limits are put back for whatever test
    // runs next.
    ~PackFixture() { PackManager::instance().setLimits({}); }

    // Answers for one level and gives 404 for others. A later call replaces the handler: after
    // serving A1 and then A2, a request for A1 gets the 404. The handler copies its arguments,
    // since it runs after this method has returned.
    void serveLevel(const QString &level, const QJsonArray &questions, const QString &version)
    {
        server.on(QStringLiteral("offline_pack"), [=](const qvtest::FakeApiServer::Request &r) {
            if (r.queryValue(QStringLiteral("level")) == level)
                return Reply::ok(packBody(questions, version));
            return Reply::fail(QStringLiteral("no such level"), 404);
        });
    }
    // Waits until the download has ended and tells only whether it succeeded; a test that needs
    // the error or the progress calls downloadLevel itself. Pictures are left out unless asked
    // for.
    bool download(const QString &level, bool images = false)
    {
        return !run(PackManager::instance().downloadLevel(level, {}, images)).failed();
    }
    // The address points at the fake server, so a test sets the answer for the same /media/ path
    // with onPath.
    QString media(const QString &name) const { return server.rootUrl() + QStringLiteral("/media/") + name; }
};

} // namespace

class PackManagerTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void checkVersionsMarksChangedLevels();
    void downloadImportsAndLeavesNoFile();
    void secondDownloadOfALevelJoinsTheFirst_data();
    void secondDownloadOfALevelJoinsTheFirst();
    void brokenDownloadKeepsTheOldLevel_data();
    void brokenDownloadKeepsTheOldLevel();
    void levelCodeWithAPathIsRefused_data();
    void levelCodeWithAPathIsRefused();
    void fileNamesFromServerText_data();
    void fileNamesFromServerText();
    void picturesSharedBetweenLevelsStay();
    void failedPicturesAreCounted();
    void clipsFollowTheServerList();
    void starterPackInstallAndDrop();
    void removeAllCompactsAnEmptyDatabase();
};

void PackManagerTest::checkVersionsMarksChangedLevels()
{
    PackFixture f;
    QVERIFY(f.started);
    LocalDb &db = LocalDb::instance();
    // Three stored states: A1 will differ from the server, B1 will be absent from its answer, and
    // B2 has no version at all.
    db.execute(QStringLiteral("INSERT INTO packs (level, version) VALUES ('A1', 'v1'), ('B1', 'v1'), ('B2', NULL)"));
    f.server.on(QStringLiteral("offline_pack"),
                Reply::ok(QJsonObject{{"levels", QJsonObject{{"A1", QJsonObject{{"version", "v2"}}},
                                                             {"A2", QJsonObject{{"version", "v9"}}},
                                                             {"B2", QJsonObject{{"version", "v1"}}}}}}));
    db.setMeta(QStringLiteral("outdated_levels"), QString());
    QVERIFY(PackManager::instance().outdatedLevels().isEmpty());
    const auto out = run(PackManager::instance().checkVersions());
    QVERIFY(!out.failed());
    // A1 is outdated because v1 differs from v2, and B2 because a NULL version matches nothing. A2
    // is on the server but not stored, and B1 has no server version to compare with, so neither is
    // listed.
    QCOMPARE(*out.value, (QStringList{"A1", "B2"}));
    QCOMPARE(PackManager::instance().outdatedLevels(), (QStringList{"A1", "B2"}));
    QVERIFY(db.getMeta(QStringLiteral("versions_checked_at")));
    const auto request = f.server.last(QStringLiteral("offline_pack"));
    QCOMPARE(request.method, QByteArray("GET"));
    QCOMPARE(request.queryValue(QStringLiteral("meta")), QStringLiteral("1"));
    QCOMPARE(request.queryValue(QStringLiteral("lang")), QStringLiteral("de"));
    QCOMPARE(request.queryValue(QStringLiteral("write")), QStringLiteral("1"));
    QCOMPARE(request.queryValue(QStringLiteral("einb")), QStringLiteral("1"));

    // A failed check leaves the keys as they were.
    f.server.on(QStringLiteral("offline_pack"), Reply::fail(QStringLiteral("x"), 500));
    QVERIFY(run(PackManager::instance().checkVersions()).failed());
    QCOMPARE(PackManager::instance().outdatedLevels(), (QStringList{"A1", "B2"}));
}

void PackManagerTest::downloadImportsAndLeavesNoFile()
{
    PackFixture f;
    QVERIFY(f.started);
    // The list is kept as one comma-separated text under a single key.
    LocalDb::instance().setMeta(QStringLiteral("outdated_levels"), QStringLiteral("A1,A2"));
    f.serveLevel(QStringLiteral("A2"), QJsonArray{imageQuestionRow(1), imageQuestionRow(2)}, QStringLiteral("v3"));
    QList<PackProgress> seen;
    const auto out = run(PackManager::instance().downloadLevel(QStringLiteral("A2"), [&](const PackProgress &p) { seen << p; }));
    QVERIFY(!out.failed());
    QCOMPARE(questionIds(QStringLiteral("A2")), (QStringList{"1", "2"}));
    // value(0) gives a default entry for an empty list, so a missing pack fails the comparison
    // instead of reading out of range.
    QCOMPARE(PackManager::instance().loadPacks().value(0).version, std::optional<QString>(QStringLiteral("v3")));
    // A successful download takes its own level off the list and leaves the others: A1,A2 becomes
    // A1.
    QCOMPARE(PackManager::instance().outdatedLevels(), QStringList{"A1"});
    QVERIFY(packFiles().isEmpty());
    QVERIFY(!seen.isEmpty());
    // Only the first and last stage are fixed, because the number of reports in between may vary.
    QCOMPARE(seen.first().stage, QStringLiteral("download"));
    QCOMPARE(seen.last().stage, QStringLiteral("import"));
    const auto request = f.server.last(QStringLiteral("offline_pack"));
    QCOMPARE(request.queryValue(QStringLiteral("level")), QStringLiteral("A2"));
    QCOMPARE(request.header("authorization"), QByteArray("Bearer tok"));
}

void PackManagerTest::secondDownloadOfALevelJoinsTheFirst_data()
{
    QTest::addColumn<bool>("serverOk");
    QTest::newRow("downloaded") << true;
    QTest::newRow("refused") << false;
}

void PackManagerTest::secondDownloadOfALevelJoinsTheFirst()
{
    QFETCH(bool, serverOk);
    PackFixture f;
    QVERIFY(f.started);
    // One row each: a braced list of one array would copy the row itself.
    QJsonArray first;
    first.append(imageQuestionRow(1));
    QJsonArray later;
    later.append(imageQuestionRow(2));
    const Reply answer = serverOk ? Reply::ok(packBody(first, QStringLiteral("v4")))
                                  : Reply::fail(QStringLiteral("kaputt"), 500);
    // The answer is held back so that the first download is certain to be still running when the
    // second call comes.
    f.server.on(QStringLiteral("offline_pack"), answer.heldBack());
    QList<PackProgress> seenFirst;
    QList<PackProgress> seenSecond;
    auto a = PackManager::instance().downloadLevel(QStringLiteral("A2"), [&](const PackProgress &p) { seenFirst << p; });
    auto b = PackManager::instance().downloadLevel(QStringLiteral("A2"), [&](const PackProgress &p) { seenSecond << p; });
    // The request must have arrived before releaseHeld is called, or there would be no held answer
    // to release. Waiting here lets the event loop deliver it.
    QTRY_COMPARE(f.server.count(QStringLiteral("offline_pack")), 1);
    QCOMPARE(f.server.releaseHeld(), 1);
    const auto outA = run(std::move(a));
    const auto outB = run(std::move(b));
    QCOMPARE(outA.failed(), !serverOk);
    QCOMPARE(outB.failed(), !serverOk);
    // Still one request: neither the second caller nor the error 500 may cause another.
    QCOMPARE(f.server.count(QStringLiteral("offline_pack")), 1);
    QVERIFY(packFiles().isEmpty());
    if (serverOk) {
        QCOMPARE(questionIds(QStringLiteral("A2")), QStringList{"1"});
        // The joined caller gets as many progress reports as the first one, so its display does
        // not stand still.
        QCOMPARE(seenSecond.size(), seenFirst.size());
        QCOMPARE(seenSecond.last().stage, QStringLiteral("import"));
    } else {
        // The joined caller must see the real error with its status, not just some failure.
        QCOMPARE(synctest::statusOf(outB.error), std::optional<int>(500));
    }
    // Once it ended, the next call downloads again.
    f.serveLevel(QStringLiteral("A2"), later, QStringLiteral("v5"));
    QVERIFY(f.download(QStringLiteral("A2")));
    // The count runs on across handlers: one shared request before, one new request now.
    QCOMPARE(f.server.count(QStringLiteral("offline_pack")), 2);
    // Question 1 is gone, so a new import replaces the level's questions rather than adding to
    // them.
    QCOMPARE(questionIds(QStringLiteral("A2")), QStringList{"2"});
}

void PackManagerTest::brokenDownloadKeepsTheOldLevel_data()
{
    QTest::addColumn<Reply>("reply");
    QTest::addColumn<int>("status");
    // Wrapping the row in QJsonValue makes it one element of the outer array. A broken transfer is
    // expected to carry status 0.
    QTest::newRow("short body") << Reply::shortBody(packBody(QJsonArray{QJsonValue(imageQuestionRow(9))}, "v2")) << 0;
    QTest::newRow("server refuses") << Reply::fail(QStringLiteral("nope"), 403) << 403;
    // 4000 ms is twice the fixture's limit, so the manager gives up before the answer is sent.
    QTest::newRow("no answer in time") << Reply::ok(packBody(QJsonArray{QJsonValue(imageQuestionRow(9))}, "v2")).delayed(4000) << 0;
    // The answer ends in the middle of a literal. Unlike a broken transfer, unreadable JSON is
    // expected to be reported as 500.
    QTest::newRow("not a pack") << Reply::raw("{\"success\": tru") << 500;
}

void PackManagerTest::brokenDownloadKeepsTheOldLevel()
{
    QFETCH(Reply, reply);
    QFETCH(int, status);
    PackFixture f;
    QVERIFY(f.started);
    f.serveLevel(QStringLiteral("A1"), QJsonArray{QJsonValue(imageQuestionRow(1))}, QStringLiteral("v1"));
    QVERIFY(f.download(QStringLiteral("A1")));
    // This has to come after the good download, which would take A1 off the list again.
    LocalDb::instance().setMeta(QStringLiteral("outdated_levels"), QStringLiteral("A1"));
    f.server.on(QStringLiteral("offline_pack"), reply);
    const auto out = run(PackManager::instance().downloadLevel(QStringLiteral("A1")));
    QVERIFY(out.failed());
    QCOMPARE(statusOf(out.error), std::optional<int>(status));
    QCOMPARE(questionIds(QStringLiteral("A1")), QStringList{"1"});
    QCOMPARE(PackManager::instance().loadPacks().value(0).version, std::optional<QString>(QStringLiteral("v1")));
    // A1 must stay marked, or the failed update would no longer show as due.
    QCOMPARE(PackManager::instance().outdatedLevels(), QStringList{"A1"});
    QVERIFY2(packFiles().isEmpty(), qPrintable(packFiles().join(',')));
}

void PackManagerTest::levelCodeWithAPathIsRefused_data()
{
    QTest::addColumn<QString>("level");
    QTest::newRow("parent folder") << QStringLiteral("../A1");
    QTest::newRow("slash") << QStringLiteral("A1/x");
    QTest::newRow("lower case") << QStringLiteral("a1");
    // C2 has the shape of a level code but is refused as well, so checking the shape alone is not
    // enough. The other tests download A1, A2, B1 and B2.
    QTest::newRow("unknown") << QStringLiteral("C2");
    QTest::newRow("empty") << QString();
}

void PackManagerTest::levelCodeWithAPathIsRefused()
{
    QFETCH(QString, level);
    PackFixture f;
    QVERIFY(f.started);
    // The server would hand out a valid pack for any level, so a failure can only come from the
    // check of the code.
    f.server.on(QStringLiteral("offline_pack"), Reply::ok(packBody(QJsonArray{QJsonValue(imageQuestionRow(1))}, "v1")));
    QVERIFY(run(PackManager::instance().downloadLevel(level)).failed());
    QVERIFY(run(PackManager::instance().downloadClips(level)).failed());
    // The refusal must come before any request is sent, for packs and clips alike.
    QCOMPARE(f.server.count(QStringLiteral("offline_pack")), 0);
    QCOMPARE(f.server.count(QStringLiteral("offline_clips")), 0);
    QVERIFY(packFiles().isEmpty());
    // packFiles sees only the database folder, so the folder above it is checked separately.
    QVERIFY(!QFileInfo::exists(QDir(LocalDb::instance().folder()).filePath(QStringLiteral("../pack_.json"))));
}

void PackManagerTest::fileNamesFromServerText_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("pictureExt");
    QTest::addColumn<QString>("clipExt");
    // The two kinds of name treat case differently: pictures get the extension in lower case,
    // clips keep it as the server wrote it.
    QTest::newRow("upper case") << "https://x.org/a/B.PNG" << ".png" << ".PNG";
    QTest::newRow("none") << "https://x.org/a/photo" << ".img" << ".mp4";
    // An extension that is too long is dropped entirely and replaced by the fallback, not cut to
    // fit.
    QTest::newRow("too long") << "https://x.org/a/b.abcdef" << ".img" << ".mp4";
    // %2F decodes to a slash, so taking this extension over would put a path into the file name.
    QTest::newRow("path in it") << "https://x.org/a/b.p%2F..%2Fx" << ".img" << ".mp4";
    // Only the last path segment may supply the extension; the dot in a.b belongs to a folder.
    QTest::newRow("dot in folder only") << "https://x.org/a.b/c" << ".img" << ".mp4";
    QTest::newRow("query ignored") << "https://x.org/v.mp4?x=../y" << ".mp4" << ".mp4";
}

void PackManagerTest::fileNamesFromServerText()
{
    QFETCH(QString, url);
    QFETCH(QString, pictureExt);
    QFETCH(QString, clipExt);
    const QString picture = PackManager::pictureFileName(url);
    QVERIFY2(picture.endsWith(pictureExt), qPrintable(picture));
    QVERIFY(!picture.contains(QLatin1Char('/')));
    // The same address must give the same name on a second call, so nothing random or time-based
    // may go into it.
    QCOMPARE(PackManager::pictureFileName(url), picture);
    // A clip is named by its id plus the extension, so the first row gives 12.PNG.
    QCOMPARE(PackManager::clipFileName(12, url), QStringLiteral("12") + clipExt);
}

void PackManagerTest::picturesSharedBetweenLevelsStay()
{
    PackFixture f;
    QVERIFY(f.started);
    const QString shared = f.media(QStringLiteral("shared.png"));
    const QString own = f.media(QStringLiteral("own.jpg"));
    f.server.onPath(QStringLiteral("/media/shared.png"), [](const auto &) { return Reply::raw("PNG1", 200, "image/png"); });
    f.server.onPath(QStringLiteral("/media/own.jpg"), [](const auto &) { return Reply::raw("JPG1", 200, "image/jpeg"); });
    f.serveLevel(QStringLiteral("A1"), QJsonArray { imageQuestionRow(1, shared), imageQuestionRow(2, own) },
        QStringLiteral("v1"));
    QVERIFY(f.download(QStringLiteral("A1"), true));
    f.serveLevel(QStringLiteral("A2"), QJsonArray{QJsonValue(imageQuestionRow(3, shared))}, QStringLiteral("v1"));
    QVERIFY(f.download(QStringLiteral("A2"), true));
    // Sorted by address, own.jpg comes before shared.png, which is why index 0 below is the
    // picture that only A1 uses.
    const auto files = LocalDb::instance().select(QStringLiteral("SELECT url, file FROM images ORDER BY url"));
    QCOMPARE(files.size(), 2);
    const QString ownFile = files[0].value(QStringLiteral("file")).toString();
    const QString sharedFile = files[1].value(QStringLiteral("file")).toString();
    QVERIFY(QFile::exists(ownFile) && QFile::exists(sharedFile));
    QCOMPARE(f.server.requests().size() - f.server.count(QStringLiteral("offline_pack")), 2); // each fetched once

    PackManager::instance().removeLevel(QStringLiteral("A1"));
    // Nothing else uses own.jpg, so it goes with A1. The shared picture stays because question 3
    // in A2 still refers to it.
    QVERIFY(!QFile::exists(ownFile));
    QVERIFY(QFile::exists(sharedFile));
    QCOMPARE(localImageFileFor(shared), std::optional<QString>(sharedFile));
    // The lookup must forget the picture together with the file, or it would return a path to
    // nothing.
    QVERIFY(!localImageFileFor(own));
    QVERIFY(questionIds(QStringLiteral("A1")).isEmpty());

    PackManager::instance().removeImages(QStringLiteral("A2"));
    // A2 was the last level using this picture, so now the file goes too, while the question
    // itself stays.
    QVERIFY(!QFile::exists(sharedFile));
    QVERIFY(!localImageFileFor(shared));
    QCOMPARE(questionIds(QStringLiteral("A2")), QStringList{"3"});
}

void PackManagerTest::failedPicturesAreCounted()
{
    PackFixture f;
    QVERIFY(f.started);
    QJsonArray questions;
    for (int i = 1; i <= 6; ++i)
        questions.append(imageQuestionRow(i, f.media(QStringLiteral("p%1.png").arg(i))));
    for (int i = 1; i <= 6; ++i) {
        // Two kinds of failure are mixed in: picture 3 answers 200 with an empty body, picture 5
        // sends a body with status 404. Both must count as failed, which leaves 4 of 6 fetched.
        const QByteArray body = i == 3 ? QByteArray() : QByteArray("img") + QByteArray::number(i);
        const int status = i == 5 ? 404 : 200;
        f.server.onPath(QStringLiteral("/media/p%1.png").arg(i), [=](const auto &) { return Reply::raw(body, status, "image/png"); });
    }
    f.serveLevel(QStringLiteral("B1"), questions, QStringLiteral("v1"));
    // Downloaded without pictures, so all six are still missing when downloadImages starts.
    QVERIFY(f.download(QStringLiteral("B1")));
    QList<PackProgress> seen;
    const auto out = run(PackManager::instance().downloadImages(QStringLiteral("B1"), [&](const PackProgress &p) { seen << p; }));
    // Single pictures that fail do not fail the whole task; they show only in the counts.
    QVERIFY(!out.failed());
    QCOMPARE(out.value->fetched, 4);
    QCOMPARE(out.value->failed, 2);
    // One report per picture, and failed ones count as done too, so the progress still reaches 6
    // of 6.
    QCOMPARE(seen.size(), 6);
    QCOMPARE(seen.last().done, 6);
    QCOMPARE(seen.last().total, 6);
    // The next call tries only the missing ones.
    seen.clear();
    const auto again = run(PackManager::instance().downloadImages(QStringLiteral("B1"), [&](const PackProgress &p) { seen << p; }));
    QCOMPARE(again.value->failed, 2);
    QCOMPARE(seen.last().total, 2);
}

void PackManagerTest::clipsFollowTheServerList()
{
    PackFixture f;
    QVERIFY(f.started);
    LocalDb &db = LocalDb::instance();
    const QString clipDir = PackManager::instance().clipDir();
    // The folder is made by hand, because the old clip is put in place before any clip download
    // has run.
    QDir().mkpath(clipDir);
    const QString goneFile = clipDir + QStringLiteral("/4.mp4");
    QFile gone(goneFile);
    QVERIFY(gone.open(QIODevice::WriteOnly));
    gone.write("old");
    gone.close();
    // Clip 4 stands for one downloaded earlier that the server no longer lists.
    db.execute(QStringLiteral("INSERT INTO clips (id, level, file, bytes) VALUES (4, 'A1', ?, 3)"), {goneFile});
    f.server.onPath(QStringLiteral("/media/c1.MOV"), [](const auto &) { return Reply::raw(QByteArray(5000, 'v'), 200, "video/quicktime"); });
    f.server.onPath(QStringLiteral("/media/c2"), [](const auto &) { return Reply::raw("x", 404); });
    // Of the three clips, the first works, the second answers 404, and the third has a text id
    // that would lead out of the clip folder if used as a file name.
    f.server.on(QStringLiteral("offline_clips"),
                Reply::ok(QJsonObject{{"clips", QJsonArray{QJsonObject{{"id", 1}, {"video_url", f.media("c1.MOV")}, {"prompt_de", "Hallo"}},
                                                           QJsonObject{{"id", 2}, {"video_url", f.media("c2")}},
                                                           QJsonObject{{"id", "../x"}, {"video_url", f.media("c1.MOV")}}}}}));
    QList<PackProgress> seen;
    const auto out = run(PackManager::instance().downloadClips(QStringLiteral("A1"), [&](const PackProgress &p) { seen << p; }));
    QVERIFY(!out.failed());
    QCOMPARE(out.value->fetched, 1);
    // The 404 and the unusable id are counted, but neither stops the other clips.
    QCOMPARE(out.value->failed, 2);
    QVERIFY(!QFile::exists(goneFile));
    const auto rows = db.select(QStringLiteral("SELECT id, file, bytes, prompt_de FROM clips"));
    // One row is left: the row of clip 4 went with its file, and failed clips leave no row.
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0].value(QStringLiteral("file")).toString(), clipDir + QStringLiteral("/1.MOV"));
    QCOMPARE(rows[0].value(QStringLiteral("bytes")).toInt(), 5000);
    // Clips report once with 0 done before the first one finishes; the end reaches 3 because
    // failures count as done.
    QCOMPARE(seen.first().done, 0);
    QCOMPARE(seen.last().done, 3);
    // No partly written file may remain, not even from the clip that failed.
    QVERIFY(QDir(clipDir).entryList({QStringLiteral("*.part")}, QDir::Files).isEmpty());

    PackManager::instance().removeClips(QStringLiteral("A1"));
    QVERIFY(!QFile::exists(clipDir + QStringLiteral("/1.MOV")));
    QVERIFY(db.select(QStringLiteral("SELECT 1 FROM clips")).isEmpty());
}

void PackManagerTest::starterPackInstallAndDrop()
{
    PackFixture f;
    QVERIFY(f.started);
    PackManager &pm = PackManager::instance();
    QCoro::waitFor(pm.installStarterPack());
    QCOMPARE(pm.downloadedLevels(), QStringList{"A1"});
    // The prefix of the version tells the starter pack from a downloaded A1, whose versions here
    // look like v7.
    QVERIFY(pm.loadPacks().value(0).version->startsWith(QLatin1String("starter")));
    // Either questions or vocabulary will do, so the content of the starter pack can change
    // without breaking this test.
    QVERIFY(!questionIds(QStringLiteral("A1")).isEmpty() || pm.loadPacks().value(0).vocabCount > 0);
    QVERIFY(packFiles().isEmpty());
    QCoro::waitFor(pm.dropStarterPacks());
    QVERIFY(!pm.hasAnyPack());
    QVERIFY(questionIds(QStringLiteral("A1")).isEmpty());

    // A downloaded A1 of any version stays as it is.
    f.serveLevel(QStringLiteral("A1"), QJsonArray{QJsonValue(imageQuestionRow(1))}, QStringLiteral("v7"));
    QVERIFY(f.download(QStringLiteral("A1")));
    QCoro::waitFor(pm.installStarterPack());
    // Installing must not overwrite a downloaded A1, and dropping must spare it although the level
    // is the same.
    QCOMPARE(pm.loadPacks().value(0).version, std::optional<QString>(QStringLiteral("v7")));
    QCoro::waitFor(pm.dropStarterPacks());
    QCOMPARE(pm.downloadedLevels(), QStringList{"A1"});
}

void PackManagerTest::removeAllCompactsAnEmptyDatabase()
{
    PackFixture f;
    QVERIFY(f.started);
    // The first removeAll runs before anything was downloaded and must cope with having nothing to
    // remove.
    PackManager::instance().removeAll();
    f.serveLevel(QStringLiteral("B2"), QJsonArray{QJsonValue(imageQuestionRow(1))}, QStringLiteral("v1"));
    QVERIFY(f.download(QStringLiteral("B2")));
    // This row belongs to the learner and not to a pack. It refers to question 1 of B2 and must
    // outlive that question.
    LocalDb::instance().execute(QStringLiteral("INSERT INTO mistakes (question_id, chosen) VALUES (1, 0)"));
    PackManager::instance().removeAll();
    QVERIFY(!PackManager::instance().hasAnyPack());
    QVERIFY(questionIds(QStringLiteral("B2")).isEmpty());
    QCOMPARE(LocalDb::instance().select(QStringLiteral("SELECT 1 FROM mistakes")).size(), 1);
}

QV_TEST(PackManagerTest)
#include "pack_manager_test.moc"
