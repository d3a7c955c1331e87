/*
 * Checks the pet home from its small parts up to the whole page against a fake server. The sky,
 * buttons, bars, chips and needs panel are built directly and asked for their computed values. The
 * page tests first make a HomeFixture, which sets the learner, language and server, and then a
 * PageRig, which loads a pet through the page's own state. The rig must come second, so that the
 * fixture's set-up is in force when the page is built and outlives it. Language and theme are
 * shared by the whole process, so they are put back after each run.
 */
#include "pet_home_fixture.h"
#include "pet_screens/pet_home_controls.h"
#include "pet_screens/pet_screens_pages.h"
#include "pet_screens/pet_speech_bubble.h"
#include "support/qv_test.h"
#include "support/test_env.h"
#include "core/detached_task.h"
#include "shell/feature_menu.h"
#include "ui/kit/kit_style.h"
#include "ui/learning/pet_drawing/pet_avatar.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>

using namespace pettest;

namespace {

// Builds a complete needs object from a few values: needs that are not named keep the value
// PetState::defaults() gives them. The result is meant to replace a pet's whole "needs" entry.
QJsonObject needsOf(std::initializer_list<std::pair<const char *, double>> values)
{
    QJsonObject needs = PetState::defaults().needs();
    for (const auto &[k, v] : values)
        needs.insert(QString::fromLatin1(k), v);
    return needs;
}

// A page over the fixture's learner, loaded with a pet, its timers on manual time.
struct PageRig {
    // The page gets nothing of the fixture's own state object, so in tests that hold both, f.state
    // and page->state() are two separate states that share the server and the user. With signedIn
    // false the pet is ignored and the rig itself starts no refresh.
    explicit PageRig(Fixture &f, const QJsonObject &pet, bool signedIn = true)
    {
        page = std::make_unique<PetHomePage>();
        // Switched before the refresh, so that timers started by loading the pet wait for manual
        // time too and cannot fire in the middle of a test.
        page->state()->timers().setManual(true);
        page->state()->setContext(page.get());
        if (signedIn) {
            // The answer has to be in place before refresh() asks for it; awaitTask then holds the
            // constructor until the pet has been taken in.
            f.server.on("pet_state", Reply::ok(pet));
            qvtest::awaitTask(page->state()->refresh());
        }
        page->resize(1280, 800);
        // Rebuilt after the load and the resize, so that a test finds the parts for this pet at
        // this width. The page is not shown here; tests that need it on screen call show()
        // themselves.
        page->rebuild();
    }
    std::unique_ptr<PetHomePage> page;
};

} // namespace

// The pet home's controls and page: sky, emoji button, bars and chips, needs panel and sheet, the
// page's parts for a guest and a learner, and its screenshots.
class PetHomePageTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this after every test function and every data row, also when a check failed
    // and the function returned early. The tests can therefore change language or theme without
    // undoing it themselves.
    void cleanup()
    {
        setUiLanguageCode(QStringLiteral("en"));
        setThemeBrightness(ThemeBrightness::light);
    }
    void skyStandsStillInTestsAndRepaintsOnlyForANewScene();
    void emojiButtonStopsBobbingInPlace();
    void emojiButtonWithoutDragDataStillTaps();
    void needBarFill_data();
    void needBarFill();
    void needChipSignsAndColours_data();
    void needChipSignsAndColours();
    void popEffectKeepsTheChipsCornersClear_data();
    void popEffectKeepsTheChipsCornersClear();
    void needsPanelFloatsChanges();
    void needsPanelKeepsTheNewestNine();
    void needsPanelUrgentDotAndMoreRow();
    void needsSheetContents_data();
    void needsSheetContents();
    void tipButtonClosesTheSheetFirst();
    void guestPageShowsOnlyWhatAGuestMay();
    void learnerPageShowsItsControls();
    void bottomPanelVeilFollowsItsSize_data();
    void bottomPanelVeilFollowsItsSize();
    void roomsAreFurnishedWhenFirstOpened_data();
    void roomsAreFurnishedWhenFirstOpened();
    void soundSwitchShowsTheVolumeOffIcon();
    void noTimerAfterThePageIsHidden();
    void screenshots();
};

