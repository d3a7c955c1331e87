/*
 * Checks fillPlaceholders against a table in which each row pins one rule with a language code, a
 * text, its arguments and the expected result. The test body switches the process-wide UI language
 * to the row's code before the call, because the digits in the result depend on it.
 */
#include "support/qv_test.h"
#include "ui/texts/fill_placeholders.h"
#include "ui/ui_language.h"

// Filling {name} placeholders of a text that was already looked up: a name the arguments lack
// leaves nothing behind, numbers take Persian digits in Persian, and what an argument puts in is
// never filled again.
class FillPlaceholdersTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs this after each data row, even a failed one, so a row's "fa" can't leak into
    // the next.
    void cleanup() { UiLanguageState::instance().resetForTest(); }
    void fills_data();
    void fills();
};

void FillPlaceholdersTest::fills_data()
{
    QTest::addColumn<QString>("ui");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QVariantMap>("args");
    QTest::addColumn<QString>("filled");
    QTest::newRow("named") << "en" << "{right} of {total} right" << QVariantMap { { "right", 3 }, { "total", 5 } } << "3 of 5 right";
    QTest::newRow("missing name empty") << "en" << "Answer: {answer}!" << QVariantMap {} << "Answer: !";
    QTest::newRow("not a word name kept") << "en" << "{a-b} and { n }" << QVariantMap { { "n", 1 } } << "{a-b} and { n }";
    // Filling {a} yields the text {b}. Although b has the value x, the result must stay {b}.
    QTest::newRow("argument not filled again") << "en" << "{a}" << QVariantMap { { "a", "{b}" }, { "b", "x" } } << "{b}";
    QTest::newRow("persian digits") << "fa" << "سؤال {n} از {total}" << QVariantMap { { "n", 2 }, { "total", 5 } } << "سؤال ۲ از ۵";
    QTest::newRow("persian digits of a numeric text") << "fa" << "{n}" << QVariantMap { { "n", "12" } } << "۱۲";
    QTest::newRow("words keep their digits") << "fa" << "{w}" << QVariantMap { { "w", "B1 Haus" } } << "B1 Haus";
    QTest::newRow("latin digits in German") << "de" << "{n} von {total}" << QVariantMap { { "n", 4 }, { "total", 5 } } << "4 von 5";
    QTest::newRow("unclosed brace") << "en" << "{n" << QVariantMap { { "n", 1 } } << "{n";
}

void FillPlaceholdersTest::fills()
{
    QFETCH(QString, ui);
    QFETCH(QString, text);
    QFETCH(QVariantMap, args);
    QFETCH(QString, filled);
    applyUiLanguageCode(ui);
    TextArgs list;
    // QVariantMap iterates in key order, so a comes before b here: replacing one argument after
    // another would turn {a} into {b} and then x, and that row would fail.
    for (auto it = args.begin(); it != args.end(); ++it)
        list.append({ it.key(), it.value() });
    QCOMPARE(fillPlaceholders(text, list), filled);
}

QV_TEST(FillPlaceholdersTest)
#include "fill_placeholders_test.moc"
