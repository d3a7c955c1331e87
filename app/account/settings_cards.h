#pragma once

#include "core/user_profile.h"

#include <QAbstractButton>
#include <QList>
#include <QPair>
#include <QString>
#include <QWidget>
#include <functional>

class QLabel;
class QVBoxLayout;
class PillTabBar;

// The settings cards that the settings page places, each following the app state by itself.

// A sliding on/off switch (checkable); the track is filled with the accent while on.
class SettingsSwitch : public QAbstractButton {
    Q_OBJECT
public:
    explicit SettingsSwitch(bool on = false, QWidget *parent = nullptr);
    QSize sizeHint() const override { return { 46, 28 }; }

protected:
    void paintEvent(QPaintEvent *) override;
    bool hitButton(const QPoint &pos) const override { return rect().contains(pos); }
};

// One row of the switch card: a muted icon, the label filling the row and a switch that calls
// onChange with its new value.
QWidget *settingsSwitchRow(QWidget *context, const QString &icon, const QString &label, bool value,
    std::function<void(bool)> onChange);

// The interface-language card: six fixed-label pills and the direction note.
class LanguageSettingsCard : public QWidget {
    Q_OBJECT
public:
    explicit LanguageSettingsCard(QWidget *parent = nullptr);
    PillTabBar *pills() const { return m_pills; }
    // The six languages in the order shown, each with its own name.
    static QList<QPair<QString, QString>> languages();

private:
    void rebuild();
    QVBoxLayout *m_box;
    QWidget *m_content = nullptr;
    PillTabBar *m_pills = nullptr;
};

// The five font-size boxes, left to right in every reading direction.
class FontStepBoxes : public QWidget {
    Q_OBJECT
public:
    explicit FontStepBoxes(QWidget *parent = nullptr);
    // The box of a step (1..5).
    QRect boxRect(int step) const;
    // The label size of a step: 12.8 + 1.6 × (step − 1).
    static qreal labelSize(int step);
    QSize sizeHint() const override { return { 300, 40 }; }

protected:
    void paintEvent(QPaintEvent *) override;
    void mouseReleaseEvent(QMouseEvent *) override;
};

// The card of the sound, haptics and Latin-digits switches and the font-size boxes.
class DisplaySettingsCard : public QWidget {
    Q_OBJECT
public:
    explicit DisplaySettingsCard(QWidget *parent = nullptr);
    FontStepBoxes *fontBoxes() const { return m_boxes; }
    QLabel *sample() const { return m_sample; }

private:
    void rebuild();
    void refresh();
    QVBoxLayout *m_box;
    QWidget *m_content = nullptr;
    FontStepBoxes *m_boxes = nullptr;
    QLabel *m_sample = nullptr;
};

// The narrator card: voice tiles and speed presets.
class NarratorSettingsCard : public QWidget {
    Q_OBJECT
public:
    explicit NarratorSettingsCard(QWidget *parent = nullptr);
    // The five preset speeds, slowest first.
    static QList<double> presets();
    // "0.7×", "1×": the number with two decimals at most and without trailing zeros.
    static QString presetLabel(double speed);
    // The preset shown as chosen: the one whose snapped speed equals the narrator's; none (-1)
    // for a speed between them.
    static int selectedPreset(double speed);
    // The sample sentences spoken after a choice.
    static QString voiceSample();
    static QString speedSample();

private:
    void rebuild();
    QVBoxLayout *m_box;
    QWidget *m_content = nullptr;
};

// The usage-statistics row of the privacy group (object name "usageStats").
class UsageStatsSwitch : public QWidget {
    Q_OBJECT
public:
    explicit UsageStatsSwitch(QWidget *parent = nullptr);
    SettingsSwitch *toggle() const { return m_switch; }

private:
    void rebuild();
    QVBoxLayout *m_box;
    QWidget *m_content = nullptr;
    SettingsSwitch *m_switch = nullptr;
};