// Counts repaints caused by setInputs(): a later time with the same scene adds none, while new
// weather or a changed last flag adds one each.
void PetHomePageTest::skyStandsStillInTestsAndRepaintsOnlyForANewScene()
{
    PetSky sky;
    sky.resize(200, 300);
    sky.show();
    QVERIFY(!sky.isRunning());
    QCOMPARE(sky.value(), 0.0);
    const QDateTime noon(QDate(2024, 1, 3), QTime(12, 0));
    sky.setInputs("auto", noon, std::optional<QString>("clear"), false);
    // Taken after the first setInputs(), so the repaint for the very first scene does not count in
    // the comparisons below.
    const int before = sky.inputRepaints();
    // One minute later under the same clear sky: the inputs differ, but the picture does not, so
    // the counter must stand still.
    sky.setInputs("auto", noon.addSecs(60), std::optional<QString>("clear"), false);
    QCOMPARE(sky.inputRepaints(), before);
    sky.setInputs("auto", noon.addSecs(120), std::optional<QString>("rain"), false);
    QCOMPARE(sky.inputRepaints(), before + 1);
    // Time and weather are the same as in the call before, so the second repaint can come from the
    // last flag alone, which also turns lightsOut() on.
    sky.setInputs("auto", noon.addSecs(120), std::optional<QString>("rain"), true);
    QCOMPARE(sky.inputRepaints(), before + 2);
    QVERIFY(sky.lightsOut());
}

// Stopping the bob must put the button back at offset 0 at once, not leave it at the height it had
// reached. The bob values are set by hand, so the result does not depend on how far a running
// animation has come.
void PetHomePageTest::emojiButtonStopsBobbingInPlace()
{
    PetEmojiButton b("🧼", QString("Wash"), QString("🧼"), true, [] {});
    b.setBobValue(0.25);
    QVERIFY(b.offset() > 0);
    b.setBob(false);
    QCOMPARE(b.offset(), 0.0);
    QVERIFY(!b.isBobRunning());
    b.setBob(true);
    // Halfway through the cycle the offset is 10; the comparison allows for rounding in the
    // floating-point curve.
    b.setBobValue(0.5);
    QVERIFY(std::abs(b.offset() - 10) < 1e-6);
    QCOMPARE(PetEmojiButton::bobOffset(0), 0.0);
    QCOMPARE(b.toolTip(), QStringLiteral("Wash"));
    const QPixmap image = b.dragImage();
    // A pixmap's width is in device pixels, so it is divided by the pixel ratio first. 44 * 1.35 =
    // 59.4, rounded up to 60, whatever the screen's scale.
    QCOMPARE(qRound(image.width() / image.devicePixelRatio()), int(std::ceil(44 * 1.35)));
}

// With no drag data a press that wanders must still end as a tap. The missing second argument also
// has to leave both the tooltip and the accessible name empty.
void PetHomePageTest::emojiButtonWithoutDragDataStillTaps()
{
    int taps = 0;
    PetEmojiButton b("🎁", std::nullopt, std::nullopt, false, [&] { ++taps; });
    b.show();
    QTest::mousePress(&b, Qt::LeftButton, {}, QPoint(20, 20));
    // 20 pixels across and 20 down, well over Qt's default drag distance of 10, so a button that
    // had drag data could start a drag here.
    QTest::mouseMove(&b, QPoint(40, 40));
    QVERIFY(!b.isDragging());
    QTest::mouseRelease(&b, Qt::LeftButton, {}, QPoint(20, 20));
    QCOMPARE(taps, 1);
    QVERIFY(b.toolTip().isEmpty());
    QVERIFY(b.accessibleName().isEmpty());
}

// The rows cover both ends and a value near the low mark: 0 still shows a sliver of 4 %, 35 is
// drawn as it is and keeps its normal colour, and 150 is held at a full bar.
void PetHomePageTest::needBarFill_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("fill");
    QTest::addColumn<bool>("low");
    QTest::newRow("0 fills 4 %") << 0.0 << 0.04 << true;
    QTest::newRow("35 is not low") << 35.0 << 0.35 << false;
    QTest::newRow("150 fills it all") << 150.0 << 1.0 << false;
}

