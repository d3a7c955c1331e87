/*
 * Lets the user pick a date or a time in a modal overlay and hands the result to the coroutine
 * that awaits it. A picker builds its content, wraps it in a ModalOverlay and waits in runModal
 * until finish is called on the overlay. The buttons are made before the overlay exists, so they
 * reach it through a shared holder that is filled afterwards. HourDial turns pointer positions
 * into values and reports them by signals, from which the time pickers update their text. A result
 * that holds no valid date or time is returned as nullopt.
 */
#include "ui/kit/time_pickers.h"

#include "core/clock.h"
#include "ui/kit/app_button.h"
#include "ui/kit/cards.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/overlays.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/ui_language.h"
#include "ui/values/digits.h"

#include <QCalendar>
#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QTextCharFormat>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtMath>
#include <cmath>
#include <memory>

HourDial::HourDial(int hour, QWidget *parent) : HourDial(Unit::hours, hour, parent) {}

// The value is clamped to 0 … 23 for hours or 0 … 59 for minutes, so 24 hours becomes 23. No
// signal is sent for the starting value, so an owner that shows it must read it once itself.
HourDial::HourDial(Unit unit, int value, QWidget *parent)
    : QWidget(parent), m_unit(unit), m_value(qBound(0, value, unit == Unit::hours ? 23 : 59))
{
    setObjectName(unit == Unit::hours ? QStringLiteral("hourDial") : QStringLiteral("minuteDial"));
    setMinimumSize(220, 220);
    setCursor(Qt::PointingHandCursor);
}

// Does nothing on a dial that currently shows minutes, so an hour can't be taken for a minute.
void HourDial::setHour(int hour)
{
    if (m_unit == Unit::hours)
        setValue(hour);
}

void HourDial::setMinute(int minute)
{
    if (m_unit == Unit::minutes)
        setValue(minute);
}

// Changes unit and value together and emits nothing. showTimeDial relies on this to move the hand
// from a time it already holds without being told of the change again.
void HourDial::setUnit(Unit unit, int value)
{
    m_unit = unit;
    m_value = qBound(0, value, unit == Unit::hours ? 23 : 59);
    setObjectName(unit == Unit::hours ? QStringLiteral("hourDial") : QStringLiteral("minuteDial"));
    update();
}

// An unchanged value returns early, so a drag within one mark sends no repeated signals. The
// member is set before the signal goes out, because pickTime's slots read the value back from the
// dial.
void HourDial::setValue(int value)
{
    value = qBound(0, value, m_unit == Unit::hours ? 23 : 59);
    if (value == m_value)
        return;
    m_value = value;
    update();
    if (m_unit == Unit::hours)
        Q_EMIT hourChanged(value);
    else
        Q_EMIT minuteChanged(value);
}

// Hours give 0 to 23, minutes the multiples of five from 0 to 55. Painting and hit testing share
// this list, so the numbers drawn are the ones a press can choose.
QList<int> HourDial::marks() const
{
    QList<int> out;
    for (int i = 0; i < (m_unit == Unit::hours ? 24 : 12); ++i)
        out << (m_unit == Unit::hours ? i : i * 5);
    return out;
}

// Takes any value of the unit, not just a mark. On a 220 by 220 dial the centre is (110, 110), the
// outer radius 90 and the inner 56: hour 15 has step 3, a quarter turn, and lands at (166, 110).
// Minute 37 has step 7.4, which is 222 degrees.
QPointF HourDial::hourCentre(int mark) const
{
    // Hours: 0 to 11 on the outer ring, 12 to 23 on the inner one, 0 and 12 at the top, clockwise.
    // Minutes: one ring, 0 at the top.
    const QPointF c = QRectF(rect()).center();
    const qreal outer = qMin(width(), height()) / 2.0 - 20;
    const bool inner = m_unit == Unit::hours && mark >= 12;
    const qreal r = inner ? outer - 34 : outer;
    const qreal step = m_unit == Unit::hours ? (mark % 12) : mark / 5.0;
    const qreal angle = step * M_PI / 6.0;
    // Sine for x and minus cosine for y put angle 0 at the top and turn clockwise, since y grows
    // downwards on screen.
    return {c.x() + r * std::sin(angle), c.y() - r * std::cos(angle)};
}

