// The verb table loader and the rules every verb view follows.
#include "support/qv_test.h"
#include "support/task_wait.h"
#include "verb_fixture.h"

#include <stdexcept>

using namespace verbtest;

// loadVerbs() returns a coroutine task, and awaitTask() waits until it has finished and hands back
// its result or rethrows its exception. The loaded list outlives a single test, so a test depends
// on starting without one; verbAssetReads() tells how often the file was really read.
class VerbDataTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readOnceAndShared();
    void callersDuringTheReadShareIt();
    void failureIsNotKept_data();
    void failureIsNotKept();
    void malformedEntryIsSkipped_data();
    void malformedEntryIsSkipped();
    void displayRules_data();
    void displayRules();
    void shippedTableLoads();
};

// isSharedWith() is stricter than equality: it holds only if both lists point to the same data.
// Had the file been read again, the second list would be empty and the read count 2.
void VerbDataTest::readOnceAndShared()
{
    VerbAssets assets(QJsonArray { verbEntry(QStringLiteral("machen")), verbEntry(QStringLiteral("gehen"), true) });
    const QList<VerbEntry> first = qvtest::awaitTask(loadVerbs());
    QCOMPARE(first.size(), 2);
    QCOMPARE(first.at(0).value(QStringLiteral("inf")).toString(), QStringLiteral("machen"));
    // A changed file is not read again: the same list comes back.
    assets.write("[]");
    const QList<VerbEntry> second = qvtest::awaitTask(loadVerbs());
    QCOMPARE(verbAssetReads(), 1);
    QVERIFY(second.isSharedWith(first));
}

void VerbDataTest::callersDuringTheReadShareIt()
{
    VerbAssets assets(QJsonArray { QJsonValue(verbEntry(QStringLiteral("machen"))) });
    // Both start before the worker has read anything.
    QCoro::Task<QList<VerbEntry>> first = loadVerbs();
    // The second call is made before the first task is awaited. Awaiting in between would finish
    // the read, and the test would then only repeat readOnceAndShared.
    QCoro::Task<QList<VerbEntry>> second = loadVerbs();
    const QList<VerbEntry> a = qvtest::awaitTask(std::move(first));
    const QList<VerbEntry> b = qvtest::awaitTask(std::move(second));
    QCOMPARE(verbAssetReads(), 1);
    QCOMPARE(a.size(), 1);
    QVERIFY(a.isSharedWith(b));
}

// Three ways to fail: no file at all, JSON cut off in the middle, and valid JSON whose top level
// is an object where an array is needed.
void VerbDataTest::failureIsNotKept_data()
{
    QTest::addColumn<QByteArray>("broken");
    QTest::newRow("missing") << QByteArray();
    QTest::newRow("not JSON") << QByteArray("[{\"inf\":");
    QTest::newRow("an object") << QByteArray("{\"verbs\": []}");
}

// A failed load must reach the caller as an exception and leave nothing behind, so the next call
// can succeed once the file is good. The count of 2 includes the failed attempt, even for the
// missing file.
void VerbDataTest::failureIsNotKept()
{
    QFETCH(QByteArray, broken);
    VerbAssets assets(broken.isEmpty() ? std::nullopt : std::optional<QByteArray>(broken));
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, qvtest::awaitTask(loadVerbs()));
    assets.write(QJsonDocument(QJsonArray { QJsonValue(verbEntry(QStringLiteral("machen"))) }).toJson());
    QCOMPARE(qvtest::awaitTask(loadVerbs()).size(), 1);
    QCOMPARE(verbAssetReads(), 2);
}

// Each object starts as a valid entry and gets a single defect, so a row fails for one reason
// only. Qt's JSON values are copies: a changed array must be put back into c, and c back into the
// entry, or the defect would be lost.
void VerbDataTest::malformedEntryIsSkipped_data()
{
    QTest::addColumn<QJsonValue>("entry");
    QJsonObject noInf = verbEntry(QStringLiteral("x"));
    noInf.remove(QStringLiteral("inf"));
    QJsonObject noConj = verbEntry(QStringLiteral("x"));
    noConj.remove(QStringLiteral("c"));
    QJsonObject five = verbEntry(QStringLiteral("x"));
    QJsonObject c = five.value(QStringLiteral("c")).toObject();
    QJsonArray forms = c.value(QStringLiteral("perfekt")).toArray();
    // A tense needs six forms; dropping the last one leaves five.
    forms.removeLast();
    c.insert(QStringLiteral("perfekt"), forms);
    five.insert(QStringLiteral("c"), c);
    QJsonObject noTense = verbEntry(QStringLiteral("x"));
    c = noTense.value(QStringLiteral("c")).toObject();
    c.remove(QStringLiteral("konjunktiv1"));
    noTense.insert(QStringLiteral("c"), c);
    QTest::newRow("no inf") << QJsonValue(noInf);
    QTest::newRow("no c") << QJsonValue(noConj);
    QTest::newRow("five forms") << QJsonValue(five);
    QTest::newRow("a tense missing") << QJsonValue(noTense);
    QJsonObject number = verbEntry(QStringLiteral("x"));
    c = number.value(QStringLiteral("c")).toObject();
    forms = c.value(QStringLiteral("present")).toArray();
    // The count is still right here, but the third form is a number where text is required.
    forms[2] = 3;
    c.insert(QStringLiteral("present"), forms);
    number.insert(QStringLiteral("c"), c);
    QTest::newRow("a number as form") << QJsonValue(number);
    QTest::newRow("not an object") << QJsonValue(QStringLiteral("machen"));
}

