// The duel screens' mixed-direction texts as a reader sees them: the scoreboard's round counter
// reads "n of total" in the UI language's direction.
#include "match_fixture.h"

#include "support/qv_test.h"
#include "ui/ui_language.h"
#include "ui/values/digits.h"

#include <QGlyphRun>
#include <QLabel>
#include <QTextLayout>

using namespace matchtest;

namespace {

// Where the character at index is drawn in the label's line (its centre, from the left).
qreal drawnCentre(const QLabel *label, int index)
{
    QTextLayout layout(label->text(), label->font());
    QTextOption option;
    option.setTextDirection(label->layoutDirection());
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(100000);
    layout.endLayout();
    QRectF box;
    for (const QGlyphRun &run : layout.glyphRuns(index, 1))
        box |= run.boundingRect();
    return box.center().x();
}

} // namespace

class MatchTextsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void roundCounterReadsInUiDirection_data();
    void roundCounterReadsInUiDirection();
};

void MatchTextsTest::roundCounterReadsInUiDirection_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("total");
    for (const char *lang : {"fa", "en", "de"}) {
        QTest::addRow("%s round 1 of 1", lang) << lang << 0 << 1;
        QTest::addRow("%s round 3 of 6", lang) << lang << 2 << 6;
    }
}

void MatchTextsTest::roundCounterReadsInUiDirection()
{
    QFETCH(QString, lang);
    QFETCH(int, current);
    QFETCH(int, total);
    MatchFixture f(true, lang);
    f.stack.setLayoutDirection(lang == "fa" ? Qt::RightToLeft : Qt::LeftToRight);
    QJsonObject s = matchState("s");
    s.insert("current_round", current);
    s.insert("total_rounds", total);
    QVERIFY(f.openOn(s));
    auto *counter = f.named<QLabel>("roundCounter");
    QVERIFY(counter);
    QCOMPARE(counter->text().remove(QRegularExpression("[\\x{2066}-\\x{2069}]")), countOfTotal(current + 1, total));
    // The round comes first in reading order: at the right in Persian, at the left otherwise.
    const QString text = counter->text();
    const int n = int(text.indexOf(localizeDigits(current + 1)));
    const int of = int(text.lastIndexOf(localizeDigits(total)));
    QVERIFY(n >= 0 && of > n);
    if (lang == "fa")
        QVERIFY(drawnCentre(counter, n) > drawnCentre(counter, of));
    else
        QVERIFY(drawnCentre(counter, n) < drawnCentre(counter, of));
}

QV_TEST(MatchTextsTest)
#include "match_texts_test.moc"
