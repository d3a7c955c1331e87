// The rules of a shadowing take: silence, the level bar, the score, error lines, doubtful words
// and the colours of the script.
#include "support/qv_test.h"
#include "ui/theme/palette.h"
#include "ui/values/shadowing_rules.h"

// Checks the take rules as plain function calls, with no window and no server. Qt Test runs each
// slot once per row of the table filled by the _data slot of the same name, and QFETCH picks the
// values by column name and type, so a renamed column must change in both slots. Only level has no
// table. The slots share no state, so their order does not matter.
class ShadowingRulesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void silence_data();
    void silence();
    void score_data();
    void score();
    void errorLine_data();
    void errorLine();
    void doubt_data();
    void doubt();
    void wordStyle_data();
    void wordStyle();
    void segment_data();
    void segment();
    void tapped_data();
    void tapped();
    void level();
};

void ShadowingRulesTest::silence_data()
{
    QTest::addColumn<bool>("gotLevel");
    QTest::addColumn<double>("peak");
    QTest::addColumn<bool>("silent");
    // The limit itself still counts as sound: the comparison is strict, so -52.0 passes and -52.1
    // is the first silent value here.
    QTest::newRow("-52.0 is not silent") << true << -52.0 << false;
    QTest::newRow("-52.1 is silent") << true << -52.1 << true;
    // Without a reading the peak proves nothing: -160.0 lies far below the limit, yet the take
    // must not be called silent.
    QTest::newRow("no reading") << false << -160.0 << false;
    QTest::newRow("loud") << true << -20.0 << false;
}

void ShadowingRulesTest::silence()
{
    QFETCH(bool, gotLevel);
    QFETCH(double, peak);
    QFETCH(bool, silent);
    QCOMPARE(isSilentTake(gotLevel, peak), silent);
}

void ShadowingRulesTest::score_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("heard");
    QTest::addColumn<int>("percent");
    QTest::addColumn<double>("threshold");
    QTest::addColumn<bool>("passed");
    // Two of three words give 0.667, shown as 67 and above 0.65.
    QTest::newRow("2 of 3") << "Ich bin hier" << "Ich bin" << 67 << 0.65 << true;
    // Five of eight words give 0.625, which is shown as 63 and stays below 0.65.
    QTest::newRow("5 of 8") << "eins zwei drei vier fünf sechs sieben acht" << "eins zwei drei vier fünf" << 63 << 0.65 << false;
    // 3 / 4 is exact in binary, so this row tests the equal case of >= without rounding noise.
    QTest::newRow("equal to the threshold passes") << "a b c d" << "a b c" << 75 << 0.75 << true;
    // There are no script words to divide by, so the score has to be a plain 0 whatever was heard.
    QTest::newRow("empty script") << "" << "hallo" << 0 << 0.5 << false;
}

void ShadowingRulesTest::score()
{
    QFETCH(QString, script);
    QFETCH(QString, heard);
    QFETCH(int, percent);
    QFETCH(double, threshold);
    QFETCH(bool, passed);
    const double s = alignmentScore(alignWords(script, heard));
    QCOMPARE(scorePercent(s), percent);
    // The verdict uses the unrounded score. A score of 0.648 would be shown as 65 and still miss a
    // threshold of 0.65.
    QCOMPARE(s >= threshold, passed);
}

void ShadowingRulesTest::errorLine_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("line");
    const QString a140(140, QLatin1Char('a'));
    QTest::newRow("140 stays whole") << a140 << a140;
    // The cut adds no ellipsis: character 141 is simply dropped.
    QTest::newRow("141 is cut") << a140 + QLatin1Char('b') << a140;
    QTest::newRow("several lines") << "  first line \nsecond\r\nthird" << "first line";
    QTest::newRow("carriage return") << "one\rtwo" << "one";
    // Both rules meet here: the text ends at the line break, then the remaining 150 characters are
    // cut to 140.
    QTest::newRow("long first line") << QString(150, QLatin1Char('x')) + "\nnext" << QString(140, QLatin1Char('x'));
}

void ShadowingRulesTest::errorLine()
{
    QFETCH(QString, text);
    QFETCH(QString, line);
    QCOMPARE(firstErrorLine(text), line);
}

void ShadowingRulesTest::doubt_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("match");
    QTest::newRow("capital and comma") << "Bahnhof," << "bahnhof!" << true;
    QTest::newRow("apostrophe kept") << "geht's" << "Geht's" << true;
    // The curly apostrophe is not dropped from the key, so it cannot equal the spelling without
    // one.
    QTest::newRow("curly apostrophe differs") << "geht’s" << "gehts" << false;
    QTest::newRow("other word") << "Bahn" << "Bahnhof" << false;
}

