#pragma once

#include "ui/kit/kit_style.h"

#include <QElapsedTimer>
#include <QHash>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <functional>

// For screens that build their widgets afresh on every change: remembers per key (a tile's id, a
// slot's index) the look last shown and when it changed, so the new widget goes on with a change
// that began before the rebuild instead of jumping to its end or starting over.
template <class Look> class LookChanges {
public:
    struct Change {
        Look from;
        Look to;
        qint64 since = 0;
    };

    // now: milliseconds on a clock that only moves forward (Clock::monotonicMs, which tests can
    // move); without one the changes run on their own steady clock.
    explicit LookChanges(int durationMs, std::function<qint64()> now = {})
        : m_durationMs(durationMs), m_now(std::move(now))
    {
        m_clock.start();
    }

    // The change to draw for `key`, now to show `look`. A key seen first shows its look at once;
    // a new look starts a change from the last one.
    Change note(const QString &key, const Look &look)
    {
        auto it = m_changes.find(key);
        if (it == m_changes.end())
            return *m_changes.insert(key, Change { look, look, -qint64(m_durationMs) });
        if (!(it->to == look))
            *it = Change { it->to, look, elapsed() };
        return *it;
    }

    // 0 at the start of a change, 1 at its end (and always 1 with reduced motion), eased out.
    qreal progress(const Change &change) const
    {
        if (kit::reducedMotion() || change.from == change.to || m_durationMs <= 0)
            return 1.0;
        const qreal t = std::clamp(qreal(elapsed() - change.since) / m_durationMs, 0.0, 1.0);
        return 1.0 - std::pow(1.0 - t, 3.0);
    }

    // A fresh start (another word, another board): nothing of the last one animates.
    void clear() { m_changes.clear(); }

private:
    qint64 elapsed() const { return m_now ? m_now() : m_clock.elapsed(); }
    int m_durationMs;
    std::function<qint64()> m_now;
    QElapsedTimer m_clock;
    QHash<QString, Change> m_changes;
};

// Repaints `widget` every frame until `settled` says its change has ended. The timer is the
// widget's child, so it goes with it; a widget kept across changes has one such timer at a time.
inline void repaintUntilSettled(QWidget *widget, std::function<bool()> settled)
{
    for (QTimer *old : widget->findChildren<QTimer *>(QStringLiteral("lookChangeFrames"), Qt::FindDirectChildrenOnly))
        delete old;
    if (settled())
        return;
    auto *frames = new QTimer(widget);
    frames->setObjectName(QStringLiteral("lookChangeFrames"));
    frames->setInterval(16);
    QObject::connect(frames, &QTimer::timeout, widget, [widget, frames, settled = std::move(settled)] {
        widget->update();
        if (settled())
            frames->stop();
    });
    frames->start();
}

// The colour a fraction t of the way from a to b, alpha included.
inline QColor mixColours(const QColor &a, const QColor &b, qreal t)
{
    const auto mix = [t](float x, float y) { return x + (y - x) * float(t); };
    return QColor::fromRgbF(
        mix(a.redF(), b.redF()), mix(a.greenF(), b.greenF()), mix(a.blueF(), b.blueF()), mix(a.alphaF(), b.alphaF()));
}