void HourDial::paintEvent(QPaintEvent *)
{
    const Palette &pal = appPalette();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c = QRectF(rect()).center();
    const qreal radius = qMin(width(), height()) / 2.0 - 2;
    p.setPen(Qt::NoPen);
    p.setBrush(pal.surfaceAlt);
    p.drawEllipse(c, radius, radius);
    // Uses the value itself and not the nearest mark, so a minute such as 37 has its hand between
    // 35 and 40.
    const QPointF sel = hourCentre(m_value);
    p.setPen(QPen(pal.accent, 2));
    p.drawLine(c, sel);
    p.setPen(Qt::NoPen);
    p.setBrush(pal.accent);
    p.drawEllipse(c, 4, 4);
    // The knob is painted before the numbers, so the selected one is written on top of it in the
    // onAccent colour.
    p.drawEllipse(sel, 17, 17);
    for (int mark : marks()) {
        const QPointF at = hourCentre(mark);
        const bool small = m_unit == Unit::hours && mark >= 12;
        p.setFont(kit::font(small ? 11 : 13, mark == m_value ? 800 : 500));
        p.setPen(mark == m_value ? pal.onAccent : (small ? pal.textSecondary : pal.text));
        QString label = twoDigits(mark);
        if (uiLang() == Lang::fa)
            label = toPersianDigits(label);
        p.drawText(QRectF(at.x() - 16, at.y() - 12, 32, 24), Qt::AlignCenter, label);
    }
    if (m_unit == Unit::minutes && m_value % 5 != 0) {
        // A minute between the marks (a kept value) is written in the middle.
        p.setFont(kit::font(13, 800));
        p.setPen(pal.text);
        QString label = twoDigits(m_value);
        if (uiLang() == Lang::fa)
            label = toPersianDigits(label);
        p.drawText(QRectF(c.x() - 20, c.y() + 8, 40, 24), Qt::AlignCenter, label);
    }
}

// Chooses the mark nearest to the pointer, wherever on the widget it is. On the minute dial the
// result is a multiple of five, so a kept value such as 37 is lost with the first press. Squared
// distances are enough, since they are only compared with each other.
void HourDial::pickAt(const QPointF &pos)
{
    int best = m_value;
    qreal bestDistance = 1e9;
    for (int mark : marks()) {
        const QPointF d = hourCentre(mark) - pos;
        const qreal distance = d.x() * d.x() + d.y() * d.y();
        if (distance < bestDistance) {
            bestDistance = distance;
            best = mark;
        }
    }
    setValue(best);
}

void HourDial::mousePressEvent(QMouseEvent *e) { pickAt(e->position()); }

void HourDial::mouseMoveEvent(QMouseEvent *e)
{
    // A move event carries no button of its own, so the held state is read from buttons().
    if (e->buttons() & Qt::LeftButton)
        pickAt(e->position());
}

// Sent even when the value did not change, so tapping the hour already selected still takes
// showTimeDial on to the minutes.
void HourDial::mouseReleaseEvent(QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton)
        Q_EMIT markReleased();
}

namespace {

QString dialTimeText(const QTime &t) { return twoDigits(t.hour()) + QLatin1Char(':') + twoDigits(t.minute()); }

} // namespace

// For a current local year Y the range starts on 1 January of Y - 1, counted in the Gregorian
// calendar whatever the picker displays.
QDate firstPickableDate() { return QDate(Clock::now().toLocalTime().date().year() - 1, 1, 1); }

// The range ends on 1 January of Y + 5, so just the first day of that year is inside it.
QDate lastPickableDate() { return QDate(Clock::now().toLocalTime().date().year() + 5, 1, 1); }

