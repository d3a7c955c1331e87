/*
 * Tests the rules that decide how quiz texts are shown: shortening quoted right-to-left passages,
 * text direction, isolating Latin runs, option order, and the language of explanations and
 * translations. Most are free functions on strings; the last two are methods of Question that take
 * the language as an argument. Each rule has a table of inputs and expected results and a short
 * test that compares one row. No page, database or interface language is set up. The shuffle is
 * the only rule with state of its own, a random generator that can be seeded.
 */
#include "db/question.h"
#include "ui/values/quiz_text_rules.h"
#include "support/qv_test.h"

class QuizTextRulesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void quotedPassage_data();
    void quotedPassage();
    void earlyLesson_data();
    void earlyLesson();
    void direction_data();
    void direction();
    void latinRuns_data();
    void latinRuns();
    void order_data();
    void order();
    void orderIsAPermutationAndSeedable();
    void explanation_data();
    void explanation();
    void promptTranslation_data();
    void promptTranslation();
};

// A passage is found when right-to-left text stands in quotation marks and there is other text
// around it. Whatever the original marks were, the shortened prompt has curly quotes around an
// ellipsis.
void QuizTextRulesTest::quotedPassage_data()
{
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("shortened");
    QTest::addColumn<QString>("passage");
    // The spaces just inside the quotes are dropped from the passage.
    QTest::newRow("curly quotes") << QString::fromUtf16(u"Was bedeutet \u201C سلام دوست \u201D auf Deutsch?") << true
                                  << QString::fromUtf16(u"Was bedeutet \u201C\u2026\u201D auf Deutsch?")
                                  << QString::fromUtf16(u"سلام دوست");
    QTest::newRow("guillemets") << QString::fromUtf16(u"Übersetze «من خوبم»") << true
                                << QString::fromUtf16(u"Übersetze \u201C\u2026\u201D")
                                << QString::fromUtf16(u"من خوبم");
    // Chinese text around the quotes is enough, so what remains does not have to be Latin.
    QTest::newRow("straight quotes, Chinese around")
        << QString::fromUtf16(u"翻译 \"کتاب\"") << true << QString::fromUtf16(u"翻译 \u201C\u2026\u201D")
        << QString::fromUtf16(u"کتاب");
    // Quotation marks alone are not enough: the quoted word is German and reads left to right.
    QTest::newRow("German quote") << "Sag \"Hallo\" bitte" << false << ""
                                  << "";
    // Outside the quotes only a question mark remains, so the shortened prompt would say nothing
    // and the text is left as it is.
    QTest::newRow("nothing Latin left") << QString::fromUtf16(u"«سلام»؟") << false << ""
                                        << "";
    QTest::newRow("no quotes") << QString::fromUtf16(u"Was ist سلام?") << false << ""
                               << "";
}

void QuizTextRulesTest::quotedPassage()
{
    QFETCH(QString, prompt);
    QFETCH(bool, found);
    QFETCH(QString, shortened);
    QFETCH(QString, passage);
    const std::optional<QuotedSpan> span = quotedRtlSpan(prompt);
    QCOMPARE(span.has_value(), found);
    // Rows without a passage have empty placeholders in the last two columns. They are skipped,
    // because reading an empty optional is undefined.
    if (found)
        QCOMPARE(*span, (QuotedSpan { shortened, passage }));
}

// Lessons up to 8 of level A1 count as early. The number may be in Persian or Latin digits, and
// the space before it may be left out.
void QuizTextRulesTest::earlyLesson_data()
{
    QTest::addColumn<QString>("level");
    QTest::addColumn<QString>("subcategory");
    QTest::addColumn<bool>("early");
    QTest::newRow("Persian lesson 8") << "A1" << QString::fromUtf16(u"درس ۸") << true;
    // Both digits must be read: taking only the first would make this lesson 1 and so early.
    QTest::newRow("Persian lesson 12") << "A1" << QString::fromUtf16(u"درس ۱۲") << false;
    QTest::newRow("Lesson 9") << "A1"
                              << "Lesson 9" << false;
    QTest::newRow("Lesson 3 no space") << "A1"
                                       << "Lesson3: Farben" << true;
    // The word is matched with its capital letter, so this is not taken as a lesson.
    QTest::newRow("lower case lesson") << "A1"
                                       << "lesson 3" << false;
    QTest::newRow("A2") << "A2"
                        << "Lesson 1" << false;
    QTest::newRow("no subcategory") << "A1" << QString() << false;
}

