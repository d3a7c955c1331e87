#pragma once

#include "ui/learning/hanzi_stroke_data.h"

#include <QColor>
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
    };

    explicit HanziPadPainter(Input input);

    void paint(QPainter &painter, const QRectF &rect) const;

private:
    Input m_in;
    QList<QPainterPath> m_ownOutlines;
};