void PetHomePageTest::needBarFill()
{
    QFETCH(double, value);
    QFETCH(double, fill);
    QFETCH(bool, low);
    // The same value is laid out in both directions. In a bar 200 wide the fill starts at x = 22
    // from left to right and ends at x = 178 from right to left, so 22 pixels stay free on the
    // start side.
    for (Qt::LayoutDirection dir : { Qt::LeftToRight, Qt::RightToLeft }) {
        PetNeedBar bar("food", value, true);
        bar.setLayoutDirection(dir);
        bar.resize(200, 18);
        QCOMPARE(bar.targetFill(), fill);
        QCOMPARE(bar.colour() == QColor::fromRgba(kPetNeedLowColour), low);
        const QRectF r = bar.fillRect();
        // The fill starts at the start edge: the right in right to left.
        if (dir == Qt::RightToLeft)
            QCOMPARE(r.right(), 200.0 - 22);
        else
            QCOMPARE(r.left(), 22.0);
    }
    // The limit applies to the fill and not to the text: 150 fills the bar to 1.0 but still reads
    // 150%.
    QCOMPARE(PetNeedBar("mood", 150, true).percentText(), QStringLiteral("150%"));
}

// Losses are written with the true minus sign U+2212, not the keyboard hyphen, so a plain "-12"
// would fail. A change of 0 counts as a loss and carries the minus as well.
void PetHomePageTest::needChipSignsAndColours_data()
{
    QTest::addColumn<QString>("ui");
    QTest::addColumn<int>("delta");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("gain");
    QTest::newRow("+30") << "en" << 30 << "+30" << true;
    QTest::newRow("loss of 12") << "en" << -12 << QString::fromUtf8("\u221212") << false;
    QTest::newRow("0 reads as a loss") << "en" << 0 << QString::fromUtf8("\u22120") << false;
    QTest::newRow("Persian +35") << "fa" << 35 << QString::fromUtf8("+۳۵") << true;
    QTest::newRow("Persian loss of 12") << "fa" << -12 << QString::fromUtf8("\u2212۱۲") << false;
}

void PetHomePageTest::needChipSignsAndColours()
{
    QFETCH(QString, ui);
    QFETCH(int, delta);
    QFETCH(QString, text);
    QFETCH(bool, gain);
    setUiLanguageCode(ui);
    PetNeedChip chip("food", delta, true);
    QCOMPARE(chip.text(), text);
    QCOMPARE(chip.isGain(), gain);
    // Holds in Persian too: were the chip to follow the interface's direction, the sign could end
    // up on the wrong side of the digits.
    QCOMPARE(chip.layoutDirection(), Qt::LeftToRight);
}

void PetHomePageTest::popEffectKeepsTheChipsCornersClear_data()
{
    QTest::addColumn<bool>("inRow");
    QTest::addColumn<bool>("dark");
    QTest::newRow("a chip, light") << false << false;
    QTest::newRow("a row of chips, as over the pet, dark") << true << true;
}

// The effect draws its child into a picture, and a background painted behind the round pills would
// show there as square corners. The row case adds a plain container around two chips, which must
// stay clear as well.
void PetHomePageTest::popEffectKeepsTheChipsCornersClear()
{
    QFETCH(bool, inRow);
    QFETCH(bool, dark);
    setThemeBrightness(dark ? ThemeBrightness::dark : ThemeBrightness::light);
    QWidget host;
    host.resize(300, 200);
    // Made without a parent, as the page makes them, and handed to the effect.
    QWidget *child = nullptr;
    if (inRow) {
        child = new QWidget;
        auto *lay = new QHBoxLayout(child);
        lay->setContentsMargins(0, 0, 0, 0);
        lay->setSpacing(4);
        lay->addWidget(new PetNeedChip("learn", 4, true, child));
        lay->addWidget(new PetNeedChip("food", -2, true, child));
        // The row is never shown, so its layout has not run; without this the container would not
        // have the size its two chips need.
        child->adjustSize();
    } else {
        child = new PetNeedChip("food", 30, true);
    }
    PetPopEffect pop(child, 24, 2600, {}, &host);
    // Three points of the picture are probed: two opposite corners, and one a quarter of the way
    // across at mid height. In the row that last point falls on the first chip, away from the gap
    // of 4 pixels between the two.
    const QImage face = pop.face().toImage();
    QVERIFY(!face.isNull());
    // The pills are round: their box's corners show what lies behind them.
    QCOMPARE(qAlpha(face.pixel(0, 0)), 0);
    QCOMPARE(qAlpha(face.pixel(face.width() - 1, face.height() - 1)), 0);
    // The pill itself is there.
    QVERIFY(qAlpha(face.pixel(face.width() / 4, face.height() / 2)) > 0);
}

