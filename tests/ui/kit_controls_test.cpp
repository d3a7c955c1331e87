/*
 * Checks the kit's small widgets and static helpers against fixed expected values, one Qt Test
 * slot per behaviour. A slot ending in _data fills a table, and the slot of the same name without
 * that ending runs once per row and reads it through QFETCH; the other slots build widgets, often
 * inside a kittest::Host, and drive them with clicks. Theme, UI language, online state and motion
 * settings outlive a slot, so the slots that switch the theme end by setting it dark, and
 * cleanup() takes back the motion settings. The level picker slots share openPicker() and
 * rowButton() to start a sheet and reach its rows.
 */
#include "core/clock.h"
#include "kit_support.h"
#include "support/qv_test.h"
#include "ui/kit/cards.h"
#include "ui/kit/elements.h"
#include "ui/kit/feature_views.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/level_chip_bar.h"
#include "ui/kit/levels.h"
#include "ui/kit/level_picker_sheet.h"
#include "ui/kit/motion.h"
#include "ui/kit/press_controls.h"
#include "ui/kit/small_controls.h"

#include <QVariantAnimation>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

// The kit's stateless elements and the animated wrappers, as a screen would use them.
class KitControlsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup();
    void staggerTiming_data();
    void staggerTiming();
    void staggerRunsAndReducedMotionEnds();
    void skeletonColoursAndLayout_data();
    void skeletonColoursAndLayout();
    void bobbingAmplitude();
    void levelChipDotsAndTaps();
    void levelTagAndBadgeRead_data();
    void levelTagAndBadgeRead();
    void appButtonStates();
    void appButtonSizeFollowsItsFace_data();
    void appButtonSizeFollowsItsFace();
    void appCardRadius_data();
    void appCardRadius();
    void answerSplitBar();
    void tileGridColumns_data();
    void tileGridColumns();
    void headerCardDivider();
    void internetBanner();
    void recordingClock_data();
    void recordingClock();
    void recordingBarTicksOnlyWhileShown();
    void wordRainChips();
    void courseInfoTileColours();
    void ratioRingPercent_data();
    void ratioRingPercent();
    void levelPickerWithoutConfirm();
    void levelPickerWithConfirm();
    void levelPickerChineseAndDismiss();
    void clampedTextCutsLines();
    void clampedTextDirection_data();
    void clampedTextDirection();
    void pageListItemsGetTheirHeightAtTheirWidth_data();
    void pageListItemsGetTheirHeightAtTheirWidth();
    void pageListSetItemsLeavesKeptItemsAlone_data();
    void pageListSetItemsLeavesKeptItemsAlone();
};

// Qt Test calls this after each slot run, so once per data row, and also after a failed check.
// That is why the motion settings are put back here and not at the end of the slots that change
// them.
void KitControlsTest::cleanup()
{
    kit::setReducedMotion(false);
    // Takes back the false that staggerRunsAndReducedMotionEnds() and bobbingAmplitude() set to
    // let animations really run.
    kit::MotionSettings::instance().setTestRunForTest(std::nullopt);
}

// The rows fit a delay of 45 ms per index, held at 360 from index 8 on and at 0 for negative ones,
// and a run 420 ms longer than the delay. Index 3 gives 3 * 45 = 135 and 135 + 420 = 555; index 20
// would give 900 but stays at 360.
void KitControlsTest::staggerTiming_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("delay");
    QTest::addColumn<int>("run");
    QTest::newRow("0") << 0 << 0 << 420;
    QTest::newRow("3") << 3 << 135 << 555;
    QTest::newRow("8") << 8 << 360 << 780;
    QTest::newRow("20") << 20 << 360 << 780;
    QTest::newRow("negative") << -4 << 0 << 420;
}

void KitControlsTest::staggerTiming()
{
    QFETCH(int, index);
    QFETCH(int, delay);
    QFETCH(int, run);
    QCOMPARE(StaggeredEntrance::delayMs(index), delay);
    QCOMPARE(StaggeredEntrance::runMs(index), run);
    // Nothing shows until the delay has passed; the end is full.
    const qreal startValue = qreal(delay) / run;
    // The value spans delay and animation together. For index 3 the delay ends at 135 / 555, about
    // 0.243, and progress must still be 0 there. QCOMPARE is fuzzy for doubles, but against 0.0 it
    // leaves no slack.
    QCOMPARE(StaggeredEntrance::progressAt(index, startValue), 0.0);
    QCOMPARE(StaggeredEntrance::progressAt(index, 1.0), 1.0);
    // Half way through what is left after the delay: for index 3 that is 0.243 + 0.757 / 2, about
    // 0.622 of the whole run.
    const qreal mid = StaggeredEntrance::progressAt(index, startValue + (1 - startValue) / 2);
    QVERIFY(mid > 0.5 && mid < 1.0); // ease-out: past half way at half time
}

