#include "shell/app_theme.h"

#include "ui/theme/palette.h"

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
    // The roles come from the palette of the current brightness; the light look's fields and
    // mint buttons have no role of their own there.
    const Palette &pal = appPalette();
    t.fontFamily = QStringLiteral("Vazirmatn");
    t.background = pal.background;
    t.primary = pal.text;
    t.onPrimary = pal.onAccent;
    t.secondary = pal.accent2;
    t.onSecondary = Qt::white;
    t.error = pal.wrong;
    t.onError = Qt::white;
    t.surface = pal.surface;
    t.onSurface = t.primary;
    t.outline = pal.border;
    t.grey = pal.textMuted;
    const QColor field = pal.isDark ? pal.surfaceAlt : QColor(0xEF, 0xEF, 0xF5);
    const QColor button = pal.isDark ? pal.accent2 : QColor(0x71, 0xF1, 0xD4);
    const QColor buttonText = pal.isDark ? pal.onAccent : t.primary;
    const QColor disabled = pal.surfaceAlt;

    QPalette &p = t.palette;
    p.setColor(QPalette::Window, t.background);
    p.setColor(QPalette::WindowText, t.primary);
    p.setColor(QPalette::Base, field);
    p.setColor(QPalette::AlternateBase, t.surface);
    p.setColor(QPalette::Text, t.primary);
    p.setColor(QPalette::PlaceholderText, t.grey);
    p.setColor(QPalette::Button, button);
    p.setColor(QPalette::ButtonText, buttonText);
    p.setColor(QPalette::Highlight, t.secondary);
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::ToolTipBase, QColor(0x16, 0x16, 0x1A));
    p.setColor(QPalette::ToolTipText, Qt::white);
    p.setColor(QPalette::Link, t.secondary);
    p.setColor(QPalette::Mid, t.outline);

    // Standard controls: filled text fields with a green focus ring, flat mint buttons. Labels
    // take the palette's window text unless a screen gives them a colour of their own (a style
    // sheet rule for labels would override every such colour).
    const auto hex = [](const QColor &c) { return c.name(QColor::HexRgb).toUpper(); };
    t.styleSheet = QStringLiteral(
        // The height is the line's own, not padding: a screen that sets a field's height keeps its
        // text and placeholder whole.
        "QLineEdit { background: %1; color: %2; border: 1.8px solid transparent; border-radius: 14px;"
        " padding: 0 16px; min-height: 46px; }"
        "QLineEdit:focus { border: 1.8px solid %3; }"
        "QPushButton { background: %4; color: %5; border: none; border-radius: 12px; min-height: 48px;"
        " min-width: 48px; padding: 0 18px; font-weight: 800; }"
        "QPushButton:disabled { background: %6; color: %7; }"
        "QPushButton[flat=\"true\"] { background: transparent; color: %2; min-height: 36px; }"
        "QToolTip { background: #16161A; color: white; border-radius: 8px; }"
        "QProgressBar { background: %6; border: none; border-radius: 8px; height: 8px; }"
        "QProgressBar::chunk { background: %3; border-radius: 8px; }"
        // Thin scroll bars without arrows, as on the app's other lists.
        "QScrollBar:vertical { width: 8px; background: transparent; margin: 2px; }"
        "QScrollBar::handle:vertical { background: rgba(128, 128, 128, 110); border-radius: 2px; min-height: 32px; }"
        "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
        "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: transparent; }"
        "QScrollBar:horizontal { height: 8px; background: transparent; margin: 2px; }"
        "QScrollBar::handle:horizontal { background: rgba(128, 128, 128, 110); border-radius: 2px; min-width: 32px; }"
        "QScrollBar::add-line:horizontal, QScrollBar::sub-line:horizontal { width: 0; }"
        "QScrollBar::add-page:horizontal, QScrollBar::sub-page:horizontal { background: transparent; }"
        // Drop-downs, lists and check boxes in the theme's own colours (the platform's are white).
        "QComboBox { background: %1; color: %2; border: 1px solid %8; border-radius: 10px; padding: 6px 12px;"
        " min-height: 24px; }"
        "QComboBox:focus { border: 1px solid %3; }"
        "QComboBox::drop-down { border: none; width: 24px; }"
        "QComboBox QAbstractItemView { background: %9; color: %2; border: 1px solid %8;"
        " selection-background-color: %10; selection-color: %2; outline: none; }"
        "QAbstractItemView { background: %9; color: %2; alternate-background-color: %1;"
        " selection-background-color: %10; selection-color: %2; }"
        "QCheckBox, QRadioButton { color: %2; spacing: 8px; }"
        "QCheckBox::indicator, QRadioButton::indicator { width: 18px; height: 18px; border: 2px solid %11;"
        " background: %9; }"
        "QCheckBox::indicator { border-radius: 5px; }"
        "QRadioButton::indicator { border-radius: 11px; }"
        "QCheckBox::indicator:checked, QRadioButton::indicator:checked { background: %3; border-color: %3; }")
                       .arg(hex(field), hex(t.primary), hex(t.secondary), hex(button), hex(buttonText), hex(disabled),
                            hex(t.grey), hex(t.outline), hex(t.surface))
                       .arg(hex(pal.isDark ? pal.surfaceAlt : pal.border), hex(pal.borderStrong));
    return t;
}
