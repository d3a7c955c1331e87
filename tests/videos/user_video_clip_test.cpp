// Clip records of user videos: reading, edits, the exercise form, and the offline index with its
// clip list.
#include "db/local_db.h"
#include "support/qv_test.h"
#include "support/test_env.h"
#include "videos/user_video_clip.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

// Text that is not a JSON object gives an empty object here, not an error. A slip in a literal
// below therefore shows up as default field values in the test that uses it.
QJsonObject parse(const char *json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

// Makes a one-byte file along with its missing parent folders. An existing file is cut and written
// again. Creating a file also sets the folder's modification time to now, so ageFolder must run
// after the touch calls for that folder.
void touch(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write("x");
}

// Gives a folder the time of some while ago, as a copy downloaded earlier has.
void ageFolder(const QString &dir, qint64 secondsAgo)
{
    const time_t t = time_t(QDateTime::currentSecsSinceEpoch() - secondsAgo);
    // The first entry is the access time and the second the modification time. Both get whole
    // seconds with no nanosecond part.
    const struct timespec times[2] = {{t, 0}, {t, 0}};
    // A failed QCOMPARE in a helper leaves only the helper. The calling test is marked as failed
    // but goes on.
    QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(dir).constData(), times, 0), 0);
}

// Asks for no video, level or language and joins the counts in the order A1 A2 B1 B2 C1. A level
// that is not in the map prints -1, so a 0 in the text means that the set really lists the level
// with no clips.
QString offlineCounts()
{
    const UserVideoClipSet set = ::loadOfflineClips(std::nullopt, std::nullopt, std::nullopt);
    QStringList shown;
    for (const char *l : {"A1", "A2", "B1", "B2", "C1"})
        shown << QString::number(set.levels.value(QString::fromLatin1(l), -1));
    return shown.join(QLatin1Char(' '));
}

// Takes raw bytes rather than a JSON object, so that a test can also write an index that does not
// parse. The file closes when f goes out of scope, so its content is complete before the caller
// reads the index.
void writeIndex(const QByteArray &bytes)
{
    QDir().mkpath(myVideosDir());
    QFile f(offlineIndexFile());
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(bytes);
}