// Follows the panel's comparison of one pet with the next, from the first load to lost tracking.
// The second argument of update() says whether the change since the last pet may be shown as
// floating chips.
void PetHomePageTest::needsPanelFloatsChanges()
{
    HomeFixture f;
    QList<QList<PetNeedDelta>> reported;
    PetNeedsPanel panel([](const QString &) {}, [&](const QList<PetNeedDelta> &d) { reported << d; });
    panel.resize(400, 80);
    // Varies just food and mood. The other needs keep their defaults in every pet made here, so
    // they can never add a chip of their own.
    const auto pet = [](double food, double mood) { return PetState(petWith({ { "needs", needsOf({ { "food", food } }) }, { "mood_pct", mood } })); };
    panel.update(pet(40, 50), false);
    panel.update(pet(40, 50), true); // the first loaded pet floats nothing
    QVERIFY(panel.floating().isEmpty());
    // Food goes from 40 to 70 and mood from 50 to 52, which gives the chips +30 and +2, food
    // before mood.
    panel.update(pet(70, 52), true);
    QCOMPARE(panel.floating().size(), 2);
    QCOMPARE(panel.floating().at(0).key, QStringLiteral("food"));
    QCOMPARE(panel.floating().at(0).delta, 30);
    QCOMPARE(panel.floating().at(1).delta, 2);
    // Handed on after the rebuild, not inside it.
    QVERIFY(reported.isEmpty());
    // The wait runs the event loop, which delivers the report the panel had put off. Both changes
    // come in one call, not one call per need.
    QTRY_COMPARE(reported.size(), 1);
    QCOMPARE(reported.first(), (QList<PetNeedDelta> { { "food", 30 }, { "mood", 2 } }));
    // The page shows the same changes over the pet.
    f.state->onNeedsChanged(reported.first());
    QCOMPARE(f.state->needChange()->second, reported.first());
    // Tracking lost: the next pet is taken without chips.
    panel.update(pet(70, 52), false);
    // Food falls from 70 to 10 and mood from 52 to 10. Had the panel compared them, chips of -60
    // and -42 would have joined the two already floating and made four.
    panel.update(pet(10, 10), true);
    QCOMPARE(panel.floating().size(), 2);
}

// Each pet sets five needs and the mood to one value. The first is the starting point; the next
// two raise six values by 10 each, making twelve chips with ids 1 to 12. Nine are kept, so the
// oldest three go and ids 4 to 12 remain.
void PetHomePageTest::needsPanelKeepsTheNewestNine()
{
    PetNeedsPanel panel([](const QString &) {}, [](const QList<PetNeedDelta> &) {});
    const auto all = [](double v) {
        return PetState(petWith({ { "needs", needsOf({ { "learn", v }, { "fun", v }, { "food", v }, { "rest", v }, { "clean", v } }) },
            { "mood_pct", v } }));
    };
    panel.update(all(10), true);
    panel.update(all(20), true);
    panel.update(all(30), true);
    QCOMPARE(panel.floating().size(), 9);
    QCOMPARE(panel.floating().first().id, 4);
    QCOMPARE(panel.floating().last().id, 12);
}

