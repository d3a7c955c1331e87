#pragma once

#include "ui/learning/hanzi_writing/hanzi_stroke_data.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <optional>
#include <utility>

class QPainter;

// The stroke outlines of a character as painter paths in data units (y up), parsed once per
// character and kept by whoever paints it frame after frame.
QList<QPainterPath> hanziOutlinePaths(const HanziStrokeData &data);

// The pieces [from, to] of a dashed guide line of `length`: 4 drawn, 4 left out.
QList<std::pair<double, double>> hanziDashPieces(double length);

class HanziPadCache;

// Draws one cell of the writing pad: guide grid, outline, written strokes, hint, the stroke-order
// animation with stroke numbers, and the stroke being drawn. Only paints; the pad hands it every
// value for each frame.
class HanziPadPainter {
public:
    struct Input {
        double side = 0;
        const HanziStrokeData *data = nullptr; // none while loading or without data
        const QList<QPainterPath> *outlines = nullptr; // hanziOutlinePaths(*data); parsed here if null
        int writtenCount = 0;
        bool showOutline = false;
        bool locked = false;
        bool errorFlash = false;
        std::optional<int> hintStroke;
        QList<QPointF> points; // the stroke being drawn, in cell pixels
        std::optional<double> animation;
        QColor writtenColour, inkColour, hintColour, errorColour, guideColour;
        // Kept by the cell across frames; without one every frame draws everything.
        HanziPadCache *cache = nullptr;
    };

    explicit HanziPadPainter(Input input);

    void paint(QPainter &painter, const QRectF &rect) const;

private:
    void paintSteady(QPainter &p) const;
    // The stroke-order animation's strokes from `from` on, up to `to` or the first not yet begun.
    void paintAnimation(QPainter &p, int from, int to) const;
    void paintInk(QPainter &p) const;
    int finishedAnimationStrokes() const;
    bool cacheFits(const QPainter &p) const;
    // The kept image brought up to this frame: the steady cell and the strokes already finished.
    const QImage &refreshCache(HanziPadCache &cache, const QPainter &p, int finished) const;

    Input m_in;
    QList<QPainterPath> m_ownOutlines;
};

// What one cell keeps between frames: the grid, the outline, the written and hinted strokes and the
// strokes the stroke-order animation has finished, drawn once per size and pixel ratio, so that a
// frame draws only the stroke in progress over it. A stroke the animation finishes is added to the
// image, and the animation starting again goes back to the steady cell; any other change draws it
// afresh.
class HanziPadCache {
public:
    // How often the image was drawn from nothing.
    int redraws() const { return m_redraws; }

private:
    friend class HanziPadPainter;
    struct Key {
        double side = 0;
        qreal dpr = 1;
        QStringList strokes;
        QList<QList<QPointF>> medians;
        int written = 0;
        bool showOutline = false;
        std::optional<int> hintStroke;
        QColor writtenColour, inkColour, hintColour, guideColour;
        QFont font;
        bool operator==(const Key &) const = default;
    };
    QImage m_base; // grid, outline, written and hinted strokes
    QImage m_withFinished; // the same with the animation's finished strokes
    std::optional<Key> m_key;
    int m_finished = 0;
    int m_redraws = 0;
};
