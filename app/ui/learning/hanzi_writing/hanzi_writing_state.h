#pragma once

#include "ui/learning/hanzi_writing/hanzi_stroke_data.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QPainterPath>
#include <QPoint>
#include <QPointF>
#include <functional>
#include <memory>
#include <optional>

class QTimer;
class QVariantAnimation;

struct HanziCharProgress {
    std::optional<HanziStrokeData> data;
    QList<QPainterPath> outlines; // parsed once, for the painter
    bool loadFailed = false;
    int nextStroke = 0;
    int mistakes = 0;
    int strokeMisses = 0;
    bool done = false;

    bool loading() const { return !data && !loadFailed; }
};

// One accepted stroke: its points in data units, rounded.
using HanziStroke = QList<QPoint>;

// The state of a writing pad: the characters, their progress, the strokes accepted so far, the
// stroke being drawn and the stroke-order animation. Loads every character's data at once on
// creation. onComplete(passed, strokes per character) runs once, when the pad finishes; a
// revealed pad is locked from the start and never finishes by itself.
class HanziWritingState : public QObject {
    Q_OBJECT
public:
    using Loader = std::function<QCoro::Task<std::optional<HanziStrokeData>>(char32_t)>;
    using OnComplete = std::function<void(bool passed, const QList<QList<HanziStroke>> &strokes)>;

    HanziWritingState(const QString &text, bool lenient, bool revealed, OnComplete onComplete, Loader loader = {},
        QObject *parent = nullptr);
    ~HanziWritingState() override;

    const QList<char32_t> &characters() const { return m_chars; }
    const QList<HanziCharProgress> &progress() const { return m_progress; }
    const QList<QList<HanziStroke>> &acceptedStrokes() const { return m_accepted; }
    int currentIndex() const { return m_current; }
    bool outlineOn() const { return m_outline; }
    bool isFinished() const { return m_finished; }
    bool isRevealed() const { return m_revealed; }
    bool isLocked() const { return m_finished || m_revealed; }
    bool errorFlash() const { return m_errorFlash; }
    std::optional<int> animatedIndex() const { return m_animated; }
    double animationValue() const;
    const QList<QPointF> &drawnPoints() const { return m_points; }
    HanziPadMode mode() const { return m_mode; }
    int totalMistakes() const;
    bool anyLoading() const;
    bool anyLoadFailed() const;
    // Whether the cell of `index` takes pointer input now.
    bool acceptsInput(int index) const;
    // The stroke to hint on `index`, if its misses reached the mode's threshold.
    std::optional<int> hintStroke(int index) const;

    // Pointer input on the current cell, in cell pixels; the side converts them to data units.
    void pointerDown(QPointF at);
    void pointerMove(QPointF at);
    void endStroke(double side);

    void showAnswer();
    void restartCharacter();
    void playStrokeOrder();
    void toggleOutline();

    // Durations tests shorten: the flash of a rejected stroke, and per stroke / extra time of the
    // stroke-order animation.
    static void setTimingsForTest(int flashMs, int perStrokeMs, int extraMs);
    // Holds a running stroke-order animation at `fraction` (0..1), for pictures of one frame.
    void holdStrokeOrderAt(double fraction);

Q_SIGNALS:
    void changed();

private:
    QCoro::Task<void> loadOne(int index, std::shared_ptr<bool> alive);
    void finish(bool passed);

    QList<char32_t> m_chars;
    QList<HanziCharProgress> m_progress;
    QList<QList<HanziStroke>> m_accepted;
    HanziPadMode m_mode;
    bool m_revealed;
    OnComplete m_onComplete;
    Loader m_loader;
    int m_current = 0;
    bool m_outline = false;
    bool m_finished = false;
    bool m_errorFlash = false;
    std::optional<int> m_animated;
    QList<QPointF> m_points;
    QTimer *m_flashTimer;
    QVariantAnimation *m_animation;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
