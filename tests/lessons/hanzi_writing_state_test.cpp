/*
 * Exercises the logic of a writing session without any widget: strokes go in as pointer calls in
 * cell pixels, and the tests read progress, mistakes, hints and the finish callback. A fixture
 * loader stands in for the real one and answers without suspending, so stroke data is ready once
 * the state is constructed. Helpers draw the next expected stroke forwards to be accepted or
 * backwards to be refused. Flash and animation end by timers, so those tests wait with
 * QTRY_VERIFY.
 */
#include "ui/learning/hanzi_writing/hanzi_writing_state.h"
#include "support/qv_test.h"

#include <QSignalSpy>

namespace {

// Used both for converting points and for endStroke; with two different values the strokes would
// land in the wrong place.
constexpr double writingSide = 220;

// Characters of the fixture: 一 has one horizontal stroke, 二 two; anything else has no data.
HanziStrokeData writingFixtureData(int strokes)
{
    HanziStrokeData data;
    for (int i = 0; i < strokes; ++i) {
        // Stroke 0 runs at y = 300 and stroke 1 at y = 600, each with an outline 40 units to
        // either side.
        const int y = 300 + 300 * i;
        data.strokes << QStringLiteral("M 100 %1 L 900 %1 L 900 %2 L 100 %2 Z").arg(y - 40).arg(y + 40);
        data.medians << QList<QPointF> { { 100, double(y) }, { 500, double(y) }, { 900, double(y) } };
    }
    return data;
}

// Nothing is awaited inside, so the task has its result without a turn of the event loop.
QCoro::Task<std::optional<HanziStrokeData>> writingFixtureLoader(char32_t c)
{
    if (c == U'一')
        co_return writingFixtureData(1);
    if (c == U'二')
        co_return writingFixtureData(2);
    co_return std::nullopt;
}

// Drags along a centre line (data units), forwards or backwards, and lifts.
void writingDraw(HanziWritingState &state, QList<QPointF> line, bool reversed = false)
{
    // The line is passed by value, so turning it round leaves the caller's medians alone.
    if (reversed)
        std::reverse(line.begin(), line.end());
    QList<QPointF> cell;
    for (int i = 0; i + 1 < line.size(); ++i) {
        // Steps of a tenth of a 400 unit segment are several pixels apart, more than the 2.5 px
        // below which pointerMove drops a point.
        for (int k = 0; k < 10; ++k)
            cell << hanziDataToCell(line.at(i) + (line.at(i + 1) - line.at(i)) * (k / 10.0), writingSide);
    }
    cell << hanziDataToCell(line.last(), writingSide);
    state.pointerDown(cell.first());
    for (int i = 1; i < cell.size(); ++i)
        state.pointerMove(cell.at(i));
    state.endStroke(writingSide);
}

// Looks up the current character and its next stroke on each call, so repeated calls write on
// through the text. The character needs loaded data and a stroke still to come.
void writingRight(HanziWritingState &state)
{
    const HanziCharProgress &p = state.progress().at(state.currentIndex());
    writingDraw(state, p.data->medians.at(p.nextStroke));
}

// The right stroke in the wrong direction: it counts as one mistake and the same stroke stays due,
// so it can be repeated as often as wanted.
void writingWrong(HanziWritingState &state)
{
    const HanziCharProgress &p = state.progress().at(state.currentIndex());
    writingDraw(state, p.data->medians.at(p.nextStroke), true);
}

struct WritingOutcome {
    int calls = 0;
    bool passed = false;
    QList<QList<HanziStroke>> strokes;
};

} // namespace

class HanziWritingStateTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The timings are static and shared by all states; short ones keep the waiting tests quick,
    // and cleanup sets the longer ones again.
    void init() { HanziWritingState::setTimingsForTest(20, 10, 10); }
    void cleanup() { HanziWritingState::setTimingsForTest(220, 700, 400); }
    void cellsSkipBlanks();
    void writesAndPasses();
    void mistakeAllowance_data();
    void mistakeAllowance();
    void hints_data();
    void hints();
    void singleClickNotCounted();
    void restartKeepsMistakes();
    void showAnswerOnce();
    void revealedTakesNoInput();
    void loadFailure();
    void flashClears();
    void strokeOrderBlocksInput();
};

