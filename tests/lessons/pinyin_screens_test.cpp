/*
 * Renders screens to image files, with few checks on their content. Each test runs for six
 * combinations of language and brightness, sets both before it builds its widgets, brings them
 * into the wanted state and saves a picture. Waiting matters most here: layouts and flashes settle
 * in the event loop, and a picture taken too early would show a half-built screen. The chart test
 * also scrolls to named parts of the page, in a wide and a narrow window.
 */
#include "core/ui_language_state.h"
#include "ui/learning/course_home/customize_item_tile.h"
#include "lessons/pinyin/pinyin_chart_page.h"
#include "ui/learning/hanzi_writing/hanzi_writing_pad.h"
#include "support/qv_test.h"
#include "support/test_env.h"
#include "ui/kit/elements.h"
#include "ui/theme/palette.h"
#include "ui/ui_language.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>

// Pictures of the pinyin chart, the writing pad and the customisation tiles in Persian, English
// and German, light and dark, under <build>/screens/.
class PinyinScreensTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup()
    {
        // Brightness and language are global, so both return to their defaults before the next row
        // runs.
        setThemeBrightness(ThemeBrightness::light);
        UiLanguageState::instance().resetForTest();
    }
    void screens_data();
    void chart();
    // Qt Test finds the data method by the test's name plus _data, so each test needs its own, and
    // all three pass on to the shared rows.
    void chart_data() { screens_data(); }
    void pad();
    void pad_data() { screens_data(); }
    void tiles();
    void tiles_data() { screens_data(); }
};

void PinyinScreensTest::screens_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<bool>("dark");
    for (const char *lang : { "fa", "en", "de" }) {
        // The row name is built from a format string, giving names such as "fa light"; three
        // languages with two rows each make six runs.
        QTest::addRow("%s light", lang) << QString::fromLatin1(lang) << false;
        QTest::addRow("%s dark", lang) << QString::fromLatin1(lang) << true;
    }
}

namespace {

QString screensName(const char *what, bool dark)
{
    // The brightness becomes part of the name, so customize_tiles in the dark is saved as
    // customize_tiles_dark and does not replace the light picture.
    return QString::fromLatin1(what) + (dark ? QStringLiteral("_dark") : QStringLiteral("_light"));
}

void screensScrollTo(QWidget *page, const QString &targetName)
{
    // The shown target in the scroll area that holds it: a page rebuilt for the picture's palette
    // still holds its old widgets until the event loop deletes them.
    for (QWidget *target : page->findChildren<QWidget *>(targetName)) {
        // Asks whether the target would show if the page were shown, which leaves out the hidden
        // old widgets.
        if (!target->isVisibleTo(page))
            continue;
        for (QScrollArea *scroll : page->findChildren<QScrollArea *>(QStringLiteral("pinyinChartScroll"))) {
            if (scroll->widget() && scroll->widget()->isAncestorOf(target)) {
                // Maps the target's top into the scrolled content and leaves 20 pixels above it: a
                // target at 300 scrolls to 280. The scroll bar limits the value to its range, so a
                // target near the top gives 0.
                scroll->verticalScrollBar()->setValue(target->mapTo(scroll->widget(), QPoint(0, 0)).y() - 20);
                return;
            }
        }
    }
}

} // namespace

void PinyinScreensTest::chart()
{
    QFETCH(QString, lang);
    QFETCH(bool, dark);
    // Brightness and language come before the page is built, so its first layout already uses
    // them.
    setThemeBrightness(dark ? ThemeBrightness::dark : ThemeBrightness::light);
    applyUiLanguageCode(lang);
    PageBackground wide(new PinyinChartPage);
    auto *page = wide.findChild<PinyinChartPage *>();
    wide.resize(1000, 820);
    wide.show();
    QTRY_VERIFY(page->state()->data());
    // The layouts settle on the next turns of the event loop.
    QWidget *table = page->findChild<QWidget *>(QStringLiteral("pinyinChartTable"));
    // The table is higher than the window of 820, so passing 1000 shows that the layout has given
    // it its real height. Scrolling earlier would use positions that still change.
    QTRY_VERIFY(table->height() > 1000);
    qvtest::saveScreenshot(&wide, screensName("pinyin_chart_top", dark), lang, QSize(1000, 820));
    screensScrollTo(page, QStringLiteral("pinyinChartTable"));
    // The saved path is checked for a file here, so a run that writes no pictures fails instead of
    // passing quietly.
    QVERIFY(QFileInfo::exists(
        qvtest::saveScreenshot(&wide, screensName("pinyin_chart_table", dark), lang, QSize(1000, 820))));
    page->findChild<QLineEdit *>()->setText(QStringLiteral("an"));
    QTRY_VERIFY(page->findChild<QWidget *>(QStringLiteral("pinyinSearchResults")));
    // The result widget can exist before the layout has given it a height, so both are waited for
    // in turn.
    QTRY_VERIFY(page->findChild<QWidget *>(QStringLiteral("pinyinSearchResults"))->height() > 0);
    screensScrollTo(page, QStringLiteral("pinyinSearchResults"));
    qvtest::saveScreenshot(&wide, screensName("pinyin_chart_search", dark), lang, QSize(1000, 820));

    PageBackground narrow(new PinyinChartPage);
    auto *small = narrow.findChild<PinyinChartPage *>();
    // A width of 420 is below the limit of 600, so this second page shows cards instead of the
    // table.
    narrow.resize(420, 820);
    narrow.show();
    QTRY_VERIFY(small->findChild<QWidget *>(QStringLiteral("pinyinChartCards")));
    QTRY_VERIFY(small->findChild<QWidget *>(QStringLiteral("pinyinChartCards"))->height() > 0);
    screensScrollTo(small, QStringLiteral("pinyinChartCards"));
    qvtest::saveScreenshot(&narrow, screensName("pinyin_chart_narrow", dark), lang, QSize(420, 820));
    // Many cards share this name; the scroll stops at the first one that is visible.
    screensScrollTo(small, QStringLiteral("pinyinExampleCard"));
    qvtest::saveScreenshot(&narrow, screensName("pinyin_chart_groups", dark), lang, QSize(420, 820));
}