void KitControlsTest::staggerRunsAndReducedMotionEnds()
{
    kittest::Host host;
    // In a test run it starts at its end.
    auto *still = new StaggeredEntrance(new QLabel(QStringLiteral("a")), 2, host.w());
    still->show();
    QCOMPARE(still->progress(), 1.0);
    QCOMPARE(still->offsetY(), 0.0);

    // Must come before the next wrapper is built: with the test run switched off it starts at
    // progress 0 and 14 away from its place, instead of at its end.
    kit::MotionSettings::instance().setTestRunForTest(false);
    auto *moving = new StaggeredEntrance(new QLabel(QStringLiteral("b")), 1, host.w());
    moving->resize(100, 30);
    QCOMPARE(moving->progress(), 0.0);
    QCOMPARE(moving->offsetY(), 14.0);
    moving->show();
    // No event is processed between show() and this check, so show() itself has to start the
    // animation.
    QVERIFY(moving->isRunning());
    // At index 1 progress stays 0 for the first 45 ms, so this has to wait with the event loop
    // running.
    QTRY_VERIFY(moving->progress() > 0.0);
    // The platform asks for reduced motion: straight to full opacity, in place.
    kit::setReducedMotion(true);
    // Checked straight after the switch, without a turn of the event loop: a wrapper already in
    // motion has to jump to its end inside setReducedMotion().
    QCOMPARE(moving->progress(), 1.0);
    QCOMPARE(moving->child()->pos().y(), 0);
    // The effect has to be gone, not just set to full opacity, because a widget with a graphics
    // effect is still painted through an extra pixmap.
    QVERIFY(!moving->child()->graphicsEffect());
    // Built after the switch: index 5 would otherwise wait 5 * 45 = 225 ms before showing
    // anything.
    auto *reduced = new StaggeredEntrance(new QLabel(QStringLiteral("c")), 5, host.w());
    reduced->show();
    QCOMPARE(reduced->progress(), 1.0);
}

void KitControlsTest::skeletonColoursAndLayout_data()
{
    // Qt Test checks each streamed value against the type of its column, so the colours are
    // written as unsigned literals to match uint.
    QTest::addColumn<bool>("dark");
    QTest::addColumn<uint>("highlight");
    QTest::addColumn<uint>("surfaceAlt");
    QTest::newRow("dark") << true << 0xFF22323Au << 0xFF25252Bu;
    QTest::newRow("light") << false << 0xFFE3E6ECu << 0xFFEBEAF3u;
}

void KitControlsTest::skeletonColoursAndLayout()
{
    QFETCH(bool, dark);
    QFETCH(uint, highlight);
    QFETCH(uint, surfaceAlt);
    setThemeBrightness(dark ? ThemeBrightness::dark : ThemeBrightness::light);
    QCOMPARE(LoadingSkeleton::highlightColor().rgba(), QRgb(highlight));
    QCOMPARE(appPalette().surfaceAlt.rgba(), QRgb(surfaceAlt));
    // The 4 counts rows; the tall block on top comes in addition, which makes 5 blocks.
    LoadingSkeleton s(4);
    const QList<QRectF> b = s.blocks(400);
    QCOMPARE(b.size(), 5);
    // At width 400 a margin of 16 on both sides leaves 368. The first row starts at 16 + 120 + 14
    // = 150.
    QCOMPARE(b[0], QRectF(16, 16, 368, 120));
    QCOMPARE(b[1], QRectF(16, 150, 368, 78));
    // Rows are 78 high and 90 apart, so the fourth ends at 150 + 270 + 78 = 498. The size hint
    // checked next adds 12 and 24 to that, 534 in all.
    QCOMPARE(b[4].bottom(), 150 + 3 * 90 + 78.0);
    QCOMPARE(s.sizeHint().height(), int(b[4].bottom() + 12 + 24));
    setThemeBrightness(ThemeBrightness::dark);
}

void KitControlsTest::bobbingAmplitude()
{
    // The first argument is the full lift, the second the position from 0 to 1. The lift runs from
    // 0 to the full value and passes its half in the middle, so 6 gives 3 at 0.5.
    QCOMPARE(BobbingMotion::liftAt(0, 0.5), 0.0);
    QCOMPARE(BobbingMotion::liftAt(7, 0), 0.0);
    QCOMPARE(BobbingMotion::liftAt(7, 1), 7.0);
    QVERIFY(qAbs(BobbingMotion::liftAt(6, 0.5) - 3.0) < 0.01);
    // Switches real animation on, so that the missing animation below is due to the amplitude of 0
    // and not to the test run.
    kit::MotionSettings::instance().setTestRunForTest(false);
    BobbingMotion still(new QLabel(QStringLiteral("x")), 0);
    still.resize(40, 40);
    still.show();
    // No amplitude, no animation: nothing can lift it later.
    QVERIFY(still.findChildren<QVariantAnimation *>().isEmpty());
    QCOMPARE(still.lift(), 0.0);
    QCOMPARE(still.child()->pos().y(), 0);
}

void KitControlsTest::levelTagAndBadgeRead_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QString>("level");
    QTest::addColumn<bool>("badge"); // the level badge of a row, else the selected tag
    // Gives 2 * 2 * 5 = 20 rows. addRow() formats the name printf-style, which newRow() does not,
    // so a failure reads like "tag dark B1".
    for (const bool badge : {false, true}) {
        for (const bool dark : {false, true}) {
            for (const char *level : {"A1", "A2", "B1", "B2", "C1"})
                QTest::addRow("%s %s %s", badge ? "badge" : "tag", dark ? "dark" : "light", level)
                    << dark << QString::fromLatin1(level) << badge;
        }
    }
}

