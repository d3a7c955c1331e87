#pragma once

#include "core/platform/media_player_base.h"

#include <QPointer>
#include <QSize>

class QWidget;

// A platform video player: a widget to place in the screen plus the player's controls.
// Destroying the object releases the player, and the widget too unless the screen gave it a
// parent (then the parent owns it).
class VideoPlayer : public MediaPlayerBase {
    Q_OBJECT
public:
    explicit VideoPlayer(QObject *parent = nullptr);
    ~VideoPlayer() override;

    // Waits for the platform player, sets the source and gives the widget to place.
    QCoro::Task<QWidget *> initialize(QString source);
    // Null until the platform player exists.
    QWidget *widget() const { return m_widget; }

    // The shortest time between two position reports while playing (200 ms unless asked;
    // the platform keeps it within 20..1000 ms).
    QCoro::Task<void> setPositionInterval(qint64 ms);

    // The source is loaded (the player's "initialised").
    bool isInitialized() const { return isReady(); }
    QSize videoSize() const { return m_videoSize; }
    // Width over height when known and both are non-zero, else 1.
    double aspectRatio() const;

Q_SIGNALS:
    void widgetReady(QWidget *widget);

protected:
    void adoptCreation(const QVariant &answer) override;
    void readEvent(const QVariantMap &event) override;

private:
    QPointer<QWidget> m_widget;
    QSize m_videoSize;
};