void PinyinScreensTest::pad()
{
    QFETCH(QString, lang);
    QFETCH(bool, dark);
    setThemeBrightness(dark ? ThemeBrightness::dark : ThemeBrightness::light);
    applyUiLanguageCode(lang);
    auto *pad = new HanziWritingPad(QString::fromUtf16(u"中国"), false, false, {});
    PageBackground host(pad);
    host.resize(700, 460);
    host.show();
    HanziWritingState *state = pad->state();
    // The side of a cell in pixels, needed to turn stroke data into points on the pad.
    const double side = pad->cells().first()->width();
    const auto &medians = state->progress().at(0).data->medians;
    // Draws one stroke through the pad's own pointer handling. The line is taken by value, so
    // reversing it leaves the median data as it is, and the stroke stays open until endStroke is
    // called.
    auto draw = [&](QList<QPointF> line, bool reversed) {
        if (reversed)
            std::reverse(line.begin(), line.end());
        state->pointerDown(hanziDataToCell(line.first(), side));
        for (int i = 1; i < line.size(); ++i)
            state->pointerMove(hanziDataToCell(line.at(i), side));
    };
    draw(medians.at(0), false);
    state->endStroke(side);
    // After the first stroke drawn correctly, the second is drawn three times from its end to its
    // start. These wrong tries lead up to the picture saved as the hint.
    for (int i = 0; i < 3; ++i) {
        draw(medians.at(1), true);
        state->endStroke(side);
    }
    draw(medians.at(1).mid(0, 2), false); // half a stroke under the pen
    // Waits for the error flash of the wrong tries to end, so it does not colour the picture.
    QTRY_VERIFY(!state->errorFlash());
    QCoreApplication::processEvents();
    qvtest::saveScreenshot(&host, screensName("hanzi_pad_hint", dark), lang, QSize(700, 460));
    // Closes the half stroke left open for the picture before the stroke order starts to play.
    state->endStroke(side);

    state->playStrokeOrder();
    // Holds the animation at a fixed point, so the picture does not depend on how fast the machine
    // runs.
    state->holdStrokeOrderAt(0.45);
    QCoreApplication::processEvents();
    qvtest::saveScreenshot(&host, screensName("hanzi_pad_order", dark), lang, QSize(700, 460));

    // A new pad, so the mistakes made on the first one can't appear in the finished picture.
    auto *done = new HanziWritingPad(QString::fromUtf16(u"中国"), false, false, {});
    PageBackground finished(done);
    finished.resize(700, 460);
    finished.show();
    done->state()->showAnswer();
    QCoreApplication::processEvents();
    qvtest::saveScreenshot(&finished, screensName("hanzi_pad_finished", dark), lang, QSize(700, 460));
}

void PinyinScreensTest::tiles()
{
    QFETCH(QString, lang);
    QFETCH(bool, dark);
    setThemeBrightness(dark ? ThemeBrightness::dark : ThemeBrightness::light);
    applyUiLanguageCode(lang);
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setSpacing(10);
    // The first four entries are every mix of selected and locked at width 54; the last two show
    // the wider tile, plain and then both selected and locked.
    const struct {
        bool selected, locked;
        int width;
        const char *text;
    } kinds[] = { { false, false, 54, "A" }, { true, false, 54, "B" }, { false, true, 54, "C" },
        { true, true, 54, "D" }, { false, false, 78, "Gold" }, { true, true, 78, "Jade" } };
    for (const auto &kind : kinds) {
        auto *label = new QLabel(QString::fromUtf8(kind.text));
        label->setAlignment(Qt::AlignCenter);
        // The wide tiles get a label at least 60 high; the narrow ones keep the label's own
        // height.
        if (kind.width != 54)
            label->setMinimumHeight(60);
        layout->addWidget(new CustomizeItemTile(kind.selected, kind.locked, {}, label, kind.width));
    }
    // The stretch takes up the width left over, so the tiles are not pulled apart. Their widths
    // add up to 372 and the gaps between them to 50, which fits in the picture's 520.
    layout->addStretch();
    PageBackground host(row);
    host.show();
    qvtest::saveScreenshot(&host, screensName("customize_tiles", dark), lang, QSize(520, 120));
}

QV_TEST(PinyinScreensTest)
#include "pinyin_screens_test.moc"
