// The small rules of the level clips: clip times, which media addresses play, thresholds by level
// and from the preferences, and the guest's clips left today.
#include "ui/learning/clip_player/clip_controls.h"
#include "ui/learning/clip_player/clip_media.h"
#include "citizenship/clip_practice_page.h"
#include "core/app_paths.h"
#include "db/db_fixture.h"
#include "state/pack_manager.h"
#include "support/qv_test.h"

#include <QDir>
#include <QFile>
#include <QUrl>

// Checks the small rule functions of the level clips, mostly against tables: a slot ending in
// _data supplies named rows, and Qt Test runs the slot of the same name once for each row. Rules
// that may refuse their input return an empty optional, so the tables hold marker values for "no
// result" and the checks translate them. The media source check is the one that needs files: it
// fills a clip folder with a clip and with a link that leads out of the folder.
class ClipRulesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void clipTime_data();
    void clipTime();
    void speedLabels();
    void mediaSource_data();
    void mediaSource();
    void thresholds_data();
    void thresholds();
    void storedThreshold_data();
    void storedThreshold();
    void guestClips_data();
    void guestClips();
};

// The time is rounded to the nearest second before it is split: 59,499 ms gives 59 s and "0:59",
// while 59,500 ms gives 60 s and "1:00". There is no hours part, so 3,725,000 ms is 3725 s, or 62
// × 60 + 5, and reads "62:05".
void ClipRulesTest::clipTime_data()
{
    QTest::addColumn<qint64>("ms");
    QTest::addColumn<QString>("text");
    QTest::newRow("65,400") << qint64(65400) << "1:05";
    QTest::newRow("59,499") << qint64(59499) << "0:59";
    QTest::newRow("59,500") << qint64(59500) << "1:00";
    QTest::newRow("zero") << qint64(0) << "0:00";
    QTest::newRow("an hour") << qint64(3725000) << "62:05";
}

void ClipRulesTest::clipTime()
{
    QFETCH(qint64, ms);
    QFETCH(QString, text);
    QCOMPARE(formatClipTime(ms), text);
}

// At least one decimal stays, so full speed reads "1.0×" and not "1×", and a second decimal
// appears when the value needs it.
void ClipRulesTest::speedLabels()
{
    QCOMPARE(speedLabel(0.5), QStringLiteral("0.5×"));
    QCOMPARE(speedLabel(0.75), QStringLiteral("0.75×"));
    QCOMPARE(speedLabel(1.0), QStringLiteral("1.0×"));
}

// A web address plays as it stands if it names a host. A local file plays only if it exists and
// still lies in the clip folder once ".." and links are resolved. Words in braces are placeholders
// that mediaSource() fills in, because the folder's path is known only at run time.
void ClipRulesTest::mediaSource_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("source"); // "" none, "=" the address itself, "clip" the file in the clip folder
    QTest::newRow("https") << "https://cdn.example.org/c/1.mp4" << "=";
    QTest::newRow("http") << "http://cdn.example.org/c/1.mp4" << "=";
    QTest::newRow("https without host") << "https:///c.mp4" << "";
    QTest::newRow("etc hosts") << "file:///etc/hosts" << "";
    QTest::newRow("unc") << "\\\\host\\share\\c.mp4" << "";
    QTest::newRow("file with host") << "file://host/share/c.mp4" << "";
    QTest::newRow("ftp") << "ftp://example.org/c.mp4" << "";
    QTest::newRow("javascript") << "javascript:alert(1)" << "";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("clip folder") << "{clip}" << "clip";
    QTest::newRow("dot-dot out of it") << "{clip}/../../escape.mp4" << "";
    QTest::newRow("link out of it") << "{link}" << "";
    QTest::newRow("missing file") << "{clipdir}/none.mp4" << "";
}

