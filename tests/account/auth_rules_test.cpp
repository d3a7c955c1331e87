/*
 * Checks the sign-in helpers with Qt Test tables: each function ending in _data fills rows, and Qt
 * Test runs the slot of the matching name once per row, reading the cells by column name through
 * QFETCH. A column name must therefore be spelled the same, and have the same type, in both
 * functions. gmailSearchAddress has no table and runs once. The UI language is the state shared
 * between tests, since expected texts are looked up in the current language.
 */
#include "account/auth_panels.h"
#include "account/auth_rules.h"
#include "account/verification_info.h"
#include "support/qv_test.h"
#include "ui/texts/text_lookup.h"
#include "ui/ui_language.h"

#include <QJsonObject>

// Lets a test table hold this type as a column; sendInfo_data needs it to tell a missing map from
// an empty one.
Q_DECLARE_METATYPE(std::optional<QJsonObject>)

// The pure rules of the sign-in form: the typo suggestion and its distance, the name rule, and
// what the verification panels make of the server's send details.
class AuthRulesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this after every row, so a language chosen by typoQuestion cannot leak into a
    // later test, even when the row fails halfway.
    void cleanup() { setUiLanguageCode(QStringLiteral("en")); }
    void typoFix_data();
    void typoFix();
    void distance_data();
    void distance();
    void latinNames_data();
    void latinNames();
    void sentAgo_data();
    void sentAgo();
    void gmailAddresses_data();
    void gmailAddresses();
    void sendInfo_data();
    void sendInfo();
    void gmailSearchAddress();
    void typoQuestion_data();
    void typoQuestion();
};

void AuthRulesTest::typoFix_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("suggestion"); // "" for none
    QTest::newRow("near miss, trimmed and lower-cased") << " Ab@Gmial.com "
                                                        << "ab@gmail.com";
    QTest::newRow("gmail.con") << "x@gmail.con"
                               << "x@gmail.com";
    // The name is already spelled right here, so the ending alone triggers the suggestion. Yahoo
    // below differs: a real country ending stays, and just a broken one such as .con is mended.
    QTest::newRow("gmail.de forced to com") << "x@gmail.de"
                                            << "x@gmail.com";
    QTest::newRow("gmail.co.uk forced to com") << "x@gmail.co.uk"
                                               << "x@gmail.com";
    QTest::newRow("yahoo keeps its ending") << "x@yahoo.de"
                                            << "";
    QTest::newRow("yahoo.con") << "x@yahoo.con"
                               << "x@yahoo.com";
    // Swapping i and a repairs the name, while the two-part ending must come through unchanged.
    QTest::newRow("hotmial keeps co.uk") << "x@hotmial.co.uk"
                                         << "x@hotmail.co.uk";
    QTest::newRow("gmx ending mended") << "x@gmx.con"
                                       << "x@gmx.com";
    QTest::newRow("gmx.de") << "x@gmx.de"
                            << "";
    // "mail" is a single insertion away from "gmail", so a rule going by distance alone would
    // wrongly correct this real provider. The neighbouring rows guard other genuine domains in the
    // same way.
    QTest::newRow("mail.ru") << "x@mail.ru"
                             << "";
    QTest::newRow("web.de") << "x@web.de"
                            << "";
    QTest::newRow("yandex.ru") << "x@yandex.ru"
                               << "";
    // The domain is correct, yet a suggestion is still due because of the local part. The next row
    // pins this to Gmail.
    QTest::newRow("www. dropped at gmail") << "www.ab@gmail.com"
                                           << "ab@gmail.com";
    QTest::newRow("www. kept at yahoo") << "www.ab@yahoo.com"
                                        << "";
    // Text stuck in front of "gmail" goes to the end of the local part: "ab" plus "pref" gives
    // "abpref".
    QTest::newRow("prefix moved to the local part") << "ab@prefgmail.com"
                                                    << "abpref@gmail.com";
    // "gmai" is one edit from "gmail" but two from "ymail", so the nearer name has to win;
    // distance_data checks both figures.
    QTest::newRow("gmai: closest is gmail") << "x@gmai.com"
                                            << "x@gmail.com";
    // From here to the row with the leading full stop, the address lacks a usable local part, name
    // or ending. Such input gives no suggestion, even where the name is a known typo.
    QTest::newRow("no at sign") << "x.gmial.com"
                                << "";
    QTest::newRow("at sign first") << "@gmial.com"
                                   << "";
    QTest::newRow("no full stop") << "x@gmial"
                                  << "";
    QTest::newRow("full stop last") << "x@gmial."
                                    << "";
    QTest::newRow("full stop first") << "x@.com"
                                     << "";
    // A correct address yields nothing rather than itself, so a result always means a change.
    QTest::newRow("already right") << "x@gmail.com"
                                   << "";
    QTest::newRow("already right, outlook") << "x@outlook.com"
                                            << "";
    QTest::newRow("another company") << "x@mycompany.org"
                                     << "";
    // Splitting at the last at sign leaves "a@b" as the local part, which is kept as typed.
    QTest::newRow("last at sign counts") << "a@b@gmial.com"
                                         << "a@b@gmail.com";
}