void PetHomePageTest::needsPanelUrgentDotAndMoreRow()
{
    PetNeedsPanel panel([](const QString &) {}, [](const QList<PetNeedDelta> &) {});
    panel.show();
    const PetState hungry(petWith({ { "needs", needsOf({ { "food", 5 } }) }, { "food", QJsonObject { { "want", "tea" } } } }));
    // Passed as untracked, even a pet with food at 5 brings up neither the row nor the dot; the
    // same pet brings up both once it is tracked.
    panel.update(hungry, false);
    QVERIFY(!panel.showsMoreRow());
    QVERIFY(!panel.hasUrgentDot());
    panel.update(hungry, true);
    QVERIFY(panel.showsMoreRow());
    bool urgent = false;
    for (const PetTip &t : petTips(hungry))
        urgent = urgent || t.urgent;
    // Makes sure the example really has an urgent tip, so that the check of the dot below tests
    // something.
    QVERIFY(urgent);
    QVERIFY(panel.hasUrgentDot());
    const PetState well(petWith({ { "needs", needsOf({ { "learn", 90 }, { "fun", 90 }, { "food", 90 }, { "rest", 90 }, { "clean", 90 } }) },
        { "mood_pct", 90 } }));
    // The expected value is worked out from petTips() and not written down: the rule under test is
    // that the dot agrees with the tips, whatever they are for this pet. The panel is reused, so a
    // dot left over from the hungry pet would show up here.
    bool wellUrgent = false;
    for (const PetTip &t : petTips(well))
        wellUrgent = wellUrgent || t.urgent;
    panel.update(well, true);
    QCOMPARE(panel.hasUrgentDot(), wellUrgent);
}

// An empty tips list means that the row makes no claim about tips, not that the pet has none.
// Buttons are compared just for rows that name exactly one tip.
void PetHomePageTest::needsSheetContents_data()
{
    QTest::addColumn<QJsonObject>("pet");
    QTest::addColumn<bool>("feelings");
    QTest::addColumn<QStringList>("tips");
    QTest::addColumn<QStringList>("buttons");
    QTest::newRow("asleep: one tip, no button")
        << petWith({ { "asleep", true } }) << true << QStringList { "pet_tip_sleeping" } << QStringList {};
    QTest::newRow("asleep and groggy: the wake tip")
        << petWith({ { "asleep", true }, { "feel", QJsonObject { { "groggy", true } } } }) << true << QStringList { "pet_tip_wake" }
        << QStringList { "petTipDo_wake" };
    QTest::newRow("a well pet: no feelings row")
        << petWith({ { "needs", needsOf({ { "learn", 90 }, { "fun", 90 }, { "food", 90 }, { "rest", 90 }, { "clean", 90 } }) },
               { "mood_pct", 90 }, { "feel", QJsonObject {} } })
        << false << QStringList {} << QStringList {};
}

void PetHomePageTest::needsSheetContents()
{
    QFETCH(QJsonObject, pet);
    QFETCH(bool, feelings);
    QFETCH(QStringList, tips);
    QFETCH(QStringList, buttons);
    const PetState state(pet);
    PetNeedsSheet sheet(state, [](const QString &) {}, [] {});
    // The sheet's actual content and the static showsFeelings() are checked against the same
    // expectation, so the two cannot drift apart.
    QCOMPARE(sheet.findChild<QWidget *>("petFeelings") != nullptr, feelings);
    QCOMPARE(PetNeedsSheet::showsFeelings(state), feelings);
    if (!tips.isEmpty()) {
        QStringList keys;
        for (const PetTip &t : petTips(state))
            keys << t.key;
        // Compares the whole list, so an extra tip or another order fails too. The loop after it
        // then looks for a label named after each key in the sheet.
        QCOMPARE(keys, tips);
        for (const QString &k : tips)
            QVERIFY2(sheet.findChild<QLabel *>(k), qPrintable(k));
    }
    QStringList shownButtons;
    for (QPushButton *b : sheet.findChildren<QPushButton *>())
        if (b->objectName().startsWith("petTipDo_"))
            shownButtons << b->objectName();
    if (tips.size() == 1)
        QCOMPARE(shownButtons, buttons);
    // Checked for every row: the need blocks are there whether the pet is asleep, groggy or well.
    for (const QString &key : petNeedKeys())
        QVERIFY(sheet.findChild<QWidget *>("petNeedBlock_" + key));
}

// Both callbacks write into one list, so the comparison fixes their order and that each ran once:
// the sheet closes, then the action "feed" is handed on.
void PetHomePageTest::tipButtonClosesTheSheetFirst()
{
    QStringList order;
    const PetState hungry(petWith({ { "needs", needsOf({ { "food", 5 } }) }, { "food", QJsonObject { { "want", "tea" } } } }));
    PetNeedsSheet sheet(hungry, [&](const QString &a) { order << "action " + a; }, [&] { order << "close"; });
    auto *feed = sheet.findChild<QPushButton *>("petTipDo_feed");
    QVERIFY(feed);
    feed->click();
    QCOMPARE(order, (QStringList { "close", "action feed" }));
}

