#pragma once

#include <QWidget>

// Marks the main shell's tab stack. Pages that can be a tab or a pushed page ask
// appBarOutsideShell whether to show their own app bar.
class ShellScope : public QWidget {
    Q_OBJECT
public:
    explicit ShellScope(QWidget *parent = nullptr);
    static bool contains(const QWidget *widget);
};

// Null when the widget lies under a ShellScope (the shell's top bar serves it), else bar.
QWidget *appBarOutsideShell(const QWidget *context, QWidget *bar);