// A selected level tag and a level badge draw their label in the level's colour on a tint of it:
// the label must still read (A1's and A2's light greens on their pale tints did not).
void KitControlsTest::levelTagAndBadgeRead()
{
    QFETCH(bool, dark);
    QFETCH(QString, level);
    QFETCH(bool, badge);
    setThemeBrightness(dark ? ThemeBrightness::dark : ThemeBrightness::light);
    // The ground is filled with the theme's surface colour, so that any transparency in the tint
    // is already blended into the grabbed pixels, and the contrast is measured on the colours as
    // they are seen.
    QWidget ground;
    ground.setAutoFillBackground(true);
    QPalette gp = ground.palette();
    gp.setColor(QPalette::Window, appPalette().surface);
    ground.setPalette(gp);
    QWidget *tag = badge ? static_cast<QWidget *>(new LevelBadge(level, std::nullopt, &ground))
                         : new LevelTag(level, true, levelColorWarm(level), [] {}, &ground);
    // Wider than its text, so the fill shows clear of it at the round ends.
    tag->resize(tag->sizeHint() + QSize(2 * tag->sizeHint().height(), 0));
    ground.resize(tag->size());
    // grab() renders the ground with the tag on it into a pixmap, so neither has to be shown
    // first.
    const QImage image = ground.grab().toImage();
    // The fill beside the text, then the ink farthest from it (the core of a heavy glyph).
    const QColor fill = image.pixelColor(tag->height() / 2, tag->height() / 2);
    // 1 is the lowest contrast ratio there is, that of a colour against itself, so any ink can
    // only raise it.
    double best = 1;
    for (int y = 0; y < image.height(); ++y) {
        // One tag height is left out on both sides: outside the round ends the ground shows, and
        // its contrast with the fill would be taken for ink.
        for (int x = tag->height(); x < image.width() - tag->height(); ++x)
            best = qMax(best, contrastRatio(image.pixelColor(x, y), fill));
    }
    // Comes before the check because a failing QVERIFY2 returns from the slot at once and would
    // leave the theme light for the next ones.
    setThemeBrightness(ThemeBrightness::dark);
    QVERIFY2(best >= 4.5, qPrintable(QStringLiteral("%1 on %2").arg(best).arg(fill.name())));
}

void KitControlsTest::levelChipDotsAndTaps()
{
    kittest::Host host;
    QStringList picked;
    // The language "zh" changes only what the chips show: B1 reads "HSK 3", while the callback
    // still gets the level code, as the "C1" checked below.
    auto *bar = new LevelChipBar({QStringLiteral("B1"), QStringLiteral("B2"), QStringLiteral("C1")}, QStringLiteral("B2"),
                                 QStringLiteral("zh"), [&](const QString &l) { picked << l; }, false, host.w());
    bar->resize(420, 80);
    bar->show();
    const auto chips = bar->chips();
    QCOMPARE(chips.size(), 3);
    QCOMPARE(chips[0]->filledDots(), 1);
    QCOMPARE(chips[1]->filledDots(), 2);
    QCOMPARE(chips[2]->filledDots(), 3);
    QCOMPARE(chips[0]->labelText(), QStringLiteral("HSK 3"));
    QVERIFY(chips[1]->isSelected());
    // The chip is the face inside a pressable parent, so the click goes to the parent. Had the
    // selected chip reported its tap, picked would hold B2 as well.
    kittest::click(chips[1]->parentWidget()); // the selected chip: nothing
    kittest::click(chips[2]->parentWidget());
    QCOMPARE(picked, QStringList{QStringLiteral("C1")});
    // The first and the last chip get the same width, whatever their labels need.
    QCOMPARE(chips[0]->width(), chips[2]->width());
}

void KitControlsTest::appButtonStates()
{
    kittest::Host host;
    int taps = 0;
    // A button without a callback is disabled from the start.
    auto *off = new AppButton(QStringLiteral("Save"), nullptr, BtnKind::primary, host.w());
    off->show();
    QVERIFY(!off->isEnabled());
    kittest::click(off);
    auto *b = new AppButton(QStringLiteral("Save"), [&] { ++taps; }, BtnKind::primary, host.w());
    b->setIconName(QStringLiteral("check"));
    b->show();
    kittest::click(b);
    QCOMPARE(taps, 1);
    // Loading swaps the label for an ellipsis and disables the button, so the next click must
    // leave taps at 1.
    b->setLoading(true);
    QCOMPARE(b->shownText(), QStringLiteral("…"));
    QVERIFY(!b->isEnabled());
    kittest::click(b);
    QCOMPARE(taps, 1);
    // Colours by kind follow the palette.
    setThemeBrightness(ThemeBrightness::light);
    // The button is still loading here, so its colours have to hold in that state too. It was
    // built before the theme changed, which means that it must follow the switch and not keep the
    // colours it started with.
    QCOMPARE(b->fillColor().rgba(), QRgb(0xFF71F1D4));
    QCOMPARE(b->foregroundColor().rgba(), QRgb(0xFF3A3189));
    setThemeBrightness(ThemeBrightness::dark);
    QCOMPARE(b->fillColor(), appPalette().accent);
    // The signup kind is compared with a fixed red, not with a colour of the palette.
    AppButton signup(QStringLiteral("x"), [] {}, BtnKind::signup);
    QCOMPARE(signup.fillColor().rgba(), QRgb(0xFFDC2626));
}

