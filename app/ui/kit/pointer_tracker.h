#pragma once

#include <QObject>
#include <QPointF>
#include <QWidget>
#include <optional>

// One pointer event over the pet home page.
struct PointerSample {
    QPointF global;
    double epochMs = 0;
    bool isMouse = false;
};

// The process-wide latest pointer sample (none until the first event); its listeners hear every
// new sample.
class LastPointer : public QObject {
    Q_OBJECT
public:
    static LastPointer &instance();
    const std::optional<PointerSample> &value() const { return m_value; }
    void set(const PointerSample &sample);
    void reset();

Q_SIGNALS:
    void changed();

private:
    std::optional<PointerSample> m_value;
};
LastPointer &lastPointer();

// Wraps a child and records pointer down, move and hover events over it into lastPointer, without
// keeping them from the child or from what lies behind.
class PointerTracker : public QWidget {
    Q_OBJECT
public:
    explicit PointerTracker(QWidget *child, QWidget *parent = nullptr);
    QWidget *child() const { return m_child; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watch(QObject *object);
    QWidget *m_child;
};
