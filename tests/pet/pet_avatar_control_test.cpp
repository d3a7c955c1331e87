/*
 * Tests when a pet avatar runs, rests, pauses and resumes, and which clip or walk it takes up
 * next. The first class drives the avatar state with setLook and hand-fed ticks, using a fake host
 * where visibility or position matters; one of its tests opens a real window. The second class
 * puts real widgets in windows and lets the shared ticker run. Each test creates its Rig first,
 * since that supplies the time and decides whether avatars may move. The ticker and the reduced
 * motion setting are shared by the process, so the ticker counts hold only if earlier avatars are
 * gone.
 */
#include "pet_avatar_fixture.h"
#include "support/qv_test.h"
#include "ui/learning/pet_drawing/pet_avatar.h"
#include "ui/learning/pet_drawing/pet_avatar_painter.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace petcontroltest {

using namespace petavatartest;

// The look is taken by value, so the caller's own stays as it was. The counter is what marks a
// request as new, so tests raise it even to ask for the same clip again.
PetAvatarLook withReaction(PetAvatarLook look, int counter, const QString &clip)
{
    look.reaction = PetReaction { counter, clip };
    return look;
}

// A window holding a spacer above an avatar that pauses off screen.
struct Window {
    // The layout gives both widgets to top, which deletes them; spacer and avatar are plain
    // pointers into that tree.
    QWidget top;
    QWidget *spacer;
    PetAvatar *avatar;
    explicit Window(PetAvatarLook look = {})
    {
        look.pauseOffscreen = true;
        auto *layout = new QVBoxLayout(&top);
        layout->setContentsMargins(0, 0, 0, 0);
        spacer = new QWidget;
        spacer->setFixedHeight(0);
        layout->addWidget(spacer);
        avatar = new PetAvatar(look);
        avatar->setFixedSize(120, 120);
        layout->addWidget(avatar);
        layout->addStretch();
        // Tall enough for the 3000 pixel spacer used below plus the avatar of 120, so a growing
        // spacer pushes the avatar down without the window having to grow.
        top.setGeometry(0, 0, 300, 3400);
    }
};

} // namespace petcontroltest

using namespace petcontroltest;

class PetAvatarControlTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Growth hatches, also over several stages at once. A step down does not, and neither does a
    // step from 0 or to 7.
    void stageChange_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<bool>("hatches");
        QTest::newRow("2 to 3") << 2 << 3 << true;
        QTest::newRow("1 to 6") << 1 << 6 << true;
        QTest::newRow("3 to 2") << 3 << 2 << false;
        QTest::newRow("6 to 7") << 6 << 7 << false;
        QTest::newRow("0 to 1") << 0 << 1 << false;
    }
    void stageChange()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(bool, hatches);
        Rig rig;
        PetAvatarLook look;
        look.stage = from;
        auto pet = rig.avatar(look);
        look.stage = to;
        pet->setLook(look);
        QCOMPARE(pet->queuedClip(), hatches ? std::optional<QString>(QStringLiteral("hatch")) : std::nullopt);
        // A reaction that comes with the growth takes the one slot.
        look.stage = to + 1;
        // In the row 2 to 3 the hatch is still queued here, as no frame has run, and the stage
        // grows again to 4. The cheer has to replace the one and keep out the other.
        look.reaction = PetReaction { 1, QStringLiteral("cheer") };
        pet->setLook(look);
        QCOMPARE(pet->queuedClip(), std::optional<QString>(QStringLiteral("cheer")));
    }

    // A request counts when its counter is new, above 0, and its clip is known. setLook puts it in
    // a single slot, and the next frame moves it from there to the current clip.
    void clipRequests()
    {
        Rig rig;
        auto pet = rig.avatar();
        pet->setLook(withReaction(pet->look(), 0, QStringLiteral("cheer"))); // a first request at 0
        QVERIFY(!pet->queuedClip());
        pet->setLook(withReaction(pet->look(), 1, QStringLiteral("cheer")));
        QCOMPARE(pet->queuedClip(), std::optional<QString>(QStringLiteral("cheer")));
        // stepFrame takes a time on the pet's own clock, not the time since the last frame. It
        // empties the slot, which is why the next check can tell that the unchanged counter queued
        // nothing.
        pet->stepFrame(kT0 + 16);
        QCOMPARE(pet->currentClip(), std::optional<QString>(QStringLiteral("cheer")));
        pet->setLook(withReaction(pet->look(), 1, QStringLiteral("hop"))); // same counter
        QVERIFY(!pet->queuedClip());
        pet->setLook(withReaction(pet->look(), 2, QStringLiteral("cheer"))); // the same clip again
        QCOMPARE(pet->queuedClip(), std::optional<QString>(QStringLiteral("cheer")));
        // Two requests between two frames: the wave overwrites the hop, which never plays. It also
        // replaces the cheer that started only 16 ms earlier, without waiting for its end.
        pet->setLook(withReaction(pet->look(), 3, QStringLiteral("hop")));
        pet->setLook(withReaction(pet->look(), 4, QStringLiteral("wave")));
        pet->stepFrame(kT0 + 32);
        QCOMPARE(pet->currentClip(), std::optional<QString>(QStringLiteral("wave")));
        pet->setLook(withReaction(pet->look(), 5, QStringLiteral("moonjump"))); // not a clip
        QVERIFY(!pet->queuedClip());

        PetAvatarLook look = pet->look();
        // Walks follow the same counter rule: a trigger at 0 asks for nothing, one at 1 leaves its
        // target of 12 pending.
        look.walkTo = PetWalkTrigger { 0, 12 };
        pet->setLook(look);
        QVERIFY(!pet->pendingWalk());
        look.walkTo = PetWalkTrigger { 1, 12 };
        pet->setLook(look);
        QCOMPARE(pet->pendingWalk(), std::optional<double>(12));
    }

    void clockHoldsAcrossAStop()
    {
        Rig rig(true);
        FakeHost host;
        auto pet = rig.avatar({}, 7, &host);
        QVERIFY(pet->isTicking());
        pet->onTick(500);
        QCOMPARE(pet->now(), double(kT0 + 500));
        PetAvatarLook look = pet->look();
        look.still = true;
        pet->setLook(look);
        QVERIFY(!pet->isTicking());
        QCOMPARE(pet->now(), double(kT0 + 500));
        // A minute passes on both clocks while the pet stands still. None of it may count: ticks
        // are measured from the restart, so 500 plus 100 gives 600.
        rig.wallMs += 60000;
        rig.monotonicMs += 60000;
        look.still = false;
        pet->setLook(look);
        QVERIFY(pet->isTicking());
        pet->onTick(100);
        QCOMPARE(pet->now(), double(kT0 + 600));
        // Stopped after the window already muted it: the clock stays at the last frame drawn.
        host.shown = false;
        // Hidden but not yet told, the avatar reads 500, the value at which this run began. Once
        // told, it stops and takes in the 100 ms up to its last tick, which gives 600.
        QCOMPARE(pet->now(), double(kT0 + 500));
        pet->onDependenciesChanged();
        QVERIFY(!pet->isTicking());
        QCOMPARE(pet->now(), double(kT0 + 600));
    }

    void hiddenLongRunnerGoesOn()
    {
        Rig rig(true);
        FakeHost host;
        auto pet = rig.avatar({}, 7, &host);
        // Two minutes in steps of 16 ms make 7500 ticks. Both 120000 and the later 6000 are
        // multiples of 16, so the last tick falls exactly on the end and the times can be compared
        // exactly.
        for (double e = 16; e <= 120000; e += 16)
            pet->onTick(e);
        const double last = pet->lastFrame();
        host.shown = false; // the window hides first, then tells the avatar
        pet->onDependenciesChanged();
        host.shown = true;
        pet->onDependenciesChanged();
        QVERIFY(pet->isTicking());
        for (double e = 16; e <= 6000; e += 16)
            pet->onTick(e);
        QCOMPARE(pet->lastFrame(), last + 6000); // on from where it stopped
        // Looks for values that are not finite in each rig parameter, the tail and the base pose.
        // One of them carried from frame to frame would spoil the pose for good.
        for (int i = 0; i < rig::count; ++i)
            QVERIFY2(std::isfinite(pet->rig().pose.value(rig::Param(i))), qPrintable(rigParameterOrder().at(i)));
        QVERIFY(std::isfinite(pet->rig().tail));
        QVERIFY(std::isfinite(pet->basePose()[rig::by]));
        // The pet is 6000 ms further on, so a next blink still set before last + 1600 would mean
        // that the schedule had stopped.
        QVERIFY(pet->nextBlink() > last + 1600); // blinks go on
    }

    void stillAvatars_data()
    {
        QTest::addColumn<QString>("why");
        QTest::newRow("test run") << "test run";
        QTest::newRow("reduced motion") << "reduced motion";
        QTest::newRow("still input") << "still";
    }
    void stillAvatars()
    {
        QFETCH(QString, why);
        // Each row switches on just one of the three causes and leaves the other two off, so each
        // must be enough to keep the pet still.
        Rig rig(why != u"test run");
        kit::setReducedMotion(why == u"reduced motion");
        FakeHost host;
        PetAvatarLook look;
        look.mood = QStringLiteral("sad");
        look.still = why == u"still";
        auto pet = rig.avatar(look, 7, &host);
        QVERIFY(pet->isStill());
        QVERIFY(!pet->isTicking());
        QCOMPARE(PetFrameTicker::instance().count(), 0);
        // The pose is exactly the clamped expression of the mood, with no idle movement added. The
        // look sets no stage, so the scale also pins the default stage to 4.
        QVERIFY(pet->rig().pose == clampRig(expressionPose(u"sad")));
        QCOMPARE(pet->rig().wingL, -8.0);
        QCOMPARE(pet->rig().stageScale, stageScale(4));
        pet->setLook(withReaction(look, 1, QStringLiteral("cheer")));
        QVERIFY(!pet->isTicking());
        QCOMPARE(pet->queuedClip(), std::optional<QString>(QStringLiteral("cheer"))); // stays pending
        // A pointer sample on the pet changes nothing: a still avatar keeps its gaze target at
        // zero.
        lastPointer().set(PointerSample { host.box->center(), 1000, true });
        QCOMPARE(pet->gazeTarget(), QPointF());
    }

    void reducedMotionStopsARunningAvatar()
    {
        Rig rig(true);
        FakeHost host;
        auto pet = rig.avatar({}, 7, &host);
        QVERIFY(pet->isTicking());
        QVERIFY(PetFrameTicker::instance().isRunning());
        const int repaints = pet->repaintCounter();
        // The setting reaches a running avatar directly, with no new look and no tick. Exactly one
        // repaint follows, since without it the last moving frame would stay on screen.
        kit::setReducedMotion(true);
        QVERIFY(!pet->isTicking());
        QVERIFY(!PetFrameTicker::instance().isRunning());
        QCOMPARE(pet->repaintCounter(), repaints + 1); // the still pose
        kit::setReducedMotion(false);
        QVERIFY(pet->isTicking());
    }

    // Reduced motion turned on while a clip plays: the next frame is the pet at rest, drawn without
    // its animated extras, and it stays so while the clock runs on.
    void reducedMotionMidClipRestsInTheNextFrame()
    {
        Rig rig(true);
        Window w;
        w.top.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w.top));
        PetAvatarState &state = *w.avatar->state();
        QTRY_VERIFY(state.isTicking());
        QVERIFY(w.avatar->painter().inputs().animated);
        w.avatar->setLook(withReaction(w.avatar->look(), 1, QStringLiteral("cheer")));
        // Runs 320 ms into the clip, far enough for the pose to differ from the resting one.
        // Otherwise the comparison after the switch would prove nothing.
        Rig::runTo(state, state.lastFrame() + 320);
        QCOMPARE(state.currentClip(), std::optional<QString>(QStringLiteral("cheer")));
        QVERIFY(state.rig().pose != clampRig(expressionPose(state.idlePlan().name)));
        kit::setReducedMotion(true);
        QVERIFY(!state.isTicking());
        // The clip is dropped, not held: its pose would otherwise be frozen halfway. What remains
        // is the expression of the current idle plan.
        QVERIFY(!state.currentClip());
        QVERIFY(state.rig().pose == clampRig(expressionPose(state.idlePlan().name)));
        QVERIFY(!w.avatar->painter().inputs().animated);
        w.avatar->grab(); // the new frame, drawn straight; the next paints copy it once kept
        const QImage first = w.avatar->grab().toImage();
        // Moves both clocks on by 700 ms. Anything still drawn from the time would make the second
        // picture differ from the first.
        rig.wallMs += 700;
        rig.monotonicMs += 700;
        QCoreApplication::processEvents();
        QCOMPARE(w.avatar->grab().toImage(), first);
        kit::setReducedMotion(false);
        QVERIFY(state.isTicking());
        QVERIFY(w.avatar->painter().inputs().animated);
    }

    void frameCap()
    {
        Rig rig(true);
        FakeHost host;
        PetAvatarLook look;
        look.frameCap = 30;
        auto pet = rig.avatar(look, 7, &host);
        // A tick closer than the limit is dropped and leaves the counter alone. From 100 to 131 is
        // 31 ms, too early; 131.5 is far enough. The 2 ms of slack let a tick through that comes
        // slightly ahead of the 33.3 ms step.
        int repaints = pet->repaintCounter();
        pet->onTick(100);
        QCOMPARE(pet->repaintCounter(), ++repaints);
        pet->onTick(131); // closer than 1000 / 30 - 2 = 31.3 ms
        QCOMPARE(pet->repaintCounter(), repaints);
        pet->onTick(131.5);
        QCOMPARE(pet->repaintCounter(), ++repaints);
        // The frame is stamped with the tick's own time, neither rounded nor moved to a step of
        // the cap.
        QCOMPARE(pet->lastFrame(), double(kT0) + 131.5);
    }

    void isOnScreen_data()
    {
        // At least a strip must overlap the screen; touching an edge is not enough. At x = -119 a
        // width of 120 leaves one pixel inside, while at y = -120 the bottom lies on the edge and
        // nothing shows. A box with no size counts as on screen wherever it is, so an avatar not
        // laid out yet is not paused.
        QTest::addColumn<QRectF>("box");
        QTest::addColumn<bool>("onScreen");
        QTest::newRow("inside") << QRectF(100, 100, 120, 120) << true;
        QTest::newRow("partly left") << QRectF(-119, 100, 120, 120) << true;
        QTest::newRow("partly below") << QRectF(100, 799, 120, 120) << true;
        QTest::newRow("bottom at the top") << QRectF(100, -120, 120, 120) << false;
        QTest::newRow("top at the bottom") << QRectF(100, 800, 120, 120) << false;
        QTest::newRow("right of it") << QRectF(1280, 100, 120, 120) << false;
        QTest::newRow("no size yet") << QRectF(-900, -900, 0, 0) << true;
    }
    void isOnScreen()
    {
        QFETCH(QRectF, box);
        QFETCH(bool, onScreen);
        Rig rig;
        FakeHost host;
        host.box = box;
        auto pet = rig.avatar({}, 7, &host);
        QCOMPARE(pet->isOnScreen(), onScreen);
        // The same box against a second screen to the right of the first.
        host.screen = QRectF(1280, 0, 1280, 800);
        // Screen and box move by the same 1280, so each answer must stay the same. A check against
        // the origin instead of the screen's own rectangle would fail here.
        host.box = box.translated(1280, 0);
        QCOMPARE(pet->isOnScreen(), onScreen);
        // With no box at all the position is unknown, and the avatar counts as on screen.
        host.box.reset();
        QVERIFY(pet->isOnScreen());
    }

    // The two ways a paused avatar learns that it can be seen again: the host's scroll callback if
    // there is a scroll object, else a poll.
    void pausedAvatarBack_data()
    {
        QTest::addColumn<bool>("scrollable");
        QTest::newRow("by a scroll") << true;
        QTest::newRow("by a layout change") << false;
    }
    void pausedAvatarBack()
    {
        QFETCH(bool, scrollable);
        Rig rig(true);
        FakeHost host;
        QObject scroll;
        if (scrollable)
            host.scroll = &scroll;
        PetAvatarLook look;
        look.pauseOffscreen = true;
        auto pet = rig.avatar(look, 7, &host);
        QVERIFY(pet->isTicking());
        host.box = QRectF(100, -500, 120, 120);
        // Leaving the screen is noticed during a tick, not when the box changes: at y = -500 the
        // bottom is at -380, above the screen.
        pet->onTick(16);
        QVERIFY(pet->waitingForVisibility());
        QVERIFY(!pet->isTicking());
        const double clock = pet->now();
        host.box = QRectF(100, 200, 120, 120);
        if (scrollable) {
            QVERIFY(host.scrolled);
            // The avatar must have set this callback when it began to wait. Calling it resumes the
            // avatar within the call, so a plain QVERIFY is enough; the poll needs real time and a
            // QTRY.
            host.scrolled();
            QVERIFY(pet->isTicking());
        } else {
            QVERIFY(pet->isPollingVisibility());
            QTRY_VERIFY(pet->isTicking());
        }
        QVERIFY(!pet->waitingForVisibility());
        QVERIFY(!pet->isPollingVisibility());
        // The avatar goes on from the clock value it paused at, so the wait causes no jump in the
        // animation.
        QCOMPARE(pet->now(), clock);
        // The check runs at most every 400 ms: off screen again, the next tick within it goes on.
        host.box = QRectF(100, -500, 120, 120);
        pet->onTick(100);
        QVERIFY(pet->isTicking());
    }

    void hiddenWaitDoesNotPoll()
    {
        Rig rig(true);
        FakeHost host;
        PetAvatarLook look;
        look.pauseOffscreen = true;
        auto pet = rig.avatar(look, 7, &host);
        host.box = QRectF(100, -500, 120, 120);
        pet->onTick(16);
        QVERIFY(pet->isPollingVisibility());
        // Hiding ends the poll, since nothing could be seen anyway. Shown again with its box still
        // off screen, the avatar goes back to polling and not to ticking.
        host.shown = false;
        pet->onDependenciesChanged();
        QVERIFY(!pet->isPollingVisibility());
        host.shown = true;
        pet->onDependenciesChanged();
        QVERIFY(pet->isPollingVisibility());
        // Destroyed in the middle of its wait, the avatar must leave nothing behind in the shared
        // ticker.
        pet.reset();
        QCOMPARE(PetFrameTicker::instance().count(), 0);
    }

    // One ticker serves all avatars and runs as long as at least one is registered. Hiding the
    // first leaves it running for the second, and destroying the second stops it.
    void sharedTicker()
    {
        Rig rig(true);
        FakeHost hostA, hostB;
        auto a = rig.avatar({}, 1, &hostA);
        auto b = rig.avatar({}, 2, &hostB);
        QCOMPARE(PetFrameTicker::instance().count(), 2);
        QVERIFY(PetFrameTicker::instance().isRunning());
        hostA.shown = false;
        a->onDependenciesChanged();
        QCOMPARE(PetFrameTicker::instance().count(), 1);
        QVERIFY(PetFrameTicker::instance().isRunning());
        b.reset();
        QCOMPARE(PetFrameTicker::instance().count(), 0);
        QVERIFY(!PetFrameTicker::instance().isRunning());
    }
};

