/*
 * Presses, drags and releases the mouse on GameButton, PressScale and TapCard, and calls the
 * haptic functions directly. The tests separate what changes at once, such as isPressed() and the
 * tap count, from what is animated, such as sink() and scale(), which is polled for up to a
 * second. A tap counts on release, and moving off the control with the button held cancels it. The
 * haptic handlers outlive a test, so the test that sets them clears them before it ends.
 */
#include "kit_support.h"
#include "support/qv_test.h"
#include "ui/kit/press_controls.h"

#include <QAbstractAnimation>
#include <QLabel>
#include <QMouseEvent>

// The raised game button, the press-scale wrapper and the tap card, driven by the mouse.
class KitPressTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void gameButtonPressAndRelease();
    void gameButtonDisabledDoesNotSink();
    void gameButtonDragOffCancels();
    void gameButtonLongLabelElides();
    void gameButtonExpandFlags();
    void pressScaleWithoutTapLeavesChild();
    void pressScaleTapAndCancel();
    void tapCardBorderAndFill_data();
    void tapCardBorderAndFill();
    void hapticHookHearsEachKind();
};

namespace {
// A null point stands for the centre, so (0, 0) itself cannot be asked for.
void press(QWidget *w, QPoint at = {}) { QTest::mousePress(w, Qt::LeftButton, {}, at.isNull() ? w->rect().center() : at); }
void release(QWidget *w, QPoint at = {}) { QTest::mouseRelease(w, Qt::LeftButton, {}, at.isNull() ? w->rect().center() : at); }
void moveTo(QWidget *w, QPoint at)
{
    // A move has no button that caused it, hence NoButton; LeftButton in the next argument says it
    // is still held, which makes this a drag.
    QMouseEvent e(QEvent::MouseMove, at, w->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}
} // namespace

void KitPressTest::gameButtonPressAndRelease()
{
    kittest::Host host;
    int taps = 0;
    auto *b = GameButton::amber(QStringLiteral("Play"), [&] { ++taps; }, false, host.w());
    // expandedTo() takes the larger value on each axis: the width becomes at least 200, and the 0
    // leaves the hinted height alone.
    b->resize(b->sizeHint().expandedTo(QSize(200, 0)));
    b->show();
    QCOMPARE(b->faceTop(), QColor(0xFDE047));
    QCOMPARE(b->sideColor(), QColor(0x92400E));
    QVERIFY(b->hasGlow());
    QCOMPARE(b->sink(), 0.0);
    QCOMPARE(b->sideDepth(), 5.0);
    QCOMPARE(b->cursor().shape(), Qt::PointingHandCursor);

    press(b);
    QVERIFY(b->isPressed());
    QVERIFY(!b->hasGlow());
    // 80 ms to sink 4 and shrink the side to 1.
    QTRY_COMPARE_WITH_TIMEOUT(b->sink(), 4.0, 1000);
    // The side loses what the face sinks, 5 - 4 = 1. It is read without a further wait, so the two
    // must move in step.
    QCOMPARE(b->sideDepth(), 1.0);
    QCOMPARE(taps, 0);

    release(b);
    QVERIFY(!b->isPressed());
    QCOMPARE(taps, 1);
    QTRY_COMPARE_WITH_TIMEOUT(b->sink(), 0.0, 1000);
    QCOMPARE(b->sideDepth(), 5.0);
    QVERIFY(b->hasGlow());
}

void KitPressTest::gameButtonDisabledDoesNotSink()
{
    kittest::Host host;
    auto *b = GameButton::green(QStringLiteral("Go"), nullptr, false, false, host.w());
    b->resize(200, b->sizeHint().height());
    b->show();
    QVERIFY(!b->isEnabled());
    QCOMPARE(b->faceTop(), QColor(0x64748B));
    QCOMPARE(b->faceBottom(), QColor(0x475569));
    QCOMPARE(b->sideColor(), QColor(0x1E293B));
    QVERIFY(!b->hasGlow());
    QCOMPARE(b->cursor().shape(), Qt::ArrowCursor);
    press(b);
    // A sink would be an animation under way: none runs, so nothing can move later either.
    QVERIFY(!b->isPressed());
    for (const QAbstractAnimation *a : b->findChildren<QAbstractAnimation *>())
        QCOMPARE(a->state(), QAbstractAnimation::Stopped);
    QCOMPARE(b->sink(), 0.0);
    release(b);
}

void KitPressTest::gameButtonDragOffCancels()
{
    kittest::Host host;
    int taps = 0;
    auto *b = GameButton::slate(QStringLiteral("Back"), [&] { ++taps; }, true, host.w());
    b->resize(200, b->sizeHint().height());
    b->show();
    press(b);
    QVERIFY(b->isPressed());
    // The point lies outside the 200 wide button. The move alone ends the press, so the release
    // after it finds nothing to tap.
    moveTo(b, QPoint(500, 500));
    QVERIFY(!b->isPressed());
    release(b, QPoint(500, 500));
    QCOMPARE(taps, 0);
}

void KitPressTest::gameButtonLongLabelElides()
{
    kittest::Host host;
    const QString label = QStringLiteral("A very long label that cannot possibly fit on this small button face");
    auto *b = GameButton::amber(label, [] {}, false, host.w());
    // The button is never shown, and a hidden widget gets its resize event only on being shown, so
    // shownLabel() has to follow the current width without one.
    b->resize(160, b->sizeHint().height());
    QVERIFY(b->shownLabel().endsWith(QChar(0x2026)));
    QVERIFY(!b->shownLabel().contains(QLatin1Char('\n')));
    // The hint has to be measured for the full label, not the shortened one, or this size would
    // still cut it.
    b->resize(b->sizeHint());
    QCOMPARE(b->shownLabel(), label);
}

void KitPressTest::gameButtonExpandFlags()
{
    // amber and slate expand unless told otherwise, green only when its third argument is true.
    // The buttons have no parent, so the unique_ptr frees each.
    QVERIFY(std::unique_ptr<GameButton>(GameButton::amber(QStringLiteral("a"), [] {}))->isExpand());
    QVERIFY(std::unique_ptr<GameButton>(GameButton::slate(QStringLiteral("a"), [] {}))->isExpand());
    QVERIFY(!std::unique_ptr<GameButton>(GameButton::green(QStringLiteral("a"), [] {}))->isExpand());
    QVERIFY(std::unique_ptr<GameButton>(GameButton::green(QStringLiteral("a"), [] {}, true))->isExpand());
}

void KitPressTest::pressScaleWithoutTapLeavesChild()
{
    kittest::Host host;
    auto *wrap = new PressScale(new QLabel(QStringLiteral("x")), nullptr, host.w());
    wrap->resize(100, 40);
    wrap->show();
    // This attribute makes Qt pass over the wrapper when it looks for the widget under the cursor.
    // The press below is handed to wrap directly, so wrap must also ignore it by itself.
    QVERIFY(wrap->testAttribute(Qt::WA_TransparentForMouseEvents));
    QCOMPARE(wrap->cursor().shape(), Qt::ArrowCursor);
    press(wrap);
    QVERIFY(!wrap->isPressed());
    QCOMPARE(wrap->scale(), 1.0);
}

void KitPressTest::pressScaleTapAndCancel()
{
    kittest::Host host;
    int taps = 0;
    auto *wrap = new PressScale(new QLabel(QStringLiteral("tile")), [&] { ++taps; }, host.w());
    wrap->resize(120, 60);
    wrap->show();
    QCOMPARE(wrap->cursor().shape(), Qt::PointingHandCursor);
    press(wrap);
    QVERIFY(wrap->isPressed());
    QTRY_COMPARE_WITH_TIMEOUT(wrap->scale(), 0.97, 1000);
    release(wrap);
    QCOMPARE(taps, 1);
    QTRY_COMPARE_WITH_TIMEOUT(wrap->scale(), 1.0, 1000);
    // The child must be visible again at rest. After the cancel below the same check polls,
    // because the scale may still be on its way back.
    QVERIFY(wrap->child()->isVisible());

    press(wrap);
    moveTo(wrap, QPoint(300, 300));
    QVERIFY(!wrap->isPressed());
    release(wrap, QPoint(300, 300));
    QCOMPARE(taps, 1);
    QTRY_VERIFY_WITH_TIMEOUT(wrap->child()->isVisible(), 1000);
}

void KitPressTest::tapCardBorderAndFill_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QColor>("fill");
    QTest::addColumn<qreal>("borderWidth");
    QTest::addColumn<QColor>("expectFill");
    QTest::addColumn<qreal>("idle");
    QTest::addColumn<qreal>("pressed");
    // Widths 1.0 and 2.0 both give a stroke of 1.3, and 1.8 while pressed, so the stroke does not
    // scale with the width; 0 means no stroke in either state.
    QTest::newRow("opaque fill kept") << true << QColor(0x112233) << 1.0 << QColor(0x112233) << 1.3 << 1.8;
    QTest::newRow("half white on dark") << true << QColor(255, 255, 255, 128) << 2.0
                                       << QColor(141, 141, 144) << 1.3 << 1.8;
    // Alpha 128 leaves 127/255 of the backdrop and black adds nothing, so 127 stands for a
    // backdrop of 255. In the row above, white gives 128 and the dark backdrop adds the other 13
    // in red.
    QTest::newRow("half black on light") << false << QColor(0, 0, 0, 128) << 1.0
                                        << QColor(127, 127, 127) << 1.3 << 1.8;
    QTest::newRow("no border even pressed") << true << QColor(0x112233) << 0.0 << QColor(0x112233) << 0.0 << 0.0;
}

