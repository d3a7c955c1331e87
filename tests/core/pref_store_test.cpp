/*
 * Runs PrefStore on real files in temporary folders and judges it by what comes back from disk,
 * mostly through a second store loaded from the same path. The early tests cover typed values, a
 * damaged file, change signals and refused input; the middle ones cover which leftover temporaries
 * beside the store are deleted. The last ones follow the write hold: after holdWrites() changes
 * show in memory and signal at once, but reach the file at writeHeldNow(), releaseWrites() or a
 * reset of the shared instance. Tests of that shared instance create the temporary support folder
 * first and then reset it, so that it starts in that folder.
 */
#include "core/pref_store.h"
#include "support/qv_test.h"
#include "support/test_env.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// What stands at the leftover's path. A matching name is not enough for removal: it must also be a
// regular file, so folders and links stay.
enum class LeftoverShape { File, Folder, Link };

} // namespace

// Lets the enum travel through the QVariant-based columns of Qt Test. The macro specialises a Qt
// template, so it has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(LeftoverShape)

class PrefStoreTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void valuesSurviveReload();
    // Qt Test pairs a slot with its _data slot by name and runs the test once for each row, so the
    // two names must change together.
    void wrongTypeReadsAsAbsent_data();
    void wrongTypeReadsAsAbsent();
    void corruptFileIsSetAsideAndStoreStartsEmpty();
    void writeIsAtomicAndRemoveWorks();
    void nonFiniteDoubleIsRefused();
    void leftoverTemporaries_data();
    void leftoverTemporaries();
    void startRemovesLeftoverTemporaries();
    void heldWritesReachTheFileAtRelease_data();
    void heldWritesReachTheFileAtRelease();
    void resetWritesWhatWasHeld();
    void writeHeldNowWritesAndKeepsHolding_data();
    void writeHeldNowWritesAndKeepsHolding();
};

void PrefStoreTest::valuesSurviveReload()
{
    qvtest::TempSupportDir dir;
    const QString path = dir.filePath(QStringLiteral("p.json"));
    {
        PrefStore s(path);
        QVERIFY(s.load());
        QVERIFY(s.setBool(QStringLiteral("qv_sound"), false));
        // This is 2^53 + 1. Stored as a JSON number held in a double it would come back as
        // 9007199254740992, and the comparison after the reload would fail by one.
        QVERIFY(s.setInt(QStringLiteral("qv_big"), 9007199254740993LL)); // beyond a double's precision
        QVERIFY(s.setDouble(QStringLiteral("qv_rate"), 0.85));
        QVERIFY(s.setString(QStringLiteral("qv_lang"), QStringLiteral("fa")));
        // The empty entry in the middle must keep its place, and the last entry checks that
        // non-ASCII text survives the file's encoding.
        QVERIFY(s.setStringList(QStringLiteral("qv_list"), { QStringLiteral("a"), QString(), QStringLiteral("ç") }));
    }
    // The first store is gone by now, so these values can come from the file alone.
    PrefStore s(path);
    QVERIFY(s.load());
    QCOMPARE(s.getBool(QStringLiteral("qv_sound")), std::optional<bool>(false));
    QCOMPARE(s.getInt(QStringLiteral("qv_big")), std::optional<qint64>(9007199254740993LL));
    QCOMPARE(s.getDouble(QStringLiteral("qv_rate")), std::optional<double>(0.85));
    QCOMPARE(s.getString(QStringLiteral("qv_lang")), std::optional<QString>(QStringLiteral("fa")));
    QCOMPARE(*s.getStringList(QStringLiteral("qv_list")),
        QStringList({ QStringLiteral("a"), QString(), QStringLiteral("ç") }));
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
    // bool() on the optional asks whether a value is present, not what it is. The stored true, 1
    // and "1" would convert into one another easily, so a getter that converts instead of checking
    // the type fails here.
    QCOMPARE(bool(s.getBool(k)), stored == 0);
    QCOMPARE(bool(s.getInt(k)), stored == 1);
    QCOMPARE(bool(s.getString(k)), stored == 2);
    // No row stores a double or a list, so both are absent throughout. With stored == 1 this also
    // shows that an int is not widened to a double.
    QVERIFY(!s.getDouble(k));
    QVERIFY(!s.getStringList(k));
}