void ClipRulesTest::mediaSource()
{
    QFETCH(QString, address);
    QFETCH(QString, source);
    dbtest::OpenDb db;
    const QString clipDir = PackManager::instance().clipDir();
    QVERIFY(QDir().mkpath(clipDir));
    const QString clip = clipDir + QStringLiteral("/7.mp4");
    QFile f(clip);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("x");
    f.close();
    // This file exists on purpose: the dot-dot and link rows must be refused for where they lead,
    // not because nothing is there.
    const QString outside = db.dir.filePath(QStringLiteral("escape.mp4"));
    QFile o(outside);
    QVERIFY(o.open(QIODevice::WriteOnly));
    o.close();
    QFile::link(outside, clipDir + QStringLiteral("/link.mp4"));
    // ".." from the clip folder up to the support folder, where escape.mp4 lies.
    QString a = address;
    // The longest placeholder goes first. If "{clip}" were replaced before it, the row would climb
    // from the clip file 7.mp4 instead of from the folder.
    a.replace(QStringLiteral("{clip}/../../escape.mp4"),
        QUrl::fromLocalFile(clipDir).toString() + QStringLiteral("/../../escape.mp4"));
    a.replace(QStringLiteral("{clip}"), QUrl::fromLocalFile(clip).toString());
    a.replace(QStringLiteral("{link}"), QUrl::fromLocalFile(clipDir + QStringLiteral("/link.mp4")).toString());
    a.replace(QStringLiteral("{clipdir}"), QUrl::fromLocalFile(clipDir).toString());
    // For a local clip the result is the canonical path, not the file URL that went in, so the
    // last comparison below resolves the expected path in the same way.
    const std::optional<QString> got = clipMediaSource(a);
    if (source.isEmpty())
        QVERIFY2(!got, qPrintable(got.value_or(QString())));
    else if (source == QLatin1String("="))
        QCOMPARE(got.value_or(QString()), a);
    else
        QCOMPARE(got.value_or(QString()), QFileInfo(clip).canonicalFilePath());
}

// The pass mark rises by 0.05 with each level, from 0.65 at A1 to 0.85 at C1.
void ClipRulesTest::thresholds_data()
{
    QTest::addColumn<QString>("level");
    QTest::addColumn<double>("threshold");
    QTest::newRow("A1") << "A1" << 0.65;
    QTest::newRow("A2") << "A2" << 0.7;
    QTest::newRow("B1") << "B1" << 0.75;
    QTest::newRow("B2") << "B2" << 0.8;
    QTest::newRow("C1") << "C1" << 0.85;
}

void ClipRulesTest::thresholds()
{
    QFETCH(QString, level);
    QFETCH(double, threshold);
    QCOMPARE(levelThresholds(level), threshold);
}

// Both ends of the range 0.5 to 0.95 are allowed. A value outside it is ignored, not clamped:
// "0.97" gives no threshold at all rather than 0.95.
void ClipRulesTest::storedThreshold_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value"); // -1: ignored
    QTest::newRow("0.9") << "0.9" << 0.9;
    QTest::newRow("0.5 lowest") << "0.5" << 0.5;
    QTest::newRow("0.95 highest") << "0.95" << 0.95;
    QTest::newRow("0.97 too high") << "0.97" << -1.0;
    QTest::newRow("0.45 too low") << "0.45" << -1.0;
    QTest::newRow("abc") << "abc" << -1.0;
    QTest::newRow("empty") << "" << -1.0;
}

void ClipRulesTest::storedThreshold()
{
    QFETCH(QString, text);
    QFETCH(double, value);
    const auto got = parseStoredThreshold(text);
    if (value < 0)
        QVERIFY(!got);
    else
        QCOMPARE(got.value_or(-2), value);
}

// A guest has three clips a day, and the count holds only for the day stored with it. 2 used today
// leaves 1, 5 used leaves 0 and not -2, and -4 used leaves 3 and not 7. A count that is missing or
// not a number counts as none used.
void ClipRulesTest::guestClips_data()
{
    QTest::addColumn<QString>("day"); // "-" missing
    QTest::addColumn<QString>("used");
    QTest::addColumn<int>("left");
    QTest::newRow("2 today") << "2026-03-01" << "2" << 1;
    QTest::newRow("x today") << "2026-03-01" << "x" << 3;
    QTest::newRow("missing count") << "2026-03-01" << "-" << 3;
    QTest::newRow("another day") << "2026-02-28" << "3" << 3;
    QTest::newRow("no day") << "-" << "3" << 3;
    QTest::newRow("more than 3") << "2026-03-01" << "5" << 0;
    QTest::newRow("negative") << "2026-03-01" << "-4" << 3;
}

void ClipRulesTest::guestClips()
{
    QFETCH(QString, day);
    QFETCH(QString, used);
    QFETCH(int, left);
    // "-" stands for a key that was never stored, which differs from a stored empty text. The
    // whole text is compared, so "-4" still passes through as a value.
    auto opt = [](const QString &s) { return s == QLatin1String("-") ? std::nullopt : std::optional<QString>(s); };
    QCOMPARE(guestClipsLeftOf(opt(day), opt(used), QStringLiteral("2026-03-01")), left);
}

QV_TEST(ClipRulesTest)
#include "clip_rules_test.moc"
