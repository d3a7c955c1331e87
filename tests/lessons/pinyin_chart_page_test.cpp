/*
 * Drives the whole pinyin chart page as a user would, with clicks, typing and resizing, and checks
 * its widgets and its state object. The page loads its chart after it is shown and rebuilds parts
 * of itself later, so the tests poll for a widget or for the data before they touch it. Widgets
 * are found by object name or by type, which makes those names part of what the page must keep.
 * Speech is caught by a recorder in place of the real speaker, so a test can also prove that
 * nothing was spoken.
 */
#include "core/app_paths.h"
#include "core/ui_language_state.h"
#include "lessons/pinyin/pinyin_chart_page.h"
#include "support/qv_test.h"
#include "support/test_env.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>

namespace {

// Collects one entry per tone chip, in the order of the card's children. A chip without an example
// adds an empty string, so the length still shows the number of chips.
QStringList chartChipExamples(QWidget *card)
{
    QStringList examples;
    for (auto *chip : card->findChildren<PinyinToneChip *>())
        examples << chip->example();
    return examples;
}

// Returns null until the page has built the card, which is why callers wait for it or for the data
// first.
QWidget *chartSelectedCard(PinyinChartPage &page)
{
    return page.findChild<QWidget *>(QStringLiteral("pinyinSelectedCard"));
}

// Stands in for the speaker and keeps the spoken texts in order.
struct ChartSpeaker {
    QStringList spoken;
    std::function<void(const QString &)> hook()
    {
        // The function holds a pointer to this recorder, so the recorder must outlive the page.
        // The tests declare it before the page, which makes it the later one to be destroyed.
        return [this](const QString &text) { spoken << text; };
    }
};

} // namespace

class PinyinChartPageTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The tests compare English texts such as "no initial", so the language is fixed before each
    // one.
    void init() { UiLanguageState::instance().setLang(Lang::en); }
    void cleanup() { UiLanguageState::instance().resetForTest(); }
    void opensOnMa();
    void tableFromSixHundred_data();
    void tableFromSixHundred();
    void syllableWithoutExamples();
    void tableTapSelectsSilently();
    void exampleCardSelectsAndSpeaks();
    void searchAndClear();
    void loadFailureThenRetry();
    void persianChartLeftToRight();
};

void PinyinChartPageTest::opensOnMa()
{
    ChartSpeaker speaker;
    PinyinChartPage page;
    page.state()->setSpeakerForTest(speaker.hook());
    page.resize(900, 800);
    page.show();
    QTRY_VERIFY(chartSelectedCard(page));
    QCOMPARE(page.state()->selected(), "ma");
    QCOMPARE(chartChipExamples(chartSelectedCard(page)),
        QStringList({ QString::fromUtf16(u"妈"), QString::fromUtf16(u"麻"), QString::fromUtf16(u"马"),
            QString::fromUtf16(u"骂") }));
    auto *grid = page.findChild<PinyinSyllableGrid *>();
    QVERIFY(grid);
    // A rectangle that is not empty shows that the grid has a cell for this initial and final.
    QVERIFY(!grid->cellRect("m", "a").isEmpty());
    // Column 0 is the "-" entry, whose tooltip is words instead of the bare sign; column 1 already
    // shows its letter.
    QCOMPARE(grid->headerToolTip(0), "no initial");
    QCOMPARE(grid->headerToolTip(1), "b");
    // A tap on a large tone chip speaks its example, never the syllable.
    const auto chips = page.findChildren<PinyinToneChip *>();
    QTest::mouseClick(chips.first(), Qt::LeftButton);
    QCOMPARE(speaker.spoken, QStringList({ QString::fromUtf16(u"妈") }));
}

void PinyinChartPageTest::tableFromSixHundred_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("table");
    // The two rows sit on either side of the limit: 599 still gives cards, 600 is the first width
    // with the table.
    QTest::newRow("599 narrow") << 599 << false;
    QTest::newRow("600 table") << 600 << true;
}

