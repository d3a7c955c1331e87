// Upload records: sizes and times as shown, the shown status, strict text fields, known-word
// figures, and the level choices of a card.
#include "api/api_test_util.h"
#include "core/recording_files.h"
#include "support/qv_test.h"
#include "support/task_wait.h"
#include "ui/values/json_values.h"
#include "videos/user_video.h"
#include "videos/video_card.h"

#include <QJsonDocument>
#include <limits>

namespace {

// Broken JSON yields an empty object, so a mistyped literal would be read as a record full of
// defaults.
QJsonObject videoJson(const char *json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

} // namespace

// The slots ending in _data supply rows to the slots of the same name. The other tests run once
// and check several fields of one record.
class UserVideoTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void byteSize_data();
    void byteSize();
    void minSec_data();
    void minSec();
    void shownStatus_data();
    void shownStatus();
    void fromJson();
    void strictTextFails_data();
    void strictTextFails();
    void videoWords_data();
    void videoWords();
    void levelChoices_data();
    void levelChoices();
    void list();
    void outOfRangeFigures();
    void allVideoWordsFromServer();
};

void UserVideoTest::byteSize_data()
{
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<QString>("text");
    // Qt Test wants the type of each value to match its column, so plain int literals need the
    // qint64 cast. Zero bytes still show as 1 KB, the smallest size displayed.
    QTest::newRow("0") << qint64(0) << "1 KB";
    // The unit follows the byte count, not the rounded figure: one byte short of a megabyte rounds
    // to 1024 KB and does not turn into 1 MB.
    QTest::newRow("1,048,575") << qint64(1048575) << "1024 KB";
    QTest::newRow("1,048,576") << qint64(1048576) << "1 MB";
    // 1.5 × 1024 × 1024 × 1024 bytes; the GB figure keeps a decimal.
    QTest::newRow("1,610,612,736") << qint64(1610612736) << "1.5 GB";
}

void UserVideoTest::byteSize()
{
    QFETCH(qint64, bytes);
    QFETCH(QString, text);
    QCOMPARE(formatByteSize(bytes), text);
}

void UserVideoTest::minSec_data()
{
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QString>("text");
    QTest::newRow("5") << 5 << "0:05";
    // 62 × 60 + 5 = 3725. Minutes run on past 59, with no hours part, and seconds are padded to
    // two digits.
    QTest::newRow("3,725") << 3725 << "62:05";
}

void UserVideoTest::minSec()
{
    QFETCH(int, seconds);
    QFETCH(QString, text);
    QCOMPARE(formatMinSec(seconds), text);
}

void UserVideoTest::shownStatus_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("colour");
    // The stored status is still "uploading", but received equals size_bytes, so the upload is
    // shown as waiting its turn.
    QTest::newRow("every byte arrived: queued") << R"({"status":"uploading","size_bytes":1000,"received":1000})"
                                                << "queued" << "#d97706";
    QTest::newRow("bytes missing") << R"({"status":"uploading","size_bytes":1000,"received":400})" << "uploading"
                                   << "#0891b2";
    // Without a received count nothing proves that the upload is complete, so the status stays.
    QTest::newRow("no count") << R"({"status":"uploading","size_bytes":1000})" << "uploading" << "#0891b2";
    // Here 0 of 0 bytes are equal too, yet an unknown or zero size must not pass for a finished
    // upload.
    QTest::newRow("size 0") << R"({"status":"uploading","size_bytes":0,"received":0})" << "uploading" << "#0891b2";
    QTest::newRow("processing") << R"({"status":"processing"})" << "processing" << "#7c3aed";
    QTest::newRow("ready") << R"({"status":"ready"})" << "ready" << "#059669";
    QTest::newRow("failed") << R"({"status":"failed"})" << "failed" << "#e11d48";
}

