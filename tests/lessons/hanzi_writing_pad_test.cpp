/*
 * Drives the whole pad widget with synthetic mouse and tablet events, as a user writing on it
 * would. A helper turns the centre lines of the current character into press, move and release
 * events on its cell; the tests then read the pad's state and what its finish callback reported.
 * Stroke data comes from the shipped assets, so the characters used here must be among them.
 */
#include "ui/learning/hanzi_writing/hanzi_writing_pad.h"
#include "support/qv_test.h"
#include "ui/values/digits.h"
#include "support/test_env.h"
#include "ui/texts/text_lookup.h"

#include <QLabel>

#include <QApplication>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabletEvent>

namespace {

enum class PadInput { mouse, tablet };

struct PadOutcome {
    int calls = 0;
    bool passed = false;
    QList<QList<HanziStroke>> strokes;
};

const QPointingDevice *padTestStylus()
{
    // Static because a tablet event refers to its device by pointer, which has to stay valid; one
    // stylus serves all events.
    static const QPointingDevice stylus(QStringLiteral("test stylus"), 4242, QInputDevice::DeviceType::Stylus,
        QPointingDevice::PointerType::Pen, QInputDevice::Capability::Position | QInputDevice::Capability::Pressure, 1,
        3);
    return &stylus;
}

// Callers pass mouse event types for both inputs, and the tablet branch maps them. sendEvent
// delivers at once, so the effect can be checked as soon as this returns.
void padSend(QWidget *cell, QEvent::Type type, QPointF at, PadInput input)
{
    const QPointF global = cell->mapToGlobal(at);
    if (input == PadInput::mouse) {
        // Qt's convention: a move has no causing button but keeps the left one in the held
        // buttons, while a release names the left button and holds none.
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, global, button, buttons, Qt::NoModifier);
        QApplication::sendEvent(cell, &event);
    } else {
        const QEvent::Type tabletType = type == QEvent::MouseButtonPress ? QEvent::TabletPress
            : type == QEvent::MouseButtonRelease                         ? QEvent::TabletRelease
                                                                         : QEvent::TabletMove;
        // A lifted pen has no pressure; 0.6 stands for contact during press and move.
        const qreal pressure = tabletType == QEvent::TabletRelease ? 0 : 0.6;
        const Qt::MouseButtons buttons = tabletType == QEvent::TabletRelease ? Qt::NoButton : Qt::LeftButton;
        QTabletEvent event(tabletType, padTestStylus(), at, global, pressure, 0, 0, 0, 0, 0, Qt::NoModifier,
            tabletType == QEvent::TabletMove ? Qt::NoButton : Qt::LeftButton, buttons);
        QApplication::sendEvent(cell, &event);
    }
}

// Writes every stroke of the current character along its centre lines.
void padWriteCurrent(HanziWritingPad &pad, PadInput input)
{
    // Index, cell and data are taken once, before the first stroke, because the last stroke can
    // move the state on to the next character.
    HanziWritingState *state = pad.state();
    const int index = state->currentIndex();
    QWidget *cell = pad.cells().at(index);
    const double side = cell->width();
    const HanziStrokeData &data = *state->progress().at(index).data;
    for (const QList<QPointF> &median : data.medians) {
        QList<QPointF> points;
        for (int i = 0; i + 1 < median.size(); ++i) {
            // Steps 0/8 to 7/8 leave out the segment's end, which the next segment adds as its
            // start. The very last point follows after the loop, so a median of 3 points gives 2 *
            // 8 + 1 = 17.
            for (int k = 0; k < 8; ++k)
                points << hanziDataToCell(median.at(i) + (median.at(i + 1) - median.at(i)) * (k / 8.0), side);
        }
        points << hanziDataToCell(median.last(), side);
        padSend(cell, QEvent::MouseButtonPress, points.first(), input);
        // Starts at 1, as the press has already delivered the first point.
        for (int i = 1; i < points.size(); ++i)
            padSend(cell, QEvent::MouseMove, points.at(i), input);
        padSend(cell, QEvent::MouseButtonRelease, points.last(), input);
    }
}

} // namespace

class HanziWritingPadTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void writesZhong_data();
    void writesZhong();
    void twoCellsAndCounter();
    void showAnswerChip();
    void dragInsideScrollArea();
};

void HanziWritingPadTest::writesZhong_data()
{
    QTest::addColumn<PadInput>("input");
    QTest::newRow("mouse") << PadInput::mouse;
    QTest::newRow("tablet") << PadInput::tablet;
}

void HanziWritingPadTest::writesZhong()
{
    QFETCH(PadInput, input);
    PadOutcome out;
    HanziWritingPad pad(
        QString::fromUtf16(u"中"), false, false, [&out](bool passed, const QList<QList<HanziStroke>> &strokes) {
            ++out.calls;
            out.passed = passed;
            out.strokes = strokes;
        });
    // The helper converts points with the cell's real width, so the pad needs its size and layout
    // before anything is written.
    pad.resize(600, 500);
    pad.show();
    // Checked without waiting: the data of a shipped character must be there by the time the pad
    // is shown.
    QVERIFY(pad.state()->progress().at(0).data.has_value());
    padWriteCurrent(pad, input);
    QCOMPARE(pad.state()->totalMistakes(), 0);
    QCOMPARE(out.calls, 1);
    QVERIFY(out.passed);
    QCOMPARE(out.strokes.size(), 1);
    // The outer list has one entry per character, the inner one an entry per accepted stroke.
    QCOMPARE(out.strokes.first().size(), 4);
}

void HanziWritingPadTest::twoCellsAndCounter()
{
    HanziWritingPad pad(QString::fromUtf16(u"中 国"), false, false, {});
    pad.resize(800, 600);
    pad.show();
    QCOMPARE(pad.cells().size(), 2);
    const auto labels = pad.findChildren<QLabel *>();
    const bool counterShown = std::any_of(labels.begin(), labels.end(), [](QLabel *l) {
        // Compares the end of the text only, so the label may carry words before the counter. The
        // blank between the characters must not raise the total above 2.
        return l->isVisible() && l->text().endsWith(countOfTotal(1, 2));
    });
    QVERIFY(counterShown);
}

void HanziWritingPadTest::showAnswerChip()
{
    PadOutcome out;
    HanziWritingPad pad(
        QString::fromUtf16(u"中"), false, false, [&out](bool passed, const QList<QList<HanziStroke>> &) {
            ++out.calls;
            out.passed = passed;
        });
    pad.resize(600, 500);
    pad.show();
    QWidget *answer = nullptr;
    for (QWidget *chip : pad.findChildren<QWidget *>(QStringLiteral("hanziPadChip"))) {
        // The chip is found by its text through the same lookup the app uses, so neither the
        // language nor the chip order matters.
        if (chip->property("chipText").toString() == textFor(QStringLiteral("write_show_answer")))
            answer = chip;
    }
    QVERIFY(answer);
    QTest::mouseClick(answer, Qt::LeftButton);
    // Giving up reports at once, as not passed, although no stroke was written.
    QCOMPARE(out.calls, 1);
    QVERIFY(!out.passed);
    QVERIFY(pad.state()->isLocked());
}

void HanziWritingPadTest::dragInsideScrollArea()
{
    QScrollArea area;
    auto *pad = new HanziWritingPad(QString::fromUtf16(u"中"), false, false, {});
    // Taller than the 400 px area, so there is something to scroll; otherwise the unchanged scroll
    // value would prove nothing.
    pad->setMinimumHeight(1200);
    // The scroll area takes ownership of the pad, hence no delete here.
    area.setWidget(pad);
    area.setWidgetResizable(true);
    area.resize(600, 400);
    area.show();
    const int before = area.verticalScrollBar()->value();
    padWriteCurrent(*pad, PadInput::mouse);
    QCOMPARE(area.verticalScrollBar()->value(), before);
    // Shows that the drags really reached the pad as strokes, and were not just swallowed without
    // scrolling.
    QVERIFY(pad->state()->isFinished());
}

QV_TEST(HanziWritingPadTest)
#include "hanzi_writing_pad_test.moc"
