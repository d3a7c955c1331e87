#pragma once

#include <QColor>
#include <QList>
#include <QPointF>
#include <QWidget>
#include <functional>

// A shadow under the label text of a menu button.
struct LabelShadow {
    QPointF offset;
    QColor color;
};

// The main shell's way out of the pet home page (absent when that page was opened elsewhere).
using MenuOpenCallback = std::function<void(int)>;

// One column of the shell's feature menu (bar 1 or 2), for a feature page such as the pet's home.
// The menu's table names the pages of every feature, so the shell builds the column and installs
// the builder at start; without one the column is an empty widget.
using FeatureMenuBarBuilder
    = std::function<QWidget *(int bar, QColor labelColor, QList<LabelShadow> shadows, MenuOpenCallback onOpen)>;
void setFeatureMenuBarBuilder(FeatureMenuBarBuilder builder);
QWidget *makeFeatureMenuBar(
    int bar, QColor labelColor, QList<LabelShadow> shadows, MenuOpenCallback onOpen = {}, QWidget *parent = nullptr);