void KitControlsTest::appButtonSizeFollowsItsFace_data()
{
    QTest::addColumn<QList<int>>("steps"); // 1 loading on, 2 loading off, 3 small on, 4 small off
    QTest::addColumn<bool>("loading");
    QTest::addColumn<bool>("small");
    QTest::newRow("loading") << QList<int> {1} << true << false;
    QTest::newRow("loading, then done") << QList<int> {1, 2} << false << false;
    QTest::newRow("made small") << QList<int> {3} << false << true;
    // Small on, loading on, small off: what remains is loading without small, so taking back one
    // state must not disturb the other.
    QTest::newRow("small, loading, large again") << QList<int> {3, 1, 4} << true << false;
}

// A button asked for its size before a change answers after it as one built in the new state.
void KitControlsTest::appButtonSizeFollowsItsFace()
{
    QFETCH(QList<int>, steps);
    QFETCH(bool, loading);
    QFETCH(bool, small);
    const QString label = QStringLiteral("Show the right answers now");
    // Collects the answers a layout asks for. At 90 the long label has far less room than at 400,
    // so both a tight and a roomy height are compared.
    auto sizes = [](const AppButton &b) {
        return QList<int> {b.sizeHint().width(), b.sizeHint().height(), b.minimumSizeHint().width(), b.heightForWidth(90),
            b.heightForWidth(400)};
    };
    AppButton changed(label, [] {});
    changed.setIconName(QStringLiteral("visibility"));
    for (const int step : steps) {
        // The result is dropped on purpose. Asking before each change fills whatever the button
        // remembers of its size, so a value not renewed by the change shows up in the final
        // comparison.
        sizes(changed); // what it measured before the change
        if (step <= 2)
            changed.setLoading(step == 1);
        else
            changed.setSmall(step == 3);
    }
    AppButton fresh(label, [] {});
    // Built and set up without being measured in between, so its sizes come from the final state
    // alone.
    fresh.setIconName(QStringLiteral("visibility")).setLoading(loading).setSmall(small);
    QCOMPARE(sizes(changed), sizes(fresh));
}

// In the light theme 12 and 16 are both drawn as 22, but 18 stays 18, so the rule is not a plain
// maximum with 22. In the dark theme 16 is drawn as given.
void KitControlsTest::appCardRadius_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<qreal>("given");
    QTest::addColumn<qreal>("drawn");
    QTest::newRow("light 16") << false << 16.0 << 22.0;
    QTest::newRow("dark 16") << true << 16.0 << 16.0;
    QTest::newRow("light 18") << false << 18.0 << 18.0;
    QTest::newRow("light 12") << false << 12.0 << 22.0;
}

void KitControlsTest::appCardRadius()
{
    QFETCH(bool, dark);
    QFETCH(qreal, given);
    QFETCH(qreal, drawn);
    setThemeBrightness(dark ? ThemeBrightness::dark : ThemeBrightness::light);
    AppCard card(new QLabel(QStringLiteral("x")), QMargins(), given);
    QCOMPARE(card.effectiveRadius(), drawn);
    setThemeBrightness(ThemeBrightness::dark);
}

void KitControlsTest::answerSplitBar()
{
    kittest::Host host;
    AnswerSplitBar none(0, 0, 0);
    QCOMPARE(none.sizeHint(), QSize(0, 0));
    QVERIFY(none.isHidden());
    // A part of 0 gets no segment, hence 2 for (3, 0, 1), but its legend entry stays with the
    // number 0.
    AnswerSplitBar some(3, 0, 1);
    QCOMPARE(some.segmentCount(), 2);
    QCOMPARE(some.legendTexts(), (QStringList{QStringLiteral("Correct 3"), QStringLiteral("Wrong 0"), QStringLiteral("New 1")}));
    // The language has to be set before the bar is built, whose legend is then expected in Persian
    // digits.
    applyUiLanguageCode(QStringLiteral("fa"));
    AnswerSplitBar fa(12, 0, 0);
    QVERIFY(fa.legendTexts().first().endsWith(QStringLiteral("۱۲")));
}

void KitControlsTest::tileGridColumns_data()
{
    QTest::addColumn<qreal>("width");
    QTest::addColumn<int>("columns");
    // With 2 and 4 as limits, widths below 560 give 2 columns, from 560 up to below 860 give 3,
    // and from 860 on give 4. The row 559.9 shows that the width is not rounded first: 560 would
    // already give 3.
    QTest::newRow("860 wide") << 860.0 << 4;
    QTest::newRow("859 capped") << 859.0 << 3;
    QTest::newRow("560 capped") << 560.0 << 3;
    QTest::newRow("559.9 narrow") << 559.9 << 2;
}

void KitControlsTest::tileGridColumns()
{
    QFETCH(qreal, width);
    QFETCH(int, columns);
    QCOMPARE(TileGrid::columnsFor(width, 2, 4), columns);
    // The last argument caps the result, so with 2 there every row expects 2, even 860 with its 4
    // columns.
    QCOMPARE(TileGrid::columnsFor(width, 2, 2), qMin(columns, 2));
}

