/*
 * Checks how a text is cut into words, how a spoken text is laid against the expected one, and how
 * known phrases are picked out of Chinese text. The tests build on each other: tokenizing and
 * normalizing are tested alone first, and aligning then shows both at work. marks() and texts()
 * reduce the aligned words to short values that fit in a table row. The functions are called with
 * plain values, and the tests share no state.
 */
#include "support/qv_test.h"
#include "ui/values/text_alignment.h"
#include "ui/values/word_tokens.h"

namespace {

// One letter per expected word: c correct, w wrong, m missing.
QString marks(const QList<AlignedWord> &words)
{
    // The letters stand in the order of the expected words, one for each. A spoken word that fits
    // nowhere leaves no letter.
    QString out;
    for (const AlignedWord &w : words)
        out += w.mark == WordMark::correct ? QLatin1Char('c') : w.mark == WordMark::wrong ? QLatin1Char('w') : QLatin1Char('m');
    return out;
}

// Gives the words as the result spells them, to show that normalizing is used for comparing only.
QStringList texts(const QList<AlignedWord> &words)
{
    QStringList out;
    for (const AlignedWord &w : words)
        out << w.text;
    return out;
}

} // namespace

class TextAlignmentTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void tokenize_data();
    void tokenize();
    void normalizeToken_data();
    void normalizeToken();
    void align_data();
    void align();
    void expectedWordsKeepTheirSpelling();
    void knownPhrases_data();
    void knownPhrases();
};

// Two ways of cutting. A text without Han characters is split at white space, and punctuation
// stays on its word. With a Han character in it, each such character is a word of its own and
// punctuation drops out.
void TextAlignmentTest::tokenize_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("words");
    QTest::newRow("spaces") << "  Ich  bin\tda " << QStringList{"Ich", "bin", "da"};
    QTest::newRow("punctuation stays on Latin words") << "Hallo, Welt!" << QStringList{"Hallo,", "Welt!"};
    // U+00A0 looks like a space but is another character, so splitting at plain spaces alone would
    // miss it.
    QTest::newRow("no-break space splits") << QString::fromUtf16(u"a\u00a0b") << QStringList{"a", "b"};
    QTest::newRow("Han characters are words") << QString::fromUtf16(u"我是学生。") << QStringList{"我", "是", "学", "生"};
    // The Latin letters between Han characters stay together as one word.
    QTest::newRow("Chinese with Latin") << QString::fromUtf16(u"我叫Anna，你呢？")
                                        << QStringList{"我", "叫", "Anna", "你", "呢"};
    QTest::newRow("Chinese quotes and brackets") << QString::fromUtf16(u"“好”（对）《书》")
                                                 << QStringList{"好", "对", "书"};
    // U+F900 lies outside the main Han block and must still count as Han, which is why the x is
    // cut off. The escape takes exactly four digits, so the x is a letter of its own.
    QTest::newRow("compatibility ideograph") << QString::fromUtf16(u"\uf900x") << QStringList{QString::fromUtf16(u"\uf900"), "x"};
    // The full-width comma does not make a text Chinese. Without a Han character nothing is cut
    // here, and the result is one word.
    QTest::newRow("full-width comma kept without Han") << QString::fromUtf16(u"ja，bitte") << QStringList{QString::fromUtf16(u"ja，bitte")};
    QTest::newRow("empty") << "" << QStringList{};
    QTest::newRow("only spaces") << " \n " << QStringList{};
}

void TextAlignmentTest::tokenize()
{
    QFETCH(QString, text);
    QFETCH(QStringList, words);
    QCOMPARE(tokenizeWords(text), words);
}

// Normalizing makes letters small and removes a short list of marks: full stop, exclamation mark,
// comma, question mark, and the Arabic question mark and comma. Other signs, such as an apostrophe
// or a semicolon, stay and so count in a comparison.
void TextAlignmentTest::normalizeToken_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("expected");
    QTest::newRow("case and stop") << "Hause." << "hause";
    QTest::newRow("all listed marks") << QString::fromUtf16(u"a.!?\u061f\u060c,b") << "ab";
    QTest::newRow("other marks kept") << "geht's;" << "geht's;";
}

