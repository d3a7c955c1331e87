#pragma once

#include <QString>
#include <QWidget>

class IconButton;
class QLabel;
class QSlider;

// The narrator's speed, as the chooser shows it: two decimals without trailing zeros, then "×".
QString narratorSpeedText(double speed);

// The content of the narrator-speed chooser: a slider from 0.4 to 1.5 in steps of 0.05 between
// "0.4×" and "1.5×", the current value, and "1×", which sets the normal speed. A change sets the
// narrator's speed at once.
class NarratorSpeedChooser : public QWidget {
    Q_OBJECT
public:
    explicit NarratorSpeedChooser(QWidget *parent = nullptr);
    QSlider *slider() const { return m_slider; }
    QString valueText() const;

private:
    void apply(double speed);
    QSlider *m_slider;
    QLabel *m_value;
};

// A speed icon button ("w_narrator_speed_title") that opens the chooser over the window.
class NarratorSpeedDialog : public QWidget {
    Q_OBJECT
public:
    explicit NarratorSpeedDialog(int iconSize = 22, QWidget *parent = nullptr);
    IconButton *button() const { return m_button; }
    void openChooser();

private:
    IconButton *m_button;
};
