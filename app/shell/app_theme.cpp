#include "shell/app_theme.h"

#include <algorithm>

namespace {
double g_platformScale = 1.0;
}

double fontStepFactor(int step)
{
    switch (step) {
    case 1:
        return 0.84;
    case 2:
        return 0.92;
    case 3:
        return 1.0;
    case 4:
        return 1.13;
    case 5:
        return 1.28;
    default:
        return 1.0;
    }
}

double textScaleFor(double platformScale, int fontStep)
{
    return std::clamp(platformScale, 0.9, 1.35) * fontStepFactor(fontStep);
}

double platformTextScale() { return g_platformScale; }
void setPlatformTextScale(double scale) { g_platformScale = scale; }

AppTheme buildAppTheme()
{
    AppTheme t;
    t.fontFamily = QStringLiteral("Vazirmatn");
    t.background = QColor(0xF2, 0xF1, 0xF6);
    t.primary = QColor(0x3A, 0x31, 0x89);
    t.onPrimary = Qt::white;
    t.secondary = QColor(0x2E, 0x8C, 0x78);
    t.onSecondary = Qt::white;
    t.error = QColor(0xE5, 0x34, 0x2A);
    t.onError = Qt::white;
    t.surface = Qt::white;
    t.onSurface = t.primary;
    t.outline = QColor(0xE3, 0xE2, 0xED);
    t.grey = QColor(0x8A, 0x8A, 0x8C);

    QPalette &p = t.palette;
    p.setColor(QPalette::Window, t.background);
    p.setColor(QPalette::WindowText, t.primary);
    p.setColor(QPalette::Base, QColor(0xEF, 0xEF, 0xF5));
    p.setColor(QPalette::AlternateBase, t.surface);
    p.setColor(QPalette::Text, t.primary);
    p.setColor(QPalette::PlaceholderText, t.grey);
    p.setColor(QPalette::Button, QColor(0x71, 0xF1, 0xD4));
    p.setColor(QPalette::ButtonText, t.primary);
    p.setColor(QPalette::Highlight, t.secondary);
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::ToolTipBase, QColor(0x16, 0x16, 0x1A));
    p.setColor(QPalette::ToolTipText, Qt::white);
    p.setColor(QPalette::Link, t.secondary);
    p.setColor(QPalette::Mid, t.outline);

    // Standard controls: filled text fields with a green focus ring, flat mint buttons. Labels
    // take the palette's window text unless a screen gives them a colour of their own (a style
    // sheet rule for labels would override every such colour).
    t.styleSheet = QStringLiteral(
        "QLineEdit { background: #EFEFF5; color: #3A3189; border: 1.8px solid transparent; border-radius: 14px;"
        " padding: 15px 16px; }"
        "QLineEdit:focus { border: 1.8px solid #2E8C78; }"
        "QPushButton { background: #71F1D4; color: #3A3189; border: none; border-radius: 12px; min-height: 48px;"
        " min-width: 48px; padding: 0 18px; font-weight: 800; }"
        "QPushButton:disabled { background: #EBEAF3; color: #8A8A8C; }"
        "QPushButton[flat=\"true\"] { background: transparent; color: #3A3189; min-height: 36px; }"
        "QToolTip { background: #16161A; color: white; border-radius: 8px; }"
        "QProgressBar { background: #EBEAF3; border: none; border-radius: 8px; height: 8px; }"
        "QProgressBar::chunk { background: #2E8C78; border-radius: 8px; }"
        // Thin scroll bars without arrows, as on the app's other lists.
        "QScrollBar:vertical { width: 8px; background: transparent; margin: 2px; }"
        "QScrollBar::handle:vertical { background: rgba(128, 128, 128, 110); border-radius: 2px; min-height: 32px; }"
        "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
        "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: transparent; }"
        "QScrollBar:horizontal { height: 8px; background: transparent; margin: 2px; }"
        "QScrollBar::handle:horizontal { background: rgba(128, 128, 128, 110); border-radius: 2px; min-width: 32px; }"
        "QScrollBar::add-line:horizontal, QScrollBar::sub-line:horizontal { width: 0; }"
        "QScrollBar::add-page:horizontal, QScrollBar::sub-page:horizontal { background: transparent; }");
    return t;
}