void QuizTextRulesTest::earlyLesson()
{
    QFETCH(QString, level);
    QFETCH(QString, subcategory);
    QFETCH(bool, early);
    // A null string in the table stands for no subcategory and is passed as nullopt; an empty but
    // non-null string would be passed on as a value.
    QCOMPARE(isEarlyA1Lesson(level, subcategory.isNull() ? std::nullopt : std::optional<QString>(subcategory)), early);
}

// Digits, brackets and emoji do not settle the direction; the first letter after them does. Text
// without a letter, the empty string included, reads left to right.
void QuizTextRulesTest::direction_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("rtl");
    QTest::newRow("digits then Persian") << QString::fromUtf16(u"12 سیب") << true;
    QTest::newRow("German word in brackets") << "(Apfel)" << false;
    QTest::newRow("digits alone") << "2024" << false;
    QTest::newRow("Chinese") << QString::fromUtf16(u"你好") << false;
    // The emoji is outside the basic plane and takes two UTF-16 units, so code that looks at
    // single QChars meets a surrogate pair before the Persian letters.
    QTest::newRow("emoji then Persian") << QString::fromUtf16(u"\U0001F600 سلام") << true;
    QTest::newRow("empty") << "" << false;
}

void QuizTextRulesTest::direction()
{
    QFETCH(QString, text);
    QFETCH(bool, rtl);
    QCOMPARE(optionTextDirection(text), rtl ? Qt::RightToLeft : Qt::LeftToRight);
}

// Latin text inside right-to-left text is wrapped in an isolate so that its words and punctuation
// keep their order.
void QuizTextRulesTest::latinRuns_data()
{
    // U+2066 opens a left-to-right isolate and U+2069 closes it. Both are invisible, so they are
    // built from their codes to keep the expected strings readable.
    const QString lri(QChar(0x2066));
    const QString pdi(QChar(0x2069));
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("pure German unchanged") << "z. B. der Hund"
                                           << "z. B. der Hund";
    // The whole phrase gets one isolate, with its dots and inner spaces. The spaces next to the
    // Persian words stay outside. Wrapping each word by itself could let the words change places.
    QTest::newRow("phrase with abbreviation inside Persian")
        << QString::fromUtf16(u"مثلاً z. B. der Hund یعنی سگ")
        << QString::fromUtf16(u"مثلاً ") + lri + "z. B. der Hund" + pdi + QString::fromUtf16(u" یعنی سگ");
    // An arrow between two Latin words belongs to the run; split in two, the forms could appear in
    // reverse order.
    QTest::newRow("arrow joins") << QString::fromUtf16(u"فعل gehen → ging است")
                                 << QString::fromUtf16(u"فعل ") + lri + QString::fromUtf16(u"gehen → ging") + pdi
            + QString::fromUtf16(u" است");
}

void QuizTextRulesTest::latinRuns()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(isolateLatinRuns(text), expected);
}

// Lists that must keep their stored order. One true/false or yes word is enough, even with other
// options beside it, and so are bracketed letters. With one option or none there is nothing to
// move.
void QuizTextRulesTest::order_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<bool>("kept");
    QTest::newRow("true/false of three") << QStringList { "True", "False", "Not given" } << true;
    QTest::newRow("Chinese yes of three") << QStringList { QString::fromUtf16(u"对"), "b", "c" } << true;
    QTest::newRow("letter placeholders") << QStringList { "[A]", "[B]", "[C]", "[D]" } << true;
    QTest::newRow("one option") << QStringList { "x" } << true;
    QTest::newRow("empty") << QStringList {} << true;
}

void QuizTextRulesTest::order()
{
    QFETCH(QStringList, options);
    QFETCH(bool, kept);
    // optionOrder returns indexes into the list, so an unchanged order is 0, 1, 2 and so on, and
    // an empty list for no options.
    QList<int> identity;
    for (int i = 0; i < options.size(); ++i)
        identity << i;
    // A shuffle of three options leaves them in place about once in six tries, so a single round
    // could pass by luck. Twenty rounds in a row practically cannot.
    for (int round = 0; round < 20; ++round)
        QCOMPARE(optionOrder(options) == identity, kept);
}