void KitControlsTest::headerCardDivider()
{
    kittest::Host host;
    // A divider belongs between a head and its items. Without a head there is nothing to divide,
    // and no widget of that name may be created either.
    HeaderCard onlyItems(std::nullopt, nullptr, {new QLabel(QStringLiteral("1")), new QLabel(QStringLiteral("2"))});
    QVERIFY(!onlyItems.hasDivider());
    QVERIFY(!onlyItems.findChild<QWidget *>(QStringLiteral("divider")));
    HeaderCard both(std::nullopt, new QLabel(QStringLiteral("head")), {new QLabel(QStringLiteral("1"))});
    QVERIFY(both.hasDivider());
    // With neither head nor items the maximum size is 0 by 0, so a layout cannot give the card any
    // room.
    HeaderCard empty(std::nullopt, nullptr, {});
    QCOMPARE(empty.maximumSize(), QSize(0, 0));
}

void KitControlsTest::internetBanner()
{
    kittest::Host host;
    // The first argument forces the banner on. Without it the banner follows the online state,
    // which has to be online at this point for the first check to hold.
    auto *banner = new NeedsInternetBanner(false, host.w());
    auto *forced = new NeedsInternetBanner(true, host.w());
    QVERIFY(banner->isHidden());
    QVERIFY(!forced->isHidden());
    // The check follows without a turn of the event loop, so the banner has to react inside
    // setOnline().
    AppState::instance().setOnline(false);
    QVERIFY(!banner->isHidden());
    // Also puts the shared state back to online for the slots that follow.
    AppState::instance().setOnline(true);
    QVERIFY(banner->isHidden());
}

void KitControlsTest::recordingClock_data()
{
    QTest::addColumn<qint64>("ms");
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("text");
    // Seconds are cut off, not rounded: 59.9 s still reads 0:59.
    QTest::newRow("59.9 s") << qint64(59900) << "en" << "0:59";
    QTest::newRow("60 s") << qint64(60000) << "en" << "1:00";
    // 605 s are 10 * 60 + 5, so the minutes take two digits as needed while the seconds are padded
    // to two.
    QTest::newRow("605 s") << qint64(605000) << "de" << "10:05";
    QTest::newRow("605 s fa") << qint64(605000) << "fa" << QStringLiteral("۱۰:۰۵");
    // A clock that is 3 s behind the start gives a negative span, which counts as 0.
    QTest::newRow("clock behind start") << qint64(-3000) << "en" << "0:00";
}

void KitControlsTest::recordingClock()
{
    QFETCH(qint64, ms);
    QFETCH(QString, lang);
    QFETCH(QString, text);
    applyUiLanguageCode(lang);
    // Persian is expected in its own digits, so the preference for Latin ones must be off.
    UiLanguageState::instance().setLatinDigits(false);
    // A fixed start makes the text depend on ms and the language alone, not on the time of the
    // run.
    const QDateTime start(QDate(2026, 3, 1), QTime(10, 0), Qt::UTC);
    QCOMPARE(VoiceRecordingBar::elapsedText(start, start.addMSecs(ms)), text);
    applyUiLanguageCode(QStringLiteral("fa"));
}

void KitControlsTest::recordingBarTicksOnlyWhileShown()
{
    kittest::Host host;
    qvtest::FakeClock clock;
    int cancels = 0, sends = 0;
    // The bar starts at the fake clock's current time, so its first text is 0:00.
    auto *bar = new VoiceRecordingBar(clock.now(), [&] { ++cancels; }, [&] { ++sends; }, host.w());
    bar->resize(400, 52);
    bar->show();
    QVERIFY(bar->isTicking());
    QCOMPARE(bar->statusText(), QStringLiteral("Recording…  0:00"));
    // The fake clock jumps at once, but the shown text changes only when the bar next ticks, hence
    // the wait of up to 2 s. 61 s read as 1:01.
    clock.advanceSecs(61);
    QTRY_COMPARE_WITH_TIMEOUT(bar->statusText(), QStringLiteral("Recording…  1:01"), 2000);
    kittest::click(bar->findChild<QWidget *>(QStringLiteral("send")));
    kittest::click(bar->findChild<QWidget *>(QStringLiteral("cancel")));
    QCOMPARE(sends, 1);
    QCOMPARE(cancels, 1);
    // Hiding has to stop the ticking, so that a bar nobody sees causes no wake-ups.
    bar->hide();
    QVERIFY(!bar->isTicking());
}

// The positions fit a fall of 90 per cycle from -26, with the chips 0.3 of a cycle apart. At 0
// they stand at phases 0, 0.3 and 0.6, so at -26, 1 and 28. At 0.9 the first is at -26 + 81 = 55,
// and the second has wrapped from 1.2 to 0.2, so it is at -26 + 18 = -8.
void KitControlsTest::wordRainChips()
{
    auto chips = WordRainPreview::chipsAt(0);
    QCOMPARE(chips.size(), 3);
    QCOMPARE(chips[0].word, QStringLiteral("Haus"));
    QCOMPARE(chips[0].topLeft, QPointF(8, -26));
    // Steps like 0.3 have no exact binary form, so the heights are compared with a small
    // tolerance.
    QVERIFY(qAbs(chips[1].topLeft.y() - 1) < 1e-9);
    QVERIFY(qAbs(chips[2].topLeft.y() - 28) < 1e-9);
    QCOMPARE(chips[2].topLeft.x(), 60.0);
    for (const auto &c : chips)
        QCOMPARE(c.opacity, 1.0);
    chips = WordRainPreview::chipsAt(0.9);
    QVERIFY(qAbs(chips[0].topLeft.y() - 55) < 1e-9);
    // At phase 0.9 the chip is half faded, while at 0, 0.3 and 0.6 the loop above wants full
    // opacity.
    QVERIFY(qAbs(chips[0].opacity - 0.5) < 1e-9);
    QVERIFY(qAbs(chips[1].topLeft.y() - (-8)) < 1e-9);
}