void PrefStoreTest::corruptFileIsSetAsideAndStoreStartsEmpty()
{
    qvtest::TempSupportDir dir;
    const QString path = dir.filePath(QStringLiteral("p.json"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // Three braces are opened and one is closed, so the text is not valid JSON although the entry
    // for qv_lang is complete. That entry must not be salvaged: the key list is expected to be
    // empty.
    f.write("{\"values\": {\"qv_lang\": {\"t\":\"string\",\"v\":\"fa\"}"); // cut off
    f.close();
    PrefStore s(path);
    // Load reports success for a damaged file, because the store is usable afterwards; the old
    // bytes stay available under the .corrupt name.
    QVERIFY(s.load());
    QVERIFY(s.keys().isEmpty());
    QVERIFY(QFile::exists(path + QStringLiteral(".corrupt")));
    QVERIFY(s.setString(QStringLiteral("qv_lang"), QStringLiteral("de")));
    // The write after the recovery must produce a file that a new store can read.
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
    // Two sets and one remove give one signal each. The spy is attached after load(), so nothing
    // from loading is counted.
    QCOMPARE(spy.count(), 3);
    PrefStore again(path);
    again.load();
    QCOMPARE(again.keys(), QStringList { QStringLiteral("b") });
    // No temporary files are left next to the store.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList { QStringLiteral("p.json") });
}

void PrefStoreTest::nonFiniteDoubleIsRefused()
{
    qvtest::TempSupportDir dir;
    PrefStore s(dir.filePath(QStringLiteral("p.json")));
    s.load();
    // JSON has no form for infinity. The refusal must come before the value enters memory, so the
    // key stays absent as well.
    QVERIFY(!s.setDouble(QStringLiteral("x"), std::numeric_limits<double>::infinity()));
    QVERIFY(!s.contains(QStringLiteral("x")));
}

void PrefStoreTest::leftoverTemporaries_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<LeftoverShape>("shape");
    QTest::addColumn<bool>("old");
    QTest::addColumn<bool>("removed");
    // The rows change one condition at a time from this one, which is removed: the store's exact
    // file name, a dot, six letters, a regular file, and older than the run's start.
    QTest::newRow("an earlier run's temporary") << "p.json.AbCdEf" << LeftoverShape::File << true << true;
    QTest::newRow("a temporary of this run") << "p.json.AbCdEf" << LeftoverShape::File << false << false;
    QTest::newRow("five letters") << "p.json.AbCdE" << LeftoverShape::File << true << false;
    QTest::newRow("seven letters") << "p.json.AbCdEfG" << LeftoverShape::File << true << false;
    QTest::newRow("a digit") << "p.json.AbCdE1" << LeftoverShape::File << true << false;
    // "corrupt" has seven letters, so the six-letter rule already spares the file that was set
    // aside.
    QTest::newRow("the kept corrupt file") << "p.json.corrupt" << LeftoverShape::File << true << false;
    QTest::newRow("another file's temporary") << "q.json.AbCdEf" << LeftoverShape::File << true << false;
    QTest::newRow("a longer name") << "xp.json.AbCdEf" << LeftoverShape::File << true << false;
    QTest::newRow("a folder") << "p.json.AbCdEf" << LeftoverShape::Folder << true << false;
    QTest::newRow("a link") << "p.json.AbCdEf" << LeftoverShape::Link << true << false;
}

void PrefStoreTest::leftoverTemporaries()
{
    QFETCH(QString, name);
    QFETCH(LeftoverShape, shape);
    QFETCH(bool, old);
    QFETCH(bool, removed);
    qvtest::TempSupportDir dir;
    const QString store = dir.filePath(QStringLiteral("p.json"));
    {
        PrefStore s(store);
        s.load();
        QVERIFY(s.setString(QStringLiteral("a"), QStringLiteral("1")));
    }
    // The leftover is placed after the store has written and gone, so the call under test is what
    // removes it.
    const QString path = dir.filePath(name);
    // What a link points at lies outside the store's folder and must survive.
    QTemporaryDir elsewhere;
    const QString target = elsewhere.filePath(QStringLiteral("target"));
    switch (shape) {
    case LeftoverShape::File: {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("{\"version\":1");
        break;
    }
    case LeftoverShape::Folder:
        QVERIFY(QDir().mkdir(path));
        break;
    case LeftoverShape::Link: {
        QFile t(target);
        QVERIFY(t.open(QIODevice::WriteOnly));
        t.close();
        QVERIFY(QFile::link(target, path));
        break;
    }
    }
    // The run's start is shifted instead of the file's time. A start 60 seconds ahead makes the
    // new file older than the run; one 60 seconds back makes it a file of this run.
    const QDateTime runStart = QDateTime::currentDateTimeUtc().addSecs(old ? 60 : -60);

    QCOMPARE(PrefStore::removeLeftoverTemporaries(store, runStart), removed ? 1 : 0);
    // exists() follows a link to its target, so isSymLink() is needed to notice a link that is
    // still there after its target has gone.
    QCOMPARE(QFileInfo::exists(path) || QFileInfo(path).isSymLink(), !removed);
    QVERIFY(QFile::exists(store));
    if (shape == LeftoverShape::Link)
        QVERIFY(QFile::exists(target));
}

void PrefStoreTest::startRemovesLeftoverTemporaries()
{
    qvtest::TempSupportDir dir;
    const QString leftover = dir.filePath(QStringLiteral("preferences.json.QzoAHP"));
    {
        QFile f(leftover);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("{");
        f.close();
        // setFileTime() needs an open file. Reopening after the close means that the written data
        // is already flushed and cannot renew the modification time set here.
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.setFileTime(QDateTime::currentDateTimeUtc().addDays(-1), QFileDevice::FileModificationTime));
    }
    PrefStore::resetInstance();
    QVERIFY(PrefStore::instance().setString(QStringLiteral("a"), QStringLiteral("1")));
    QVERIFY(!QFile::exists(leftover));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList { QStringLiteral("preferences.json") });
}

