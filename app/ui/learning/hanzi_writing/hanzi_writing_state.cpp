/*
 * Runs the writing exercise: it loads the characters, collects the line being drawn, judges it
 * against the next expected stroke and ends the pad as passed or failed. Input goes through
 * pointerDown, pointerMove and endStroke in that order, and endStroke alone accepts strokes or
 * counts mistakes. Characters are written from first to last, with m_current as the one in work.
 * Views read the state again on each changed signal. Finishing happens once, through finish.
 */
#include "ui/learning/hanzi_writing/hanzi_writing_state.h"

#include "ui/learning/hanzi_writing/hanzi_pad_painter.h"
#include "ui/learning/hanzi_writing/hanzi_stroke_loader.h"

#include <QLineF>
#include <QTimer>
#include <QVariantAnimation>
#include <cmath>

namespace {

int writingFlashMs = 220;
int writingPerStrokeMs = 700;
int writingExtraMs = 400;
// In cell pixels, before conversion to data units.
constexpr double writingMinStep = 2.5;

} // namespace

HanziWritingState::HanziWritingState(
    const QString &text, bool lenient, bool revealed, OnComplete onComplete, Loader loader, QObject *parent)
    : QObject(parent)
    , m_chars(hanziPadCharacters(text))
    , m_mode(HanziPadMode::forLenient(lenient))
    , m_revealed(revealed)
    , m_onComplete(std::move(onComplete))
    , m_loader(loader ? std::move(loader) : Loader(loadHanziStrokeData))
    , m_flashTimer(new QTimer(this))
    , m_animation(new QVariantAnimation(this))
{
    m_progress.resize(m_chars.size());
    m_accepted.resize(m_chars.size());
    m_flashTimer->setSingleShot(true);
    connect(m_flashTimer, &QTimer::timeout, this, [this] {
        m_errorFlash = false;
        Q_EMIT changed();
    });
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this] { Q_EMIT changed(); });
    connect(m_animation, &QVariantAnimation::finished, this, [this] {
        m_animated.reset();
        Q_EMIT changed();
    });
    // Comes last because a load can finish within this loop, and it then writes to m_progress and
    // emits changed.
    for (int i = 0; i < m_chars.size(); ++i)
        loadOne(i, m_alive);
}

// Loads may still be suspended here; the cleared flag tells them to return without touching this
// object.
HanziWritingState::~HanziWritingState()
{
    *m_alive = false;
    m_animation->stop();
}

// The flag is shared by value, so the coroutine can still read it after the state is gone.
QCoro::Task<void> HanziWritingState::loadOne(int index, std::shared_ptr<bool> alive)
{
    // A local copy keeps the loader, with anything it captured, alive until its task is done, even
    // if the state dies first.
    const Loader loader = m_loader;
    const char32_t character = m_chars.at(index);
    std::optional<HanziStrokeData> data = co_await loader(character);
    if (!*alive)
        co_return;
    HanziCharProgress &record = m_progress[index];
    if (data) {
        // Must run before the move below empties data.
        record.outlines = hanziOutlinePaths(*data);
        record.data = std::move(data);
    } else {
        record.loadFailed = true;
    }
    Q_EMIT changed();
}

double HanziWritingState::animationValue() const
{
    return m_animation->currentValue().toDouble();
}

int HanziWritingState::totalMistakes() const
{
    int sum = 0;
    for (const HanziCharProgress &p : m_progress)
        sum += p.mistakes;
    return sum;
}

bool HanziWritingState::anyLoading() const
{
    return std::any_of(m_progress.begin(), m_progress.end(), [](const HanziCharProgress &p) { return p.loading(); });
}

bool HanziWritingState::anyLoadFailed() const
{
    return std::any_of(m_progress.begin(), m_progress.end(), [](const HanziCharProgress &p) { return p.loadFailed; });
}

// With empty text, index 0 equals m_current but fails the size test. A running stroke-order
// animation also blocks input.
bool HanziWritingState::acceptsInput(int index) const
{
    return index == m_current && !isLocked() && index < m_progress.size() && m_progress.at(index).data && !m_animated;
}

std::optional<int> HanziWritingState::hintStroke(int index) const
{
    if (index != m_current || isLocked() || index >= m_progress.size())
        return std::nullopt;
    const HanziCharProgress &p = m_progress.at(index);
    if (p.strokeMisses >= m_mode.hintAfterMisses)
        return p.nextStroke;
    return std::nullopt;
}

void HanziWritingState::pointerDown(QPointF at)
{
    if (!acceptsInput(m_current))
        return;
    m_points = { at };
    Q_EMIT changed();
}

