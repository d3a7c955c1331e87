#include "ui/kit/body_slot.h"

#include <QTimer>
#include <QVBoxLayout>

BodySlot::BodySlot(QWidget *host, std::function<QWidget *()> build) : QObject(host), m_host(host), m_build(std::move(build))
{
    if (!m_host->layout()) {
        auto *l = new QVBoxLayout(m_host);
        l->setContentsMargins(0, 0, 0, 0);
    }
}

void BodySlot::schedule()
{
    if (m_pending)
        return;
    m_pending = true;
    QTimer::singleShot(0, this, [this] {
        if (m_pending)
            rebuildNow();
    });
}

void BodySlot::rebuildNow()
{
    m_pending = false;
    ++m_builds;
    QWidget *next = m_build();
    // A builder may bring back the body it has updated in place.
    if (next == m_current)
        return;
    m_host->layout()->addWidget(next);
    // A child added to a shown parent would show only after the next event.
    next->show();
    if (m_current && m_current != next) {
        m_current->hide();
        m_current->deleteLater();
    }
    m_current = next;
}