void KitControlsTest::courseInfoTileColours()
{
    kittest::Host host;
    CourseInfoTile plain(QStringLiteral("star"), QStringLiteral("Duration"), QStringLiteral("8 weeks"));
    QCOMPARE(plain.iconColor(), appPalette().accent);
    QCOMPARE(plain.valueColor(), appPalette().text);
    // A given colour goes to both the icon and the value; without one they differ, accent for the
    // icon and text colour for the value. QColor built from a plain RGB number ignores the alpha
    // bits and is opaque.
    CourseInfoTile tinted(QStringLiteral("star"), QStringLiteral("Seats"), QStringLiteral("12"), QColor(0xFB923C));
    QCOMPARE(tinted.iconColor(), QColor(0xFB923C));
    QCOMPARE(tinted.valueColor(), QColor(0xFB923C));
}

void KitControlsTest::ratioRingPercent_data()
{
    QTest::addColumn<int>("correct");
    QTest::addColumn<int>("wrong");
    QTest::addColumn<int>("open");
    QTest::addColumn<int>("percent");
    // No answers at all must give 0 and not divide by zero.
    QTest::newRow("empty") << 0 << 0 << 0 << 0;
    // Open answers count in the total: 1 of 1 + 1 + 6 is 12.5 percent.
    QTest::newRow("half up") << 1 << 1 << 6 << 13; // 12.5 rounds away from zero
    QTest::newRow("two thirds") << 2 << 1 << 0 << 67;
    QTest::newRow("all") << 5 << 0 << 0 << 100;
}

void KitControlsTest::ratioRingPercent()
{
    QFETCH(int, correct);
    QFETCH(int, wrong);
    QFETCH(int, open);
    QFETCH(int, percent);
    QCOMPARE(AnswerRatioRing::percent(correct, wrong, open), percent);
}

namespace {
// Starts the sheet and returns it from the host's overlay, or null when no overlay opened. The run
// writes its answer through the pointer to result, so the caller has to keep result and run alive
// until run.wait() has returned. Both can be used again for a second sheet.
LevelPickerSheet *openPicker(kittest::Host &host, std::optional<QString> &result, kittest::Running &run,
                             const QStringList &levels, const QString &current, LearnLang lang,
                             std::optional<QString> confirm = std::nullopt)
{
    run = kittest::start(showLevelPickerSheet(host.w(), levels, current, lang, std::nullopt, confirm), &result);
    ModalOverlay *o = host.overlay();
    return o ? o->findChild<LevelPickerSheet *>() : nullptr;
}

// A row is only the face; its parent is the button that takes the click. The index is not checked
// and must be below the number of rows.
QWidget *rowButton(LevelPickerSheet *sheet, int i) { return sheet->rows()[i]->parentWidget(); }
} // namespace

void KitControlsTest::levelPickerWithoutConfirm()
{
    kittest::Host host;
    const QStringList levels = {QStringLiteral("A1"), QStringLiteral("A2"), QStringLiteral("B1")};
    std::optional<QString> result;
    kittest::Running run;
    LevelPickerSheet *sheet = openPicker(host, result, run, levels, QStringLiteral("A2"), LearnLang::de);
    QVERIFY(sheet);
    QVERIFY(!sheet->confirmButton());
    QCOMPARE(sheet->findChild<ClampedText *>(QStringLiteral("title"))->text(), QStringLiteral("Practice level"));
    QVERIFY(sheet->rows()[1]->isSelected());
    // Without a confirm button a single tap both picks the level and completes the run.
    kittest::click(rowButton(sheet, 2));
    QVERIFY(run.wait());
    QCOMPARE(result, std::optional<QString>(QStringLiteral("B1")));
    // The selected level returns too.
    sheet = openPicker(host, result, run, levels, QStringLiteral("A2"), LearnLang::de);
    // result still holds B1 from the first sheet, so A2 can only come from this tap.
    kittest::click(rowButton(sheet, 1));
    QVERIFY(run.wait());
    QCOMPARE(result, std::optional<QString>(QStringLiteral("A2")));
}

