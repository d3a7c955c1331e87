// The live quiz's shared views: the board list and podium from board rows, the option styles,
// the time bar's share and colours.
#include "live_fixture.h"

#include <QImage>
#include <QPainter>

using namespace livetest;

namespace {

// Ranks start at 1, names follow them, and the score falls by 100 per row from 900. The second row
// is marked as the player's own, which boardAndPodium() checks as index 1.
QList<QJsonObject> boardOf(int rows)
{
    QList<QJsonObject> out;
    for (int i = 0; i < rows; ++i)
        out << QJsonObject { { "rank", i + 1 }, { "name", QStringLiteral("P%1").arg(i + 1) }, { "score", 900 - i * 100 },
            { "id", 100 + i }, { "is_me", i == 1 } };
    return out;
}

} // namespace

class LiveViewsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { applyUiLanguageCode(QStringLiteral("en")); }
    void boardAndPodium_data();
    void boardAndPodium();
    void rankText_data();
    void rankText();
    void optionStyles_data();
    void optionStyles();
    void timeBar_data();
    void timeBar();
};

// A limit of 0 means no limit, as the row with two entries shows both. The places are listed from
// left to right with the winner in the middle: 2, 1, 3. The podium gets the whole board, so the
// limit does not touch it, and twelve rows still give three places.
void LiveViewsTest::boardAndPodium_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("limit");
    QTest::addColumn<int>("shown");
    QTest::addColumn<QList<int>>("places");
    QTest::newRow("empty") << 0 << 0 << 0 << QList<int>();
    QTest::newRow("two rows") << 2 << 0 << 2 << QList<int> { 2, 1 };
    QTest::newRow("limit above rows") << 3 << 10 << 3 << QList<int> { 2, 1, 3 };
    QTest::newRow("limit below rows") << 12 << 5 << 5 << QList<int> { 2, 1, 3 };
}

void LiveViewsTest::boardAndPodium()
{
    QFETCH(int, rows);
    QFETCH(int, limit);
    QFETCH(int, shown);
    QFETCH(QList<int>, places);
    // Persian is laid out from right to left, which would mirror the podium and swap second and
    // third place; it therefore has to keep its own left-to-right direction.
    applyUiLanguageCode(QStringLiteral("fa"));
    const QList<QJsonObject> board = boardOf(rows);
    LiveBoardList list(board, limit);
    QCOMPARE(list.rowCount(), shown);
    // The row widgets are counted as well, so the list cannot report a number of rows it did not
    // build.
    QCOMPARE(list.findChildren<QWidget *>(QStringLiteral("liveBoardRow")).size(), shown);
    if (shown > 1)
        QVERIFY(list.isOwnRow(1));
    LivePodium podium(board);
    QCOMPARE(podium.places(), places);
    QCOMPARE(podium.layoutDirection(), Qt::LeftToRight);
}

// A rank may come as a number or as text. 1 to 3 become medals in any language, higher ranks are
// written in the language's digits, and a rank that is absent or not a number gives "0".
void LiveViewsTest::rankText_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QJsonValue>("rank");
    QTest::addColumn<QString>("text");
    QTest::newRow("1") << "en" << QJsonValue(1) << QString::fromUtf8("🥇");
    QTest::newRow("text 2") << "en" << QJsonValue("2") << QString::fromUtf8("🥈");
    QTest::newRow("3") << "fa" << QJsonValue(3.0) << QString::fromUtf8("🥉");
    QTest::newRow("4 en") << "en" << QJsonValue(4) << "4";
    QTest::newRow("4 fa") << "fa" << QJsonValue(4) << QString::fromUtf8("۴");
    QTest::newRow("14 fa") << "fa" << QJsonValue("14") << QString::fromUtf8("۱۴");
    QTest::newRow("absent") << "en" << QJsonValue() << "0";
    QTest::newRow("unreadable") << "en" << QJsonValue("first") << "0";
}