void PetHomePageTest::guestPageShowsOnlyWhatAGuestMay()
{
    HomeFixture f(false);
    PageRig rig(f, {}, false);
    PetHomePage &page = *rig.page;
    // A guest's refresh is run on purpose: it must finish without sending the server a single
    // request.
    qvtest::awaitTask(page.state()->refresh());
    page.rebuild();
    QVERIFY(f.server.requests().isEmpty());
    // The page is never shown here, so isVisible() would be false for every part. isHidden() tells
    // whether a part was itself hidden, which is what separates guest from learner.
    QVERIFY(page.findChild<QWidget *>("petCityButton")->isHidden());
    QVERIFY(page.findChild<QWidget *>("petWardrobeButton")->isHidden());
    QVERIFY(page.findChild<QWidget *>("petRoomBar")->isHidden());
    QVERIFY(page.findChild<QWidget *>("petActionStrip")->isHidden());
    // Unlike the parts above, the menu bar must not exist at all for a guest, so the search has to
    // come back empty.
    QVERIFY(!page.findChild<QWidget *>("petMenuBar0"));
    QVERIFY(!page.findChild<QWidget *>("petSoundSwitch")->isHidden());
    QVERIFY(!page.findChild<QWidget *>("petGuestText")->isHidden());
    QCOMPARE(page.bubble()->line(), textFor("pet_say_guest"));
    QVERIFY(page.avatar()->look().locked);
}

void PetHomePageTest::learnerPageShowsItsControls()
{
    HomeFixture f;
    PageRig rig(f, carePet(40, 50, 80));
    PetHomePage &page = *rig.page;
    QVERIFY(!page.findChild<QWidget *>("petCityButton")->isHidden());
    QVERIFY(!page.findChild<QWidget *>("petRoomBar")->isHidden());
    QVERIFY(page.findChild<QWidget *>("petMenuBar0"));
    QVERIFY(page.findChild<QWidget *>("petMenuBar1"));
    // The fixture's pet may eat tea or pie, and each action button is named after what it does. In
    // the first room feeding and washing are both on offer.
    QVERIFY(page.findChild<QWidget *>("petAction_feed_tea"));
    QVERIFY(page.findChild<QWidget *>("petAction_wash"));
    // Nothing below runs the event loop, so the strip has to be rebuilt within setRoom(). The wash
    // button must also leave the page's object tree at once; one merely waiting for deleteLater()
    // would still be found.
    page.state()->setRoom("garden");
    QVERIFY(page.findChild<QWidget *>("petAction_ball"));
    QVERIFY(!page.findChild<QWidget *>("petAction_wash"));
    QCOMPARE(page.avatar()->look().locked, false);
    // By default a QLabel guesses whether its text is markup. The learner chooses the pet's name,
    // so it must be shown letter for letter, tags included.
    QCOMPARE(page.findChild<QLabel *>("petName")->textFormat(), Qt::PlainText);
}

// The last two rows resize the same page from one width to the other, which would show a veil that
// kept the shape of the panel's earlier size.
void PetHomePageTest::bottomPanelVeilFollowsItsSize_data()
{
    QTest::addColumn<QList<int>>("widths"); // of the page, one after the other
    QTest::newRow("wide") << QList<int> {1280};
    QTest::newRow("wide, then narrow") << QList<int> {1280, 420};
    QTest::newRow("narrow, then wide") << QList<int> {420, 1280};
}

