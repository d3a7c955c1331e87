/*
 * Reports on the trace where named controls of a screen stand. traceControlPlaces hangs a
 * timer-driven tracer on the screen as its child, so both go together; each look compares a
 * control's place with the last one reported and writes only a change. Pausing reaches the running
 * tracers through a property set on their screens.
 */
#include "ui/kit/control_trace.h"

#include "core/app_trace.h"

#include <QApplication>
#include <QHash>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace {

// Kept apart from the tracers so that one made during a pause starts with its timer stopped.
bool g_paused = false;

// Looks ten times a second: the places change with layouts, scrolling and rebuilds, which have
// no single signal to follow.
class ControlPlaceTracer : public QObject {
public:
    ControlPlaceTracer(QWidget *screen, QStringList names)
        : QObject(screen)
        , m_screen(screen)
        , m_names(std::move(names))
    {
        m_timer = new QTimer(this);
        m_timer->setObjectName(QStringLiteral("controlTraceLooks"));
        m_timer->setInterval(100);
        connect(m_timer, &QTimer::timeout, this, &ControlPlaceTracer::look);
        if (!g_paused)
            m_timer->start();
    }
    void setPaused(bool paused)
    {
        if (paused)
            m_timer->stop();
        else
            m_timer->start();
    }
    ~ControlPlaceTracer() override
    {
        // Closes the record when the screen goes: names last seen in a place get a final gone,
        // while names never seen are not in m_last and stay unmentioned.
        for (auto it = m_last.cbegin(); it != m_last.cend(); ++it) {
            if (it.value() != QLatin1String("gone"))
                appTrace(QStringLiteral("control %1 gone").arg(it.key()));
        }
    }

private:
    void look()
    {
        // Every third look says so: a reader that waits for controls to stand still counts looks,
        // not its own clock, so a program that stalls mid-animation is never taken for a still one.
        if (++m_looks % 3 == 0)
            appTrace(QStringLiteral("controls looked"));
        for (const QString &name : m_names) {
            QString place = QStringLiteral("gone");
            if (m_screen && m_screen->isVisible()) {
                // Several widgets may share a name; the first one visible with a real size gives
                // the place.
                for (const QWidget *w : m_screen->findChildren<QWidget *>(name)) {
                    if (!w->isVisible() || w->width() <= 0 || w->height() <= 0)
                        continue;
                    const QPoint at = w->mapTo(w->window(), QPoint(0, 0));
                    place = QStringLiteral("%1 %2 %3 %4").arg(at.x()).arg(at.y()).arg(w->width()).arg(w->height());
                    break;
                }
            }
            const auto known = m_last.constFind(name);
            // A name with no report yet counts as gone already, so a control missing from the
            // start writes nothing.
            if (known == m_last.cend() ? place == QLatin1String("gone") : *known == place)
                continue;
            m_last.insert(name, place);
            appTrace(QStringLiteral("control %1 %2").arg(name, place));
        }
    }

    QPointer<QWidget> m_screen;
    QTimer *m_timer = nullptr;
    QStringList m_names;
    QHash<QString, QString> m_last;
    int m_looks = 0;
};

} // namespace

void traceControlPlaces(QWidget *screen, const QStringList &names)
{
    if (!screen || !appTraceEnabled())
        return;
    screen->setProperty("qvControlTrace", true);
    new ControlPlaceTracer(screen, names);
}

void setControlTracesPaused(bool paused)
{
    g_paused = paused;
    for (QWidget *w : QApplication::allWidgets()) {
        if (!w->property("qvControlTrace").toBool())
            continue;
        // The tracer is a direct child of its screen. It has no Q_OBJECT, so qobject_cast cannot
        // find it and dynamic_cast does.
        for (QObject *child : w->children())
            if (auto *tracer = dynamic_cast<ControlPlaceTracer *>(child))
                tracer->setPaused(paused);
    }
}
