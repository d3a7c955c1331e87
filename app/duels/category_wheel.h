#pragma once

#include "core/ui_language_state.h"
#include "ui/painters/feature_painters.h"

#include <QJsonObject>
#include <QList>
#include <QWidget>
#include <functional>
#include <optional>

// The still dial of the topic pick: one segment per offered topic from twelve o'clock clockwise,
// each with its icon and name, and a hub in the middle. A released tap inside the ring (farther
// than 22 from the centre, not past the segments' radius) picks the segment's topic. The side
// follows the parent's width: that width, 320 when there is none, never above 330.
class CategoryWheel : public QWidget {
    Q_OBJECT
public:
    CategoryWheel(QList<QJsonObject> topics, Lang lang, std::function<void(const QJsonObject &)> onPick,
                  QWidget *parent = nullptr);

    static int sideFor(std::optional<int> availableWidth);
    // The topic index a tap at the point (in the wheel's square) picks, or none.
    static std::optional<int> segmentAt(const QPointF &point, int side, int count);

    QList<QJsonObject> topics() const { return m_topics; }
    int side() const { return m_side; }
    // While off (a pick is posted) taps are ignored and the dial is drawn at half opacity.
    void setTapsEnabled(bool on);
    bool tapsEnabled() const { return m_tapsEnabled; }
    // Runs the tap rule for a point as a release there would.
    bool tapAt(const QPointF &point);
    // The label box of topic j (92 × 80, centred on the segment's middle direction).
    QRectF labelBox(int j) const;
    void paintWheel(QPainter &p) const;

protected:
    void paintEvent(QPaintEvent *) override;
    void mouseReleaseEvent(QMouseEvent *) override;
    bool event(QEvent *) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void followParent();
    QList<QJsonObject> m_topics;
    Lang m_lang;
    std::function<void(const QJsonObject &)> m_onPick;
    CategoryWheelPainter::Colours m_colours;
    int m_side = 320;
    bool m_tapsEnabled = true;
    QWidget *m_watched = nullptr;
};
