#pragma once

#include <QString>
#include <QWidget>
#include <functional>

// The settings cards that the settings page places, each following the app state by itself.

// One row of the switch card: a muted icon, the label filling the row and a switch that calls
// onChange with its new value.
QWidget *settingsSwitchRow(QWidget *context, const QString &icon, const QString &label, bool value,
    std::function<void(bool)> onChange);

// The interface-language card: six fixed-label pills and the direction note.
class LanguageSettingsCard : public QWidget {
    Q_OBJECT
public:
    explicit LanguageSettingsCard(QWidget *parent = nullptr);
};

// The card of the sound, haptics and Latin-digits switches and the font-size boxes.
class DisplaySettingsCard : public QWidget {
    Q_OBJECT
public:
    explicit DisplaySettingsCard(QWidget *parent = nullptr);
};

// The narrator card: voice tiles and speed presets.
class NarratorSettingsCard : public QWidget {
    Q_OBJECT
public:
    explicit NarratorSettingsCard(QWidget *parent = nullptr);
};

// The usage-statistics row of the privacy group (object name "usageStats").
class UsageStatsSwitch : public QWidget {
    Q_OBJECT
public:
    explicit UsageStatsSwitch(QWidget *parent = nullptr);
};