namespace {

// The keys of the store's file as another run would read them.
QStringList keysOnDisk(const QString &path)
{
    // A separate store sees the file and not the memory of the store under test. Loading is not
    // purely a read, since a corrupt file would be set aside. The keys are sorted so that expected
    // lists can be written in alphabetical order.
    PrefStore disk(path);
    disk.load();
    QStringList keys = disk.keys();
    keys.sort();
    return keys;
}

} // namespace

void PrefStoreTest::heldWritesReachTheFileAtRelease_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QStringList>("afterRelease");
    // The file holds "kept" before the hold.
    QTest::newRow("set") << "set" << QStringList{QStringLiteral("kept"), QStringLiteral("new")};
    QTest::newRow("remove") << "remove" << QStringList{};
    QTest::newRow("clear") << "clear" << QStringList{};
    QTest::newRow("nothing") << "nothing" << QStringList{QStringLiteral("kept")};
}

void PrefStoreTest::heldWritesReachTheFileAtRelease()
{
    QFETCH(QString, change);
    QFETCH(QStringList, afterRelease);
    qvtest::TempSupportDir dir;
    const QString path = dir.filePath(QStringLiteral("p.json"));
    PrefStore s(path);
    s.load();
    QVERIFY(s.setString(QStringLiteral("kept"), QStringLiteral("1")));
    // Taken before the hold, to show later that a release with no change behind it leaves the file
    // untouched.
    const QDateTime writtenAt = QFileInfo(path).lastModified();

    s.holdWrites();
    QSignalSpy spy(&s, &PrefStore::changed);
    if (change == QLatin1String("set"))
        QVERIFY(s.setBool(QStringLiteral("new"), true));
    else if (change == QLatin1String("remove"))
        QVERIFY(s.remove(QStringLiteral("kept")));
    else if (change == QLatin1String("clear"))
        QVERIFY(s.clear());
    // Counted before the release: listeners hear of a change when it is made, not when it reaches
    // the disk.
    QCOMPARE(spy.count(), change == QLatin1String("nothing") ? 0 : 1);
    // Held: this run reads the new values, the file still has the old ones.
    QCOMPARE(keysOnDisk(path), QStringList{QStringLiteral("kept")});
    QVERIFY(s.writesHeld());

    QVERIFY(s.releaseWrites());
    QVERIFY(!s.writesHeld());
    QCOMPARE(keysOnDisk(path), afterRelease);
    if (change == QLatin1String("nothing"))
        QCOMPARE(QFileInfo(path).lastModified(), writtenAt);
    // After the release each change is written at once again.
    QVERIFY(s.setString(QStringLiteral("later"), QStringLiteral("2")));
    QVERIFY(keysOnDisk(path).contains(QStringLiteral("later")));
}