// Two downloaded videos: 7 (German, whole file present) with clips at idx 2 and 1 (B1, A2) and
// one whose file is gone; 9 (video without lang) with a C1 clip and an English clip.
void writeTwoCopies()
{
    const QString dir = myVideosDir();
    // 7/gone.mp4 and 9/missing.mp4 are named in the index below but get no file here. Clip 3 and
    // the whole video of 9 thus stand for downloads whose files are gone.
    touch(dir + QStringLiteral("/7/full.mp4"));
    touch(dir + QStringLiteral("/7/c1.mp4"));
    touch(dir + QStringLiteral("/7/c2.mp4"));
    touch(dir + QStringLiteral("/9/c5.mp4"));
    touch(dir + QStringLiteral("/9/c6.mp4"));
    // The times follow from idx: idx 2 gives 2000 to 2900 ms, idx 0 gives 0 to 900 ms. The id goes
    // into the script, so clip 2 reads "Satz 2".
    auto clip = [&](int id, int video, int idx, const char *level, const QString &file, const char *lang = nullptr) {
        QJsonObject c {{QStringLiteral("id"), id}, {QStringLiteral("video_id"), video}, {QStringLiteral("idx"), idx},
                       {QStringLiteral("level"), QString::fromLatin1(level)}, {QStringLiteral("file"), file},
                       {QStringLiteral("script_de"), QStringLiteral("Satz %1").arg(id)},
                       {QStringLiteral("start_ms"), idx * 1000}, {QStringLiteral("end_ms"), idx * 1000 + 900}};
        // The key is left out altogether when no language is given. The language rows of
        // loadOfflineClips_data depend on that: clip 5 has no lang of its own, and neither does
        // its video.
        if (lang)
            c.insert(QStringLiteral("lang"), QString::fromLatin1(lang));
        return c;
    };
    // Entries are keyed by the video id as text. The clips of 7 are stored in idx order 2, 1, 3,
    // so a sorted result cannot come from the stored order. The number 5 among the clips and the
    // text under "bad" are malformed entries that reading has to pass over. With clip 3 lacking
    // its file, the counts are A1 1 (clip 6), A2 1 (clip 1), B1 1 (clip 2), B2 0 and C1 1 (clip
    // 5).
    QJsonObject index {
        {QStringLiteral("7"),
         QJsonObject {{QStringLiteral("video"), QJsonObject {{QStringLiteral("lang"), QStringLiteral("de")}}},
                      {QStringLiteral("full_file"), dir + QStringLiteral("/7/full.mp4")},
                      {QStringLiteral("clips"),
                       QJsonArray {clip(2, 7, 2, "B1", dir + QStringLiteral("/7/c2.mp4")),
                                   clip(1, 7, 1, "A2", dir + QStringLiteral("/7/c1.mp4")),
                                   clip(3, 7, 3, "B1", dir + QStringLiteral("/7/gone.mp4")), QJsonValue(5)}}}},
        {QStringLiteral("9"),
         QJsonObject {{QStringLiteral("video"), QJsonObject()},
                      {QStringLiteral("full_file"), dir + QStringLiteral("/9/missing.mp4")},
                      {QStringLiteral("clips"),
                       QJsonArray {clip(5, 9, 0, "C1", dir + QStringLiteral("/9/c5.mp4")),
                                   clip(6, 9, 1, "A1", dir + QStringLiteral("/9/c6.mp4"), "en")}}}},
        {QStringLiteral("bad"), QJsonValue(QStringLiteral("not an entry"))},
    };
    writeIndex(QJsonDocument(index).toJson());
}

} // namespace

// Qt Test runs each private slot as a test, apart from init and the slots ending in _data. A _data
// slot fills the table for the slot of the same name, which then runs once per row and reads its
// columns with QFETCH.
class UserVideoClipTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this before every test function and before every data row, so no row works
    // with the LocalDb instance of the one before it.
    void init() { LocalDb::resetInstance(); }
    void fromJson();
    void clipSetLevels();
    void withEdits_data();
    void withEdits();
    void toExerciseMap_data();
    void toExerciseMap();
    // The test slot shares its name with the free function it checks. Inside this class the plain
    // name means the slot, which is why the calls in the tests are written with a leading ::.
    void loadOfflineClips_data();
    void loadOfflineClips();
    void countFollowsTheFiles();
    void brokenIndexReadsEmpty_data();
    void brokenIndexReadsEmpty();
    void failedSaveKeepsTheOldFile();
    void updateOfflineClipMatchesTheEdit();
};

void UserVideoClipTest::fromJson()
{
    // Reading is lenient: the id arrives as text and becomes 12, an empty full_url counts as no
    // URL, and a doubt that is not a list gives an empty one. Missing lang and level fall back to
    // "de" and "A1".
    const UserVideoClip bare = UserVideoClip::fromJson(parse(R"({"id":"12","full_url":"","doubt":"x"})"));
    QCOMPARE(bare.id, 12);
    QCOMPARE(bare.lang, QStringLiteral("de"));
    QCOMPARE(bare.level, QStringLiteral("A1"));
    QVERIFY(bare.title.isEmpty());
    QVERIFY(!bare.fullUrl);
    QVERIFY(!bare.scriptEn);
    QVERIFY(bare.doubt.isEmpty());

    // Numbers in text places are turned into text: title 42 reads as "42" and the doubt entry 5 as
    // "5".
    const UserVideoClip full = UserVideoClip::fromJson(parse(
        R"({"id":3,"video_id":7,"idx":2,"duration_ms":1500,"start_ms":100,"end_ms":1600,"full_url":"http://h/v.mp4",
            "lang":"en","level":"B2","title":42,"script_de":"Hi","video_url":"http://h/c.mp4","script_en":"Hi",
            "script_fa":"سلام","doubt":["Hi",5]})"));
    QCOMPARE(full.videoId, 7);
    QCOMPARE(full.endMs, 1600);
    QCOMPARE(full.title, QStringLiteral("42"));
    QCOMPARE(*full.fullUrl, QStringLiteral("http://h/v.mp4"));
    QCOMPARE(*full.scriptFa, QStringLiteral("سلام"));
    QCOMPARE(full.doubt, (QStringList {QStringLiteral("Hi"), QStringLiteral("5")}));
}

