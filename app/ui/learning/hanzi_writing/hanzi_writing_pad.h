#pragma once

#include "ui/learning/hanzi_writing/hanzi_writing_state.h"

#include <QWidget>

class QLabel;
class FlowLayout;

// The practice pad on which the learner writes `text` stroke by stroke with mouse, pen or
// finger. Owners key it by the question or word it serves, so a new one starts fresh.
// onComplete(passed, strokes per character) runs once when the pad finishes.
class HanziWritingPad : public QWidget {
    Q_OBJECT
public:
    HanziWritingPad(const QString &text, bool lenient, bool revealed, HanziWritingState::OnComplete onComplete,
        QWidget *parent = nullptr, HanziWritingState::Loader loader = {});

    HanziWritingState *state() const { return m_state; }
    int cellSize() const { return m_cellSize; }
    // The character cells, in order (for tests and screenshots).
    QList<QWidget *> cells() const { return m_cells; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void rebuild();
    void rebuildChips();
    void updateCellSize();

    HanziWritingState *m_state;
    QLabel *m_instructions;
    QLabel *m_counter;
    QLabel *m_loadError;
    FlowLayout *m_cellRow;
    FlowLayout *m_chipRow;
    QList<QWidget *> m_cells;
    QString m_chipSignature;
    int m_cellSize = 220;
};