void HanziWritingStateTest::cellsSkipBlanks()
{
    HanziWritingState state(QString::fromUtf16(u"一 二"), false, false, {}, writingFixtureLoader);
    QCOMPARE(state.characters().size(), 2);
    QCOMPARE(state.progress().size(), 2);
    // The second character has its data too, though the first is still current: loading doesn't
    // wait for its turn.
    QVERIFY(state.progress().at(1).data.has_value());
}

void HanziWritingStateTest::writesAndPasses()
{
    WritingOutcome out;
    HanziWritingState state(
        QString::fromUtf16(u"二一"), false, false,
        [&out](bool passed, const QList<QList<HanziStroke>> &strokes) {
            ++out.calls;
            out.passed = passed;
            out.strokes = strokes;
        },
        writingFixtureLoader);
    writingRight(state);
    // The first character has two strokes, so the index moves on only after the second.
    QCOMPARE(state.currentIndex(), 0);
    writingRight(state);
    QCOMPARE(state.currentIndex(), 1);
    QVERIFY(state.progress().at(0).done);
    writingRight(state);
    QVERIFY(state.isFinished());
    QCOMPARE(out.calls, 1);
    QVERIFY(out.passed);
    QCOMPARE(out.strokes.size(), 2);
    QCOMPARE(out.strokes.at(0).size(), 2);
    QCOMPARE(out.strokes.at(1).size(), 1);
    // Strokes are reported in data units, not cell pixels: this is the start of the first median
    // after the way to the cell and back.
    QCOMPARE(out.strokes.at(0).at(0).first(), QPoint(100, 300));
}

// The limit is the allowance per character times the number of characters, and reaching it still
// passes: 3 * 4 = 12 strict, 8 * 4 = 32 lenient.
void HanziWritingStateTest::mistakeAllowance_data()
{
    QTest::addColumn<bool>("lenient");
    QTest::addColumn<int>("mistakes");
    QTest::addColumn<bool>("passed");
    QTest::newRow("strict, 12 of 4 characters") << false << 12 << true;
    QTest::newRow("strict, 13") << false << 13 << false;
    QTest::newRow("lenient, 32") << true << 32 << true;
    QTest::newRow("lenient, 33") << true << 33 << false;
}

void HanziWritingStateTest::mistakeAllowance()
{
    QFETCH(bool, lenient);
    QFETCH(int, mistakes);
    QFETCH(bool, passed);
    WritingOutcome out;
    HanziWritingState state(
        QString::fromUtf16(u"一一一一"), lenient, false,
        [&out](bool ok, const QList<QList<HanziStroke>> &) {
            ++out.calls;
            out.passed = ok;
        },
        writingFixtureLoader);
    // All mistakes fall on the first character, so the limit holds for the text as a whole. Going
    // over it doesn't end the session; the verdict comes after the last stroke.
    for (int i = 0; i < mistakes; ++i)
        writingWrong(state);
    QCOMPARE(state.totalMistakes(), mistakes);
    for (int i = 0; i < 4; ++i)
        writingRight(state);
    QCOMPARE(out.calls, 1);
    QCOMPARE(out.passed, passed);
}

void HanziWritingStateTest::hints_data()
{
    QTest::addColumn<bool>("lenient");
    QTest::addColumn<int>("misses");
    QTest::newRow("strict") << false << 3;
    QTest::newRow("lenient") << true << 2;
}

void HanziWritingStateTest::hints()
{
    QFETCH(bool, lenient);
    QFETCH(int, misses);
    HanziWritingState state(QString::fromUtf16(u"二"), lenient, false, {}, writingFixtureLoader);
    // One accepted stroke first, so the expected hint is stroke 1 and can't be mistaken for a
    // default of 0.
    writingRight(state);
    for (int i = 0; i < misses - 1; ++i)
        writingWrong(state);
    QVERIFY(!state.hintStroke(0));
    writingWrong(state);
    QCOMPARE(state.hintStroke(0), std::optional<int>(1));
    writingRight(state); // accepted: the misses start over
    QVERIFY(!state.hintStroke(0));
}

