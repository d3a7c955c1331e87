#pragma once

#include <QByteArray>
#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <optional>

// Stroke data of one Chinese character and the pure rules of the writing pad over it: cell size,
// coordinate maps between a cell and the data square, and the stroke matcher.
//
// Data space: a 1024-unit square, x to the right, y up; the visible square spans y from -124 to 900.

struct HanziStrokeData {
    QStringList strokes; // SVG path data of each stroke's outline, in writing order
    QList<QList<QPointF>> medians; // each stroke's centre line, in the direction of writing

    qsizetype strokeCount() const { return strokes.size(); }

    // Usable data or none: `strokes` a non-empty list of texts, as many `medians`, each median a
    // non-empty list of [x, y] number pairs. The painter numbers a stroke at its first median
    // point and the matcher reads every point, so an empty median or a malformed point is no data.
    static std::optional<HanziStrokeData> fromJson(const QByteArray &json);
};

// The key of a character's stroke file: its code point in lower-case hex ("4e2d" for 中).
QString hanziDataKey(char32_t codePoint);

// The characters of a pad's text: white space removed, one entry per code point.
QList<char32_t> hanziPadCharacters(const QString &text);

// The side of every character cell for a screen `screenWidth` wide and `count` characters.
int padCellSize(double screenWidth, int count);

// Cell pixels <-> data units for a cell of side `side` (8-pixel margin, y flipped).
QPointF hanziDataToCell(QPointF data, double side);
QPointF hanziCellToData(QPointF cell, double side);

struct HanziPadMode {
    int allowedMistakes; // per character
    double tolerance;
    int hintAfterMisses; // misses of one stroke before its hint shows

    static HanziPadMode forLenient(bool lenient)
    {
        return lenient ? HanziPadMode { 8, 2.0, 2 } : HanziPadMode { 3, 1.2, 3 };
    }
};

// Whether the drawn line (data units) writes the expected centre line as stroke `strokeIndex`:
// distance, start, end, direction and length tests, in that order.
bool matchStroke(const QList<QPointF> &drawn, const QList<QPointF> &expected, int strokeIndex, double tolerance);