void KitControlsTest::levelPickerWithConfirm()
{
    kittest::Host host;
    const QStringList levels = {QStringLiteral("A1"), QStringLiteral("A2"), QStringLiteral("B1")};
    std::optional<QString> result;
    kittest::Running run;
    LevelPickerSheet *sheet = openPicker(host, result, run, levels, QStringLiteral("A1"), LearnLang::de,
                                         QStringLiteral("Create match"));
    kittest::click(rowButton(sheet, 2));
    kittest::click(rowButton(sheet, 1));
    // The wait has to time out here: with a confirm button the sheet stays open after both taps.
    QVERIFY(!run.wait(50)); // taps only move the selection
    QVERIFY(sheet->rows()[1]->isSelected());
    // Tapping B1 and then A2 leaves A2 alone marked; neither the starting A1 nor B1 may stay
    // selected.
    QVERIFY(!sheet->rows()[0]->isSelected() && !sheet->rows()[2]->isSelected());
    kittest::click(sheet->confirmButton());
    QVERIFY(run.wait());
    QCOMPARE(result, std::optional<QString>(QStringLiteral("A2")));
    // A current level that is not offered: nothing marked, confirm returns it unchanged.
    sheet = openPicker(host, result, run, levels, QStringLiteral("C2"), LearnLang::de, QStringLiteral("Go"));
    for (auto *row : sheet->rows())
        QVERIFY(!row->isSelected());
    kittest::click(sheet->confirmButton());
    QVERIFY(run.wait());
    QCOMPARE(result, std::optional<QString>(QStringLiteral("C2")));
}

void KitControlsTest::levelPickerChineseAndDismiss()
{
    kittest::Host host;
    // Starts with a value, so the empty result checked below proves that the dismissal was written
    // and not merely that nothing arrived.
    std::optional<QString> result = QStringLiteral("unset");
    kittest::Running run;
    LevelPickerSheet *sheet = openPicker(host, result, run, {QStringLiteral("A1"), QStringLiteral("B1")},
                                         QStringLiteral("A1"), LearnLang::zh, QStringLiteral("Go"));
    QCOMPARE(sheet->rows()[1]->displayName(), QStringLiteral("HSK 3"));
    kittest::click(rowButton(sheet, 1));
    // A point near the overlay's corner, which the sheet does not cover, so this is a tap outside.
    QTest::mouseClick(host.overlay(), Qt::LeftButton, {}, QPoint(3, 3));
    QVERIFY(run.wait());
    QCOMPARE(result, std::nullopt); // dismissed: nothing, whatever was selected
    // Chinese result stays the CEFR code.
    sheet = openPicker(host, result, run, {QStringLiteral("A1"), QStringLiteral("B1")}, QStringLiteral("A1"), LearnLang::zh);
    kittest::click(rowButton(sheet, 1));
    QVERIFY(run.wait());
    QCOMPARE(result, std::optional<QString>(QStringLiteral("B1")));
}

void KitControlsTest::clampedTextCutsLines()
{
    ClampedText t(QStringLiteral("one two three four five six seven eight nine ten eleven twelve"), kit::font(15, 900),
                  Qt::white, 2);
    const QStringList lines = t.linesFor(90);
    // Checked before lines[1] is read: a failing QCOMPARE leaves the slot, so the index is valid.
    QCOMPARE(lines.size(), 2);
    QVERIFY(lines[1].endsWith(QChar(0x2026)));
    // Given enough width the same text needs one line; the limit of 2 is an upper bound and not a
    // fixed number of lines.
    QCOMPARE(t.linesFor(4000).size(), 1);
}

void KitControlsTest::clampedTextDirection_data()
{
    QTest::addColumn<bool>("rtlLayout");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("rtlText");
    QTest::newRow("English in a right-to-left screen") << true << "Want a quick tour?" << false;
    QTest::newRow("Arabic in a right-to-left screen") << true << "هل تريد جولة سريعة؟" << true;
    // The first letters are Latin, so going by the first strong character would give left to
    // right. The row asks for the opposite.
    QTest::newRow("Persian with a Latin word stays right to left") << true << "HSK دوره" << true;
    // Digits and a slash carry no direction of their own, so the layout decides.
    QTest::newRow("digits only follow the layout") << true << "12 / 30" << true;
    QTest::newRow("English in a left-to-right screen") << false << "Want a quick tour?" << false;
    QTest::newRow("Persian alone in a left-to-right screen") << false << "سارا؟" << true;
    QTest::newRow("Chinese with a Latin name stays left to right") << false << "学习 German" << false;
}

void KitControlsTest::clampedTextDirection()
{
    QFETCH(bool, rtlLayout);
    QFETCH(QString, text);
    QFETCH(bool, rtlText);
    ClampedText t(text, kit::font(15), Qt::black);
    // Set on the widget itself, so the application's direction stays as it is for other slots.
    t.setLayoutDirection(rtlLayout ? Qt::RightToLeft : Qt::LeftToRight);
    QCOMPARE(t.textDirection(), rtlText ? Qt::RightToLeft : Qt::LeftToRight);
}

QV_TEST(KitControlsTest)
void KitControlsTest::pageListItemsGetTheirHeightAtTheirWidth_data()
{
    QTest::addColumn<int>("windowWidth");
    // With side margins of 16 the column is the smaller of 440 and the viewport width less 32: at
    // most 328 for a window of 360, and 440 for one of 1280.
    QTest::newRow("narrower than the column") << 360;
    QTest::newRow("wider than the column") << 1280;
}