// The holder is shared because the caller fills it after this returns. Its QPointer turns null
// once the overlay is destroyed, and a late click then does nothing. Cancel finishes without a
// value, which the pickers turn into nullopt.
QHBoxLayout *pickerButtons(std::shared_ptr<QPointer<ModalOverlay>> holder, std::function<QVariant()> value)
{
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    auto *cancel = new AppButton(textFor(QStringLiteral("cancel")), [holder] {
        if (*holder)
            (*holder)->finish();
    }, BtnKind::secondary);
    cancel->setObjectName(QStringLiteral("cancel"));
    cancel->setExpand(true);
    // value() is called at the click, not when the button is built, so it delivers the latest
    // selection.
    auto *ok = new AppButton(textFor(QStringLiteral("ok")), [holder, value] {
        if (*holder)
            (*holder)->finish(value());
    });
    ok->setObjectName(QStringLiteral("confirm"));
    ok->setExpand(true);
    buttons->addWidget(cancel, 1);
    buttons->addWidget(ok, 1);
    return buttons;
}


namespace {

// The month arrows in the app's own chevrons; "previous" points to the reading start.
void drawMonthArrows(QCalendarWidget *calendar, const QColor &color)
{
    // The direction is read from the calendar here, so its layout direction must be set before
    // this function is called.
    const Qt::LayoutDirection direction = calendar->layoutDirection();
    const auto arrow = [&](const char *name, const char *icon) {
        // These are the object names Qt gives the arrow buttons inside QCalendarWidget. If one is
        // not found, that button keeps its own icon.
        auto *button = calendar->findChild<QToolButton *>(QLatin1String(name));
        if (!button)
            return;
        const qreal dpr = calendar->devicePixelRatioF();
        const int side = 22;
        // The pixmap is sized in device pixels but painted in logical ones: at a ratio of 2 it has
        // 44 by 44 pixels and is still drawn as 22 by 22, which keeps the chevron sharp.
        QPixmap pixmap(QSize(side, side) * dpr);
        pixmap.setDevicePixelRatio(dpr);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        kit::paintIcon(p, QRectF(0, 0, side, side), QLatin1String(icon), color, direction);
        // Painting must end before the pixmap is handed to the icon.
        p.end();
        button->setIcon(QIcon(pixmap));
        button->setIconSize(QSize(side, side));
        button->setProperty("appIcon", QLatin1String(icon));
    };
    arrow("qt_calendar_prevmonth", "chevron_left");
    arrow("qt_calendar_nextmonth", "chevron_right");
}

// Seven columns wide enough for the longest weekday name of the locale at the calendar's font.
int weekdayColumnsWidth(const QCalendarWidget *calendar)
{
    // Measured in bold, with 18 added to each column: a widest name of 42 gives 7 * 60 = 420. The
    // calendar's font and locale have to be set first, or the wrong names are measured.
    QFont bold = calendar->font();
    bold.setBold(true);
    const QFontMetrics fm(bold);
    int widest = 0;
    for (int d = Qt::Monday; d <= Qt::Sunday; ++d)
        widest = qMax(widest, fm.horizontalAdvance(calendar->locale().dayName(d, QLocale::ShortFormat)));
    return 7 * (widest + 18);
}

} // namespace

// Falls back to the default Gregorian calendar when Qt has been built without the Jalali one.
QCalendar pickerCalendar()
{
    if (uiLang() == Lang::fa) {
        const QCalendar jalali(QCalendar::System::Jalali);
        if (jalali.isValid())
            return jalali;
    }
    return QCalendar();
}

