#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QString>

// The app's theme: Vazirmatn everywhere, the page background and the colour scheme, as a palette
// and a style sheet for the standard controls. Light unless the theme brightness is dark; the
// dark one takes its colours from the dark palette the screens use.
struct AppTheme {
    QString fontFamily;
    QColor background; // page background
    QColor primary, onPrimary;
    QColor secondary, onSecondary;
    QColor error, onError;
    QColor surface, onSurface;
    QColor outline;
    QColor grey;
    QPalette palette;
    QString styleSheet;
};
AppTheme buildAppTheme();

// The text-scale factor of a font step (1..5); 1.0 for any other step.
double fontStepFactor(int step);
// The platform's text scale clamped to 0.9..1.35, times the font step's factor.
double textScaleFor(double platformScale, int fontStep);
// The platform's text scale (1.0 on the desktop; tests set others).
double platformTextScale();
void setPlatformTextScale(double scale);