void UserVideoClipTest::clipSetLevels()
{
    // A count given as text is read as a number, so "7" gives 7, while "x" gives 0. The bare 5 in
    // the clip list is skipped and its two neighbours stay.
    const UserVideoClipSet set =
        UserVideoClipSet::fromJson(parse(R"({"levels":{"A1":3,"B1":"7","C1":"x"},"clips":[{"id":1},5,{"id":2}]})"));
    QCOMPARE(set.levels.value(QStringLiteral("A1")), 3);
    QCOMPARE(set.levels.value(QStringLiteral("B1")), 7);
    QCOMPARE(set.levels.value(QStringLiteral("C1")), 0);
    QCOMPARE(set.clips.size(), 2);
    // Clips given as an object instead of an array read as no clips.
    QVERIFY(UserVideoClipSet::fromJson(parse(R"({"clips":{"id":1}})")).clips.isEmpty());
}

void UserVideoClipTest::withEdits_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("en");
    QTest::addColumn<QVariant>("fa"); // invalid: none given
    // An invalid QVariant in the two want columns means that the edited clip must hold no value at
    // all, which is not the same as an empty text.
    QTest::addColumn<QVariant>("wantFa");
    QTest::addColumn<QVariant>("wantEn");
    QTest::addColumn<int>("doubtWords");
    // The old script is also "Ich bin da", so the old Persian text and the doubt word still fit
    // and are kept. The English text is replaced by the one given.
    QTest::newRow("same script, no Persian keeps both") << "Ich bin da" << "I am here" << QVariant() << QVariant("من اینجام")
                                                         << QVariant("I am here") << 1;
    // A new script makes the old Persian text and the doubt words stale, so both go. The empty
    // English text leaves the clip without one.
    QTest::newRow("changed script drops both") << "Ich war da" << "" << QVariant() << QVariant() << QVariant() << 0;
    QTest::newRow("changed script with Persian") << "Ich war da" << "x" << QVariant("بودم") << QVariant("بودم")
                                                 << QVariant("x") << 0;
    // QVariant("") is valid, so it reaches withEdits as a given but empty text and removes the
    // Persian. With no value passed, as in the first row, the old text would stay.
    QTest::newRow("empty Persian clears it") << "Ich bin da" << "y" << QVariant("") << QVariant() << QVariant("y") << 1;
}