void HanziWritingStateTest::singleClickNotCounted()
{
    HanziWritingState state(QString::fromUtf16(u"一"), false, false, {}, writingFixtureLoader);
    state.pointerDown(QPointF(50, 50));
    state.pointerMove(QPointF(51, 51)); // closer than 2.5 px: dropped
    QCOMPARE(state.drawnPoints().size(), 1);
    // With a single point the stroke is dropped: no mistake, no progress, and the drawn points are
    // cleared.
    state.endStroke(writingSide);
    QCOMPARE(state.totalMistakes(), 0);
    QCOMPARE(state.progress().at(0).nextStroke, 0);
    QVERIFY(state.drawnPoints().isEmpty());
}

void HanziWritingStateTest::restartKeepsMistakes()
{
    HanziWritingState state(QString::fromUtf16(u"二"), false, false, {}, writingFixtureLoader);
    writingRight(state);
    writingWrong(state);
    state.restartCharacter();
    QCOMPARE(state.progress().at(0).nextStroke, 0);
    QCOMPARE(state.progress().at(0).strokeMisses, 0);
    // The current stroke's misses start over, but the total stays, so restarting can't win back
    // allowance.
    QCOMPARE(state.progress().at(0).mistakes, 1);
    QVERIFY(state.acceptedStrokes().at(0).isEmpty());
}

void HanziWritingStateTest::showAnswerOnce()
{
    WritingOutcome out;
    HanziWritingState state(
        QString::fromUtf16(u"二丂"), false, false,
        [&out](bool passed, const QList<QList<HanziStroke>> &strokes) {
            ++out.calls;
            out.passed = passed;
            out.strokes = strokes;
        },
        writingFixtureLoader);
    writingRight(state);
    state.showAnswer();
    state.showAnswer();
    QCOMPARE(out.calls, 1);
    QVERIFY(!out.passed);
    // The callback gets just what was really written, here one stroke, while the progress below
    // jumps to the full 2 strokes for display.
    QCOMPARE(out.strokes.at(0).size(), 1);
    QVERIFY(out.strokes.at(1).isEmpty());
    QCOMPARE(state.progress().at(0).nextStroke, 2);
    // No data was loaded for this character, so there is nothing to reveal and its progress stays
    // at 0.
    QCOMPARE(state.progress().at(1).nextStroke, 0);
    QVERIFY(state.isLocked());
}

void HanziWritingStateTest::revealedTakesNoInput()
{
    int calls = 0;
    HanziWritingState state(
        QString::fromUtf16(u"一"), false, true, [&calls](bool, const QList<QList<HanziStroke>> &) { ++calls; },
        writingFixtureLoader);
    QVERIFY(state.isLocked());
    QVERIFY(!state.acceptsInput(0));
    // The pointer calls are made despite acceptsInput being false, which shows that the state
    // itself ignores them and doesn't rely on its caller.
    writingDraw(state, writingFixtureData(1).medians.at(0));
    QCOMPARE(state.progress().at(0).nextStroke, 0);
    QCOMPARE(calls, 0);
}

void HanziWritingStateTest::loadFailure()
{
    HanziWritingState state(QString::fromUtf16(u"丂"), false, false, {}, writingFixtureLoader);
    QVERIFY(state.progress().at(0).loadFailed);
    QVERIFY(state.anyLoadFailed());
    // A failed load also ends the loading state, so nothing goes on waiting for it.
    QVERIFY(!state.anyLoading());
    QVERIFY(!state.acceptsInput(0));
}

void HanziWritingStateTest::flashClears()
{
    HanziWritingState state(QString::fromUtf16(u"一"), false, false, {}, writingFixtureLoader);
    writingWrong(state);
    QVERIFY(state.errorFlash());
    // The flash is on right after the refused stroke; a timer clears it, which needs the event
    // loop that QTRY_VERIFY runs.
    QTRY_VERIFY(!state.errorFlash());
}

void HanziWritingStateTest::strokeOrderBlocksInput()
{
    HanziWritingState state(QString::fromUtf16(u"二"), false, false, {}, writingFixtureLoader);
    state.playStrokeOrder();
    QCOMPARE(state.animatedIndex(), std::optional<int>(0));
    QVERIFY(!state.acceptsInput(0));
    // The animation has to end by itself, after which the cell takes input again without any
    // further call.
    QTRY_VERIFY(!state.animatedIndex());
    QVERIFY(state.acceptsInput(0));
    state.toggleOutline();
    QVERIFY(state.outlineOn());
}

QV_TEST(HanziWritingStateTest)
#include "hanzi_writing_state_test.moc"
