#pragma once

#include <QWidget>

// The home screen of the app root: it wraps the start gate and runs the start checks.
class AppGate : public QWidget {
    Q_OBJECT
public:
    explicit AppGate(QWidget *parent = nullptr);
};
