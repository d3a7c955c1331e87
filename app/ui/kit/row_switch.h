#pragma once

#include <QAbstractButton>
#include <functional>

// A switch at the end of a row: the knob sits at the row's end while on.
class RowSwitch : public QAbstractButton {
    Q_OBJECT
public:
    RowSwitch(bool on, std::function<void(bool)> onChange, QWidget *parent = nullptr);
    QSize sizeHint() const override { return {46, 28}; }

protected:
    void paintEvent(QPaintEvent *) override;
};