void AuthRulesTest::typoFix()
{
    QFETCH(QString, typed);
    QFETCH(QString, suggestion);
    // A missing suggestion becomes a null string, which compares equal to the empty cell in the
    // table.
    QCOMPARE(emailTypoFix(typed).value_or(QString()), suggestion);
}

void AuthRulesTest::distance_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("distance");
    QTest::newRow("same") << "gmail"
                          << "gmail" << 0;
    // Counting single-character edits alone would give 2 here; swapping neighbours is an edit of
    // its own.
    QTest::newRow("a swap counts one") << "gmial"
                                       << "gmail" << 1;
    // With free reuse of swapped characters this would be 2: "ca" to "ac" to "abc". The expected 3
    // fixes the restricted form, in which a swapped pair may not be edited again.
    QTest::newRow("no character edited twice") << "ca"
                                               << "abc" << 3;
    QTest::newRow("insertion") << "gmai"
                               << "gmail" << 1;
    QTest::newRow("two edits") << "gmai"
                               << "ymail" << 2;
    QTest::newRow("empty") << ""
                           << "abc" << 3;
    QTest::newRow("substitution") << "hotmall"
                                  << "hotmail" << 1;
}

void AuthRulesTest::distance()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, distance);
    QCOMPARE(editDistance(a, b), distance);
    // The distance must not depend on argument order, so each row also covers the reverse, such as
    // a deletion for an insertion.
    QCOMPARE(editDistance(b, a), distance);
}

void AuthRulesTest::latinNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("latin");
    QTest::newRow("plain") << "Sara" << true;
    QTest::newRow("accents, apostrophe, hyphen") << "Zoë O'Neil-Müller" << true;
    // The accent is a separate code point after the "e", not a letter itself, so a check for
    // letters alone would reject this name.
    QTest::newRow("combining mark") << QStringLiteral("Jose\u0301") << true;
    QTest::newRow("digits, full stop, underscore") << "Sara_2 Jr." << true;
    QTest::newRow("persian") << "سارا" << false;
    QTest::newRow("cyrillic") << "Саша" << false;
    // One part in another script is enough to fail the whole name.
    QTest::newRow("mixed") << "Sara سارا" << false;
    QTest::newRow("other signs") << "Sara!" << false;
}

void AuthRulesTest::latinNames()
{
    QFETCH(QString, name);
    QFETCH(bool, latin);
    QCOMPARE(isLatinName(name), latin);
}

void AuthRulesTest::sentAgo_data()
{
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("n");
    // Rows sit on both sides of each unit change. Values round down: 3599 / 60 gives 59 minutes,
    // and 172740 / 3600 gives 47 hours. Days start at 48 hours, so the smallest day count is 2.
    QTest::newRow("59 s") << qint64(59) << "vh_ago_now" << 0;
    QTest::newRow("60 s") << qint64(60) << "vh_ago_min" << 1;
    QTest::newRow("3599 s") << qint64(3599) << "vh_ago_min" << 59;
    QTest::newRow("3600 s") << qint64(3600) << "vh_ago_hour" << 1;
    QTest::newRow("47 h 59 min") << qint64(172740) << "vh_ago_hour" << 47;
    QTest::newRow("48 h") << qint64(172800) << "vh_ago_day" << 2;
}

void AuthRulesTest::sentAgo()
{
    QFETCH(qint64, seconds);
    QFETCH(QString, key);
    QFETCH(int, n);
    // The expected text comes from the same lookup, so rewording a translation does not break the
    // test; the key and the number are what is checked.
    QCOMPARE(sentAgoText(seconds), textFor(key, { { QStringLiteral("n"), n } }));
}