void HanziWritingState::pointerMove(QPointF at)
{
    if (!acceptsInput(m_current) || m_points.isEmpty())
        return;
    // Measured from the last kept point, so slow movement adds up: events 1, 2 and 3 pixels away
    // drop two and keep the third.
    if (QLineF(m_points.last(), at).length() < writingMinStep)
        return;
    m_points << at;
    Q_EMIT changed();
}

void HanziWritingState::endStroke(double side)
{
    if (m_current >= m_progress.size())
        return;
    HanziCharProgress &p = m_progress[m_current];
    const QList<QPointF> drawn = m_points;
    // Cleared before any test, so the drawn line disappears whatever the outcome.
    m_points.clear();
    // A mere tap has fewer than two points and is not counted as a mistake.
    if (!p.data || p.done || m_finished || m_revealed || drawn.size() < 2) {
        Q_EMIT changed();
        return;
    }
    QList<QPointF> inData;
    inData.reserve(drawn.size());
    for (QPointF point : drawn)
        inData << hanziCellToData(point, side);
    // In range because there are as many medians as strokes, and reaching the last one sets done.
    const QList<QPointF> &expected = p.data->medians.at(p.nextStroke);
    if (matchStroke(inData, expected, p.nextStroke, m_mode.tolerance)) {
        HanziStroke stroke;
        for (QPointF point : inData)
            stroke << QPoint(int(std::round(point.x())), int(std::round(point.y())));
        m_accepted[m_current] << stroke;
        ++p.nextStroke;
        p.strokeMisses = 0;
        if (p.nextStroke == p.data->strokeCount()) {
            p.done = true;
            if (m_current + 1 < m_chars.size()) {
                ++m_current;
            } else {
                // The allowance is pooled over the pad: two characters in strict mode allow 3 * 2
                // = 6 mistakes, wherever they fall, and a seventh fails.
                const bool passed = totalMistakes() <= m_mode.allowedMistakes * int(m_chars.size());
                finish(passed);
                return;
            }
        }
    } else {
        ++p.mistakes;
        // Counts towards the hint and returns to 0 on success, while mistakes stays for the final
        // result.
        ++p.strokeMisses;
        m_errorFlash = true;
        m_flashTimer->start(writingFlashMs);
    }
    Q_EMIT changed();
}

void HanziWritingState::finish(bool passed)
{
    if (m_finished)
        return;
    // Set before the signal and the callback, so a call back into this object cannot finish it
    // twice.
    m_finished = true;
    Q_EMIT changed();
    if (m_onComplete)
        m_onComplete(passed, m_accepted);
}

void HanziWritingState::showAnswer()
{
    if (m_finished)
        return;
    for (HanziCharProgress &p : m_progress) {
        p.done = true;
        p.nextStroke = p.data ? int(p.data->strokeCount()) : 0;
    }
    finish(false);
}

// Clears the strokes but keeps the mistakes, so a restart does not improve the result.
void HanziWritingState::restartCharacter()
{
    if (m_finished || m_current >= m_progress.size())
        return;
    HanziCharProgress &p = m_progress[m_current];
    p.nextStroke = 0;
    p.strokeMisses = 0;
    m_accepted[m_current].clear();
    Q_EMIT changed();
}

void HanziWritingState::playStrokeOrder()
{
    if (m_current >= m_progress.size() || !m_progress.at(m_current).data || m_finished || m_animated)
        return;
    m_animated = m_current;
    // Drops a half-drawn line; its later release finds no points and counts as nothing.
    m_points.clear();
    Q_EMIT changed();
    // Five strokes take 5 * 700 + 400 = 3900 ms.
    m_animation->setDuration(int(m_progress.at(m_current).data->strokeCount()) * writingPerStrokeMs + writingExtraMs);
    m_animation->start();
}

void HanziWritingState::toggleOutline()
{
    m_outline = !m_outline;
    Q_EMIT changed();
}

void HanziWritingState::holdStrokeOrderAt(double fraction)
{
    if (!m_animated)
        return;
    m_animation->pause();
    m_animation->setCurrentTime(int(m_animation->duration() * std::clamp(fraction, 0.0, 1.0)));
    Q_EMIT changed();
}

// Shared by all pads and read at the next flash or animation start.
void HanziWritingState::setTimingsForTest(int flashMs, int perStrokeMs, int extraMs)
{
    writingFlashMs = flashMs;
    writingPerStrokeMs = perStrokeMs;
    writingExtraMs = extraMs;
}
