#include "core/pref_store.h"
#include "support/qv_test.h"
#include "support/test_env.h"

#include <QFile>

class PrefStoreTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void valuesSurviveReload();
    void wrongTypeReadsAsAbsent_data();
    void wrongTypeReadsAsAbsent();
    void corruptFileIsSetAsideAndStoreStartsEmpty();
    void writeIsAtomicAndRemoveWorks();
    void nonFiniteDoubleIsRefused();
};

void PrefStoreTest::valuesSurviveReload()
{
    qvtest::TempSupportDir dir;
    const QString path = dir.filePath(QStringLiteral("p.json"));
    {
        PrefStore s(path);
        QVERIFY(s.load());
        QVERIFY(s.setBool(QStringLiteral("qv_sound"), false));
        QVERIFY(s.setInt(QStringLiteral("qv_big"), 9007199254740993LL)); // beyond a double's precision
        QVERIFY(s.setDouble(QStringLiteral("qv_rate"), 0.85));
        QVERIFY(s.setString(QStringLiteral("qv_lang"), QStringLiteral("fa")));
        QVERIFY(s.setStringList(QStringLiteral("qv_list"), {QStringLiteral("a"), QString(), QStringLiteral("ç")}));
    }
    PrefStore s(path);
    QVERIFY(s.load());
    QCOMPARE(s.getBool(QStringLiteral("qv_sound")), std::optional<bool>(false));
    QCOMPARE(s.getInt(QStringLiteral("qv_big")), std::optional<qint64>(9007199254740993LL));
    QCOMPARE(s.getDouble(QStringLiteral("qv_rate")), std::optional<double>(0.85));
    QCOMPARE(s.getString(QStringLiteral("qv_lang")), std::optional<QString>(QStringLiteral("fa")));
    QCOMPARE(*s.getStringList(QStringLiteral("qv_list")), QStringList({QStringLiteral("a"), QString(), QStringLiteral("ç")}));
    QVERIFY(!s.getString(QStringLiteral("qv_missing")));
}

void PrefStoreTest::wrongTypeReadsAsAbsent_data()
{
    QTest::addColumn<int>("stored"); // 0 bool, 1 int, 2 string
    QTest::newRow("bool read as int/string/double") << 0;
    QTest::newRow("int read as bool/string/double") << 1;
    QTest::newRow("string read as bool/int/double") << 2;
}

void PrefStoreTest::wrongTypeReadsAsAbsent()
{
    QFETCH(int, stored);
    qvtest::TempSupportDir dir;
    PrefStore s(dir.filePath(QStringLiteral("p.json")));
    s.load();
    const QString k = QStringLiteral("qv_k");
    if (stored == 0)
        s.setBool(k, true);
    else if (stored == 1)
        s.setInt(k, 1);
    else
        s.setString(k, QStringLiteral("1"));
    QCOMPARE(bool(s.getBool(k)), stored == 0);
    QCOMPARE(bool(s.getInt(k)), stored == 1);
    QCOMPARE(bool(s.getString(k)), stored == 2);
    QVERIFY(!s.getDouble(k));
    QVERIFY(!s.getStringList(k));
}

void PrefStoreTest::corruptFileIsSetAsideAndStoreStartsEmpty()
{
    qvtest::TempSupportDir dir;
    const QString path = dir.filePath(QStringLiteral("p.json"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("{\"values\": {\"qv_lang\": {\"t\":\"string\",\"v\":\"fa\"}"); // cut off
    f.close();
    PrefStore s(path);
    QVERIFY(s.load());
    QVERIFY(s.keys().isEmpty());
    QVERIFY(QFile::exists(path + QStringLiteral(".corrupt")));
    QVERIFY(s.setString(QStringLiteral("qv_lang"), QStringLiteral("de")));
    PrefStore again(path);
    again.load();
    QCOMPARE(again.getString(QStringLiteral("qv_lang")), std::optional<QString>(QStringLiteral("de")));
}

void PrefStoreTest::writeIsAtomicAndRemoveWorks()
{
    qvtest::TempSupportDir dir;
    const QString path = dir.filePath(QStringLiteral("p.json"));
    PrefStore s(path);
    s.load();
    QSignalSpy spy(&s, &PrefStore::changed);
    s.setString(QStringLiteral("a"), QStringLiteral("1"));
    s.setString(QStringLiteral("b"), QStringLiteral("2"));
    QVERIFY(s.remove(QStringLiteral("a")));
    QCOMPARE(spy.count(), 3);
    PrefStore again(path);
    again.load();
    QCOMPARE(again.keys(), QStringList{QStringLiteral("b")});
    // No temporary files are left next to the store.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("p.json")});
}

void PrefStoreTest::nonFiniteDoubleIsRefused()
{
    qvtest::TempSupportDir dir;
    PrefStore s(dir.filePath(QStringLiteral("p.json")));
    s.load();
    QVERIFY(!s.setDouble(QStringLiteral("x"), std::numeric_limits<double>::infinity()));
    QVERIFY(!s.contains(QStringLiteral("x")));
}

QV_TEST(PrefStoreTest)
#include "pref_store_test.moc"
