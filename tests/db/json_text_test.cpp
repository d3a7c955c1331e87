// The database's JSON text: what it writes reads back as the same value.
#include "db/json_text.h"
#include "support/qv_test.h"

#include <QJsonArray>
#include <QJsonObject>

class JsonTextTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void roundTrip_data();
    void roundTrip();
};

void JsonTextTest::roundTrip_data()
{
    QTest::addColumn<QJsonValue>("value");
    const QString bom(QChar(0xFEFF));
    QTest::newRow("text") << QJsonValue(QStringLiteral("Haus \"alt\"\n"));
    // A UTF-8 reader drops a byte-order mark at the start of a text; written escaped it stays.
    QTest::newRow("mark leading a text") << QJsonValue(bom + QStringLiteral("x"));
    QTest::newRow("mark alone") << QJsonValue(bom);
    QTest::newRow("mark inside") << QJsonValue(QStringLiteral("a") + bom + QStringLiteral("b"));
    QTest::newRow("mark in a list") << QJsonValue(QJsonArray { bom + QStringLiteral("1"), bom });
    QTest::newRow("mark leading a key") << QJsonValue(QJsonObject { { bom + QStringLiteral("k"), bom } });
    QTest::newRow("numbers") << QJsonValue(QJsonArray { 0, -3, 2.5, 9007199254740991.0, 1e300 });
    QTest::newRow("nesting") << QJsonValue(QJsonObject { { "a", QJsonArray { QJsonObject { { "b", true } } } } });
}

void JsonTextTest::roundTrip()
{
    QFETCH(QJsonValue, value);
    const QByteArray text = jsonText(value);
    const std::optional<QJsonValue> back = parseJsonText(text);
    QVERIFY2(back, text.constData());
    QCOMPARE(*back, value);
}

QV_TEST(JsonTextTest)
#include "json_text_test.moc"
