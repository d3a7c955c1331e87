/*
 * Keeps the latest pointer position over a wrapped child in one process-wide object.
 * PointerTracker filters the events of itself and the widgets below it, turns mouse, touch and
 * hover events into samples and passes them to LastPointer, which stores a sample before it emits
 * changed, so a listener reads the new value.
 */
#include "ui/kit/pointer_tracker.h"

#include <QDateTime>
#include <QMouseEvent>
#include <QVBoxLayout>

LastPointer &LastPointer::instance()
{
    // Never deleted, so the reference stays valid even for widgets destroyed during exit.
    static LastPointer *value = new LastPointer;
    return *value;
}

LastPointer &lastPointer() { return LastPointer::instance(); }

void LastPointer::set(const PointerSample &sample)
{
    m_value = sample;
    Q_EMIT changed();
}

// Clears the sample without emitting changed.
void LastPointer::reset() { m_value.reset(); }

PointerTracker::PointerTracker(QWidget *child, QWidget *parent) : QWidget(parent), m_child(child)
{
    setObjectName(QStringLiteral("pointerTracker"));
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    if (child)
        l->addWidget(child);
    setAttribute(Qt::WA_Hover);
    setMouseTracking(true);
    watch(this);
}

// Descends through the widgets present now; those added later arrive as ChildAdded on a parent
// already watched.
void PointerTracker::watch(QObject *object)
{
    object->installEventFilter(this);
    if (auto *w = qobject_cast<QWidget *>(object))
        w->setMouseTracking(true);
    for (QObject *c : object->children())
        if (c->isWidgetType())
            watch(c);
}

bool PointerTracker::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::ChildAdded: {
        auto *ce = static_cast<QChildEvent *>(event);
        if (ce->child()->isWidgetType())
            watch(ce->child());
        break;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove: {
        auto *me = static_cast<QMouseEvent *>(event);
        lastPointer().set({me->globalPosition(), double(QDateTime::currentMSecsSinceEpoch()),
                           me->device() && me->device()->type() == QInputDevice::DeviceType::Mouse});
        break;
    }
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate: {
        auto *te = static_cast<QTouchEvent *>(event);
        if (!te->points().isEmpty())
            lastPointer().set(
                {te->points().first().globalPosition(), double(QDateTime::currentMSecsSinceEpoch()), false});
        break;
    }
    case QEvent::HoverMove: {
        // Hover positions are relative to their receiver and mapToGlobal here is this widget's
        // own, so a child's hover event would be mapped wrongly.
        if (watched == this) {
            auto *he = static_cast<QHoverEvent *>(event);
            lastPointer().set({mapToGlobal(he->position()), double(QDateTime::currentMSecsSinceEpoch()), true});
        }
        break;
    }
    default:
        break;
    }
    return false; // never keeps an event from the child
}