void PinyinChartPageTest::tableFromSixHundred()
{
    QFETCH(int, width);
    QFETCH(bool, table);
    PinyinChartPage page;
    page.resize(width, 700);
    page.show();
    QTRY_VERIFY(page.state()->data());
    QTRY_COMPARE(page.findChild<QWidget *>(QStringLiteral("pinyinChartTable")) != nullptr, table);
    // The two layouts exclude each other, so exactly one of them may exist at a time.
    QCOMPARE(page.findChild<QWidget *>(QStringLiteral("pinyinChartCards")) != nullptr, !table);
    // And back when the window changes width.
    page.resize(table ? 500 : 800, 700);
    QTRY_COMPARE(page.findChild<QWidget *>(QStringLiteral("pinyinChartTable")) != nullptr, !table);
}

void PinyinChartPageTest::syllableWithoutExamples()
{
    ChartSpeaker speaker;
    PinyinChartPage page;
    page.state()->setSpeakerForTest(speaker.hook());
    page.resize(900, 800);
    page.show();
    QTRY_VERIFY(page.state()->data());
    // Guards the premise of the test: if the chart gains examples for ga, this fails here and
    // another syllable has to be picked.
    QVERIFY(!page.state()->data()->tones.contains("ga"));
    page.state()->select("ga");
    // Polls because the card may be rebuilt after the selection; until then it still shows the
    // examples of ma.
    QTRY_COMPARE(chartChipExamples(chartSelectedCard(page)), QStringList({ "", "", "", "" }));
    for (auto *chip : chartSelectedCard(page)->findChildren<PinyinToneChip *>()) {
        QVERIFY(chip->graphicsEffect());
        auto *dash = chip->findChild<QLabel *>(QStringLiteral("toneExample"));
        // U+2014 is the dash shown where an example character would be.
        QCOMPARE(dash->text(), QString(QChar(0x2014)));
        // Clicks all four chips; the recorder has to be empty after the loop, as there is no
        // example to speak.
        QTest::mouseClick(chip, Qt::LeftButton);
    }
    QVERIFY(speaker.spoken.isEmpty());
}

void PinyinChartPageTest::tableTapSelectsSilently()
{
    ChartSpeaker speaker;
    PinyinChartPage page;
    page.state()->setSpeakerForTest(speaker.hook());
    page.resize(900, 800);
    page.show();
    QTRY_VERIFY(page.findChild<PinyinSyllableGrid *>());
    auto *grid = page.findChild<PinyinSyllableGrid *>();
    // The grid is one widget that offers its cells as rectangles, so the click is aimed at the
    // middle of the cell for b and a.
    QTest::mouseClick(grid, Qt::LeftButton, {}, grid->cellRect("b", "a").center());
    QCOMPARE(page.state()->selected(), "ba");
    // Selecting in the table is silent, unlike a tap on an example card, which selects and speaks.
    QVERIFY(speaker.spoken.isEmpty());
    QTRY_COMPARE(chartChipExamples(chartSelectedCard(page)).first(), page.state()->data()->example("ba", 1));
}

void PinyinChartPageTest::exampleCardSelectsAndSpeaks()
{
    ChartSpeaker speaker;
    PinyinChartPage page;
    page.state()->setSpeakerForTest(speaker.hook());
    page.resize(900, 800);
    page.show();
    QTRY_VERIFY(page.state()->data());
    QWidget *shan = nullptr;
    for (QWidget *card : page.findChildren<QWidget *>(QStringLiteral("pinyinExampleCard"))) {
        // The cards share one object name, so the syllable property is what tells them apart.
        if (card->property("syllable").toString() == "shan")
            shan = card;
    }
    QVERIFY(shan);
    QTest::mouseClick(shan, Qt::LeftButton, {}, QPoint(10, 10));
    QCOMPARE(page.state()->selected(), "shan");
    // The character is spoken, not the syllable: a speaker given "shan" would have no tone to go
    // by.
    QCOMPARE(speaker.spoken, QStringList({ QString::fromUtf16(u"山") }));
}