void TextAlignmentTest::normalizeToken()
{
    QFETCH(QString, word);
    QFETCH(QString, expected);
    // The leading colons are needed, since the plain name means this test slot inside the class.
    QCOMPARE(::normalizeToken(word), expected);
}

// The score is the number of correct words divided by the number of expected ones: three of four
// give 0.75. Extra spoken words cost nothing.
void TextAlignmentTest::align_data()
{
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("spoken");
    QTest::addColumn<QString>("marks");
    QTest::addColumn<double>("score");
    QTest::newRow("same words, case and stop ignored") << "Ich bin hier." << "ich bin hier" << "ccc" << 1.0;
    QTest::newRow("third of four left out") << "Ich gehe nach Hause" << "ich gehe Hause" << "ccmc" << 0.75;
    QTest::newRow("extra spoken word not listed") << "Ich bin hier" << "ich bin sehr hier" << "ccc" << 1.0;
    QTest::newRow("extra words at both ends") << "bin hier" << "also ich bin hier ja" << "cc" << 1.0;
    // A word said in place of another is marked wrong once, not as one missing and one extra.
    QTest::newRow("second word replaced") << "Ich bin hier" << "ich war hier" << "cwc" << 2.0 / 3;
    QTest::newRow("spoken punctuation ignored") << "Ja bitte" << "Ja, bitte!" << "cc" << 1.0;
    QTest::newRow("empty spoken: all missing") << "Guten Morgen Anna" << "" << "mmm" << 0.0;
    // With no expected words the score is 0; there is nothing to divide by.
    QTest::newRow("empty expected") << "" << "hallo" << "" << 0.0;
    QTest::newRow("both empty") << "" << "" << "" << 0.0;
    QTest::newRow("first word missing") << "Guten Morgen" << "Morgen" << "mc" << 0.5;
    // One "das" was spoken for two. The marks give it to the second and call the first missing, so
    // the tie between two equal alignments is settled here.
    QTest::newRow("repeated word") << "das das Haus" << "das Haus" << "mcc" << 2.0 / 3;
    // Each Han character is a word, so one wrong character costs a quarter of the score and not
    // the whole sentence.
    QTest::newRow("Chinese character wrong alone") << QString::fromUtf16(u"我是学生。") << QString::fromUtf16(u"我是雪生")
                                                  << "ccwc" << 0.75;
    QTest::newRow("Chinese character missing") << QString::fromUtf16(u"你好吗") << QString::fromUtf16(u"你吗") << "cmc"
                                              << 2.0 / 3;
    QTest::newRow("Persian with Arabic question mark") << QString::fromUtf16(u"حالت خوبه؟") << QString::fromUtf16(u"حالت خوبه")
                                                      << "cc" << 1.0;
    // Two expected words against three spoken ones: both are wrong rather than missing, and the
    // third spoken word is not listed.
    QTest::newRow("everything different") << "eins zwei" << "drei vier fünf" << "ww" << 0.0;
}

void TextAlignmentTest::align()
{
    QFETCH(QString, expected);
    QFETCH(QString, spoken);
    QFETCH(QString, marks);
    QFETCH(double, score);
    const QList<AlignedWord> words = alignWords(expected, spoken);
    // The colons reach the helper function, because the fetched column of the same name hides it.
    QCOMPARE(::marks(words), marks);
    // QCOMPARE allows a tiny difference between doubles, so a score such as 2.0 / 3 need not match
    // to the last bit.
    QCOMPARE(alignmentScore(words), score);
    // Each expected word gets exactly one entry, however many words were spoken.
    QCOMPARE(words.size(), tokenizeWords(expected).size());
    for (const AlignedWord &w : words)
        QCOMPARE(isCorrectWord(w), w.mark == WordMark::correct);
}

