// chatText, textDirectionOf, the voice note clock and the chat's date and time labels.
#include "social/chat_labels.h"
#include "social/chat_message_bubble.h"
#include "chat_fixture.h"
#include "ui/kit/feature_views.h"
#include "ui/kit/voice_note_player.h"
#include "ui/values/digits.h"
#include "ui/values/text_direction_of.h"

using namespace chattest;

// Mostly tables of input and expected text for functions that read the process-wide language and
// digit setting. Tests that need a particular language set it themselves, the others count on the
// English that cleanup() leaves behind.
class ChatTextTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs after every row. metaLine, for one, expects the English "edited" without choosing a
    // language, so a Persian or German setting left by an earlier test would break it.
    void cleanup()
    {
        UiLanguageState::instance().setLatinDigits(false);
        setUiLanguageCode(QStringLiteral("en"));
    }

    // Two expected values are markers, not texts: "=textFor" and "=overlay" tell the test to take
    // the expectation from that lookup. An invalid QVariant in n means no arguments at all.
    void chatTextLookup_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<bool>("latin");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("n");
        QTest::addColumn<QString>("expected");
        // Written without the zero-width non-joiner between the two parts of the last word. The
        // test removes that character from both sides, and tellingRowsAndTheZwnj checks that it is
        // really there.
        const QString fa12 = QStringLiteral("۱۲ پیام خواندهنشده");
        QTest::newRow("fa number") << "fa" << false << "chat_unread" << QVariant(12) << fa12;
        QTest::newRow("fa latin digits") << "fa" << true << "chat_unread" << QVariant(12)
                                         << QStringLiteral("12 پیام خواندهنشده");
        QTest::newRow("en number") << "en" << false << "chat_unread" << QVariant(12) << "12 unread";
        QTest::newRow("de summary") << "de" << false << "chat_unread_summary" << QVariant(3) << "3 ungelesen";
        // A number given as text gets Persian digits too, with its dot kept: "3.5" becomes "۳.۵".
        // "3a" in the next row is not a number and goes in unchanged.
        QTest::newRow("fa text 3.5") << "fa" << false << "chat_unread" << QVariant(QStringLiteral("3.5"))
                                     << QStringLiteral("۳.۵ پیام خواندهنشده");
        QTest::newRow("fa text 3a") << "fa" << false << "chat_unread" << QVariant(QStringLiteral("3a"))
                                    << QStringLiteral("3a پیام خواندهنشده");
        QTest::newRow("general table") << "en" << false << "cancel" << QVariant() << "=textFor";
        // A key found in no table comes back as itself, so a missing text shows up as its key
        // rather than as an empty label.
        QTest::newRow("no table") << "en" << false << "chat_nothing_like_this" << QVariant() << "chat_nothing_like_this";
        // Without arguments the placeholder stays in the text as written.
        QTest::newRow("placeholder kept") << "en" << false << "chat_unread" << QVariant() << "{n} unread";
        QTest::newRow("zh overlay") << "zh" << false << "chat_title" << QVariant()
                                    << "=overlay";
        // An argument the text has no placeholder for is ignored.
        QTest::newRow("table digits stay") << "fa" << false << "chat_title" << QVariant(7) << QStringLiteral("چت");
    }
    void chatTextLookup()
    {
        QFETCH(QString, lang);
        QFETCH(bool, latin);
        QFETCH(QString, key);
        QFETCH(QVariant, n);
        QFETCH(QString, expected);
        setUiLanguageCode(lang);
        UiLanguageState::instance().setLatinDigits(latin);
        const TextArgs args = n.isValid() ? TextArgs{{QStringLiteral("n"), n}} : TextArgs{};
        // The markers are resolved here and not in the data function, because both lookups depend
        // on the language that has just been set.
        if (expected == QLatin1String("=textFor"))
            expected = textFor(key, args);
        else if (expected == QLatin1String("=overlay"))
            expected = overlayText(key, args).value_or(QStringLiteral("(no overlay row)"));
        QCOMPARE(withoutZwnj(chatText(key, args)), withoutZwnj(expected));
    }

    void tellingRowsAndTheZwnj()
    {
        setUiLanguageCode(QStringLiteral("fa"));
        QCOMPARE(chatText(QStringLiteral("chat_title")), QStringLiteral("چت"));
        // The one check for the joiner itself, written as an escape because it cannot be seen in
        // the source. It uses contains() so that the number in front does not matter.
        QVERIFY(chatText(QStringLiteral("chat_unread"), {{QStringLiteral("n"), 1}}).contains(QStringLiteral("خوانده\u200Cنشده")));
        QCOMPARE(chatText(QStringLiteral("chat_thread_empty")), QStringLiteral("هنوز پیامی نیست — اولین پیام را بفرست!"));
        setUiLanguageCode(QStringLiteral("de"));
        QCOMPARE(chatText(QStringLiteral("chat_match_lock_ended")),
                 QStringLiteral("🔒 Dieser Chat stammt aus einem Match und wurde mit dem Matchende geschlossen."));
    }

    // The first letter with a strong direction decides. Digits, punctuation, spaces and emoji are
    // passed over, and a text with nothing else has no direction.
    void direction_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("expected"); // 0 none, 1 ltr, 2 rtl
        QTest::newRow("digits then Persian") << QStringLiteral("123 سلام") << 2;
        QTest::newRow("digits and punctuation") << QStringLiteral("12!") << 0;
        QTest::newRow("empty") << QString() << 0;
        QTest::newRow("German") << QStringLiteral("Guten Tag") << 1;
        QTest::newRow("digits then Latin") << QStringLiteral("3 Hunde") << 1;
        // The emoji takes two UTF-16 units. Neither half may count as a letter, or the Persian
        // after it would not decide.
        QTest::newRow("emoji (surrogate pair) then Persian") << QStringLiteral("😀 سلام") << 2;
        QTest::newRow("emoji only") << QStringLiteral("😀👍") << 0;
        // The first letter lies outside ASCII, so a check for A to Z alone would skip it and could
        // still find Latin in the next letter; the Persian word after it must not win.
        QTest::newRow("Latin extended first") << QStringLiteral("Ōsaka سلام") << 1;
        QTest::newRow("Hebrew") << QStringLiteral("שלום") << 2;
        // U+FEFB is an Arabic ligature from the presentation forms, far from the basic Arabic
        // block, and must still count as right to left.
        QTest::newRow("presentation form") << QString(QChar(0xFEFB)) << 2;
        QTest::newRow("Persian then German") << QStringLiteral("سلام Tag") << 2;
    }
    void direction()
    {
        QFETCH(QString, text);
        QFETCH(int, expected);
        const auto d = textDirectionOf(text);
        // Folds the optional direction into the numbers of the table, so that "no direction" can
        // be compared like the other two.
        const int got = !d ? 0 : *d == Qt::LeftToRight ? 1 : 2;
        QCOMPARE(got, expected);
    }

    void clockText_data()
    {
        QTest::addColumn<qint64>("ms");
        QTest::addColumn<QString>("expected");
        QTest::newRow("7 s") << qint64(7000) << "0:07";
        // Part seconds are dropped, not rounded: 90500 ms is 90.5 s and shows as 1:30. In the next
        // row 725 s is 12 minutes and 5 seconds. Seconds have two digits, minutes are not padded,
        // and a negative time shows as zero.
        QTest::newRow("90 s") << qint64(90500) << "1:30";
        QTest::newRow("12:05") << qint64(725000) << "12:05";
        QTest::newRow("negative") << qint64(-5) << "0:00";
    }
    void clockText()
    {
        QFETCH(qint64, ms);
        QFETCH(QString, expected);
        QCOMPARE(VoiceNotePlayerState::clockText(ms), expected);
    }

    void recordingBarClock_data()
    {
        QTest::addColumn<int>("secs");
        QTest::addColumn<QString>("expected");
        QTest::newRow("start") << 0 << "0:00";
        QTest::newRow("59") << 59 << "0:59";
        QTest::newRow("60") << 60 << "1:00";
    }
    // The same span is checked twice: first with the English left by cleanup(), then in Persian,
    // where 0:59 must become ۰:۵۹. The minute turns over at exactly 60 s.
    void recordingBarClock()
    {
        QFETCH(int, secs);
        QFETCH(QString, expected);
        const QDateTime start = localAt(2026, 3, 1, 10);
        QCOMPARE(VoiceRecordingBar::elapsedText(start, start.addSecs(secs)), expected);
        setUiLanguageCode(QStringLiteral("fa"));
        QCOMPARE(VoiceRecordingBar::elapsedText(start, start.addSecs(secs)), toPersianDigits(expected));
    }

    // Each time has two labels: the date label names the day, while the row label gives the time
    // of day for today and drops the year from older dates. Persian dates use the Persian calendar
    // and digits, so 8 March 2026 is ۱۴۰۴/۱۲/۱۷.
    void dateLabels_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QDateTime>("time");
        QTest::addColumn<QString>("dateLabel");
        QTest::addColumn<QString>("rowLabel");
        const QDateTime now = localAt(2026, 3, 10, 9, 15);
        QTest::newRow("today en") << "en" << now << localAt(2026, 3, 10, 8, 5) << "Today" << "08:05";
        QTest::newRow("today fa") << "fa" << now << localAt(2026, 3, 10, 8, 5) << "امروز" << "۰۸:۰۵";
        // Less than ten hours before now, yet "Yesterday": the calendar day counts, not a span of
        // 24 hours.
        QTest::newRow("23:30 yesterday") << "en" << now << localAt(2026, 3, 9, 23, 30) << "Yesterday" << "Yesterday";
        QTest::newRow("two days ago fa") << "fa" << now << localAt(2026, 3, 8, 12) << "۱۴۰۴/۱۲/۱۷" << "۱۲/۱۷";
        QTest::newRow("two days ago de") << "de" << now << localAt(2026, 3, 8, 12) << "2026-03-08" << "03/08";
        // This and the next row use the same time with two different nows: one day later it is
        // "Yesterday", eight days later a plain date.
        QTest::newRow("2 March on 3 March en") << "en" << localAt(2026, 3, 3, 10) << localAt(2026, 3, 2, 10)
                                               << "Yesterday" << "Yesterday";
        QTest::newRow("2 March on 10 March en") << "en" << now << localAt(2026, 3, 2, 10) << "2026-03-02" << "03/02";
        QTest::newRow("2 March on 3 March fa") << "fa" << localAt(2026, 3, 3, 10) << localAt(2026, 3, 2, 10)
                                               << "دیروز" << "دیروز";
        QTest::newRow("2 March on 10 March fa") << "fa" << now << localAt(2026, 3, 2, 10) << "۱۴۰۴/۱۲/۱۱" << "۱۲/۱۱";
    }
    void dateLabels()
    {
        QFETCH(QString, lang);
        QFETCH(QDateTime, now);
        QFETCH(QDateTime, time);
        QFETCH(QString, dateLabel);
        QFETCH(QString, rowLabel);
        // The label functions take no "now" and read the current time themselves, so the fake
        // clock has to be in place before they are called and stay until the end of the row.
        qvtest::FakeClock clock(now);
        setUiLanguageCode(lang);
        QCOMPARE(chatDateLabelText(time), dateLabel);
        QCOMPARE(conversationTimeLabel(time), rowLabel);
    }

    // The rows agree with 78 % of the screen held between 180 and 480: 400 gives 312, 200 would
    // give 156 and is raised to 180, 1000 would give 780 and is cut to 480.
    void bubbleWidth_data()
    {
        QTest::addColumn<int>("screen");
        QTest::addColumn<int>("expected");
        QTest::newRow("1000") << 1000 << 480;
        QTest::newRow("200") << 200 << 180;
        QTest::newRow("400") << 400 << 312;
    }
    void bubbleWidth()
    {
        QFETCH(int, screen);
        QFETCH(int, expected);
        QCOMPARE(ChatMessageBubble::maxBubbleWidth(screen), expected);
    }

    // The fourth argument of message() is the time sent and the fifth the time edited. The line
    // joins whichever parts exist with a dot between them, so a message with neither has an empty
    // line.
    void metaLine_data()
    {
        QTest::addColumn<QJsonObject>("message");
        QTest::addColumn<QString>("expected");
        qvtest::FakeClock clock(localAt(2026, 3, 10, 12));
        const QString at = serverTime(localAt(2026, 3, 10, 9, 5));
        QTest::newRow("time") << message(1, 5, "a", at) << "09:05";
        QTest::newRow("time and edited") << message(1, 5, "a", at, at) << "09:05 · edited";
        QTest::newRow("no time") << message(1, 5, "a") << "";
        // The sent time is passed as an explicit null here, because the edit time comes after it.
        QTest::newRow("no time, edited") << message(1, 5, "a", QJsonValue::Null, at) << "edited";
        // A message still on its way: the flag replaces the whole line with "Sending…".
        QJsonObject pending = message(-1, 5, "a");
        pending.insert("_pending", true);
        QTest::newRow("pending") << pending << "Sending…";
    }
    void metaLine()
    {
        // Within this function the fetched variable hides the helper message(), so messages have
        // to be built in the data function.
        QFETCH(QJsonObject, message);
        QFETCH(QString, expected);
        QCOMPARE(ChatMessageBubble::metaText(message), expected);
    }
};

QV_TEST(ChatTextTest)
#include "chat_text_test.moc"