void KitPressTest::tapCardBorderAndFill()
{
    QFETCH(bool, dark);
    QFETCH(QColor, fill);
    QFETCH(qreal, borderWidth);
    QFETCH(QColor, expectFill);
    QFETCH(qreal, idle);
    QFETCH(qreal, pressed);
    kittest::Host host;
    // Host sets the dark theme, so the row's own theme has to be set after it.
    setThemeBrightness(dark ? ThemeBrightness::dark : ThemeBrightness::light);
    int taps = 0;
    auto *card = new TapCard(fill, Qt::gray, QColor(), 14, borderWidth, QMargins(8, 8, 8, 8), [&] { ++taps; },
                             new QLabel(QStringLiteral("answer")), host.w());
    card->resize(200, 60);
    card->show();
    const QColor got = card->effectiveFill();
    // A translucent fill comes back already blended, hence opaque; the comparison below allows one
    // step per channel for rounding.
    QCOMPARE(got.alpha(), 255);
    QVERIFY2(qAbs(got.red() - expectFill.red()) <= 1 && qAbs(got.blue() - expectFill.blue()) <= 1,
             qPrintable(got.name()));
    QCOMPARE(card->borderStroke(), idle);
    press(card);
    QCOMPARE(card->borderStroke(), pressed);
    QCOMPARE(card->cursor().shape(), Qt::PointingHandCursor);
    release(card);
    QCOMPARE(card->borderStroke(), idle);
    QCOMPARE(taps, 1);
}

