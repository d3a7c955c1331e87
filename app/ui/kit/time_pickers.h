#pragma once

#include <QCalendar>
#include <QCoroTask>
#include <QDate>
#include <QPointer>
#include <QTime>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

// The app's own pickers for a day and a time of day; this desktop has no platform ones.

// A dial of the 24 hours (0 to 11 outside, 12 to 23 inside), or in minute mode of the minutes
// in steps of five on one ring; a tap or a drag picks the nearest mark.
class HourDial : public QWidget {
    Q_OBJECT
public:
    enum class Unit { hours, minutes };
    explicit HourDial(int hour, QWidget *parent = nullptr);
    HourDial(Unit unit, int value, QWidget *parent = nullptr);
    Unit unit() const { return m_unit; }
    int hour() const { return m_unit == Unit::hours ? m_value : 0; }
    void setHour(int hour);
    int minute() const { return m_unit == Unit::minutes ? m_value : 0; }
    void setMinute(int minute);
    // Turns the dial to the other unit at a value (the hour-then-minute picker).
    void setUnit(Unit unit, int value);
    // The centre of a mark: an hour, or in minute mode a minute (0, 5, ... 55).
    QPointF hourCentre(int mark) const;
    QSize sizeHint() const override { return {240, 240}; }

Q_SIGNALS:
    void hourChanged(int hour);
    void minuteChanged(int minute);
    // The press or drag that picked a mark ended.
    void markReleased();

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *) override;
    void mouseMoveEvent(QMouseEvent *) override;
    void mouseReleaseEvent(QMouseEvent *) override;

private:
    void setValue(int value);
    QList<int> marks() const;
    void pickAt(const QPointF &pos);
    Unit m_unit;
    int m_value;
};

class ModalOverlay;
class QHBoxLayout;

// The cancel and confirm buttons at the foot of a picker card (named "cancel" and "confirm"):
// cancel dismisses the overlay, confirm finishes it with what value gives then.
QHBoxLayout *pickerButtons(std::shared_ptr<QPointer<ModalOverlay>> holder, std::function<QVariant()> value);

// The first and last day the date picker offers: 1 January of last year and 1 January five
// years ahead, by the app's clock.
QDate firstPickableDate();
QDate lastPickableDate();

// The calendar the date picker shows its months in: the solar one in Persian, else Gregorian.
QCalendar pickerCalendar();

// A month calendar in a modal card, opened on initial (a day outside the offered range opens on
// the nearest offered day); completes with the picked day, or none when cancelled or closed.
QCoro::Task<std::optional<QDate>> pickDate(QPointer<QWidget> context, QDate initial);

// The hour and the minute dials side by side in a modal card, opened on initial; completes with
// the picked time (seconds 0), or none when cancelled or closed.
QCoro::Task<std::optional<QTime>> pickTime(QPointer<QWidget> context, QTime initial);

// What the one-dial time picker asks for.
struct TimeDialOptions {
    // Hour, then minute; false: the hour alone (minute 0).
    bool minutes = true;
    // A line heading the card; none when empty.
    QString help;
};

// A time on one 24-hour dial: the hours first and, once an hour is picked, the minutes; the
// time can also be typed as HH:MM in the field above the dial (Latin or Persian digits). Opened
// on initial; completes with the picked time (seconds 0), or none when cancelled or closed.
// While a test hook is set (setTimeDialHook) the hook answers instead.
QCoro::Task<std::optional<QTime>> showTimeDial(QPointer<QWidget> context, QTime initial, TimeDialOptions options = {});
using TimeDialHook = std::function<QCoro::Task<std::optional<QTime>>(QPointer<QWidget> context, QTime initial,
    TimeDialOptions options)>;
// Tests: answers showTimeDial without a dialog; an empty hook restores the dialog.
void setTimeDialHook(TimeDialHook hook);