void PrefStoreTest::resetWritesWhatWasHeld()
{
    qvtest::TempSupportDir dir;
    PrefStore::resetInstance();
    PrefStore::instance().holdWrites();
    QVERIFY(PrefStore::instance().setString(QStringLiteral("guest_id"), QStringLiteral("abc")));
    // The path is fetched before the reset, which ends this instance. The file must not exist yet,
    // as the hold covers the very first write too.
    const QString path = PrefStore::instance().filePath();
    QVERIFY(!QFile::exists(path));
    PrefStore::resetInstance();
    QCOMPARE(keysOnDisk(path), QStringList{QStringLiteral("guest_id")});
    // The reset has already written the held value, so there is nothing left to write and the
    // release still reports success.
    QVERIFY(PrefStore::releaseInstanceWrites());
}

// A value whose loss must fail its caller at once (the start's guest id) is written through the
// hold: the write's failure reaches the caller, and the hold goes on for what follows.
void PrefStoreTest::writeHeldNowWritesAndKeepsHolding_data()
{
    QTest::addColumn<bool>("writable");
    QTest::newRow("written") << true;
    QTest::newRow("the write fails") << false;
}

void PrefStoreTest::writeHeldNowWritesAndKeepsHolding()
{
    QFETCH(bool, writable);
    qvtest::TempSupportDir dir;
    QString path = dir.filePath(QStringLiteral("p.json"));
    if (!writable) {
        // A folder that cannot be made: a plain file stands where it would be.
        QFile blocker(dir.filePath(QStringLiteral("blocked")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        // A path below a plain file fails even for a user whom permission bits would not stop.
        path = dir.filePath(QStringLiteral("blocked/p.json"));
    }
    PrefStore s(path);
    s.load();
    s.holdWrites();
    // True in both rows: with no change pending, the unwritable path does not matter.
    QVERIFY(s.writeHeldNow()); // nothing changed yet
    QVERIFY(s.setBool(QStringLiteral("flag"), true));
    QVERIFY(s.setString(QStringLiteral("guest_id"), QStringLiteral("abc")));
    // Under the hold both setters returned true even for the unwritable path, so this result is
    // where the caller learns of the failure. Two changes are pending, and one call must write
    // both.
    QCOMPARE(s.writeHeldNow(), writable);
    // The hold outlasts a failed write as well as a successful one.
    QVERIFY(s.writesHeld());
    if (!writable)
        return;
    const QStringList both{QStringLiteral("flag"), QStringLiteral("guest_id")};
    QCOMPARE(keysOnDisk(path), both);
    QVERIFY(s.setString(QStringLiteral("later"), QStringLiteral("2")));
    // "later" was set after the write-through, so it waits in memory until the release.
    QCOMPARE(keysOnDisk(path), both);
    QVERIFY(s.releaseWrites());
    QVERIFY(keysOnDisk(path).contains(QStringLiteral("later")));
}

QV_TEST(PrefStoreTest)
#include "pref_store_test.moc"