void ShadowingRulesTest::doubt()
{
    QFETCH(QString, entry);
    QFETCH(QString, word);
    QFETCH(bool, match);
    // The stored entry and the script word are both turned into keys before the lookup, so case
    // and outer punctuation may differ on either side.
    QCOMPARE(doubtKeys({entry}).contains(doubtKey(word)), match);
}

void ShadowingRulesTest::wordStyle_data()
{
    const Palette &pal = Palette::dark();
    QTest::addColumn<int>("mark"); // -1 none
    QTest::addColumn<bool>("verdict");
    QTest::addColumn<bool>("doubtful");
    QTest::addColumn<bool>("cjk");
    QTest::addColumn<QColor>("color");
    QTest::addColumn<int>("underline");
    QTest::newRow("correct") << int(WordMark::correct) << true << false << false << pal.success << 0;
    QTest::newRow("wrong") << int(WordMark::wrong) << true << false << false << pal.wrong << 1;
    QTest::newRow("wrong chinese") << int(WordMark::wrong) << true << false << true << pal.wrong << 0;
    // Once there is a verdict the mark wins over the doubt: the word is doubtful too, but gets the
    // warning colour and underline 1.
    QTest::newRow("missing after take") << int(WordMark::missing) << true << true << false << pal.warning << 1;
    // Before the verdict a missing mark means nothing yet, so the doubt decides the colour and
    // underline 2.
    QTest::newRow("doubtful before take") << int(WordMark::missing) << false << true << false << QColor(251, 146, 60) << 2;
    QTest::newRow("plain before take") << int(WordMark::missing) << false << false << false << pal.text << 0;
    QTest::newRow("no mark") << -1 << false << false << true << pal.text << 0;
}

void ShadowingRulesTest::wordStyle()
{
    QFETCH(int, mark);
    QFETCH(bool, verdict);
    QFETCH(bool, doubtful);
    QFETCH(bool, cjk);
    QFETCH(QColor, color);
    QFETCH(int, underline);
    // The table carries the mark as an int, with -1 for no mark. The explicit optional gives both
    // branches a common type.
    const auto m = mark < 0 ? std::nullopt : std::optional<WordMark>(WordMark(mark));
    const ScriptWordStyle s = scriptWordStyle(m, verdict, doubtful, cjk, Palette::dark());
    QCOMPARE(s.color, color);
    QCOMPARE(int(s.underline), underline);
}

void ShadowingRulesTest::segment_data()
{
    QTest::addColumn<QList<WordMark>>("marks");
    QTest::addColumn<int>("mark");
    // One missing word outweighs the correct ones around it; in the next row wrong outweighs
    // missing.
    QTest::newRow("correct missing correct") << QList<WordMark>{WordMark::correct, WordMark::missing, WordMark::correct} << int(WordMark::missing);
    QTest::newRow("one wrong") << QList<WordMark>{WordMark::correct, WordMark::wrong, WordMark::missing} << int(WordMark::wrong);
    QTest::newRow("all correct") << QList<WordMark>{WordMark::correct, WordMark::correct} << int(WordMark::correct);
    QTest::newRow("none") << QList<WordMark>{} << -1;
}

void ShadowingRulesTest::segment()
{
    QFETCH(QList<WordMark>, marks);
    QFETCH(int, mark);
    const auto m = segmentMark(marks);
    QCOMPARE(m ? int(*m) : -1, mark);
}

void ShadowingRulesTest::tapped_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("word");
    QTest::newRow("punctuation around") << "„Hallo!“" << "Hallo";
    QTest::newRow("punctuation only") << "…" << "";
    QTest::newRow("inner apostrophe stays") << "geht's," << "geht's";
}

void ShadowingRulesTest::tapped()
{
    QFETCH(QString, text);
    QFETCH(QString, word);
    QCOMPARE(tappedWord(text), word);
}

// The level runs in a straight line from -60 to 0 and is clamped at both ends: -30 gives (-30 +
// 60) / 60 = 0.5, while -70 and 6 stay at 0 and 1.
void ShadowingRulesTest::level()
{
    QCOMPARE(micLevelOf(-70), 0.0);
    QCOMPARE(micLevelOf(-60), 0.0);
    QCOMPARE(micLevelOf(-30), 0.5);
    QCOMPARE(micLevelOf(0), 1.0);
    QCOMPARE(micLevelOf(6), 1.0);
}

QV_TEST(ShadowingRulesTest)
#include "shadowing_rules_test.moc"