// The context is needed just until the overlay is made and is not touched after the wait, so it
// may be destroyed meanwhile. With no context there is no window to cover, and the call ends as if
// nothing was picked.
QCoro::Task<std::optional<QDate>> pickDate(QPointer<QWidget> context, QDate initial)
{
    if (!context || !context->window())
        co_return std::nullopt;
    const Palette &pal = appPalette();
    auto *content = new QWidget;
    auto *col = new QVBoxLayout(content);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(12);
    auto *calendar = new QCalendarWidget;
    calendar->setObjectName(QStringLiteral("datePicker"));
    calendar->setGridVisible(false);
    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    // Month and day names, digits and the first day of the week of the UI language, set
    // before the selection so the selection is drawn on its own day.
    const Lang lang = uiLang();
    calendar->setLocale(lang == Lang::fa ? QLocale(QLocale::Persian, QLocale::Iran)
            : lang == Lang::de          ? QLocale(QLocale::German, QLocale::Germany)
                                        : QLocale(QLocale::English, QLocale::UnitedKingdom));
    // The months and years of the calendar the UI language reads its dates in (the solar one in
    // Persian, as every date of the app is shown there).
    calendar->setCalendar(pickerCalendar());
    calendar->setFirstDayOfWeek(lang == Lang::fa ? Qt::Saturday : Qt::Monday);
    calendar->setDateRange(firstPickableDate(), lastPickableDate());
    const QDate start = initial.isValid() ? initial : Clock::now().toLocalTime().date();
    // Qt keeps the selection inside the range, so a day outside it opens on the nearest end.
    calendar->setSelectedDate(qBound(firstPickableDate(), start, lastPickableDate()));
    calendar->setFont(kit::font(13, 500));
    QTextCharFormat header;
    header.setForeground(pal.textSecondary);
    header.setBackground(pal.surface);
    calendar->setHeaderTextFormat(header);
    QTextCharFormat day;
    day.setForeground(pal.text);
    // Sets the same format for the seven weekdays, replacing the red that Qt gives weekends by
    // default.
    for (int d = Qt::Monday; d <= Qt::Sunday; ++d)
        calendar->setWeekdayTextFormat(Qt::DayOfWeek(d), day);
    calendar->setStyleSheet(QStringLiteral("QCalendarWidget QWidget { background: %1; color: %2; } "
                                           "QCalendarWidget QAbstractItemView:enabled { selection-background-color: %3; "
                                           "selection-color: %4; } QCalendarWidget QAbstractItemView:disabled { color: %5; }")
                                .arg(pal.surface.name(), pal.text.name(), pal.accent.name(), pal.onAccent.name(),
                                     pal.textMuted.name()));
    col->addWidget(calendar);
    // Must come before drawMonthArrows, which takes the direction from the calendar.
    calendar->setLayoutDirection(context->window()->layoutDirection());
    drawMonthArrows(calendar, pal.accent);
    // Wide enough for the whole day names (the Persian ones are long).
    const int width = qMax(420, weekdayColumnsWidth(calendar));
    content->setMinimumWidth(width);
    auto holder = std::make_shared<QPointer<ModalOverlay>>();
    // The button's callback outlives this block, so it checks the calendar through a QPointer and
    // returns an empty variant if it is gone.
    QPointer<QCalendarWidget> ref(calendar);
    col->addLayout(pickerButtons(holder, [ref] { return ref ? QVariant(ref->selectedDate()) : QVariant(); }));
    // The overlay leaves 60 around the content: a width of 420 gives 480, and one of 500 gives
    // 560.
    auto *overlay = new ModalOverlay(context->window(), content, ModalOverlay::Placement::centre, qMax(480, width + 60));
    overlay->setObjectName(QStringLiteral("datePickerOverlay"));
    *holder = overlay;
    // A double click on a day picks it at once.
    QObject::connect(calendar, &QCalendarWidget::activated, overlay, [holder](QDate day) {
        if (*holder)
            (*holder)->finish(day);
    });
    const QVariant result = co_await runModal(overlay);
    // Covers both an empty result and one that does not convert to a valid date.
    if (!result.isValid() || !result.toDate().isValid())
        co_return std::nullopt;
    co_return result.toDate();
}