void PinyinChartPageTest::searchAndClear()
{
    PinyinChartPage page;
    page.resize(900, 800);
    page.show();
    QTRY_VERIFY(page.state()->data());
    auto *edit = page.findChild<QLineEdit *>();
    QVERIFY(edit);
    QVERIFY(edit->isClearButtonEnabled());
    edit->setText("an");
    QTRY_VERIFY(page.findChild<QWidget *>(QStringLiteral("pinyinSearchResults")));
    QStringList shown;
    for (QWidget *chip : page.findChild<QWidget *>(QStringLiteral("pinyinSearchResults"))
                             ->findChildren<QWidget *>(QStringLiteral("pinyinSyllableChip")))
        shown << chip->property("syllable").toString();
    // Just the first two are compared, the equal match and the first prefix match; what follows
    // depends on the full chart.
    QCOMPARE(shown.mid(0, 2), QStringList({ "an", "ang" }));
    edit->setText(QString::fromUtf16(u"妈"));
    QTRY_VERIFY(page.findChild<QWidget *>(QStringLiteral("pinyinSearchResults")));
    edit->setText("zzz");
    QTRY_VERIFY(page.findChild<QLabel *>(QStringLiteral("pinyinNoResults")));
    QCOMPARE(page.findChild<QLabel *>(QStringLiteral("pinyinNoResults"))->text(), "No syllable found.");
    // A query of spaces counts as no query, so the chart has to return instead of the message for
    // no results.
    edit->setText("   ");
    QTRY_VERIFY(page.findChild<QWidget *>(QStringLiteral("pinyinChartTable")));
    edit->clear();
    // The state follows the field at once, while the table may come back a little later and is
    // polled for.
    QCOMPARE(page.state()->query(), "");
    QTRY_VERIFY(page.findChild<QWidget *>(QStringLiteral("pinyinChartTable")));
}

void PinyinChartPageTest::loadFailureThenRetry()
{
    QTemporaryDir assets;
    // The assets directory is global to the process, so the old path is kept to copy the good
    // chart from and to put back at the end.
    const QString oldAssets = AppPaths::assetsDir();
    AppPaths::setAssetsDir(assets.path());
    {
        // The inner block closes the file, so its bytes are written out before the page reads it.
        // The JSON lacks "cells", which makes decoding fail although the file can be read.
        QFile bad(assets.filePath("pinyin-chart.json"));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write(R"({"initials": ["-"], "finals": ["a"], "tones": {}})");
    }
    PinyinChartPage page;
    page.resize(900, 800);
    page.show();
    QTRY_VERIFY(page.state()->error());
    auto *retry = page.findChild<QAbstractButton *>(QStringLiteral("retry"));
    QVERIFY(retry);
    // QFile::copy does not overwrite an existing file, so the bad chart has to be removed first.
    QVERIFY(QFile::remove(assets.filePath("pinyin-chart.json")));
    QVERIFY(QFile::copy(QDir(oldAssets).filePath("pinyin-chart.json"), assets.filePath("pinyin-chart.json")));
    QTest::mouseClick(retry, Qt::LeftButton);
    QVERIFY(!page.state()->error()); // the loading view shows until the read ends
    QTRY_VERIFY(chartSelectedCard(page));
    AppPaths::setAssetsDir(oldAssets);
}

void PinyinChartPageTest::persianChartLeftToRight()
{
    UiLanguageState::instance().setLang(Lang::fa);
    PinyinChartPage page;
    // The page itself runs right to left, so the left to right checks below prove that the table
    // and grid set their own direction and don't inherit it.
    page.setLayoutDirection(Qt::RightToLeft);
    page.resize(900, 800);
    page.show();
    QTRY_VERIFY(page.findChild<PinyinSyllableGrid *>());
    auto *table = page.findChild<QWidget *>(QStringLiteral("pinyinChartTable"));
    auto *grid = page.findChild<PinyinSyllableGrid *>();
    QCOMPARE(table->layoutDirection(), Qt::LeftToRight);
    QCOMPARE(grid->layoutDirection(), Qt::LeftToRight);
    // The finals column is left of the grid, and the zero initial is the first column.
    QVERIFY(grid->mapTo(table, QPoint(0, 0)).x() > 0);
    // Compares actual positions as well, because a direction flag alone would not show that the
    // cells are laid out in that order.
    QVERIFY(grid->cellRect("-", "a").left() < grid->cellRect("b", "a").left());
    QCOMPARE(grid->headerToolTip(0), QString::fromUtf16(u"بدون آغازه"));
    // Zero-width non-joiners are removed from the title, so an invisible character can't decide
    // the comparison.
    QCOMPARE(page.appBar()->title().remove(QChar(0x200C)), QString::fromUtf16(u"جدول پینیین"));
}

QV_TEST(PinyinChartPageTest)
#include "pinyin_chart_page_test.moc"
