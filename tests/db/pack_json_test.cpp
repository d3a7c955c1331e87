/*
 * Checks the pack reader against Qt's own JSON parser and against fixed expected values. A table
 * of texts goes through both parsers; where a text is accepted, what PackJson writes back is
 * parsed by Qt and compared with Qt's reading of the original, so reading and writing are covered
 * in one pass. The remaining tests look up single values by node, and pin forms such as a leading
 * byte-order mark, lone surrogates and deep nesting by hand.
 */
#include "db/pack_json.h"
#include "support/qv_test.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// The verdict comes from the parse error, because after a failure the returned document is just a
// null one. ok is written on each call and must not be null.
QJsonDocument qtParse(const QByteArray &json, bool *ok)
{
    QJsonParseError err;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &err);
    *ok = err.error == QJsonParseError::NoError;
    return doc;
}

} // namespace

// The pack reader must accept and reject the same texts as Qt's parser, and what it writes back
// must read as the same values.
class PackJsonTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test pairs a slot with the one of the same name plus _data and runs it once per row.
    void agreesWithQt_data();
    void agreesWithQt();
    void valuesAndLookups();
    void edgeForms();
};

void PackJsonTest::agreesWithQt_data()
{
    // The column names must match the QFETCH names in agreesWithQt, and each row fills the columns
    // in this order.
    QTest::addColumn<QByteArray>("json");
    // Forms Qt lets through but RFC 8259 forbids (no server writes them): refused here.
    QTest::addColumn<bool>("qtLenient");
    // 9007199254740993 is 2^53 + 1, the first whole number a double can't hold; passing through a
    // double would turn it into 9007199254740992.
    QTest::newRow("numbers") << QByteArray("[0, -0, 7, -12, 12.5, 1e3, -2.5E-3, 1E+2, 0.1, 9007199254740993]") << false;
    // The first number has 24 digits and fits no 64-bit integer; the second is exactly the
    // smallest one that does.
    QTest::newRow("big integer") << QByteArray("[123456789012345678901234, -9223372036854775808]") << false;
    QTest::newRow("escapes") << QByteArray(R"(["a\"b", "\\", "\/", "\b\f\n\r\t", "\u00e4\u0041", "\ud83d\ude00", ""])")
                             << false;
    QTest::newRow("raw UTF-8") << QByteArray("[\"Größe\", \"خانه\xE2\x80\x8Cها\", \"中文\", \"\xF0\x9F\x98\x80\"]")
                               << false;
    QTest::newRow("nesting") << QByteArray(R"({"a":[1,[2,[3,{}]],[]],"b":{"c":{"d":null}},"e":true,"f":false})")
                             << false;
    // The later value wins, so the text written back must read as a = 3 and b = 2.
    QTest::newRow("duplicate keys") << QByteArray(R"({"a":1,"b":2,"a":3})") << false;
    QTest::newRow("whitespace") << QByteArray(" \n\t{ \"a\" :\r\n [ 1 , 2 ] } \n") << false;
    QTest::newRow("empty containers") << QByteArray("[[],{},[{}]]") << false;
    // Written back raw, a U+FEFF leading a text reads as a byte-order mark and is dropped.
    QTest::newRow("escaped U+FEFF") << QByteArray(R"(["\ufeffx", "a\ufeff", {"\ufeffk": "\ufeff"}])") << false;
    QTest::newRow("control escapes") << QByteArray(R"(["\u0001\u001f", "a\u0000b"])") << false;
    QTest::newRow("trailing comma") << QByteArray("[1,]") << false;
    QTest::newRow("leading zero") << QByteArray("[01]") << false;
    QTest::newRow("bare dot") << QByteArray("[1.]") << true;
    QTest::newRow("leading dot") << QByteArray("[.5]") << true;
    QTest::newRow("plus sign") << QByteArray("[+1]") << false;
    QTest::newRow("unterminated text") << QByteArray("[\"a]") << false;
    QTest::newRow("unknown escape") << QByteArray(R"(["\x"])") << true;
    QTest::newRow("short unicode escape") << QByteArray(R"(["\u12"])") << false;
    QTest::newRow("bad literal") << QByteArray("[tru]") << false;
    QTest::newRow("key without value") << QByteArray(R"({"a"})") << false;
    QTest::newRow("unquoted key") << QByteArray("{a:1}") << false;
    QTest::newRow("garbage after") << QByteArray("[1] x") << false;
    QTest::newRow("two documents") << QByteArray("{}{}") << false;
    QTest::newRow("NaN") << QByteArray("[NaN]") << false;
    QTest::newRow("raw tab in text") << QByteArray("[\"a\tb\"]") << true;
    QTest::newRow("invalid UTF-8") << QByteArray("[\"\xff\"]") << false;
    // C0 AF is a two-byte spelling of the slash, which UTF-8 permits only as the single byte 2F.
    QTest::newRow("overlong UTF-8") << QByteArray("[\"\xc0\xaf\"]") << false;
    // D8 opens a two-byte sequence, but the closing quote follows where the second byte belongs.
    QTest::newRow("cut UTF-8") << QByteArray("[\"\xd8\"]") << false;
    QTest::newRow("cut off") << QByteArray(R"({"a":[1,2)") << false;
    QTest::newRow("empty") << QByteArray() << false;
    QTest::newRow("only space") << QByteArray("  ") << false;
}