void UserVideoTest::shownStatus()
{
    QFETCH(QString, json);
    QFETCH(QString, shown);
    QFETCH(QString, colour);
    const UserVideo v = UserVideo::fromJson(videoJson(json.toUtf8().constData()));
    QCOMPARE(v.shownStatus(), shown);
    // The colour is looked up from the shown status, so a fully received upload gets the queued
    // colour. QColor::name() gives lower-case hex, as in the table.
    QCOMPARE(videoStatusColour(v.shownStatus()).name(), colour);
}

void UserVideoTest::fromJson()
{
    // An unknown kind such as "film" falls back to "video". With no parts object, all 4 clips
    // count as new parts.
    const UserVideo bare = UserVideo::fromJson(videoJson(R"({"id":"5","clips":4,"kind":"film","split":0})"));
    QCOMPARE(bare.id, 5);
    QCOMPARE(bare.lang, QStringLiteral("de"));
    QCOMPARE(bare.kind, QStringLiteral("video"));
    QVERIFY(bare.split); // only JSON false turns it off
    QCOMPARE(bare.newParts, 4);
    QVERIFY(!bare.durationSec && !bare.received && !bare.position);
    // Numbers sent as text are accepted: "83" seconds and "4" new parts.
    const UserVideo full = UserVideo::fromJson(videoJson(
        R"({"id":6,"kind":"podcast","split":false,"level_manual":true,"subtitle":{"state":"applied"},
            "duration_sec":"83","position":3,"parts":{"learned":2,"not_learned":1,"new":"4"}})"));
    QCOMPARE(full.kind, QStringLiteral("podcast"));
    QVERIFY(!full.split);
    QVERIFY(full.levelManual);
    QCOMPARE(*full.subtitleState, QStringLiteral("applied"));
    QCOMPARE(*full.durationSec, 83);
    QCOMPARE(full.learned, 2);
    QCOMPARE(full.newParts, 4);
    const UserVideo queued = UserVideo::fromJson(videoJson(R"({"status":"queued","position":3})"));
    // The separator in the label marks the added queue position. The processing record below has
    // the same position 3 but must not show it.
    QVERIFY(VideoCard::statusLabel(queued).contains(QStringLiteral(" · ")));
    const UserVideo processing = UserVideo::fromJson(videoJson(R"({"status":"processing","position":3})"));
    QVERIFY(!VideoCard::statusLabel(processing).contains(QStringLiteral(" · ")));
}

void UserVideoTest::strictTextFails_data()
{
    QTest::addColumn<QString>("json");
    // Text fields do not convert other types: a wrong type throws instead of giving a default or a
    // number turned into text.
    QTest::newRow("level a number") << R"({"level":3})";
    QTest::newRow("error an object") << R"({"error":{}})";
    QTest::newRow("subtitle state a number") << R"({"subtitle":{"state":1}})";
}

void UserVideoTest::strictTextFails()
{
    QFETCH(QString, json);
    QVERIFY_THROWS_EXCEPTION(JsonTypeError, UserVideo::fromJson(videoJson(json.toUtf8().constData())));
    // The same bad record inside a list has to throw as well. An entry that is no object is
    // skipped, as list() shows, but an object with a wrongly typed field fails the whole list.
    const QByteArray list = "{\"videos\":[" + json.toUtf8() + "]}";
    QVERIFY_THROWS_EXCEPTION(JsonTypeError, UserVideoList::fromJson(videoJson(list.constData())));
}