void UserVideoClipTest::withEdits()
{
    QFETCH(QString, script);
    QFETCH(QString, en);
    QFETCH(QVariant, fa);
    QFETCH(QVariant, wantFa);
    QFETCH(QVariant, wantEn);
    QFETCH(int, doubtWords);
    const UserVideoClip old = UserVideoClip::fromJson(parse(
        R"({"id":3,"video_id":7,"idx":2,"start_ms":1,"end_ms":9,"full_url":"http://h/v","title":"T","video_url":"http://h/c",
            "level":"A1","script_de":"Ich bin da","script_en":"old","script_fa":"من اینجام","doubt":["da"]})"));
    const UserVideoClip edited =
        old.withEdits(QStringLiteral("B2"), script, en, fa.isValid() ? std::optional<QString>(fa.toString()) : std::nullopt);
    QCOMPARE(edited.level, QStringLiteral("B2"));
    QCOMPARE(edited.scriptDe, script);
    // Presence is compared before the value. A mismatch ends the test at this line, so the
    // dereference below runs only when the optional holds something.
    QCOMPARE(edited.scriptFa.has_value(), wantFa.isValid());
    if (wantFa.isValid())
        QCOMPARE(*edited.scriptFa, wantFa.toString());
    QCOMPARE(edited.scriptEn.has_value(), wantEn.isValid());
    if (wantEn.isValid())
        QCOMPARE(*edited.scriptEn, wantEn.toString());
    // The old clip has one doubt word, so 1 means the list was kept and 0 that it was dropped.
    QCOMPARE(edited.doubt.size(), doubtWords);
    // Fields outside the edit have to come through unchanged.
    QCOMPARE(edited.id, old.id);
    QCOMPARE(edited.videoId, old.videoId);
    QCOMPARE(edited.title, old.title);
    QCOMPARE(edited.videoUrl, old.videoUrl);
    QCOMPARE(edited.fullUrl, old.fullUrl);
}

void UserVideoClipTest::toExerciseMap_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<bool>("whole");
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("span");
    QTest::newRow("clip form") << R"({"start_ms":1,"end_ms":9,"full_url":"F","video_url":"C"})" << false << "C" << false;
    QTest::newRow("whole form") << R"({"start_ms":1,"end_ms":9,"full_url":"F","video_url":"C"})" << true << "F" << true;
    // A span from 9 to 9 has no length, so the clip's own URL is used although a whole video
    // exists.
    QTest::newRow("whole asked, empty span") << R"({"start_ms":9,"end_ms":9,"full_url":"F","video_url":"C"})" << true
                                             << "C" << false;
    QTest::newRow("whole asked, no whole video") << R"({"start_ms":1,"end_ms":9,"video_url":"C"})" << true << "C" << false;
}

void UserVideoClipTest::toExerciseMap()
{
    QFETCH(QString, json);
    QFETCH(bool, whole);
    QFETCH(QString, url);
    QFETCH(bool, span);
    // Keys and values are checked, not their order: JSON objects keep none.
    QJsonObject in = parse(json.toUtf8().constData());
    // The rows leave these two out, so every case gets the same id and script.
    in.insert(QStringLiteral("id"), 4);
    in.insert(QStringLiteral("script_de"), QStringLiteral("Hallo"));
    const QJsonObject map = UserVideoClip::fromJson(in).toExerciseMap(whole);
    QCOMPARE(map.value(QStringLiteral("q_type")).toString(), QStringLiteral("shadow"));
    QCOMPARE(map.value(QStringLiteral("prompt_de")).toString(), QStringLiteral("Hallo"));
    QCOMPARE(map.value(QStringLiteral("video_url")).toString(), url);
    // Outside the whole form the two time keys are absent, not null or 0, hence the test with
    // contains().
    QCOMPARE(map.contains(QStringLiteral("start_ms")), span);
    QCOMPARE(map.contains(QStringLiteral("end_ms")), span);
    // These keys must be there even though the input has no translations and no doubt words.
    for (const char *key : {"id", "level", "lang", "prompt_en", "prompt_fa", "doubt"})
        QVERIFY2(map.contains(QString::fromLatin1(key)), key);
    // value() on an absent key gives an undefined value, for which isNull() is false. This line
    // thus asks for an explicit JSON null.
    QVERIFY(map.value(QStringLiteral("prompt_fa")).isNull());
}

