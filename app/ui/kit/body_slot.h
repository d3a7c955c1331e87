#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>

// The changing part of a page: a host widget whose one child the builder makes anew. schedule()
// rebuilds after the current event, so the changes of one event rebuild once; rebuildNow() at once.
// The new child is shown before the old one is deleted; a builder that returns the child shown now
// (updated in place) keeps it.
class BodySlot : public QObject {
    Q_OBJECT
public:
    BodySlot(QWidget *host, std::function<QWidget *()> build);
    void schedule();
    void rebuildNow();
    QWidget *current() const { return m_current; }
    int builds() const { return m_builds; }

private:
    QWidget *m_host;
    std::function<QWidget *()> m_build;
    QPointer<QWidget> m_current;
    bool m_pending = false;
    int m_builds = 0;
};
