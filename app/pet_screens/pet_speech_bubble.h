#pragma once

#include <QElapsedTimer>
#include <QPixmap>
#include <QString>
#include <QWidget>
#include <functional>

class QTimer;

// The pet's white speech bubble: the main line, an optional second line and a small tail under
// it pointing at the pet. It pops in when created (280 ms) and, when created actionable, glows in
// a 1.8-second pulse that invites a tap. A new text is a new bubble: the pet home makes one per
// line so that the pop-in plays again. One timer drives both animations; it runs only while the
// bubble is shown and while something moves, and stands still with reduced motion or in tests.
class PetSpeechBubble : public QWidget {
    Q_OBJECT
public:
    static constexpr int kEntryMs = 280;
    static constexpr int kPulseMs = 1800;

    PetSpeechBubble(QString line, QString subLine = {}, bool actionable = false, std::function<void()> onTap = {},
        QWidget *parent = nullptr);

    QString line() const { return m_line; }
    QString subLine() const { return m_subLine; }
    bool isActionable() const { return m_actionable; }
    // Later changes of the action keep the pulse as it was created.
    void setActionable(bool actionable, std::function<void()> onTap = {});
    bool pulses() const { return m_pulses; }

    // The main line's size: 13.5 points below 71 UTF-16 units, else 12.
    static qreal lineFontSize(const QString &line);
    // The pop-in's curve: cubic-bezier(0.3, 1.4, 0.5, 1.0), overshooting 1 near the end.
    static qreal popCurve(qreal t);
    // The glow's spread for a pulse value v in 0..1: 7 × easeOut of the rise and fall.
    static qreal glowSpreadAt(qreal v);

    // The entry and pulse values now (0..1).
    qreal entryValue() const;
    qreal pulseValue() const;
    // The glow's spread now, 0 when the bubble does not pulse.
    qreal glowSpread() const;
    bool isAnimating() const;
    // Tests and benches: the animations at this time since creation.
    void setElapsedForTest(qint64 ms);

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int w) const override;

protected:
    void paintEvent(QPaintEvent *) override;
    void showEvent(QShowEvent *) override;
    void hideEvent(QHideEvent *) override;
    void mousePressEvent(QMouseEvent *) override;
    void mouseReleaseEvent(QMouseEvent *) override;

private:
    struct Layout;
    Layout layoutFor(int width) const;
    qint64 elapsedMs() const;
    void tick();
    void startTimer();
    // The still parts (shadow, surface, tail, lines) at full size, drawn once per width and press.
    void paintStill(QPainter &p, const Layout &l) const;
    QString m_line, m_subLine;
    bool m_actionable;
    bool m_pulses;
    std::function<void()> m_onTap;
    bool m_pressed = false;
    QTimer *m_timer;
    QElapsedTimer m_clock;
    qint64 m_testElapsed = -1;
    mutable QPixmap m_still;
    mutable int m_stillWidth = -1;
    mutable bool m_stillPressed = false;
};
