/*
 * Tests small course helpers and widgets through tables: which level gets a coloured badge, what a
 * recording chip may play, and how skill names and prices read in each language. The text and
 * badge helpers are called directly, while the chip tests put the widget in the fixture's window
 * and compare its state with the calls that reach the fake audio player. The interface language is
 * global, so a test that changes it goes back to English before it checks its results.
 */
#include "courses_fixture.h"
#include "courses/course_pieces.h"
#include "state/offline_exams.h"
#include "support/qv_test.h"
#include "support/widget_steps.h"
#include "ui/kit/elements.h"
#include "ui/learning/course_home/course_badges.h"
#include "ui/learning/quiz_controls/recording_chip.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/ui_language.h"

#include <engine/channel_names.h>

#include <QScopedPointer>
#include <QSet>

using namespace coursetest;

// The level badge and the recording chip, which the learner and the teacher screens share.
class CourseSharedPiecesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Expected texts of the tables are looked up in English, as the fixtures show them.
    void initTestCase() { setUiLanguageCode(QStringLiteral("en")); }
    void levelBadgeColour_data();
    void levelBadgeColour();
    void chipPlaysOnlyItsOwnFileOrTheWeb_data();
    void chipPlaysOnlyItsOwnFileOrTheWeb();
    void chipPlaysStopsAndEnds();
    void chipFailureSaysSo_data();
    void chipFailureSaysSo();
    void skillTexts_data();
    void skillTexts();
    void priceText_data();
    void priceText();
};

// The level must match exactly: b2 in lower case and C2 still get a badge, but in the muted
// colour. The level all and an empty level give no badge, so their colour is never compared.
void CourseSharedPiecesTest::levelBadgeColour_data()
{
    QTest::addColumn<QString>("level");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QColor>("colour");
    const Palette &pal = appPalette();
    QTest::newRow("B2") << QStringLiteral("B2") << true << pal.streak;
    QTest::newRow("A1") << QStringLiteral("A1") << true << pal.success;
    QTest::newRow("C1") << QStringLiteral("C1") << true << pal.danger2;
    QTest::newRow("lower case b2 is muted") << QStringLiteral("b2") << true << pal.textMuted;
    QTest::newRow("C2 is muted") << QStringLiteral("C2") << true << pal.textMuted;
    QTest::newRow("all") << QStringLiteral("all") << false << QColor();
    QTest::newRow("empty") << QString() << false << QColor();
}

void CourseSharedPiecesTest::levelBadgeColour()
{
    QFETCH(QString, level);
    QFETCH(bool, shown);
    QFETCH(QColor, colour);
    QScopedPointer<StatPill> pill(levelBadge(level));
    QCOMPARE(bool(pill), shown);
    if (!pill)
        return;
    QCOMPARE(pill->text(), level);
    QCOMPARE(pill->color(), colour);
}

// A local path goes before the URL. Otherwise a web address is kept as given, and a plain path is
// read as one on the server, even /etc/hosts, never as a file on the device.
void CourseSharedPiecesTest::chipPlaysOnlyItsOwnFileOrTheWeb_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("localPath");
    QTest::addColumn<QString>("expected"); // "" = disabled; "media:" + x = mediaUrl(x)
    QTest::newRow("own recording wins") << QStringLiteral("/media/a.m4a") << QStringLiteral("/private/hw_1.m4a")
                                        << QStringLiteral("/private/hw_1.m4a");
    QTest::newRow("https as given") << QStringLiteral("https://cdn.example.org/a.m4a") << QString()
                                    << QStringLiteral("https://cdn.example.org/a.m4a");
    QTest::newRow("server path") << QStringLiteral("/uploads/hw/a.m4a") << QString()
                                 << QStringLiteral("media:/uploads/hw/a.m4a");
    QTest::newRow("a device path is a server path")
        << QStringLiteral("/etc/hosts") << QString() << QStringLiteral("media:/etc/hosts");
    QTest::newRow("file scheme") << QStringLiteral("file:///etc/hosts") << QString() << QString();
    QTest::newRow("drive letter") << QStringLiteral("C:/Users/a.m4a") << QString() << QString();
    // The scheme alone is not enough: with an empty host there is no server to ask, so the chip is
    // disabled.
    QTest::newRow("http without host") << QStringLiteral("http:///etc/hosts") << QString() << QString();
    QTest::newRow("nothing") << QString() << QString() << QString();
}

