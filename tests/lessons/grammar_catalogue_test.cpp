/*
 * Checks how the grammar catalogue is read and how the set of learned topics is stored. The
 * catalogue tests swap the file under the loader and count its reads, which shows when a loaded
 * list is kept and when a failure is tried again. The learned-set tests write through
 * ContentRepository and then compare the raw text in the database. Tests that touch files or
 * stored data create a GrammarFixture first, since it resets the catalogue shared by the whole
 * process; the plain text lookups do without it.
 */
#include "db/content_repository.h"
#include "lessons/grammar/grammar_catalogue.h"
#include "state/client_error.h"
#include "support/qv_test.h"
#include "support/task_wait.h"

#include "grammar_fixture.h"

#include <QJsonArray>
#include <QJsonDocument>

using namespace grammartest;

class GrammarCatalogueTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void localizedText_data();
    void localizedText();
    void topicIdsInTextForm_data();
    void topicIdsInTextForm();
    void readOnceAndKept();
    void unreadableCatalogueFailsAndIsNotKept_data();
    void unreadableCatalogueFailsAndIsNotKept();
    void learnedSet_data();
    void learnedSet();
    void numberAndTextIdShareOneMark();
    void damagedLearnedSetIsRewrittenAsAnArray_data();
    void damagedLearnedSetIsRewrittenAsAnArray();
};

// The rows spell out the lookup order: the requested language, then English, then an empty text.
void GrammarCatalogueTest::localizedText_data()
{
    QTest::addColumn<QJsonValue>("texts");
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("expected");
    const QJsonObject all = texts(QStringLiteral("فا"), "En", "De");
    QTest::newRow("fa") << QJsonValue(all) << "fa" << QStringLiteral("فا");
    QTest::newRow("en") << QJsonValue(all) << "en"
                        << "En";
    QTest::newRow("de") << QJsonValue(all) << "de"
                        << "De";
    QTest::newRow("de missing, en") << QJsonValue(QJsonObject { { "en", "En" } }) << "de"
                                    << "En";
    // An empty text counts as missing, so it falls back to English just as an absent key does.
    QTest::newRow("de empty, en") << QJsonValue(QJsonObject { { "de", "" }, { "en", "En" } }) << "de"
                                  << "En";
    // Persian is never a substitute: with only fa present, a request for en gives an empty text.
    QTest::newRow("only fa, en asked") << QJsonValue(QJsonObject { { "fa", "x" } }) << "en"
                                       << "";
    QTest::newRow("not an object") << QJsonValue("Artikel") << "de"
                                   << "";
    QTest::newRow("null") << QJsonValue(QJsonValue::Null) << "fa"
                          << "";
}

void GrammarCatalogueTest::localizedText()
{
    QFETCH(QJsonValue, texts);
    QFETCH(QString, lang);
    QFETCH(QString, expected);
    QCOMPARE(grammarLocalized(texts, lang), expected);
}

void GrammarCatalogueTest::topicIdsInTextForm_data()
{
    QTest::addColumn<QJsonValue>("id");
    QTest::addColumn<QString>("expected");
    QTest::newRow("number") << QJsonValue(12) << "12";
    QTest::newRow("text") << QJsonValue("12") << "12";
    // Guards against a number being written in exponent form: 1234567890 must keep all its digits
    // to match the same id stored as text.
    QTest::newRow("large number") << QJsonValue(qint64(1234567890)) << "1234567890";
    QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << "";
}

void GrammarCatalogueTest::topicIdsInTextForm()
{
    QFETCH(QJsonValue, id);
    QFETCH(QString, expected);
    QJsonObject topic;
    // The undefined row leaves the key out altogether, which tests a topic without an id.
    if (!id.isUndefined())
        topic.insert("id", id);
    QCOMPARE(grammarTopicId(topic), expected);
}

void GrammarCatalogueTest::readOnceAndKept()
{
    GrammarFixture f;
    const GrammarCatalogue first = qvtest::awaitTask(loadGrammarCatalogue());
    QCOMPARE(first.size(), 5);
    // The second topic of the fixture has its id as text and the others as numbers;
    // grammarTopicId() gives one form for both.
    QCOMPARE(grammarTopicId(first.at(1)), QStringLiteral("2"));
    // The file changes on disk: the kept list is what later callers get, without another read.
    f.useCatalogue(QJsonArray { QJsonValue(catalogue().at(0)) });
    // The file now holds a single topic, so a second read would show up as a size of 1 instead of
    // 5.
    const GrammarCatalogue second = qvtest::awaitTask(loadGrammarCatalogue());
    QCOMPARE(second.size(), 5);
    QCOMPARE(grammarCatalogueReads(), 1);
    // Elements that are not objects are left out; the order is the file's.
    resetGrammarCatalogue();
    // Without the reset before this line the five kept topics would be returned again. Of the four
    // elements, 3 and "x" are dropped, which leaves ids 7 and 8 in file order and not sorted by
    // level.
    f.useCatalogueText(R"([{"id": 7, "level": "A2"}, 3, "x", {"id": 8, "level": "A1"}])");
    const GrammarCatalogue mixed = qvtest::awaitTask(loadGrammarCatalogue());
    QCOMPARE(mixed.size(), 2);
    QCOMPARE(grammarTopicId(mixed.at(0)), QStringLiteral("7"));
    QCOMPARE(grammarTopicId(mixed.at(1)), QStringLiteral("8"));
}

void GrammarCatalogueTest::unreadableCatalogueFailsAndIsNotKept_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("missing");
    // The text is unused in this row, because the test names a file that it never writes.
    QTest::newRow("no file") << QByteArray() << true;
    QTest::newRow("bad json") << QByteArray("[{\"id\": 1,") << false;
    // This is valid JSON, so it passes the parser and has to be refused for its outermost type.
    QTest::newRow("object, not an array") << QByteArray("{\"topics\": []}") << false;
}