// The panel's veil covers the panel at each size it takes, with its round corners left clear.
void PetHomePageTest::bottomPanelVeilFollowsItsSize()
{
    QFETCH(QList<int>, widths);
    HomeFixture f;
    PageRig rig(f, carePet(40, 50, 80));
    PetHomePage &page = *rig.page;
    page.show();
    QWidget *panel = page.findChild<QWidget *>("petBottomPanel");
    QVERIFY(panel);
    for (const int width : widths) {
        page.resize(width, 800);
        QVERIFY(QTest::qWaitFor([&] {
            // Pushes waiting layout requests through, so that the panel takes up the page's new
            // width; at 420 the wait ends when the panel is at most 400 wide.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            return panel->width() <= width - 20;
        }));
        QImage shot(panel->size(), QImage::Format_ARGB32_Premultiplied);
        // White stands in for the scene behind the panel: a pixel the veil leaves clear stays at
        // 255, and one it covers comes out as grey 166.
        shot.fill(Qt::white);
        // Drawn with DrawChildren alone, because the default flags also paint the widget's
        // background, which would cover the white and spoil the colours compared below.
        panel->render(&shot, QPoint(), QRegion(), QWidget::DrawChildren);
        const int w = shot.width(), h = shot.height();
        // Veiled at both ends of its middle row, clear in its corners.
        QCOMPARE(shot.pixel(1, h / 2), qRgb(166, 166, 166));
        QCOMPARE(shot.pixel(w - 2, h / 2), qRgb(166, 166, 166));
        QCOMPARE(shot.pixel(0, 0), qRgb(255, 255, 255));
        QCOMPARE(shot.pixel(w - 1, h - 1), qRgb(255, 255, 255));
    }
}

void PetHomePageTest::roomsAreFurnishedWhenFirstOpened_data()
{
    QTest::addColumn<QString>("room");
    for (const char *room : { "kitchen", "bath", "bed", "garden" })
        QTest::newRow(room) << QString::fromLatin1(room);
}

// The page is shown at home (where the room layer takes no room) and only then is another room
// chosen, with no resize of the window after it.
void PetHomePageTest::roomsAreFurnishedWhenFirstOpened()
{
    QFETCH(QString, room);
    HomeFixture f;
    PageRig rig(f, carePet(40, 50, 80));
    PetHomePage &page = *rig.page;
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    auto *layer = page.findChild<QWidget *>("petRoomLayer");
    QVERIFY(layer);
    QCOMPARE(layer->size(), QSize(0, 0));
    page.state()->setRoom(room);
    // Compared straight after setRoom(), without a wait: the layer must take the scene's size
    // during the call and not at some later layout or resize.
    QCOMPARE(layer->size(), page.sceneArea()->size());
    // Without this, two empty sizes would pass as equal and the test would prove nothing.
    QVERIFY(!page.sceneArea()->size().isEmpty());
    // Furniture is drawn: the layer's picture is not all transparent.
    const QImage shot = layer->grab().toImage();
    bool ink = false;
    // Looks at every fourth pixel in both directions and stops at the first one that is not fully
    // transparent, which is enough to show that something was drawn.
    for (int y = 0; y < shot.height() && !ink; y += 4)
        for (int x = 0; x < shot.width() && !ink; x += 4)
            ink = qAlpha(shot.pixel(x, y)) > 0;
    QVERIFY(ink);
    // Goes home and back again, since the layer must regain its full size on later openings too,
    // not just on the first.
    page.state()->setRoom("home");
    page.state()->setRoom(room);
    QCOMPARE(layer->size(), page.sceneArea()->size());
}

void PetHomePageTest::soundSwitchShowsTheVolumeOffIcon()
{
    HomeFixture f(false);
    PageRig rig(f, {}, false);
    setPetSound(false);
    auto *sw = rig.page->findChild<QWidget *>("petSoundSwitch");
    // The tooltip names what a tap would do, not the present state: with the sound off it reads
    // "Sound on".
    QCOMPARE(sw->toolTip(), QStringLiteral("Sound on"));
    // The grab makes the page paint itself with the switch in this state; what the icon looks like
    // is not compared.
    QVERIFY(rig.page->grab().width() > 0);
}

void PetHomePageTest::noTimerAfterThePageIsHidden()
{
    HomeFixture f;
    PageRig rig(f, carePet(40, 50, 80));
    rig.page->show();
    // First shows that the clock timer does run on a visible page; otherwise a count of 0 after
    // hiding would say nothing.
    QTRY_VERIFY(rig.page->state()->clockTimerActive());
    rig.page->hide();
    // Read directly after hide(), so the timers have to be stopped by the hiding itself.
    QCOMPARE(rig.page->state()->timers().activeCount(), 0);
    QVERIFY(!rig.page->sky()->isRunning());
}