void CourseSharedPiecesTest::chipPlaysOnlyItsOwnFileOrTheWeb()
{
    QFETCH(QString, url);
    QFETCH(QString, localPath);
    QFETCH(QString, expected);
    CoursesFixture f;
    // Resolves the marker here instead of in the table, once the fixture is up:
    // media:/uploads/hw/a.m4a becomes mediaUrl of /uploads/hw/a.m4a.
    if (expected.startsWith(QLatin1String("media:")))
        expected = mediaUrl(expected.mid(6));
    auto *chip = f.place(new RecordingChip(url, localPath, QStringLiteral("Mine")));
    QCOMPARE(chip->state()->source(), expected);
    QCOMPARE(chip->isEnabled(), !expected.isEmpty());
    QVERIFY(expected.isEmpty() || expected.startsWith(QLatin1String("http")) || expected == localPath);
    qvtest::tap(chip);
    // A disabled chip must not even create a player, so events are run once to let a mistaken one
    // appear.
    if (expected.isEmpty()) {
        QCoreApplication::processEvents();
        QCOMPARE(f.platform.liveAudioPlayers(), 0);
        return;
    }
    QTRY_COMPARE(f.audioCalls("setSource").size(), 1);
    QCOMPARE(f.audioCalls("setSource").first().args.value("url").toString(), expected);
}

void CourseSharedPiecesTest::chipPlaysStopsAndEnds()
{
    CoursesFixture f;
    auto *chip = f.place(new RecordingChip(QStringLiteral("/a.m4a"), QString(), QStringLiteral("Mine")));
    QCOMPARE(chip->label(), QStringLiteral("Mine"));
    QCOMPARE(chip->hint(), QStringLiteral("Tap to play"));
    qvtest::tap(chip);
    QTRY_VERIFY(chip->state()->isPlaying());
    QTRY_COMPARE(f.audioCalls("play").size(), 1);
    QCOMPARE(chip->hint(), QStringLiteral("Tap to stop"));

    qvtest::tap(chip);
    // The state switches at once, while the stop call reaches the player later and has to be
    // waited for.
    QVERIFY(!chip->state()->isPlaying());
    QTRY_COMPARE(f.audioCalls("stop").size(), 1);

    // Played again to its end: back to the play state, with the one player it made.
    qvtest::tap(chip);
    QTRY_COMPARE(f.audioCalls("play").size(), 2);
    f.platform.completeAudio(f.audioCalls("play").last().id);
    QTRY_VERIFY(!chip->state()->isPlaying());
    QCOMPARE(f.platform.liveAudioPlayers(), 1);

    // The chip owns its player: deleting it has to release the player as well.
    delete chip;
    QTRY_COMPARE(f.platform.liveAudioPlayers(), 0);
}

void CourseSharedPiecesTest::chipFailureSaysSo_data()
{
    QTest::addColumn<QString>("method");
    QTest::newRow("the file cannot be loaded") << "setSource";
    QTest::newRow("the player cannot start") << "play";
}

// Loading and starting are separate calls, and a failure in either must end the same way: not
// playing, a toast, and a chip that can be tapped again.
void CourseSharedPiecesTest::chipFailureSaysSo()
{
    QFETCH(QString, method);
    CoursesFixture f;
    auto *chip
        = f.place(new RecordingChip(QString(), f.db.dir.filePath(QStringLiteral("hw.m4a")), QStringLiteral("Mine")));
    // Arranged before the tap, because it applies to the next call of that method; the spy must be
    // in place as early to count the switch to playing.
    f.platform.failNext(engine::channels::audio_player::kChannel, qPrintable(method), QStringLiteral("error"),
        QStringLiteral("no device"));
    QSignalSpy changes(chip->state(), &RecordingChipState::changed);
    qvtest::tap(chip);
    // On, then off again when the player refused, and the learner or teacher is told.
    QTRY_COMPARE(changes.count(), 2);
    QVERIFY(!chip->state()->isPlaying());
    QTRY_COMPARE(f.toasts(), QStringList {textFor(QStringLiteral("exam_audio_error"))});
    QVERIFY(chip->isEnabled());
}

