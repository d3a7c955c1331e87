#pragma once

#include "ui/painters/ring_painters.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>
#include <optional>

class QGridLayout;

// A ring filled to value (0 … 1) clockwise from the top, with an optional child in the middle.
class ProgressRing : public QWidget {
    Q_OBJECT
public:
    ProgressRing(qreal value, QColor color, int size, qreal stroke, QWidget *child = nullptr, QWidget *parent = nullptr);
    qreal value() const { return m_value; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    qreal m_value;
    QColor m_color;
    qreal m_stroke;
};

// A rounded bar split by correct, wrong and new counts, with a legend of all three below.
// Takes no space when the counts add up to less than 1.
class AnswerSplitBar : public QWidget {
    Q_OBJECT
public:
    AnswerSplitBar(int correct, int wrong, int fresh, QStringList labels = {}, qreal barHeight = 10,
                   qreal labelSize = 12, QWidget *parent = nullptr);
    // The coloured segments drawn (zero counts have none).
    int segmentCount() const;
    // "Correct 3", … in the UI language's digits, in legend order.
    QStringList legendTexts() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    int m_counts[3];
    QStringList m_labels;
    qreal m_barH, m_labelSize;
};

// The strip saying a page needs the internet. Hidden (no space) while online unless forced.
class NeedsInternetBanner : public QWidget {
    Q_OBJECT
public:
    explicit NeedsInternetBanner(bool force = false, QWidget *parent = nullptr);
    bool isShowing() const { return !isHidden(); }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    void refresh();
    bool m_force;
};

// A round speaker button that reads a text aloud through the narrator.
class ListenButton : public QWidget {
    Q_OBJECT
public:
    ListenButton(QString text, bool small = false, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *) override;
    void mouseReleaseEvent(QMouseEvent *) override;
    void keyPressEvent(QKeyEvent *) override;

private:
    QString m_text;
    bool m_small;
};

// Tiles in rows of equal cells: the wide count from 860 up, the wide count capped at 3 from 560,
// the narrow count below; the last row is padded with empty cells.
class TileGrid : public QWidget {
    Q_OBJECT
public:
    TileGrid(QList<QWidget *> tiles, int narrowColumns, int wideColumns, int spacing = 10, QWidget *parent = nullptr);
    static int columnsFor(qreal width, int narrowColumns, int wideColumns);
    int columns() const { return m_columns; }

protected:
    void resizeEvent(QResizeEvent *) override;

private:
    void relayout(int columns);
    QList<QWidget *> m_tiles;
    int m_narrow, m_wide, m_columns = 0;
    QGridLayout *m_grid;
};