// Shows the hour and minute dials side by side, with the combined time above them. The dials hold
// the state: both the label and the confirm button read from them. An invalid initial time opens
// on the present local time.
QCoro::Task<std::optional<QTime>> pickTime(QPointer<QWidget> context, QTime initial)
{
    if (!context || !context->window())
        co_return std::nullopt;
    const Palette &pal = appPalette();
    const QTime start = initial.isValid() ? initial : Clock::now().toLocalTime().time();
    auto *content = new QWidget;
    auto *col = new QVBoxLayout(content);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(12);
    auto *shown = kit::label(QString(), 22, 900, pal.text);
    shown->setObjectName(QStringLiteral("timePickerValue"));
    shown->setAlignment(Qt::AlignCenter);
    col->addWidget(shown);
    // Hours before minutes, left to right as the time is written.
    auto *dialRow = new QWidget;
    dialRow->setLayoutDirection(Qt::LeftToRight);
    auto *dials = new QHBoxLayout(dialRow);
    dials->setContentsMargins(0, 0, 0, 0);
    dials->setSpacing(16);
    auto *hours = new HourDial(HourDial::Unit::hours, start.hour());
    auto *minutes = new HourDial(HourDial::Unit::minutes, start.minute());
    dials->addWidget(hours);
    dials->addWidget(minutes);
    col->addWidget(dialRow);
    QPointer<HourDial> h(hours), m(minutes);
    auto showValue = [h, m, shown] {
        if (h && m)
            shown->setText(localizeDigits(twoDigits(h->hour()) + QLatin1Char(':') + twoDigits(m->minute())));
    };
    // Called once by hand, because the dials emit nothing for the values they were built with.
    showValue();
    // The label is the receiver, so the connection ends when the label is destroyed. The lambda
    // holds it as a plain pointer and depends on that.
    QObject::connect(hours, &HourDial::hourChanged, shown, showValue);
    QObject::connect(minutes, &HourDial::minuteChanged, shown, showValue);
    auto holder = std::make_shared<QPointer<ModalOverlay>>();
    col->addLayout(pickerButtons(holder, [h, m] { return h && m ? QVariant(QTime(h->hour(), m->minute())) : QVariant(); }));
    auto *overlay = new ModalOverlay(context->window(), content, ModalOverlay::Placement::centre, 560);
    overlay->setObjectName(QStringLiteral("timePickerOverlay"));
    *holder = overlay;
    const QVariant result = co_await runModal(overlay);
    if (!result.isValid() || !result.toTime().isValid())
        co_return std::nullopt;
    co_return result.toTime();
}

namespace {

// One hook for the whole process, empty until setTimeDialHook fills it.
TimeDialHook &timeDialHook()
{
    static TimeDialHook hook;
    return hook;
}

// "7:05", "07:05" or "۰۷:۰۵" as a time; none for anything else.
std::optional<QTime> typedDialTime(const QString &text)
{
    // Digits are converted to Latin ones first, because \d matches just those here. "12:3" fails
    // for want of a second minute digit, while "25:00" fits the pattern and is turned down by
    // QTime::isValid.
    static const QRegularExpression form(QStringLiteral("^\\s*(\\d{1,2}):(\\d{2})\\s*$"));
    const QRegularExpressionMatch m = form.match(toLatinDigits(text));
    if (!m.hasMatch())
        return std::nullopt;
    const QTime t(m.captured(1).toInt(), m.captured(2).toInt());
    if (!t.isValid())
        return std::nullopt;
    return t;
}

} // namespace

// Passing an empty hook makes showTimeDial open its own overlay again.
void setTimeDialHook(TimeDialHook hook) { timeDialHook() = std::move(hook); }

