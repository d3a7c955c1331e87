/*
 * Checks how a typed answer is normalised and then compared with a question's accepted answers.
 * The first table fixes the normal form, the second the rules for choosing and matching
 * alternatives. Matching depends on the normal form, because both the stored and the typed text
 * may differ in case, spacing and closing marks.
 */
#include "db/question.h"
#include "quiz/typed_answer.h"
#include "support/qv_test.h"

class TypedAnswerTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void normalize_data();
    void normalize();
    void accepts_data();
    void accepts();
};

void TypedAnswerTest::normalize_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("trim, lower, trailing stop") << "  Berlin. " << "berlin";
    QTest::newRow("inner runs of space") << "der \t  Hund" << "der hund";
    QTest::newRow("no-break and ideographic space") << QString::fromUtf16(u"der\u00a0Hund\u3000ist") << "der hund ist";
    QTest::newRow("inner punctuation kept without Han") << "ja, bitte!" << "ja, bitte";
    // Marks and spaces at the end are removed as one mixed run, while the apostrophe inside the
    // word stays.
    QTest::newRow("trailing run of marks and spaces") << "Wie geht's?! ,." << "wie geht's";
    QTest::newRow("Arabic question mark") << QString::fromUtf16(u"چطوری\u061f") << QString::fromUtf16(u"چطوری");
    QTest::newRow("Arabic comma at end") << QString::fromUtf16(u"بله\u060c") << QString::fromUtf16(u"بله");
    // The non-joiner is part of how the Persian word is written, so it must neither become a space
    // nor disappear.
    QTest::newRow("zero-width non-joiner is no space") << QString::fromUtf16(u"می\u200cروم") << QString::fromUtf16(u"می\u200cروم");
    // Without Chinese characters a full-width comma inside the text becomes an ASCII one and is
    // kept. The full-width question mark goes because it stands at the end.
    QTest::newRow("full-width marks without Han") << QString::fromUtf16(u"ok\uff0cfine\uff1f") << "ok,fine";
    // Chinese characters switch to a stricter form in which spaces and marks vanish everywhere,
    // not only at the ends.
    QTest::newRow("Chinese spaces and marks removed") << QString::fromUtf16(u"我 是，学生。") << QString::fromUtf16(u"我是学生");
    // The switch covers the whole text, so the space before the Latin name goes as well, and the
    // name is still lower-cased.
    QTest::newRow("Chinese with Latin inside") << QString::fromUtf16(u"我叫 Anna。") << QString::fromUtf16(u"我叫anna");
    QTest::newRow("Chinese colon and semicolon") << QString::fromUtf16(u"注意：好；对") << QString::fromUtf16(u"注意好对");
    QTest::newRow("Chinese enumeration comma") << QString::fromUtf16(u"苹果、香蕉") << QString::fromUtf16(u"苹果香蕉");
    QTest::newRow("Unicode lower case") << QString::fromUtf16(u"ÄPFEL") << QString::fromUtf16(u"äpfel");
    // A text of marks alone becomes empty, which is why the second table has rows about empty
    // alternatives.
    QTest::newRow("only marks") << " ?! " << "";
    QTest::newRow("empty") << "" << "";
}

void TypedAnswerTest::normalize()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(normalizeTypedAnswer(text), expected);
}

void TypedAnswerTest::accepts_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QVariant>("accept"); // null: no accepted answer
    QTest::addColumn<QString>("promptDe");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    const QVariant none;
    QTest::newRow("single answer") << "fill" << QVariant("Berlin") << "" << "  berlin. " << true;
    // A bar separates alternatives, and matching one of them is enough.
    QTest::newRow("second alternative") << "fill" << QVariant("der Hund|Hund") << "" << "HUND" << true;
    QTest::newRow("first alternative") << "fill" << QVariant("der Hund|Hund") << "" << "der  hund" << true;
    QTest::newRow("wrong word") << "fill" << QVariant("der Hund|Hund") << "" << "Katze" << false;
    // Inner marks survive normalisation here, so leaving out the comma makes a different answer.
    QTest::newRow("inner comma counts") << "fill" << QVariant("ja, bitte") << "" << "ja bitte" << false;
    QTest::newRow("Chinese spacing and marks") << "fill" << QVariant(QString::fromUtf16(u"我是学生。")) << ""
                                               << QString::fromUtf16(u"我 是 学生") << true;
    // The full-width and the ASCII comma agree because both are removed from Chinese text.
    QTest::newRow("Chinese full-width vs ASCII") << "fill" << QVariant(QString::fromUtf16(u"你好，老师！")) << ""
                                                 << QString::fromUtf16(u"你好,老师") << true;
    QTest::newRow("Persian with question mark") << "fill" << QVariant(QString::fromUtf16(u"حالت خوبه")) << ""
                                                << QString::fromUtf16(u"حالت خوبه\u061f") << true;
    QTest::newRow("alternatives not trimmed but normalised") << "fill" << QVariant("Hund | Katze ") << "" << "katze" << true;
    // Only the "order" type falls back to the German prompt. A blank accept text counts as
    // missing, as the next row shows.
    QTest::newRow("order without accept uses prompt") << "order" << none << "Ich gehe nach Hause." << "ich gehe nach hause" << true;
    QTest::newRow("order with blank accept uses prompt") << "order" << QVariant("  ") << "Ich gehe." << "Ich gehe" << true;
    // Once an accept text is given it replaces the prompt, so typing the prompt itself is wrong.
    QTest::newRow("order with accept ignores prompt") << "order" << QVariant("Nach Hause gehe ich") << "Ich gehe nach Hause"
                                                      << "Ich gehe nach Hause" << false;
    QTest::newRow("fill without accept accepts nothing") << "fill" << none << "Berlin" << "Berlin" << false;
    QTest::newRow("choice without accept") << "choice" << none << "" << "" << false;
    // "a||b" has an empty middle part. An empty answer has the same normal form, so without a
    // special rule leaving the field blank would be accepted.
    QTest::newRow("two bars: empty part never matches") << "fill" << QVariant("a||b") << "" << "" << false;
    QTest::newRow("two bars: other parts still match") << "fill" << QVariant("a||b") << "" << "B" << true;
    QTest::newRow("blank part does not accept a blank answer") << "fill" << QVariant("Hund| ") << "" << "  " << false;
    // "?" is not blank as stored but is empty once normalised, so emptiness has to be judged after
    // normalising.
    QTest::newRow("mark-only part does not accept a blank answer") << "fill" << QVariant("Hund|?") << "" << "" << false;
}

void TypedAnswerTest::accepts()
{
    QFETCH(QString, type);
    QFETCH(QVariant, accept);
    QFETCH(QString, promptDe);
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    Question q;
    q.qType = type;
    q.promptDe = promptDe;
    // A null column leaves acceptAnswer unset, which keeps a missing answer apart from a blank
    // one.
    if (!accept.isNull())
        q.acceptAnswer = accept.toString();
    QCOMPARE(acceptsTypedAnswer(q, typed), accepted);
}

QV_TEST(TypedAnswerTest)
#include "typed_answer_test.moc"