void UserVideoTest::videoWords_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<int>("percent"); // -1: none
    QTest::addColumn<qint64>("fresh");
    QTest::newRow("62.5 rounds to 63") << R"({"known_percent":62.5,"new":3})" << 63 << qint64(3);
    // counts.new wins over the top-level new, so the result is 7 and not 3.
    QTest::newRow("62.4 rounds to 62") << R"({"known_percent":62.4,"counts":{"new":7},"new":3})" << 62 << qint64(7);
    // A fractional count is rounded too: 2.5 gives 3.
    QTest::newRow("missing") << R"({"new":2.5})" << -1 << qint64(3);
    QTest::newRow("new as text") << R"({"new":"12"})" << -1 << qint64(12);
    QTest::newRow("100 percent") << R"({"known_percent":100,"new":0})" << 100 << qint64(0);
    // Figures no count or percent can have read as missing, never as some other number.
    QTest::newRow("percent 1e19") << R"({"known_percent":1e19,"new":1})" << -1 << qint64(1);
    // Cut to 32 bits, this number would be 50 and look like a real percentage.
    QTest::newRow("percent 2^32 + 50") << R"({"known_percent":4294967346})" << -1 << qint64(0);
    QTest::newRow("percent above 100") << R"({"known_percent":101})" << -1 << qint64(0);
    QTest::newRow("negative percent") << R"({"known_percent":-3})" << -1 << qint64(0);
    // Each figure is judged on its own: the count is dropped to 0 while the 10 percent stays.
    QTest::newRow("new -1e19") << R"({"known_percent":10,"new":-1e19})" << 10 << qint64(0);
    QTest::newRow("new 1e19 in counts") << R"({"counts":{"new":1e19}})" << -1 << qint64(0);
    QTest::newRow("negative new") << R"({"new":-4})" << -1 << qint64(0);
}

void UserVideoTest::videoWords()
{
    QFETCH(QString, json);
    QFETCH(int, percent);
    QFETCH(qint64, fresh);
    const VideoWords w = VideoWords::fromJson(videoJson(json.toUtf8().constData()));
    // -1 can stand for "none" because a negative percentage never gets through the reading.
    QCOMPARE(w.knownPercent.value_or(-1), percent);
    QCOMPARE(w.newCount, fresh);
    // A percentage given as text throws, although the count of new words may be text, as the row
    // with "12" shows.
    QVERIFY_THROWS_EXCEPTION(JsonTypeError, VideoWords::fromJson(videoJson(R"({"known_percent":"50"})")));
}

void UserVideoTest::levelChoices_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<bool>("hasAuto");
    QTest::addColumn<QString>("autoLabelEnd");
    // A level not set by hand is a guess, so "auto" is selected and its label names the guess in
    // brackets.
    QTest::newRow("German guess B1") << R"({"lang":"de","level":"B1","level_manual":false})" << "auto" << true << "(B1)";
    // The level set by hand is selected. "auto" is still offered, but without a bracket, since B2
    // is no guess.
    QTest::newRow("German set by hand") << R"({"lang":"de","level":"B2","level_manual":true})" << "B2" << true << "";
    // English videos have no "auto" choice. A missing level, or one that is not known as in the
    // next row, selects A2.
    QTest::newRow("English without level") << R"({"lang":"en"})" << "A2" << false << "";
    QTest::newRow("English odd level") << R"({"lang":"en","level":"X9"})" << "A2" << false << "";
}

void UserVideoTest::levelChoices()
{
    QFETCH(QString, json);
    QFETCH(QString, selected);
    QFETCH(bool, hasAuto);
    QFETCH(QString, autoLabelEnd);
    const UserVideo v = UserVideo::fromJson(videoJson(json.toUtf8().constData()));
    QCOMPARE(VideoCard::selectedLevel(v), selected);
    QCOMPARE(VideoCard::levelValues(v).contains(QStringLiteral("auto")), hasAuto);
    if (hasAuto) {
        // In Persian the level sits in an isolate, so its brackets keep their sides.
        QString label = VideoCard::levelLabel(v, QStringLiteral("auto"));
        // These are the invisible Unicode marks that open and close an isolate. With them in
        // place, endsWith would miss the closing bracket.
        label.remove(QChar(0x2066)).remove(QChar(0x2069));
        // Every text ends with an empty one, so the case without a guess has to look for the
        // bracket itself.
        if (autoLabelEnd.isEmpty())
            QVERIFY(!label.contains(QLatin1Char('(')));
        else
            QVERIFY(label.endsWith(autoLabelEnd));
    }
}