void KitControlsTest::pageListItemsGetTheirHeightAtTheirWidth()
{
    QFETCH(int, windowWidth);
    // A wrapped paragraph inside a card inside the list: every line must fit in what it is given.
    const QString words = QStringLiteral("A sentence that is long enough to wrap onto several lines. ").repeated(6);
    auto *text = new ClampedText(words, kit::font(13), Qt::black);
    auto *card = new QWidget;
    auto *col = new QVBoxLayout(card);
    col->setContentsMargins(14, 14, 14, 14);
    col->addWidget(text);
    auto *hidden = new QWidget;
    hidden->setFixedHeight(200);
    // Hidden before it is handed over: the list must respect that and not show it along with the
    // rest.
    hidden->hide();
    PageList list({ card, hidden }, 440, QMargins(16, 8, 16, 32));
    list.resize(windowWidth, 1200);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    // Heights that depend on the width settle only once the layout requests are handled, so the
    // sizes are read after this.
    QCoreApplication::processEvents();
    QCOMPARE(card->width(), qMin(440, list.scrollArea()->viewport()->width() - 32));
    // If the column took the height for another width, the paragraph would get less than it needs
    // here and lose lines.
    QVERIFY2(text->height() >= text->heightForWidth(text->width()),
        qPrintable(QStringLiteral("%1 < %2").arg(text->height()).arg(text->heightForWidth(text->width()))));
    // A hidden item takes no room, and a list that fits does not scroll.
    QVERIFY(!hidden->isVisible());
    // The list's margins of 8 and 32 stay well below 200, so the limit is reached only if the
    // hidden item's height is counted.
    QVERIFY(list.scrollArea()->widget()->sizeHint().height() < card->height() + 200);
    QCOMPARE(list.scrollArea()->verticalScrollBar()->maximum(), 0);
}

// A list updated with children a, b, c, d and h (h hidden) given by letter: the new children show
// in the given order, one no longer given goes, and when the others stay in their places they are
// left alone (nothing queued for them, so the column is not rebuilt around them).
void KitControlsTest::pageListSetItemsLeavesKeptItemsAlone_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<bool>("keptUntouched");
    QTest::newRow("one made anew in the middle") << "abc" << "axc" << true;
    QTest::newRow("the first and the last made anew") << "abc" << "xby" << true;
    QTest::newRow("a hidden one made anew stays hidden") << "abc" << "ahc" << true;
    QTest::newRow("the same again") << "abc" << "abc" << true;
    // b is kept but now stands where c was, so it has to be moved and may not count as left alone.
    QTest::newRow("an old one moved into a new one's place") << "abc" << "axb" << false;
    QTest::newRow("reordered") << "abc" << "cab" << false;
    // a and b stay in their places, but the number of items changes, and the row makes no claim
    // that they are left alone.
    QTest::newRow("one more at the end") << "ab" << "abx" << false;
    QTest::newRow("one gone") << "abc" << "ac" << false;
}

void KitControlsTest::pageListSetItemsLeavesKeptItemsAlone()
{
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(bool, keptUntouched);
    QHash<QChar, QPointer<QWidget>> made;
    // Makes the widget for a letter on first use and returns the same one afterwards, so a letter
    // in both before and after stands for a kept item. The QPointer turns null once the list
    // deletes its widget.
    const auto child = [&made](QChar c) -> QWidget * {
        if (!made.value(c)) {
            auto *w = new QLabel(QString(c));
            w->setFixedHeight(40);
            if (c == u'h')
                w->hide();
            made.insert(c, w);
        }
        return made.value(c);
    };
    const auto children = [&child](const QString &letters) {
        QList<QWidget *> out;
        for (QChar c : letters)
            out << child(c);
        return out;
    };
    PageList list(children(before), 440, QMargins(16, 8, 16, 32));
    list.resize(480, 600);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    // Delivers the calls still queued from the first build, which would otherwise be counted as
    // caused by setItems().
    QCoreApplication::processEvents();

    // The calls queued for the items that stay (their wrappers in the column): an item put back into
    // a shown column queues its show.
    struct Counter : QObject {
        int events = 0;
        bool eventFilter(QObject *, QEvent *e) override
        {
            // Adds 1 for a queued call and 0 for other events. The filter returns false below so
            // that the events still reach their wrapper.
            events += e->type() == QEvent::MetaCall;
            return false;
        }
    } counter;
    QList<QPointer<QWidget>> gone;
    for (QChar c : before) {
        if (after.contains(c))
            made.value(c)->parentWidget()->installEventFilter(&counter);
        else
            gone << made.value(c);
    }
    list.setItems(children(after));
    // processEvents() does not carry out deleteLater(), so the pending deletions are sent by hand
    // before the dropped items are checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();

    for (const QPointer<QWidget> &w : gone)
        QVERIFY(!w);
    // Starts below 0 so that a first item at the very top passes.
    int lastY = -1;
    for (QChar c : after) {
        QWidget *w = made.value(c);
        QCOMPARE(w->isVisibleTo(&list), c != u'h');
        if (c == u'h')
            continue;
        // An item lies in a wrapper, so its own y() says nothing about its place in the column.
        // Mapped into the list, the positions can be compared.
        const int y = w->mapTo(&list, QPoint()).y();
        QVERIFY2(y > lastY, qPrintable(QStringLiteral("%1 at %2, after %3").arg(c).arg(y).arg(lastY)));
        lastY = y;
    }
    // Where false is given the count is left open: a rebuild is allowed, not demanded.
    if (keptUntouched)
        QCOMPARE(counter.events, 0);
}

#include "kit_controls_test.moc"