void GrammarCatalogueTest::unreadableCatalogueFailsAndIsNotKept()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, missing);
    GrammarFixture f;
    if (missing)
        setGrammarCatalogueFile(QDir(LocalDb::instance().folder()).filePath(QStringLiteral("absent.json")));
    else
        f.useCatalogueText(text);
    // The report count may already be above zero from earlier work, so only the difference is
    // compared.
    const int reportsBefore = clientErrorReportCount();
    // Two attempts are needed to tell a failure that is kept from one that is tried again: the
    // reads must reach 2 while the reports rise by 1.
    for (int attempt = 0; attempt < 2; ++attempt) {
        bool threw = false;
        try {
            qvtest::awaitTask(loadGrammarCatalogue());
        } catch (const std::runtime_error &) {
            threw = true;
        }
        QVERIFY2(threw, "a catalogue that cannot be read fails its callers instead of leaving them waiting");
    }
    // Each call read again; the failure was reported once.
    QCOMPARE(grammarCatalogueReads(), 2);
    QCOMPARE(clientErrorReportCount() - reportsBefore, 1);
    // Once the file is readable the next call succeeds.
    f.useCatalogue(catalogue());
    // For the missing-file row, the useCatalogue() call before this also moves the loader from
    // absent.json to the file just written.
    QCOMPARE(qvtest::awaitTask(loadGrammarCatalogue()).size(), 5);
}

void GrammarCatalogueTest::learnedSet_data()
{
    QTest::addColumn<QStringList>("presses"); // "+id" marks learned, "-id" not learned
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("one") << QStringList { "+1" } << QStringList { "1" };
    QTest::newRow("two") << QStringList { "+1", "+2" } << QStringList { "1", "2" };
    QTest::newRow("twice the same") << QStringList { "+1", "+1" } << QStringList { "1" };
    // Traced through: +1 gives {1}, +2 gives {1, 2}, and -1 leaves {2}.
    QTest::newRow("learned, then not") << QStringList { "+1", "+2", "-1" } << QStringList { "2" };
    // Removing an id that was never in the set must do no harm and leave it empty.
    QTest::newRow("not learned, never learned") << QStringList { "-3" } << QStringList {};
}

void GrammarCatalogueTest::learnedSet()
{
    QFETCH(QStringList, presses);
    QFETCH(QStringList, expected);
    GrammarFixture f;
    ContentRepository &repo = ContentRepository::instance();
    QVERIFY(repo.learnedGrammar().isEmpty());
    // The sign is split from the id: "+1" calls setGrammarLearned("1", true) and "-1" calls it
    // with false.
    for (const QString &press : presses)
        repo.setGrammarLearned(press.mid(1), press.startsWith(QLatin1Char('+')));
    QCOMPARE(repo.learnedGrammar(), QSet<QString>(expected.begin(), expected.end()));
    // Stored as a JSON array of texts.
    const QJsonDocument stored = QJsonDocument::fromJson(f.storedLearned().toUtf8());
    QVERIFY(stored.isArray());
    for (const QJsonValue &v : stored.array())
        QVERIFY(v.isString());
    // The set comparison above cannot see duplicates, but the array length can: pressing +1 twice
    // must store one element, not two.
    QCOMPARE(stored.array().size(), expected.size());
}

void GrammarCatalogueTest::numberAndTextIdShareOneMark()
{
    GrammarFixture f;
    ContentRepository &repo = ContentRepository::instance();
    // A stored set written with numbers reads in text form.
    LocalDb::instance().setMeta(QStringLiteral("grammar_learned"), QStringLiteral("[5, \"7\"]"));
    // The same topic in both forms. Either one must find the mark that was stored as the number 5.
    const QJsonObject asNumber { { "id", 5 } };
    const QJsonObject asText { { "id", "5" } };
    QVERIFY(repo.learnedGrammar().contains(grammarTopicId(asNumber)));
    QVERIFY(repo.learnedGrammar().contains(grammarTopicId(asText)));
    repo.setGrammarLearned(grammarTopicId(asText), false);
    QVERIFY(!repo.learnedGrammar().contains(grammarTopicId(asNumber)));
    // Unmarking the text id "5" also removed the stored number 5, and the untouched 7 stays as
    // text.
    QCOMPARE(f.storedLearned(), QStringLiteral("[\"7\"]"));
}

// Each row is stored text that is not a readable JSON array. It must read as no learned topics,
// and the next mark must replace it.
void GrammarCatalogueTest::damagedLearnedSetIsRewrittenAsAnArray_data()
{
    QTest::addColumn<QString>("stored");
    QTest::newRow("object") << "{}";
    QTest::newRow("bad json") << "[\"1\",";
    QTest::newRow("number") << "12";
    QTest::newRow("empty") << "";
    QTest::newRow("spaces") << "   ";
}

void GrammarCatalogueTest::damagedLearnedSetIsRewrittenAsAnArray()
{
    QFETCH(QString, stored);
    GrammarFixture f;
    ContentRepository &repo = ContentRepository::instance();
    LocalDb::instance().setMeta(QStringLiteral("grammar_learned"), stored);
    QVERIFY(repo.learnedGrammar().isEmpty());
    // The write starts from the empty set just read, so nothing of the damaged text survives in
    // the stored value.
    repo.setGrammarLearned(QStringLiteral("4"), true);
    QCOMPARE(f.storedLearned(), QStringLiteral("[\"4\"]"));
    QCOMPARE(repo.learnedGrammar(), QSet<QString> { QStringLiteral("4") });
}

QV_TEST(GrammarCatalogueTest)
#include "grammar_catalogue_test.moc"