// Checks three things on a list that may be shuffled: the same seed gives the same order, no index
// is lost or doubled, and the order does change.
void QuizTextRulesTest::orderIsAPermutationAndSeedable()
{
    const QStringList options { "a", "b", "c", "d" };
    seedQuizShuffle(7);
    const QList<int> first = optionOrder(options);
    // The first call has advanced the generator, so it is seeded again to start from the same
    // point.
    seedQuizShuffle(7);
    QCOMPARE(optionOrder(options), first);
    QList<int> sorted = first;
    // Sorting a permutation of four indexes must give 0, 1, 2, 3; a repeated or absent index would
    // show here.
    std::sort(sorted.begin(), sorted.end());
    QCOMPARE(sorted, (QList<int> { 0, 1, 2, 3 }));
    // Over many rounds a four-option list is shuffled, not left as stored.
    bool moved = false;
    // A fair shuffle of four options leaves them in place once in 24 times, so one unmoved round
    // proves nothing. The loop stops at the first order that differs.
    for (int round = 0; round < 50 && !moved; ++round)
        moved = optionOrder(options) != QList<int> { 0, 1, 2, 3 };
    QVERIFY(moved);
}

// German tries German, English, then Persian; English tries English, then Persian; Persian takes
// only its own text. Another language such as zh reads the English one.
void QuizTextRulesTest::explanation_data()
{
    QTest::addColumn<QString>("fa");
    QTest::addColumn<QString>("en");
    QTest::addColumn<QString>("de");
    QTest::addColumn<QString>("ui");
    QTest::addColumn<QString>("expected");
    QTest::newRow("fa") << "F"
                        << "E"
                        << "D"
                        << "fa"
                        << "F";
    QTest::newRow("fa only Persian") << ""
                                     << "E"
                                     << "D"
                                     << "fa"
                                     << "";
    // The English text is a single space. The opt helper in the test passes it on as a value, so
    // it is Question that must treat it as blank and move on to Persian.
    QTest::newRow("en falls back to fa") << "F"
                                         << " "
                                         << "D"
                                         << "en"
                                         << "F";
    QTest::newRow("de falls to en") << "F"
                                    << "E"
                                    << ""
                                    << "de"
                                    << "E";
    QTest::newRow("de falls to fa") << "F"
                                    << ""
                                    << ""
                                    << "de"
                                    << "F";
    QTest::newRow("overlay reads English") << "F"
                                           << "E"
                                           << "D"
                                           << "zh"
                                           << "E";
    QTest::newRow("none") << ""
                          << ""
                          << ""
                          << "de"
                          << "";
}

void QuizTextRulesTest::explanation()
{
    QFETCH(QString, fa);
    QFETCH(QString, en);
    QFETCH(QString, de);
    QFETCH(QString, ui);
    QFETCH(QString, expected);
    Question q;
    // An empty table cell becomes nullopt, for the inputs and for the expected result alike, so an
    // empty expectation means no explanation at all.
    const auto opt = [](const QString &t) { return t.isEmpty() ? std::nullopt : std::optional<QString>(t); };
    q.explanationFa = opt(fa);
    q.explanationEn = opt(en);
    q.explanationDe = opt(de);
    QCOMPARE(q.explanationFor(ui), opt(expected));
}

// Unlike explanations, a translation does not fall back to another language: if the text for the
// chosen language is blank, there is none. German has none because the prompt itself is German.
void QuizTextRulesTest::promptTranslation_data()
{
    QTest::addColumn<QString>("fa");
    QTest::addColumn<QString>("en");
    QTest::addColumn<QString>("ui");
    QTest::addColumn<QString>("expected"); // empty: none
    QTest::newRow("fa reads Persian") << "F"
                                      << "E"
                                      << "fa"
                                      << "F";
    QTest::newRow("en reads English") << "F"
                                      << "E"
                                      << "en"
                                      << "E";
    QTest::newRow("de has none") << "F"
                                 << "E"
                                 << "de"
                                 << "";
    QTest::newRow("overlay reads English") << "F"
                                           << "E"
                                           << "zh"
                                           << "E";
    QTest::newRow("en never falls to Persian") << "F"
                                               << ""
                                               << "en"
                                               << "";
    // The Persian text is only spaces; the result is none, although an English one is there.
    QTest::newRow("blank is none") << "  "
                                   << "E"
                                   << "fa"
                                   << "";
    // Surrounding spaces are removed from the result, not just ignored in the test for blank.
    QTest::newRow("trimmed") << " F "
                             << "E"
                             << "fa"
                             << "F";
}

void QuizTextRulesTest::promptTranslation()
{
    QFETCH(QString, fa);
    QFETCH(QString, en);
    QFETCH(QString, ui);
    QFETCH(QString, expected);
    Question q;
    const auto opt = [](const QString &t) { return t.isEmpty() ? std::nullopt : std::optional<QString>(t); };
    q.promptFa = opt(fa);
    q.promptEn = opt(en);
    QCOMPARE(q.promptTranslation(ui), opt(expected));
}

QV_TEST(QuizTextRulesTest)
#include "quiz_text_rules_test.moc"
