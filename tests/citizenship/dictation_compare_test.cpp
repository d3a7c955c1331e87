// The word comparison of the dictation: tokens, normalising, the alignment's marks and the score.
#include "ui/values/dictation_compare.h"
#include "support/qv_test.h"
#include "ui/values/word_tokens.h"

// Pins down the dictation's word rules from the bottom up: how text is split into words, how a
// word is normalised, how typed words are aligned with the sentence, and when the last word counts
// as finished. The functions take plain text and keep no state, so the tests are tables without
// any widget. compareDictation() receives words that typedTokens() has already split, while it
// takes the sentence as raw text.
class DictationCompareTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void compare_data();
    void compare();
    void normalize_data();
    void normalize();
    void lastWordComplete_data();
    void lastWordComplete();
    void tokens_data();
    void tokens();
    void cjkDetection_data();
    void cjkDetection();
};

namespace {

// c correct, w wrong, m misplaced, - no mark.
QString marksOf(const DictationComparison &c)
{
    QString out;
    // A mark is an optional: an empty one means the word is left without a verdict, which is not
    // the same as wrong.
    for (const auto &m : c.marks)
        out += !m ? QLatin1Char('-') : *m == DictationMark::correct ? QLatin1Char('c') : *m == DictationMark::wrong ? QLatin1Char('w') : QLatin1Char('m');
    return out;
}

} // namespace

// There is one mark for each typed word, but the score divides by the words of the sentence. "a c
// d" against "a b c d" gives three marks, "cmc", and 2 of 4, so 50 percent. A misplaced word does
// not count as correct.
void DictationCompareTest::compare_data()
{
    QTest::addColumn<QString>("reference");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("marks");
    QTest::addColumn<int>("correct");
    QTest::addColumn<int>("words");
    QTest::addColumn<int>("percent");
    QTest::newRow("case and punctuation") << "Ich bin müde." << "ICH bin müde" << "ccc" << 3 << 3 << 100;
    QTest::newRow("trailing space") << "Ich bin müde." << "ICH bin müde " << "ccc" << 3 << 3 << 100;
    QTest::newRow("left-out word") << "a b c d" << "a c d" << "cmc" << 2 << 4 << 50;
    // Only one of two swapped words is marked as misplaced: "heute" is, while "gehe" still counts,
    // which gives 2 of 3.
    QTest::newRow("swapped words") << "Ich gehe heute" << "Ich heute gehe" << "cmc" << 2 << 3 << 67;
    QTest::newRow("first word only") << "Das ist gut" << "Das" << "c" << 1 << 3 << 33;
    QTest::newRow("word not in the sentence") << "Das ist gut" << "Haus" << "w" << 0 << 3 << 0;
    // A typed token without letters or digits keeps its place in the list but gets no mark, so the
    // marks still line up with the typed tokens.
    QTest::newRow("tokens without letters") << "Das ist gut" << "Das - … ，" << "c---" << 1 << 3 << 33;
    // Each ideograph is a word of its own, and the full stop is not counted: 2 of 3.
    QTest::newRow("chinese") << "我爱你。" << "我爱" << "cc" << 2 << 3 << 67;
    // With no words to compare against the score is 0 and not a division by zero, and whatever is
    // typed is wrong.
    QTest::newRow("empty reference") << "" << "hallo welt" << "ww" << 0 << 0 << 0;
    QTest::newRow("punctuation-only reference") << "… !" << "hallo" << "w" << 0 << 0 << 0;
    QTest::newRow("nothing typed") << "Das ist gut" << "" << "" << 0 << 3 << 0;
    QTest::newRow("wrong then right") << "Ich bin müde" << "Ich war müde" << "cwc" << 2 << 3 << 67;
}

void DictationCompareTest::compare()
{
    QFETCH(QString, reference);
    QFETCH(QString, typed);
    QFETCH(QString, marks);
    QFETCH(int, correct);
    QFETCH(int, words);
    QFETCH(int, percent);
    const DictationComparison c = compareDictation(reference, typedTokens(typed));
    QCOMPARE(marksOf(c), marks);
    QCOMPARE(c.correct, correct);
    QCOMPARE(c.referenceWords, words);
    // Rounds half up to a whole percent: 2 of 3 is 66.67 and becomes 67, 1 of 3 becomes 33.
    QCOMPARE(int(std::floor(100 * c.score() + 0.5)), percent);
}