// One hook carries every cue; the light-tick setter hears only light ticks, and clearing either
// setter silences the hook.
void KitPressTest::hapticHookHearsEachKind()
{
    QList<HapticKind> heard;
    setHapticHandler([&heard](HapticKind kind) { heard << kind; });
    lightTapFeedback();
    hapticFeedback(HapticKind::selection);
    hapticFeedback(HapticKind::success);
    hapticFeedback(HapticKind::miss);
    hapticFeedback(HapticKind::vibrate);
    QCOMPARE(heard, (QList<HapticKind> { HapticKind::light, HapticKind::selection, HapticKind::success,
                                         HapticKind::miss, HapticKind::vibrate }));

    int taps = 0;
    // This replaces the first handler: heard stays at 5 from here on, and taps counts the light
    // tick but not success.
    setLightTapHandler([&taps] { ++taps; });
    lightTapFeedback();
    hapticFeedback(HapticKind::success);
    QCOMPARE(taps, 1);
    QCOMPARE(heard.size(), 5);

    // Clearing does not bring the first handler back. It also drops the lambda that refers to
    // taps, a local of this test.
    setLightTapHandler({});
    lightTapFeedback();
    QCOMPARE(taps, 1);
    setHapticHandler({});
    hapticFeedback(HapticKind::vibrate);
    QCOMPARE(heard.size(), 5);
}

QV_TEST(KitPressTest)
#include "kit_press_test.moc"