// Takes 13 scenes in three languages, 39 pictures in all. It checks that each file was written,
// not what it shows.
void PetHomePageTest::screenshots()
{
    struct Shot {
        const char *name;
        bool signedIn;
        int hour;
        QString room;
        // Laid over the pet by carePet(), entry by entry. An entry replaces the whole one: the
        // needs sheet's "needs" brings food 8 and clean 20, and rest goes back to its default
        // instead of the 80 given below.
        QJsonObject extra;
        std::optional<QString> weather;
        const char *sheet; // none, needs or city
        bool grow;
    };
    const QJsonObject asleep { { "asleep", true } };
    const QList<Shot> shots {
        { "pet_home_guest", false, 10, "home", {}, std::nullopt, "", false },
        { "pet_home_home_day", true, 10, "home", { { "gift_ready", true } }, std::nullopt, "", false },
        { "pet_home_kitchen_night", true, 22, "kitchen", {}, std::nullopt, "", false },
        { "pet_home_bath_day", true, 10, "bath", {}, std::nullopt, "", false },
        { "pet_home_bed_night", true, 22, "bed", {}, std::nullopt, "", false },
        { "pet_home_garden_day", true, 10, "garden", {}, std::nullopt, "", false },
        { "pet_home_garden_night", true, 22, "garden", {}, std::nullopt, "", false },
        { "pet_home_asleep_day", true, 14, "home", asleep, std::nullopt, "", false },
        { "pet_home_rain", true, 12, "home", {}, std::optional<QString>("rain"), "", false },
        { "pet_home_snow_night", true, 21, "home", {}, std::optional<QString>("snow"), "", false },
        { "pet_home_needs_sheet", true, 10, "home", { { "needs", needsOf({ { "food", 8 }, { "clean", 20 } }) } }, std::nullopt, "needs", false },
        { "pet_home_city_sheet", true, 10, "home", {}, std::nullopt, "city", false },
        { "pet_home_growth", true, 17, "home", { { "grew_from", 2 }, { "stage", 3 } }, std::nullopt, "", true },
    };
    installFeatureMenuBarBuilder();
    for (const char *lang : { "fa", "en", "de" }) {
        for (const Shot &s : shots) {
            HomeFixture f(s.signedIn);
            // Has to follow the fixture, whose constructor sets English, and come before the rig,
            // which builds the page's texts.
            setUiLanguageCode(QString::fromLatin1(lang));
            // Set before the page is built, so that its first build already sees the hour of this
            // scene.
            f.clock.set(QDateTime(QDate(2024, 1, 3), QTime(s.hour, 0), Qt::UTC));
            // The stored city and the server's answer are both needed before loadWeatherCity()
            // runs further down. Scenes without weather leave the two unset.
            if (s.weather) {
                f.prefs().setString("qv_weather_city", R"({"city":"Hamburg","country":"DE","lat":53.5,"lon":10.0})");
                f.server.on("weather", Reply::ok(QJsonObject { { "weather", *s.weather }, { "temp", -1.6 }, { "city", "Hamburg" } }));
            }
            QJsonObject pet = carePet(40, 50, 80, s.extra);
            pet.insert("name", QStringLiteral("Quori"));
            PageRig rig(f, pet, s.signedIn);
            PetHomePage &page = *rig.page;
            if (s.weather)
                qvtest::awaitTask(page.state()->loadWeatherCity());
            page.state()->setRoom(s.room);
            // The app root's direction, which sheets take when they open.
            page.setLayoutDirection(QString(lang) == "fa" ? Qt::RightToLeft : Qt::LeftToRight);
            page.rebuild();
            if (QString(s.sheet) == "needs")
                page.needsPanel()->openSheet();
            if (QString(s.sheet) == "city")
                startDetached(page.state()->openCitySheet());
            const QString path = qvtest::saveScreenshot(&page, QString::fromLatin1(s.name), QString::fromLatin1(lang), QSize(1280, 800));
            QVERIFY(QFile::exists(path));
            // These sheets lie over the page, while the fixture's destructor closes those over its
            // own host, so they are ended here before the page goes.
            for (ModalOverlay *o : ModalOverlay::openOn(&page))
                o->finish();
            // Lets events left by the closing sheets run while page and fixture still exist; both
            // are destroyed at the end of this turn.
            QCoreApplication::processEvents();
        }
    }
}

QV_TEST(PetHomePageTest)
#include "pet_home_page_test.moc"