// Three languages times six spellings give 18 rows; hoeren and hören both stand for one skill.
void CourseSharedPiecesTest::skillTexts_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("skill");
    // Every skill a homework can have, as the server and the homework form name them.
    for (const char *lang : {"fa", "en", "de"})
        for (const char *skill : {"general", "sprechen", "schreiben", "lesen", "hoeren", "hören"})
            QTest::addRow("%s %s", lang, skill) << QString::fromLatin1(lang) << QString::fromUtf8(skill);
}

void CourseSharedPiecesTest::skillTexts()
{
    QFETCH(QString, lang);
    QFETCH(QString, skill);
    setUiLanguageCode(lang);
    const QString text = homeworkSkillText(skill);
    const QString name = homeworkSkillName(skill);
    // English is restored before the checks, because a failing check leaves the slot at once and
    // would hand the other language to the next test.
    setUiLanguageCode(QStringLiteral("en"));
    QVERIFY(!name.isEmpty());
    QVERIFY(!text.isEmpty());
    // An underscore would mean that a raw text key is shown instead of its text.
    QVERIFY2(!text.contains(QLatin1Char('_')), qPrintable(text));
    QVERIFY(text != textFor(QStringLiteral("wf_pos_other")));
    // Each has its own text: no two skills read the same.
    QSet<QString> texts;
    setUiLanguageCode(lang);
    for (const char *other : {"general", "sprechen", "schreiben", "lesen", "hoeren"})
        texts.insert(homeworkSkillText(QString::fromLatin1(other)));
    setUiLanguageCode(QStringLiteral("en"));
    // hören is left out of the loop, as it is another spelling of hoeren; five names must give
    // five different texts.
    QCOMPARE(texts.size(), 5);
}

// In Persian, digits and separators are changed: points before groups of three mark thousands, so
// 1.500.000 gets Persian thousands signs, while 12.5 keeps a decimal. The digit in A1 stays Latin
// since it belongs to a level, and outer spaces go. English and German prices stay as written.
void CourseSharedPiecesTest::priceText_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("shown");
    QTest::newRow("fa thousands with points") << "fa" << " 1.500.000 تومان " << "۱٬۵۰۰٬۰۰۰ تومان";
    QTest::newRow("fa thousands with commas") << "fa" << "2,000,000 Toman" << "۲٬۰۰۰٬۰۰۰ Toman";
    QTest::newRow("fa decimal") << "fa" << "12.5 € pro Stunde" << "۱۲٫۵ € pro Stunde";
    QTest::newRow("fa plain number") << "fa" << "300 هزار تومان" << "۳۰۰ هزار تومان";
    QTest::newRow("fa level kept") << "fa" << "A1: 90 €" << "A1: ۹۰ €";
    QTest::newRow("fa words only") << "fa" << "رایگان" << "رایگان";
    QTest::newRow("en as written") << "en" << "1.500.000 Toman" << "1.500.000 Toman";
    QTest::newRow("de as written") << "de" << "12,50 €" << "12,50 €";
}

void CourseSharedPiecesTest::priceText()
{
    QFETCH(QString, lang);
    QFETCH(QString, price);
    QFETCH(QString, shown);
    setUiLanguageCode(lang);
    const QString text = coursePriceText(price);
    setUiLanguageCode(QStringLiteral("en"));
    QCOMPARE(text, shown);
}

QV_TEST(CourseSharedPiecesTest)
#include "course_shared_pieces_test.moc"