// The widget side: a real window on the offscreen screen and the shared ticker's real frames.
class PetAvatarWidgetTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void layoutChangeBringsItBack_data()
    {
        // Qt sends a move event only to the widget whose own position in its parent changes. In
        // the card row the avatar gets none, so it has to learn of the move through the widgets
        // that hold it.
        QTest::addColumn<bool>("inCard");
        QTest::newRow("the avatar moves") << false;
        QTest::newRow("the card holding it moves") << true;
    }
    void layoutChangeBringsItBack()
    {
        QFETCH(bool, inCard);
        Rig rig(true);
        // Takes away the Rig's monotonic time, which moves only when a test changes it; the
        // ticker's real frames need time that passes by itself. It has to come after the Rig is
        // made.
        Clock::setMonotonicSource({});
        Window w;
        if (inCard) {
            // The avatar sits at the same place in its card; only the card is pushed.
            auto *card = new QWidget;
            auto *cardLayout = new QVBoxLayout(card);
            cardLayout->setContentsMargins(10, 10, 10, 10);
            // Adding the avatar to the card's layout also takes it out of the window's. Position 1
            // then puts the card where the avatar was, right below the spacer.
            cardLayout->addWidget(w.avatar);
            static_cast<QVBoxLayout *>(w.top.layout())->insertWidget(1, card);
        }
        w.top.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w.top));
        PetAvatarState *state = w.avatar->state();
        QTRY_VERIFY(state->isTicking());
        // Several repaints show that real frames are arriving before the avatar is pushed away.
        QTRY_VERIFY(state->repaintCounter() > 2);
        w.spacer->setFixedHeight(3000); // pushed below the screen
        QTRY_VERIFY(state->waitingForVisibility());
        QVERIFY(!state->isTicking());
        QVERIFY(!PetFrameTicker::instance().isRunning());
        // The widget tells of every move: nothing wakes the program while the pet waits.
        QVERIFY(!state->isPollingVisibility());
        w.spacer->setFixedHeight(40); // no scroll anywhere
        QTRY_VERIFY(state->isTicking());
        QVERIFY(!state->waitingForVisibility());
    }

    void scrollBringsItBack()
    {
        Rig rig(true);
        Clock::setMonotonicSource({});
        QScrollArea area;
        area.resize(300, 400);
        auto *content = new QWidget;
        auto *layout = new QVBoxLayout(content);
        auto *spacer = new QWidget;
        spacer->setFixedHeight(4000);
        layout->addWidget(spacer);
        PetAvatarLook look;
        look.pauseOffscreen = true;
        auto *avatar = new PetAvatar(look);
        avatar->setFixedSize(120, 120);
        layout->addWidget(avatar);
        // Set only after the content is filled: the scroll area is not told to resize its widget,
        // so the content takes its size from its layout at this moment.
        area.setWidget(content);
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        // The avatar sits below 4000 pixels of spacer in a view 400 high, so it has to be scrolled
        // into sight before it can be expected to tick.
        area.verticalScrollBar()->setValue(area.verticalScrollBar()->maximum());
        PetAvatarState *state = avatar->state();
        QTRY_VERIFY(state->isTicking());
        area.verticalScrollBar()->setValue(0);
        QTRY_VERIFY(state->waitingForVisibility());
        area.verticalScrollBar()->setValue(area.verticalScrollBar()->maximum());
        // Checked without waiting: the scroll bar's signal has to resume the avatar inside
        // setValue, and a poll would come too late to pass.
        QVERIFY(state->isTicking()); // at once, on the scroll
    }

    void hiddenOrDeletedLeavesNoTicker()
    {
        Rig rig(true);
        Clock::setMonotonicSource({});
        Window w;
        w.top.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w.top));
        QTRY_VERIFY(PetFrameTicker::instance().isRunning());
        w.top.hide();
        // hide delivers its event within the call, so the ticker must have stopped by now.
        // Minimizing goes through the window system and is waited for instead.
        QVERIFY(!w.avatar->state()->isTicking());
        QVERIFY(!PetFrameTicker::instance().isRunning());
        w.top.show();
        QTRY_VERIFY(PetFrameTicker::instance().isRunning());
        w.top.showMinimized();
        QTRY_VERIFY(!PetFrameTicker::instance().isRunning());
        w.top.showNormal();
        QTRY_VERIFY(PetFrameTicker::instance().isRunning());
        // Deleted while it ticks, so its destructor has to take it off the ticker. The widget also
        // removes itself from its parent, so the window does not delete it again.
        delete w.avatar;
        QCOMPARE(PetFrameTicker::instance().count(), 0);
        QVERIFY(!PetFrameTicker::instance().isRunning());
    }

    void testRunAvatarIsStill()
    {
        // Made with false, the Rig keeps avatars still as in a test run. No frame is expected, so
        // its time source can stay. The pose shows that happy is the default mood.
        Rig rig(false);
        Window w;
        w.top.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w.top));
        QVERIFY(!w.avatar->state()->isTicking());
        QVERIFY(!PetFrameTicker::instance().isRunning());
        QVERIFY(w.avatar->state()->rig().pose == clampRig(expressionPose(u"happy")));
    }
};

// The moc include has to come after both classes, since Q_OBJECT types declared in a source file
// get their generated code through it.
QV_TEST(PetAvatarControlTest)
QV_TEST(PetAvatarWidgetTest)
#include "pet_avatar_control_test.moc"