void AuthRulesTest::gmailAddresses_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("gmail");
    QTest::newRow("gmail") << "a@gmail.com" << true;
    QTest::newRow("googlemail in capitals") << "A@GOOGLEMAIL.COM" << true;
    // Not Gmail as typed, although typoFix expects a suggestion of gmail.com for this domain.
    QTest::newRow("gmail.de") << "a@gmail.de" << false;
    QTest::newRow("other provider") << "a@yahoo.com" << false;
    QTest::newRow("no at sign") << "gmail.com" << false;
}

void AuthRulesTest::gmailAddresses()
{
    QFETCH(QString, address);
    QFETCH(bool, gmail);
    QCOMPARE(isGmailAddress(address), gmail);
}

void AuthRulesTest::sendInfo_data()
{
    QTest::addColumn<std::optional<QJsonObject>>("details");
    QTest::addColumn<bool>("some");
    QTest::addColumn<qint64>("ago"); // -1: unknown
    QTest::addColumn<qint64>("count");
    QTest::newRow("no map") << std::optional<QJsonObject>() << false << qint64(-1) << qint64(0);
    // A zero count alone carries no information and gives no result, whereas a time of 0 does, as
    // the last row shows.
    QTest::newRow("count 0 without time")
        << std::optional<QJsonObject>(QJsonObject { { "sent_count", 0 } }) << false << qint64(-1) << qint64(0);
    QTest::newRow("empty map") << std::optional<QJsonObject>(QJsonObject {}) << false << qint64(-1) << qint64(0);
    QTest::newRow("count 2 only") << std::optional<QJsonObject>(QJsonObject { { "sent_count", 2 } }) << true
                                  << qint64(-1) << qint64(2);
    // Numbers may arrive as fractions or as strings: 75.9 becomes 75 and "3" becomes 3.
    QTest::newRow("time and count, numbers truncated")
        << std::optional<QJsonObject>(QJsonObject { { "sent_ago_seconds", 75.9 }, { "sent_count", "3" } }) << true
        << qint64(75) << qint64(3);
    QTest::newRow("time 0 counts as known")
        << std::optional<QJsonObject>(QJsonObject { { "sent_ago_seconds", 0 } }) << true << qint64(0) << qint64(0);
}

void AuthRulesTest::sendInfo()
{
    QFETCH(std::optional<QJsonObject>, details);
    QFETCH(bool, some);
    QFETCH(qint64, ago);
    QFETCH(qint64, count);
    const std::optional<VerificationSendInfo> info = sendInfoFromDetails(details);
    QCOMPARE(info.has_value(), some);
    // Rows that expect no result end here, before the optional is read; their ago and count cells
    // are just fillers.
    if (!info)
        return;
    QCOMPARE(info->sentAgoSeconds.value_or(-1), ago);
    QCOMPARE(info->sentCount, count);
}

void AuthRulesTest::gmailSearchAddress()
{
    const QUrl url = gmailSearchUrl();
    QCOMPARE(url.host(), QStringLiteral("mail.google.com"));
    QCOMPARE(url.path(), QStringLiteral("/mail/u/0/"));
    // The fully encoded form is compared because a decoded one could hide a wrongly escaped colon
    // or at sign.
    QCOMPARE(url.fragment(QUrl::FullyEncoded),
        QStringLiteral("search/from%3A") + QString::fromLatin1(QUrl::toPercentEncoding(noReplySender()))
            + QStringLiteral("+in:anywhere"));
    // The expected fragment is built from this same value, so an empty sender would match itself
    // above; this check rules that out.
    QVERIFY(noReplySender().contains(QLatin1Char('@')));
}

void AuthRulesTest::typoQuestion_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<bool>("questionMark");
    // The Persian text must not end in the ASCII question mark, while the other three languages,
    // Chinese included, must.
    QTest::newRow("fa") << "fa" << false;
    QTest::newRow("en") << "en" << true;
    QTest::newRow("de") << "de" << true;
    QTest::newRow("zh") << "zh" << true;
}

void AuthRulesTest::typoQuestion()
{
    QFETCH(QString, lang);
    QFETCH(bool, questionMark);
    // Set before either text is fetched, so that the question and the expected opening phrase are
    // in the same language.
    setUiLanguageCode(lang);
    const QString text = EmailTypoHint::questionText(QStringLiteral("x@gmail.com"));
    QVERIFY(text.startsWith(textFor(QStringLiteral("typo_did_you_mean")) + QStringLiteral(" x@gmail.com")));
    QCOMPARE(text.endsWith(QLatin1Char('?')), questionMark);
}

// The moc include below is needed because the Q_OBJECT class is defined in a source file, not in a
// header.
QV_TEST(AuthRulesTest)
#include "auth_rules_test.moc"