void UserVideoClipTest::loadOfflineClips_data()
{
    QTest::addColumn<QVariant>("videoId");
    QTest::addColumn<QVariant>("level");
    QTest::addColumn<QVariant>("lang");
    QTest::addColumn<QList<int>>("ids");
    QTest::addColumn<QString>("counts"); // A1 A2 B1 B2 C1
    // Without a video or a level no clips are listed, only counted.
    QTest::newRow("neither: counts only") << QVariant() << QVariant() << QVariant() << QList<int>() << "1 1 1 0 1";
    QTest::newRow("one video, sorted by idx") << QVariant(7) << QVariant() << QVariant() << QList<int> {1, 2} << "1 1 1 0 1";
    // The counts still cover both videos and all levels: the video and level filters narrow the
    // list, not the figures.
    QTest::newRow("one level over videos") << QVariant() << QVariant("C1") << QVariant() << QList<int> {5} << "1 1 1 0 1";
    // The language does narrow the counts. Clip 6 is English, so A1 falls from 1 to 0.
    QTest::newRow("German: no own lang counts as de") << QVariant(9) << QVariant() << QVariant("de") << QList<int> {5}
                                                      << "0 1 1 0 1";
    QTest::newRow("English skips a clip without lang") << QVariant(9) << QVariant() << QVariant("en") << QList<int> {6}
                                                       << "1 0 0 0 0";
}

void UserVideoClipTest::loadOfflineClips()
{
    QFETCH(QVariant, videoId);
    QFETCH(QVariant, level);
    QFETCH(QVariant, lang);
    QFETCH(QList<int>, ids);
    QFETCH(QString, counts);
    // Has to come before writeTwoCopies and live until the end of the test, since the folder and
    // index paths are used all the way through.
    qvtest::TempSupportDir support;
    writeTwoCopies();
    const UserVideoClipSet set = ::loadOfflineClips(
        videoId.isValid() ? std::optional<qint64>(videoId.toInt()) : std::nullopt,
        level.isValid() ? std::optional<QString>(level.toString()) : std::nullopt,
        lang.isValid() ? std::optional<QString>(lang.toString()) : std::nullopt);
    QList<int> got;
    for (const UserVideoClip &c : set.clips)
        got << int(c.id);
    QCOMPARE(got, ids);
    QStringList shown;
    for (const char *l : {"A1", "A2", "B1", "B2", "C1"})
        shown << QString::number(set.levels.value(QString::fromLatin1(l), -1));
    QCOMPARE(shown.join(QLatin1Char(' ')), counts);
    for (const UserVideoClip &c : set.clips) {
        // The index holds plain paths, so loading has to turn them into file URLs.
        QVERIFY(c.videoUrl.startsWith(QStringLiteral("file:")));
        // The whole file of 7 exists; that of 9 is missing.
        QCOMPARE(c.fullUrl.has_value(), c.videoId == 7);
    }
}

void UserVideoClipTest::countFollowsTheFiles()
{
    qvtest::TempSupportDir support;
    writeTwoCopies();
    const QString dir = myVideosDir();
    // Folders older than the index: their listings are kept from one count to the next.
    ageFolder(dir + QStringLiteral("/7"), 3600);
    ageFolder(dir + QStringLiteral("/9"), 3600);
    QCOMPARE(offlineCounts(), QStringLiteral("1 1 1 0 1"));
    // A clip file removed behind the app's back (B1) is no longer counted ...
    QVERIFY(QFile::remove(dir + QStringLiteral("/7/c2.mp4")));
    // Removing the file moved the folder's modification time to now, so a listing kept from the
    // first count no longer matches the folder.
    QCOMPARE(offlineCounts(), QStringLiteral("1 1 0 0 1"));
    // Makes the folder older than the index again, but with another time than the hour set at the
    // start. The count must not go back to the earlier listing.
    ageFolder(dir + QStringLiteral("/7"), 1800);
    QCOMPARE(offlineCounts(), QStringLiteral("1 1 0 0 1"));
    // ... and one that comes back (the missing B1 file) is.
    touch(dir + QStringLiteral("/7/gone.mp4"));
    // B1 is 1 again through clip 3, whose file now exists. Clip 2 stays uncounted.
    QCOMPARE(offlineCounts(), QStringLiteral("1 1 1 0 1"));
    // The listing of a clip list follows the files the same way.
    QCOMPARE(::loadOfflineClips(7, std::nullopt, std::nullopt).clips.size(), 2);
    // Clips 1 and 3 were listed just before. Without c1.mp4 only clip 3 is left, and A2 drops to 0
    // in the counts.
    QVERIFY(QFile::remove(dir + QStringLiteral("/7/c1.mp4")));
    QCOMPARE(::loadOfflineClips(7, std::nullopt, std::nullopt).clips.size(), 1);
    QCOMPARE(offlineCounts(), QStringLiteral("1 0 1 0 1"));
}