void LiveViewsTest::rankText()
{
    QFETCH(QString, lang);
    QFETCH(QJsonValue, rank);
    QFETCH(QString, text);
    applyUiLanguageCode(lang);
    QCOMPARE(liveRankText(rank), text);
    LiveBoardList list({ QJsonObject { { "rank", rank }, { "name", "<b>Ali</b>" } } });
    // The list must show the same text as the free function, so the two cannot drift apart.
    QCOMPARE(list.rankText(0), text);
}

// There are four styles, and further options start again from the first: index 4 gives 4 % 4 = 0,
// red, and index 5 gives blue.
void LiveViewsTest::optionStyles_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("style");
    QTest::newRow("0") << 0 << "red";
    QTest::newRow("1") << 1 << "blue";
    QTest::newRow("2") << 2 << "yellow";
    QTest::newRow("3") << 3 << "green";
    QTest::newRow("fifth") << 4 << "red";
    QTest::newRow("sixth") << 5 << "blue";
}

void LiveViewsTest::optionStyles()
{
    QFETCH(int, index);
    QFETCH(QString, style);
    QCOMPARE(liveOptionStyle(index).name, style);
    if (style == QLatin1String("red")) {
        QCOMPARE(liveOptionStyle(index).symbol, LiveOptionStyle::Symbol::triangle);
        QCOMPARE(liveOptionStyle(index).main, QColor(0xDC2626));
    }
    // The tile draws its style's gradient (its bottom colour near the card's foot).
    LiveOptionTileLook look;
    look.index = index;
    look.text = QStringLiteral("Option");
    QImage image(200, 140, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    LiveOptionTilePainter(look).paint(p, QRectF(0, 0, 200, 140));
    // Painting has to be finished before the image's pixels are read.
    p.end();
    const QRectF card = LiveOptionTilePainter::cardIn(QRectF(0, 0, 200, 140));
    // The point lies inside the card, 30 pixels from its left edge and 6 above its foot, where the
    // gradient is close to the style's main colour. It has not quite reached it, so each channel
    // may differ by less than 40.
    const QColor foot = image.pixelColor(QPoint(int(card.left() + 30), int(card.bottom() - 6)));
    const QColor main = liveOptionStyle(index).main;
    QVERIFY2(qAbs(foot.red() - main.red()) < 40 && qAbs(foot.green() - main.green()) < 40
            && qAbs(foot.blue() - main.blue()) < 40,
        qPrintable(foot.name()));
}

// The bar is 100 units wide, so the width is the share in percent once it is held between 0 and 1:
// 1.7 fills 100, and -0.3 fills nothing.
void LiveViewsTest::timeBar_data()
{
    QTest::addColumn<double>("share");
    QTest::addColumn<bool>("urgent");
    QTest::addColumn<double>("width");
    QTest::newRow("half") << 0.5 << false << 50.0;
    QTest::newRow("above 1 held") << 1.7 << false << 100.0;
    QTest::newRow("below 0 held") << -0.3 << true << 0.0;
    QTest::newRow("urgent") << 0.1 << true << 10.0;
}

void LiveViewsTest::timeBar()
{
    QFETCH(double, share);
    QFETCH(bool, urgent);
    QFETCH(double, width);
    const LiveTimeBarPainter painter(share, urgent, false);
    QCOMPARE(painter.fillRect(QRectF(0, 0, 100, 16)).width(), width);
    QCOMPARE(painter.fillColours()[1], urgent ? QColor(0xE11D48) : painter.fillColours()[1]);
    // From the start edge: the right one in right-to-left.
    const LiveTimeBarPainter rtl(share, urgent, true);
    // In right-to-left the fill hangs on the right edge and grows to the left: a share of 0.5
    // covers 50 to 100. The right edge stays at 100 even when the fill is empty.
    QCOMPARE(rtl.fillRect(QRectF(0, 0, 100, 16)).right(), 100.0);
}

QV_TEST(LiveViewsTest)
#include "live_views_test.moc"