void TextAlignmentTest::expectedWordsKeepTheirSpelling()
{
    // "Tag," matches "tag" but keeps its capital and its comma in the result. "Müller!" was not
    // spoken and is still listed, as missing.
    const QList<AlignedWord> words = alignWords(QStringLiteral("Guten Tag, Frau Müller!"), QStringLiteral("guten tag frau"));
    QCOMPARE(texts(words), (QStringList{"Guten", "Tag,", "Frau", "Müller!"}));
    QCOMPARE(marks(words), QStringLiteral("cccm"));
}

// The text is walked from the start, and at each place the longest known phrase is taken. What
// isn't known is gathered into one segment until the next known phrase begins.
void TextAlignmentTest::knownPhrases_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("known");
    // Segments as "+text" (known) or "-text" (unknown).
    QTest::addColumn<QStringList>("segments");
    const QString s = QString::fromUtf16(u"图书馆员在");
    // The shorter phrase is known too, but the one with four characters wins, and the last
    // character is left over.
    QTest::newRow("four known then one unknown") << s << QStringList{QString::fromUtf16(u"图书馆员"), QString::fromUtf16(u"图书")}
                                                 << QStringList{QString::fromUtf16(u"+图书馆员"), QString::fromUtf16(u"-在")};
    QTest::newRow("longest first") << QString::fromUtf16(u"中国人") << QStringList{QString::fromUtf16(u"中国"), QString::fromUtf16(u"中国人")}
                                   << QStringList{QString::fromUtf16(u"+中国人")};
    // "Hi" is among the known phrases and still comes out unknown, because only Chinese text is
    // looked up. It shares a segment with the comma after it.
    QTest::newRow("Latin and punctuation unknown") << QString::fromUtf16(u"Hi，你好! ok") << QStringList{QString::fromUtf16(u"你好"), "Hi"}
                                                   << QStringList{QString::fromUtf16(u"-Hi，"), QString::fromUtf16(u"+你好"), "-! ok"};
    // The whole text is a known phrase, but with seven characters it is longer than the search
    // tries, so it is never found.
    QTest::newRow("no more than six characters") << QString::fromUtf16(u"一二三四五六七") << QStringList{QString::fromUtf16(u"一二三四五六七")}
                                                 << QStringList{QString::fromUtf16(u"-一二三四五六七")};
    QTest::newRow("six characters") << QString::fromUtf16(u"一二三四五六七") << QStringList{QString::fromUtf16(u"一二三四五六")}
                                    << QStringList{QString::fromUtf16(u"+一二三四五六"), QString::fromUtf16(u"-七")};
    // This character takes two UTF-16 units. It has to be looked up and cut as one, or the segment
    // would end in half a character.
    QTest::newRow("supplementary Han character") << QString::fromUtf16(u"\U00020000好") << QStringList{QString::fromUtf16(u"\U00020000")}
                                                 << QStringList{QString::fromUtf16(u"+\U00020000"), QString::fromUtf16(u"-好")};
    QTest::newRow("empty") << "" << QStringList{} << QStringList{};
}

void TextAlignmentTest::knownPhrases()
{
    QFETCH(QString, text);
    QFETCH(QStringList, known);
    QFETCH(QStringList, segments);
    QStringList got;
    // The parentheses are needed: without them the text would be added to the minus sign only, and
    // a known segment would give a bare plus. The set drops the order of the phrases, so the
    // longest one can't win just by being listed first.
    for (const PhraseSegment &seg : groupKnownPhrases(text, QSet<QString>(known.begin(), known.end())))
        got << (seg.known ? QLatin1Char('+') : QLatin1Char('-')) + seg.text;
    QCOMPARE(got, segments);
}

QV_TEST(TextAlignmentTest)
#include "text_alignment_test.moc"