void UserVideoClipTest::brokenIndexReadsEmpty_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // This is valid JSON, but its top level is an array, where the index has to be an object.
    QTest::newRow("a list") << QByteArray(R"([{"video":{}}])");
    QTest::newRow("broken JSON") << QByteArray(R"({"7": {"clips": [)");
    QTest::newRow("empty file") << QByteArray();
}

void UserVideoClipTest::brokenIndexReadsEmpty()
{
    QFETCH(QByteArray, bytes);
    qvtest::TempSupportDir support;
    writeIndex(bytes);
    // Each of these inputs has to read as an empty index without an exception, which would fail
    // the test.
    QVERIFY(readOfflineIndex().isEmpty());
    QVERIFY(::loadOfflineClips(std::nullopt, std::nullopt, std::nullopt).clips.isEmpty());
}

void UserVideoClipTest::failedSaveKeepsTheOldFile()
{
    qvtest::TempSupportDir support;
    writeTwoCopies();
    QFile before(offlineIndexFile());
    QVERIFY(before.open(QIODevice::ReadOnly));
    const QByteArray old = before.readAll();
    before.close();
    // A folder in the place of the temporary file makes its write fail, even for root.
    QVERIFY(QDir().mkpath(offlineIndexFile() + QStringLiteral(".tmp/x")));
    // The empty index differs from what is on disk, so a save that touched the real file before
    // failing would show in the comparison below.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, saveOfflineIndex({}));
    QFile after(offlineIndexFile());
    QVERIFY(after.open(QIODevice::ReadOnly));
    QCOMPARE(after.readAll(), old);
}

void UserVideoClipTest::updateOfflineClipMatchesTheEdit()
{
    qvtest::TempSupportDir support;
    writeTwoCopies();
    // Position 1 is clip 2: the list is sorted by idx and clip 3 is left out for want of its file.
    // The edit does not change idx, so the same position holds after the update.
    const UserVideoClip before = ::loadOfflineClips(7, std::nullopt, std::nullopt).clips.at(1);
    updateOfflineClip(2, QStringLiteral("C1"), QStringLiteral("Neu"), QString(), std::nullopt);
    const UserVideoClip after = ::loadOfflineClips(7, std::nullopt, std::nullopt).clips.at(1);
    // The stored update must give the same result as withEdits on the record read earlier. "Satz
    // 2" becomes "Neu", so both take the path for a changed script.
    const UserVideoClip edited = before.withEdits(QStringLiteral("C1"), QStringLiteral("Neu"), QString(), std::nullopt);
    QCOMPARE(after.id, 2);
    QCOMPARE(after.level, edited.level);
    QCOMPARE(after.scriptDe, edited.scriptDe);
    QCOMPARE(after.scriptEn, edited.scriptEn);
    QCOMPARE(after.scriptFa, edited.scriptFa);
    QCOMPARE(after.doubt, edited.doubt);
    // A successful save leaves no temporary file behind.
    QVERIFY(!QFile::exists(offlineIndexFile() + QStringLiteral(".tmp")));
}

// The class with Q_OBJECT is defined in this .cpp file, so its generated moc code has to be
// included at the end, after the class.
QV_TEST(UserVideoClipTest)
#include "user_video_clip_test.moc"