// Uses a single dial that starts on the hours and, if minutes are wanted, turns to them after the
// first release. An installed hook replaces the whole dialog and is asked before the context is
// checked, so it may receive a null context.
QCoro::Task<std::optional<QTime>> showTimeDial(QPointer<QWidget> context, QTime initial, TimeDialOptions options)
{
    if (timeDialHook()) {
        // The copy lives in the coroutine, so replacing the hook during the wait does not destroy
        // the one being run.
        const TimeDialHook hook = timeDialHook();
        co_return co_await hook(context, initial, options);
    }
    if (!context || !context->window())
        co_return std::nullopt;
    const Palette &pal = appPalette();
    // An invalid initial time opens at 9:00, not at the present time as in pickTime. Without the
    // minutes option the minute is dropped: 14:35 opens as 14:00.
    const QTime start = initial.isValid() ? initial : QTime(9, 0);
    // The picked time lives beside the widgets so the field and the dial both read it.
    auto picked = std::make_shared<QTime>(start.hour(), options.minutes ? start.minute() : 0);
    auto *content = new QWidget;
    // Wide enough for both buttons' labels on one line in every language.
    content->setMinimumWidth(300);
    auto *col = new QVBoxLayout(content);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(12);
    if (!options.help.isEmpty()) {
        auto *title = kit::label(options.help, 16, 800, pal.text);
        title->setObjectName(QStringLiteral("timeDialHelp"));
        title->setAlignment(Qt::AlignCenter);
        title->setWordWrap(true);
        col->addWidget(title);
    }
    QLineEdit *field = nullptr;
    if (options.minutes) {
        // The time as written, hours before minutes, whatever the UI's direction.
        field = new QLineEdit;
        field->setObjectName(QStringLiteral("timeDialField"));
        field->setLayoutDirection(Qt::LeftToRight);
        field->setAlignment(Qt::AlignCenter);
        field->setFont(kit::font(22, 900));
        field->setMaxLength(5);
        // The validator also lets unfinished text through, so the user can type step by step.
        // Whether the text is a time is decided by typedDialTime.
        field->setValidator(new QRegularExpressionValidator(
            QRegularExpression(QStringLiteral("[0-9\u06F0-\u06F9]{0,2}:?[0-9\u06F0-\u06F9]{0,2}")), field));
        field->setStyleSheet(QStringLiteral("QLineEdit { background: %1; color: %2; border: 1px solid %3; "
                                            "border-radius: 12px; padding: 6px; }")
                                 .arg(pal.surfaceAlt.name(), pal.text.name(), pal.border.name()));
        field->setText(localizeDigits(dialTimeText(*picked)));
        col->addWidget(field, 0, Qt::AlignHCenter);
    }
    auto *dial = new HourDial(HourDial::Unit::hours, picked->hour());
    col->addWidget(dial, 0, Qt::AlignHCenter);
    QPointer<HourDial> dialRef(dial);
    QPointer<QLineEdit> fieldRef(field);
    auto showValue = [picked, fieldRef] {
        // The text is left alone while the field has the focus, as the user may be in the middle
        // of typing there.
        if (fieldRef && !fieldRef->hasFocus())
            fieldRef->setText(localizeDigits(dialTimeText(*picked)));
    };
    // Each of the two signals replaces its own half of the picked time: 09:30 with hour 14 becomes
    // 14:30.
    QObject::connect(dial, &HourDial::hourChanged, content, [picked, showValue](int hour) {
        picked->setHMS(hour, picked->minute(), 0);
        showValue();
    });
    QObject::connect(dial, &HourDial::minuteChanged, content, [picked, showValue](int minute) {
        picked->setHMS(picked->hour(), minute, 0);
        showValue();
    });
    if (options.minutes) {
        // An hour picked turns the dial to the minutes.
        QObject::connect(dial, &HourDial::markReleased, content, [dialRef, picked] {
            // Waiting for the release lets the user drag across the hours first. Once the dial
            // shows minutes, further releases change nothing here.
            if (dialRef && dialRef->unit() == HourDial::Unit::hours)
                dialRef->setUnit(HourDial::Unit::minutes, picked->minute());
        });
        // textEdited fires for the user's edits and not for setText, so showValue can't set off
        // this slot. Unfinished text leaves the last valid time in place.
        QObject::connect(field, &QLineEdit::textEdited, content, [picked, dialRef](const QString &text) {
            const std::optional<QTime> t = typedDialTime(text);
            if (!t || !dialRef)
                return;
            *picked = *t;
            // Keeps the unit on display and moves its hand: after "07:45" is typed the dial points
            // to 7 on hours or to 45 on minutes.
            dialRef->setUnit(dialRef->unit(), dialRef->unit() == HourDial::Unit::hours ? t->hour() : t->minute());
        });
    }
    auto holder = std::make_shared<QPointer<ModalOverlay>>();
    // The callback shares ownership of the picked time, so it stays valid for as long as the
    // button exists.
    col->addLayout(pickerButtons(holder, [picked] { return QVariant(*picked); }));
    auto *overlay = new ModalOverlay(context->window(), content);
    overlay->setObjectName(options.minutes ? QStringLiteral("timeDialOverlay") : QStringLiteral("hourDialOverlay"));
    *holder = overlay;
    const QVariant result = co_await runModal(overlay);
    if (!result.isValid() || !result.toTime().isValid())
        co_return std::nullopt;
    co_return result.toTime();
}