void VerbDataTest::malformedEntryIsSkipped()
{
    QFETCH(QJsonValue, entry);
    // The bad entry stands between two good ones, so the test shows that loading goes on after it.
    // In the result "gehen" moves up from index 2 to 1.
    VerbAssets assets(QJsonArray { verbEntry(QStringLiteral("machen")), entry, verbEntry(QStringLiteral("gehen")) });
    // ignoreMessage() also makes the test fail if the warning never comes. The 1 in the pattern is
    // the entry's zero-based position in the file.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^verbs: entry 1 .* skipped: ")));
    const QList<VerbEntry> verbs = qvtest::awaitTask(loadVerbs());
    QCOMPARE(verbs.size(), 2);
    QCOMPARE(verbs.at(1).value(QStringLiteral("inf")).toString(), QStringLiteral("gehen"));
}

// The imperative is a list of three forms or nothing. The fixture gives every verb the same du
// form, which is why "mach" also appears for "freuen" and "gehen". A reflexive verb gets "sich" in
// its title but not in these imperative forms.
void VerbDataTest::displayRules_data()
{
    QTest::addColumn<QJsonObject>("verb");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("meanings"); // fa, en, de
    QTest::addColumn<bool>("irregular");
    QTest::addColumn<QStringList>("imperative");
    QTest::newRow("plain") << verbEntry(QStringLiteral("machen"), false, "A1", "ساختن", "to make") << "machen"
                           << QStringList { "ساختن", "to make", "" } << false
                           << QStringList { "mach", "machen-ihr", "machen Sie" };
    QTest::newRow("reflexive") << verbEntry(QStringLiteral("freuen"), false, "A1", "شاد شدن", "to be glad", true)
                               << "sich freuen" << QStringList { "شاد شدن", "to be glad", "" } << false
                               << QStringList { "mach", "freuen-ihr", "freuen Sie" };
    QTest::newRow("no meanings, no imperative")
        << verbEntry(QStringLiteral("können"), true, "A1", QString(), QString(), false, std::nullopt) << "können"
        << QStringList { "", "", "" } << true << QStringList();
    // An empty du form counts like a missing imperative: the whole list is empty, not just its
    // first place.
    QTest::newRow("empty du") << verbEntry(QStringLiteral("regnen"), false, "A1", "", "", false, QString()) << "regnen"
                              << QStringList { "", "", "" } << false << QStringList();
    // Only a JSON boolean marks a verb as strong. Here the flag is the text "true", and the verb
    // must still count as regular.
    QJsonObject textStrong = verbEntry(QStringLiteral("gehen"));
    QJsonObject c = textStrong.value(QStringLiteral("c")).toObject();
    c.insert(QStringLiteral("strong"), QStringLiteral("true"));
    textStrong.insert(QStringLiteral("c"), c);
    QTest::newRow("strong as text is regular") << textStrong << "gehen" << QStringList { "", "", "" } << false
                                               << QStringList { "mach", "gehen-ihr", "gehen Sie" };
}

void VerbDataTest::displayRules()
{
    QFETCH(QJsonObject, verb);
    QFETCH(QString, title);
    QFETCH(QStringList, meanings);
    QFETCH(bool, irregular);
    QFETCH(QStringList, imperative);
    QCOMPARE(verbDisplayInfinitive(verb), title);
    QCOMPARE(verbMeaningLine(verb, Lang::fa), meanings.at(0));
    QCOMPARE(verbMeaningLine(verb, Lang::en), meanings.at(1));
    QCOMPARE(verbMeaningLine(verb, Lang::de), meanings.at(2));
    QCOMPARE(verbIsStrong(verb), irregular);
    QCOMPARE(verbImperative(verb), imperative);
}

void VerbDataTest::shippedTableLoads()
{
    // The table the app ships: every entry passes the loader's checks.
    resetLoadedVerbs();
    AppPaths::setAssetsDir(qvtest::sourcePath("assets"));
    const QList<VerbEntry> verbs = qvtest::awaitTask(loadVerbs());
    QFile file(qvtest::sourcePath("assets/verbs.json"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The raw array is counted independently of the loader. As malformed entries are skipped with
    // a warning and not reported as an error, equal counts are what shows that none was dropped.
    QCOMPARE(verbs.size(), QJsonDocument::fromJson(file.readAll()).array().size());
    // Two empty lists would also have equal counts; the lower bound rules out an empty or badly
    // shortened table.
    QVERIFY(verbs.size() >= 250);
    resetLoadedVerbs();
}

QV_TEST(VerbDataTest)
#include "verb_data_test.moc"