void UserVideoTest::list()
{
    // The limit "5" and the byte count "100" are read from text, and the bare 7 between the two
    // videos is skipped.
    const UserVideoList l = UserVideoList::fromJson(videoJson(
        R"({"limits":{"videos":"5","lifetime":1,"per_month":2},"usage":{"active":3,"bytes":"100"},"videos":[{"id":1},7,{"id":2}]})"));
    QCOMPARE(l.limits.videos, 5);
    QVERIFY(!l.limits.lifetime); // only JSON true
    QCOMPARE(l.limits.perMonth, 2);
    QCOMPARE(l.active, 3);
    QCOMPARE(l.bytes, 100);
    QCOMPARE(l.videos.size(), 2);
    QVERIFY(UserVideoList::fromJson(videoJson(R"({"videos":{}})")).videos.isEmpty());
}

void UserVideoTest::outOfRangeFigures()
{
    // Counts and sizes below zero or beyond what a JSON number holds exactly read as missing.
    const UserVideo v = UserVideo::fromJson(videoJson(
        R"({"id":3,"size_bytes":-5,"clips":1e300,"duration_sec":-1,"received":1e19,"position":"7",)"
        R"("parts":{"learned":-2,"not_learned":3,"new":1e19}})"));
    // Plain counts turn into 0 when out of range, while the optional fields below become empty, so
    // "unknown" stays distinct from zero there.
    QCOMPARE(v.sizeBytes, 0);
    QCOMPARE(v.clips, 0);
    QCOMPARE(v.durationSec, std::nullopt);
    QCOMPARE(v.received, std::nullopt);
    QCOMPARE(v.position, std::optional<qint64>(7));
    QCOMPARE(v.learned, 0);
    // One bad figure in parts does not spoil its neighbours.
    QCOMPARE(v.notLearned, 3);
    QCOMPARE(v.newParts, 0);
    // Without parts the new parts come from clips, so the negative number must be caught on that
    // path too.
    QCOMPARE(UserVideo::fromJson(videoJson(R"({"clips":-3})")).newParts, 0);
    const UserVideoList l = UserVideoList::fromJson(videoJson(
        R"({"limits":{"videos":-1,"file_mb":1e300,"minutes":"90"},"usage":{"bytes":-7,"active":9007199254740993}})"));
    QCOMPARE(l.limits.videos, 0);
    QCOMPARE(l.limits.fileMb, 0);
    QCOMPARE(l.limits.minutes, 90);
    QCOMPARE(l.bytes, 0);
    // 9007199254740993 is 2^53 + 1, the first whole number a double cannot hold exactly.
    QCOMPARE(l.active, 0);
}

void UserVideoTest::allVideoWordsFromServer()
{
    apitest::Fixture f;
    QVERIFY(f.started);
    // The reply has to be in place before the fetch starts. Its entries are keyed by video id as
    // text, and the resulting map by number.
    f.server.on(QStringLiteral("user_video_words"),
                apitest::Reply::ok(videoJson(R"({"videos":{"5":{"known_percent":1e19,"new":-1e19},)"
                                             R"("6":{"known_percent":4294967346,"new":1e300},)"
                                             R"("7":{"known_percent":40.5,"new":"8"}}})")));
    const QMap<qint64, VideoWords> words = qvtest::awaitTask(fetchAllVideoWords());
    // value() gives a default record for an absent id. The size shows that videos 5 and 6 are in
    // the map with their figures read as missing, not left out.
    QCOMPARE(words.size(), 3);
    QCOMPARE(words.value(5).knownPercent, std::nullopt);
    QCOMPARE(words.value(5).newCount, 0);
    QCOMPARE(words.value(6).knownPercent, std::nullopt);
    QCOMPARE(words.value(6).newCount, 0);
    // 40.5 rounds up to 41, the same rule as in the videoWords rows.
    QCOMPARE(words.value(7).knownPercent, std::optional<int>(41));
    QCOMPARE(words.value(7).newCount, 8);
}

QV_TEST(UserVideoTest)
#include "user_video_test.moc"