void PackJsonTest::agreesWithQt()
{
    QFETCH(QByteArray, json);
    QFETCH(bool, qtLenient);
    bool qtOk = false;
    const QJsonDocument expected = qtParse(json, &qtOk);
    // Guards the table itself: a row marked lenient that Qt refuses carries a wrong mark.
    QVERIFY(!qtLenient || qtOk);
    if (qtLenient)
        qtOk = false;
    PackJson ours;
    QCOMPARE(ours.parse(json), qtOk);
    if (!qtOk) {
        // A refusal must also leave a message for the caller.
        QVERIFY(!ours.errorText().isEmpty());
        return;
    }
    std::string out;
    ours.appendJson(out, ours.root());
    bool backOk = false;
    const QJsonDocument back = qtParse(QByteArray::fromStdString(out), &backOk);
    QVERIFY2(backOk, out.c_str());
    QCOMPARE(back, expected);
}

void PackJsonTest::valuesAndLookups()
{
    // The line break inside the raw string falls between two members, where JSON allows
    // whitespace.
    const QByteArray text = R"({"n":-42,"big":9007199254740993,"r":2.5,"t":"a\"b\u00e4","list":[null,true,"x"],
        "k":1,"k":2,"nested":{"deep":[[]]}})";
    PackJson j;
    QVERIFY(j.parse(text));
    const auto root = j.root();
    QCOMPARE(j.kind(root), PackJson::Kind::Object);
    const auto n = j.member(root, "n");
    QVERIFY(j.isInteger(n));
    QCOMPARE(j.integer(n), int64_t(-42));
    // Integers beyond a double's precision stay exact.
    QCOMPARE(j.integer(j.member(root, "big")), int64_t(9007199254740993LL));
    QVERIFY(!j.isInteger(j.member(root, "r")));
    QCOMPARE(j.number(j.member(root, "r")), 2.5);
    QCOMPARE(j.qtext(j.member(root, "t")), QStringLiteral("a\"bä"));
    const auto list = j.member(root, "list");
    QCOMPARE(j.size(list), 3u);
    QVERIFY(j.isNull(j.element(list, 0)));
    QCOMPARE(j.kind(j.element(list, 1)), PackJson::Kind::True);
    QCOMPARE(j.text(j.element(list, 2)), std::string_view("x"));
    // The key k occurs twice, with 1 and then 2; the lookup must give the later value, as Qt does.
    QCOMPARE(j.integer(j.member(root, "k")), int64_t(2));
    // A missing key and a lookup by key in an array both give kNone, so callers need not check the
    // kind first.
    QCOMPARE(j.member(root, "absent"), PackJson::kNone);
    QCOMPARE(j.member(list, "n"), PackJson::kNone);
    std::string out;
    j.appendJson(out, j.member(root, "t"));
    QCOMPARE(QByteArray::fromStdString(out), QByteArray(R"("a\"bä")"));
}

void PackJsonTest::edgeForms()
{
    PackJson j;
    // A byte-order mark some editors put in front is skipped.
    const QByteArray marked("\xEF\xBB\xBF{\"a\":1}");
    QVERIFY(j.parse(marked));
    QCOMPARE(j.integer(j.member(j.root(), "a")), int64_t(1));
    // A number too large for a double is no number.
    const QByteArray huge("[1e999]");
    QVERIFY(!j.parse(huge));
    // A surrogate without its partner becomes the replacement character.
    const QByteArray lone(R"(["a\ud800b", "\udc00"])");
    QVERIFY(j.parse(lone));
    // Only the lone surrogate is replaced; the b after it must not be swallowed as its missing
    // half.
    QCOMPARE(j.qtext(j.element(j.root(), 0)), QStringLiteral("a\uFFFDb"));
    QCOMPARE(j.qtext(j.element(j.root(), 1)), QStringLiteral("\uFFFD"));
    // Nesting beyond any real pack is refused rather than recursing without end.
    const QByteArray deep(100000, '[');
    QVERIFY(!j.parse(deep));
    // 200 closed levels must still parse, so the depth limit may not be set below that.
    const QByteArray nested = QByteArray(200, '[') + QByteArray(200, ']');
    QVERIFY(j.parse(nested));
}

// The moc include after this is needed because a Q_OBJECT class is declared in a .cpp file.
QV_TEST(PackJsonTest)
#include "pack_json_test.moc"
