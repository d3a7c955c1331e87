#pragma once

#include <QCoroTask>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

class IconButton;
class QLabel;
class QSlider;

// The narrator's speed, as the chooser shows it: two decimals without trailing zeros, then "×".
QString narratorSpeedText(double speed);

// The content of the narrator-speed chooser: a slider from 0.4 to 1.5 in steps of 0.05 between
// "0.4×" and "1.5×", the current value, and "1×", which sets the normal speed. A change sets the
// narrator's speed at once; the chooser follows the app state while it is open.
class NarratorSpeedChooser : public QWidget {
    Q_OBJECT
public:
    explicit NarratorSpeedChooser(QWidget *parent = nullptr);
    QSlider *slider() const { return m_slider; }
    QString valueText() const;

private:
    void follow();
    QSlider *m_slider;
    QLabel *m_value;
};

// The chooser floating over the window at a place of its own, in a dark card; a tap outside it
// or Escape closes it. Emits closed once, also when it is destroyed with the window.
class NarratorSpeedPopup : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 230;
    NarratorSpeedPopup(QWidget *window, QPoint topLeft);
    ~NarratorSpeedPopup() override;
    QWidget *card() const { return m_card; }
    NarratorSpeedChooser *chooser() const { return m_chooser; }
    void close();

Q_SIGNALS:
    void closed();

protected:
    void mousePressEvent(QMouseEvent *) override;
    void keyPressEvent(QKeyEvent *) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_card;
    NarratorSpeedChooser *m_chooser;
    bool m_done = false;
};

// A speed icon button ("w_narrator_speed_title") that opens the chooser next to itself.
class NarratorSpeedDialog : public QWidget {
    Q_OBJECT
public:
    explicit NarratorSpeedDialog(int iconSize = 22, QWidget *parent = nullptr);
    IconButton *button() const { return m_button; }
    // Places and shows the chooser; completes when it is closed.
    QCoro::Task<void> open();
    // The chooser's content.
    static NarratorSpeedChooser *panel();
    // Where the popup's top-left corner goes, in the window's coordinates, for a button at
    // `button` in a window of `window`: centred under the button and 8 from either side (8 from
    // the left in a window too narrow for both), above the button when it does not fit below.
    static QPoint popupPlace(const QRect &button, const QSize &window);

private:
    IconButton *m_button;
};