// Punctuation goes wherever it stands, also inside a word, so "z.B." becomes "zb", and the rest is
// put in lower case. A lone dash leaves an empty word, which is how tokens without letters are
// told apart.
void DictationCompareTest::normalize_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("normal");
    QTest::newRow("exclamation") << "Müde!" << "müde";
    QTest::newRow("abbreviation") << "z.B." << "zb";
    QTest::newRow("number") << "5," << "5";
    QTest::newRow("dash") << "-" << "";
    QTest::newRow("quotes") << "„Hallo“" << "hallo";
    QTest::newRow("capital sharp s") << "STRAẞE" << "straße";
}

void DictationCompareTest::normalize()
{
    QFETCH(QString, word);
    QFETCH(QString, normal);
    QCOMPARE(normalizeWord(word), normal);
}

// A word is finished once a space follows it, and an ideograph is finished at once because it is a
// whole word. Punctuation after an ideograph is a token of its own and still open. Spaces alone
// count as finished, an empty text does not.
void DictationCompareTest::lastWordComplete_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("complete");
    QTest::newRow("empty") << "" << false;
    QTest::newRow("word being typed") << "Ich bin müd" << false;
    QTest::newRow("after a space") << "Ich bin müd " << true;
    QTest::newRow("ideograph") << "我爱" << true;
    QTest::newRow("punctuation after ideograph") << "我爱，" << false;
    QTest::newRow("only spaces") << "   " << true;
}

void DictationCompareTest::lastWordComplete()
{
    QFETCH(QString, text);
    QFETCH(bool, complete);
    QCOMPARE(isLastWordComplete(text, typedTokens(text)), complete);
}

// The two splitters differ on Chinese text: typed text keeps the punctuation, as in "。" or "Qt。",
// while the sentence drops it, so it never adds a word to be matched. In text without ideographs
// an attached comma stays with its word in both.
void DictationCompareTest::tokens_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QStringList>("reference");
    QTest::newRow("empty") << "" << QStringList() << QStringList();
    QTest::newRow("runs of spaces") << "  a   b  " << QStringList{"a", "b"} << QStringList{"a", "b"};
    QTest::newRow("attached comma") << "Hallo, Welt" << QStringList{"Hallo,", "Welt"} << QStringList{"Hallo,", "Welt"};
    QTest::newRow("chinese") << "我爱你。" << QStringList{"我", "爱", "你", "。"} << QStringList{"我", "爱", "你"};
    QTest::newRow("latin in chinese") << "我用Qt。" << QStringList{"我", "用", "Qt。"} << QStringList{"我", "用", "Qt"};
}

void DictationCompareTest::tokens()
{
    QFETCH(QString, text);
    QFETCH(QStringList, typed);
    QFETCH(QStringList, reference);
    QCOMPARE(typedTokens(text), typed);
    QCOMPARE(tokenizeWords(text), reference);
}

// Only ideographs count, including those of extension A and the compatibility block. Kana and
// full-width punctuation alone do not.
void DictationCompareTest::cjkDetection_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("cjk");
    QTest::newRow("german") << "Guten Tag" << false;
    QTest::newRow("basic block") << "你好" << true;
    QTest::newRow("extension A") << QString(QChar(0x3400)) << true;
    QTest::newRow("compatibility") << QString(QChar(0xFA00)) << true;
    QTest::newRow("kana") << "ひらがな" << false;
    QTest::newRow("full-width punctuation") << "，。" << false;
}

void DictationCompareTest::cjkDetection()
{
    QFETCH(QString, text);
    QFETCH(bool, cjk);
    QCOMPARE(hasCjk(text), cjk);
}

QV_TEST(DictationCompareTest)
#include "dictation_compare_test.moc"
