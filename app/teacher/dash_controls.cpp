/*
 * Builds the inputs and small display cards of the teacher forms from Qt widgets, coloured from
 * the app palette. Date fields, chips and check rows keep the value they were built with: a user's
 * action goes out through the stored callback, and the new value shows once the screen builds the
 * control again. Both date fields share one box builder and run their pickers as coroutines, which
 * check after each wait that the field still exists. The cards and the percentage bar only lay out
 * what they receive and leave out parts that are empty.
 */
#include "teacher/dash_controls.h"

#include "teacher/dash_kit.h"
#include "core/clock.h"
#include "core/platform/audio_player.h"
#include "ui/kit/app_bar.h"
#include "ui/kit/cards.h"
#include "ui/kit/elements.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/time_pickers.h"
#include "ui/learning/quiz_controls/recording_chip.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/ui_language.h"
#include "ui/values/digits.h"
#include "ui/values/json_values.h"
#include "ui/values/score_band.h"
#include "ui/values/server_time.h"
#include "ui/values/text_direction_of.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <cmath>

namespace {

// Persian is the one UI language here that reads right to left; the others read left to right.
Qt::LayoutDirection dashUiDirection() { return uiLang() == Lang::fa ? Qt::RightToLeft : Qt::LeftToRight; }

// The look shared by the tappable date fields: a bordered box with the label above the value.
QString dashFieldStyle()
{
    const Palette &pal = appPalette();
    // The leading dot makes these Qt class selectors, which match the field widgets themselves and
    // not the labels inside them. A bare declaration would pass the border and background on to
    // every child.
    return QStringLiteral(".DashDateField, .DashDateTimeField { background: %1; border: 1px solid %2; border-radius: 12px; }")
        .arg(pal.surfaceAlt.name(), pal.border.name());
}

// The box of a date field: label, shown value and the trailing clear button or calendar icon.
QLabel *buildDashFieldBox(QWidget *field, const QString &label, bool clearButton, std::function<void()> onClear,
    QWidget **clearOut)
{
    // The field itself becomes the box: its layout holds the label above the value, and the
    // trailing icon beside them. Qt paints a style sheet background on a plain QWidget subclass
    // only with WA_StyledBackground set.
    const Palette &pal = appPalette();
    field->setAttribute(Qt::WA_StyledBackground);
    field->setStyleSheet(dashFieldStyle());
    field->setCursor(Qt::PointingHandCursor);
    auto *row = new QHBoxLayout(field);
    row->setContentsMargins(12, 6, 6, 6);
    row->setSpacing(6);
    auto *col = new QVBoxLayout;
    col->setSpacing(0);
    if (!label.isEmpty())
        col->addWidget(kit::label(label, 10.5, 600, pal.textMuted));
    // Starts empty; the calling constructor fills it from shownText once the box is built.
    auto *shown = kit::label(QString(), 13.5, 600, pal.text);
    shown->setObjectName(QStringLiteral("dashFieldValue"));
    // A date holds no letters, so the label would take it for left-to-right text and put it at the
    // far left of a Persian field: it stays under its label at the reading start.
    shown->setAlignment(Qt::AlignAbsolute | Qt::AlignVCenter
        | (dashUiDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft));
    col->addWidget(shown);
    row->addLayout(col, 1);
    // clearOut is written only in this branch. Without a clear button the caller's pointer stays
    // null, and hasClearButton relies on that.
    if (clearButton) {
        auto *clear = new IconButton(QStringLiteral("close"), textFor(QStringLiteral("cancel")), std::move(onClear), field, 32);
        clear->setObjectName(QStringLiteral("dashFieldClear"));
        clear->setIconColor(pal.textMuted);
        row->addWidget(clear);
        *clearOut = clear;
    } else {
        row->addWidget(new IconView(QStringLiteral("calendar_today"), pal.textMuted, 18));
    }
    return shown;
}

// The check box of DashCheckRow, drawn by the app itself: the theme's style sheet gives the
// platform's indicator a fill of its own, and the platform's tick then is not drawn at all.
class TickBox : public QCheckBox {
public:
    TickBox() { setCursor(Qt::PointingHandCursor); }
    // Larger than the 20 pixel box that is drawn, which leaves a wider target and room for the
    // focus ring.
    QSize sizeHint() const override { return {28, 28}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    // The whole widget takes the click, not just the area where the platform style would place its
    // indicator and text.
    bool hitButton(const QPoint &pos) const override { return rect().contains(pos); }
    void paintEvent(QPaintEvent *) override
    {
        const Palette &pal = appPalette();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QRectF box(0, 0, 20, 20);
        box.moveCenter(QRectF(rect()).center());
        QPainterPath path;
        // The path is inset by 1 because the 2 pixel pen straddles it: the outline runs from 1 to
        // 19, so the ink covers exactly 0 to 20.
        path.addRoundedRect(box.adjusted(1, 1, -1, -1), 5, 5);
        const bool on = isChecked();
        p.fillPath(path, on ? pal.accent : pal.surface);
        p.strokePath(path, QPen(on ? pal.accent : pal.borderStrong, 2));
        if (on)
            kit::paintIcon(p, box.adjusted(2, 2, -2, -2), QStringLiteral("check"), pal.onAccent);
        // The ring lies 2 pixels outside the box, 24 across and 25.5 with its pen, so it still
        // fits the 28 pixel widget.
        if (hasFocus()) {
            QPainterPath ring;
            ring.addRoundedRect(box.adjusted(-2, -2, 2, 2), 7, 7);
            p.strokePath(ring, QPen(kit::alpha(pal.accent, 0.5), 1.5));
        }
    }
};

} // namespace

// ---------------------------------------------------------------- text field

DashTextField::DashTextField(const QString &text, const QString &hint, int lines,
    std::function<void(const QString &)> onChanged, Options options)
    : ClipTextField(text, qMax(1, lines), lines <= 1 ? 1 : lines + 4, 20000,
        options.leftToRight ? Qt::LeftToRight : dashUiDirection())
    , m_singleLine(lines <= 1)
{
    setObjectName(QStringLiteral("dashTextField"));
    setPlaceholderText(hint);
    // QPlainTextEdit has no one-line mode, so it is put together here: no wrapping and no scroll
    // bars, with the line breaks kept out by keyPressEvent and insertFromMimeData. A line count of
    // 0 or less also ends up as one line.
    if (m_singleLine) {
        setLineWrapMode(QPlainTextEdit::NoWrap);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    // Digits only on a keyboard that offers them; the text itself is not filtered.
    setInputMethodHints(options.numeric ? Qt::ImhDigitsOnly : (m_singleLine ? Qt::ImhNone : Qt::ImhMultiLine));
    // Connected after the base class has been built with the text, so the starting text is not
    // reported as an edit. Changes made by code later on are reported like typing.
    if (onChanged)
        connect(this, &QPlainTextEdit::textChanged, this, [this, onChanged] { onChanged(toPlainText()); });
}

// In a one-line field Return and the keypad's Enter insert nothing. The event is ignored rather
// than swallowed, so Qt offers it to the parent widget.
void DashTextField::keyPressEvent(QKeyEvent *e)
{
    if (m_singleLine && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)) {
        e->ignore();
        return;
    }
    ClipTextField::keyPressEvent(e);
}

// Pasted and dropped text arrives here without passing keyPressEvent, so a one-line field has to
// flatten it separately: "a\r\nb" becomes "a b". Fields of several lines, and content without
// text, take the base class's way.
void DashTextField::insertFromMimeData(const QMimeData *source)
{
    if (!m_singleLine || !source->hasText()) {
        ClipTextField::insertFromMimeData(source);
        return;
    }
    QString text = source->text();
    text.replace(QLatin1Char('\n'), QLatin1Char(' ')).remove(QLatin1Char('\r'));
    insertPlainText(text);
}

// ---------------------------------------------------------------- dropdown

DashDropdown::DashDropdown(const QList<Item> &items, const std::optional<QString> &value,
    std::function<void(const QString &)> onChanged, const QString &label, QWidget *parent)
    : QComboBox(parent)
{
    setObjectName(QStringLiteral("dashDropdown"));
    const Palette &pal = appPalette();
    // Stays -1 when the value is absent or not in the list. It has to be applied after the loop,
    // because Qt selects the first item by itself when one is added to an empty combo box. If two
    // items carry the same value, the later one is selected.
    int selected = -1;
    for (const Item &item : items) {
        addItem(item.second, item.first);
        if (value && item.first == *value)
            selected = count() - 1;
    }
    // A stale value is never shown as if it were one of the choices.
    setCurrentIndex(selected);
    // Qt shows the placeholder only while no item is selected, so the label disappears once there
    // is a choice.
    setPlaceholderText(label);
    setFont(kit::font(13.5, 600));
    setStyleSheet(QStringLiteral("QComboBox { background: %1; color: %2; border: 1px solid %3; border-radius: 12px; "
                                 "padding: 6px 10px; } QComboBox QAbstractItemView { background: %1; color: %2; }")
                      .arg(pal.surfaceAlt.name(), pal.text.name(), pal.border.name()));
    // The width follows a fixed minimum of characters instead of the longest item, so one long
    // label can't stretch the form; the open list cuts such labels with an ellipsis.
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(6);
    view()->setTextElideMode(Qt::ElideRight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // activated fires for a user's pick only, not for setCurrentIndex, so building the control
    // with a value reports nothing. Picking the item that is already selected is reported again.
    connect(this, &QComboBox::activated, this, [this, onChanged](int index) {
        if (onChanged && index >= 0)
            onChanged(itemData(index).toString());
    });
}

// ---------------------------------------------------------------- date fields

DashDateField::DashDateField(
    const QString &label, const QString &value, std::function<void(const QString &)> onChanged, bool clearable,
    QWidget *parent)
    : QWidget(parent), m_value(value), m_onChanged(std::move(onChanged))
{
    const bool clear = clearable && !value.isEmpty();
    // Copied from the member, since the parameter has already been moved from and would be empty
    // here.
    auto report = m_onChanged;
    m_shown = buildDashFieldBox(this, label, clear, [report] {
        if (report)
            report(QString());
    }, &m_clear);
    m_shown->setText(shownText());
    setObjectName(QStringLiteral("dashDateField"));
}

// The day as every date of the app reads in the UI language (the solar calendar in Persian);
// a text that is no date is shown as it came, left to right.
QString DashDateField::shownText() const
{
    // A plain day is tried first, then a full date-time, of which only the day is shown. Text that
    // fits neither is kept visible instead of being replaced by a blank.
    const QDate day = QDate::fromString(m_value.trimmed(), Qt::ISODate);
    if (day.isValid())
        return localDateText(day);
    if (const auto parsed = parseIsoDateTime(m_value))
        return localDateText(parsed->date());
    return m_value.isEmpty() ? QString() : isolated(localizeDigits(m_value));
}

QDate DashDateField::initialDate() const
{
    if (const auto parsed = parseIsoDateTime(m_value))
        return parsed->date();
    const QDate day = QDate::fromString(m_value.trimmed(), Qt::ISODate);
    return day.isValid() ? day : Clock::now().toLocalTime().date();
}

// The field can be deleted while the picker is open, for instance by a rebuild of the screen, so
// nothing of it may be touched after the wait until self has been checked. A cancelled picker
// returns no date and reports nothing. The field's own value is not changed here.
QCoro::Task<void> DashDateField::openPicker()
{
    QPointer<DashDateField> self(this);
    const std::optional<QDate> picked = co_await pickDate(QPointer<QWidget>(this), initialDate());
    if (!self || !picked)
        co_return;
    if (self->m_onChanged)
        self->m_onChanged(formatIsoDate(*picked));
}

// Qt sends the release to the widget that was pressed even if the pointer has left it, so the
// position is checked: sliding off before letting go cancels the tap. The coroutine runs on after
// its local task object is gone.
void DashDateField::mouseReleaseEvent(QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        auto opening = openPicker();
}

DashDateTimeField::DashDateTimeField(const QString &label, const std::optional<QDateTime> &value,
    std::function<void(const std::optional<QDateTime> &)> onChanged, QWidget *parent)
    : QWidget(parent), m_value(value), m_onChanged(std::move(onChanged))
{
    // The parameter was moved into the member, so the clear button gets its copy from there.
    auto report = m_onChanged;
    m_shown = buildDashFieldBox(this, label, value.has_value(), [report] {
        if (report)
            report(std::nullopt);
    }, &m_clear);
    m_shown->setText(shownText());
    setObjectName(QStringLiteral("dashDateTimeField"));
}

QString DashDateTimeField::shownText() const
{
    return m_value ? localDateTimeText(*m_value) : QString();
}

// Asks for the day, then the time, and reports only when both were picked: cancelling the second
// picker drops the chosen day too. The start value is read once before the first wait, so both
// pickers open on the same moment, and self is checked again after each wait.
QCoro::Task<void> DashDateTimeField::openPicker()
{
    QPointer<DashDateTimeField> self(this);
    const QDateTime start = m_value ? m_value->toLocalTime() : Clock::now().toLocalTime();
    const std::optional<QDate> day = co_await pickDate(QPointer<QWidget>(this), start.date());
    if (!self || !day)
        co_return;
    const std::optional<QTime> time = co_await pickTime(QPointer<QWidget>(self.data()), start.time());
    if (!self || !time)
        co_return;
    // Seconds are set to 0 whatever the old value had, so picking 14:05 reports 14:05:00 in local
    // time.
    if (self->m_onChanged)
        self->m_onChanged(QDateTime(*day, QTime(time->hour(), time->minute(), 0), Qt::LocalTime));
}

void DashDateTimeField::mouseReleaseEvent(QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        auto opening = openPicker();
}

// ---------------------------------------------------------------- chips and rows

DashChoiceChip::DashChoiceChip(
    const QString &label, bool selected, std::function<void()> onTap, std::optional<QColor> color, QWidget *parent)
    : QWidget(parent), m_label(label), m_selected(selected), m_onTap(std::move(onTap)), m_color(color)
{
    setObjectName(QStringLiteral("dashChoiceChip"));
    setCursor(Qt::PointingHandCursor);
    setFont(kit::font(12.5, 700));
    setAccessibleName(label);
}

QSize DashChoiceChip::sizeHint() const
{
    // Leaves 14 pixels on each side of the text and 7 above and below: a label 40 wide gives a
    // chip 68 wide. The font is the one set in the constructor and used again for painting, so the
    // measured text fits.
    const QFontMetrics fm(font());
    return {fm.horizontalAdvance(m_label) + 28, fm.height() + 14};
}

void DashChoiceChip::paintEvent(QPaintEvent *)
{
    const Palette &pal = appPalette();
    const QColor colour = m_color.value_or(pal.accent);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Half a pixel of inset keeps the 1 pixel outline inside the widget and sharp. A radius of
    // half the height then makes the ends full half circles.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = box.height() / 2;
    p.setPen(QPen(m_selected ? colour : pal.border, 1));
    p.setBrush(m_selected ? kit::alpha(colour, 0.12) : QColor(Qt::transparent));
    p.drawRoundedRect(box, radius, radius);
    p.setPen(m_selected ? colour : pal.textSecondary);
    p.setFont(font());
    p.drawText(rect(), Qt::AlignCenter, m_label);
}

// The chip does not switch its own selection; it only calls onTap, and an empty callback makes it
// inert.
void DashChoiceChip::mouseReleaseEvent(QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && m_onTap)
        m_onTap();
}

LevelChipRow::LevelChipRow(
    const std::optional<QString> &selected, std::function<void(const QString &)> onSelect, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("levelChipRow"));
    auto *flow = new FlowLayout(this, 8, 8);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const char *level : {"A1", "A2", "B1", "B2", "C1"}) {
        // Each callback needs its own copy of the code, because the loop variable is gone by the
        // time of a tap. An empty selection equals no code, so with none, or a level outside the
        // list, no chip is marked.
        const QString code = QString::fromLatin1(level);
        flow->addWidget(new DashChoiceChip(code, selected == code, [onSelect, code] {
            if (onSelect)
                onSelect(code);
        }));
    }
}

DashCheckRow::DashCheckRow(
    bool value, const QString &label, std::function<void(bool)> onChanged, const QString &icon, QWidget *parent)
    : QWidget(parent), m_value(value), m_onChanged(std::move(onChanged))
{
    setObjectName(QStringLiteral("dashCheckRow"));
    setCursor(Qt::PointingHandCursor);
    const Palette &pal = appPalette();
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 2, 0, 2);
    row->setSpacing(6);
    m_box = new TickBox;
    m_box->setObjectName(QStringLiteral("dashCheckBox"));
    m_box->setChecked(value);
    m_box->setAccessibleName(label);
    row->addWidget(m_box);
    if (!icon.isEmpty())
        row->addWidget(new IconView(icon, pal.textMuted, 15));
    auto *text = kit::label(label, 12.5, 600, pal.textSecondary);
    text->setWordWrap(true);
    row->addWidget(text, 1);
    // clicked comes from the user only, so the setChecked call above reports nothing. By then the
    // box has already toggled, and checked is the new state.
    connect(m_box, &QCheckBox::clicked, this, [this](bool checked) {
        if (m_onChanged)
            m_onChanged(checked);
    });
}

// Handles taps beside the box; a click on the box is consumed there, so one tap gives one report.
// The opposite of the value passed in is reported, while the tick itself stays as it is until the
// row is built again.
void DashCheckRow::mouseReleaseEvent(QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && m_onChanged)
        m_onChanged(!m_value);
}

// ---------------------------------------------------------------- display parts

HubLinkCard::HubLinkCard(const QString &icon, const QColor &color, QWidget *title, const QList<QWidget *> &details,
    std::function<void()> onTap, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("hubLinkCard"));
    const Palette &pal = appPalette();
    auto *inner = new QWidget;
    auto *row = new QHBoxLayout(inner);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    // Fixed in size and held at the top, so the badge stays level with the title when the details
    // make the card tall.
    auto *badge = new IconBadge(icon, color, 42);
    badge->setFixedSize(42, 42);
    row->addWidget(badge, 0, Qt::AlignTop);
    auto *col = new QVBoxLayout;
    col->setSpacing(4);
    // Lines that wrap take the whole width up to the chevron, so they wrap at the card's edge;
    // lines of a fixed size sit at the reading start.
    const auto place = [col](QWidget *line) {
        if (line->hasHeightForWidth())
            col->addWidget(line);
        else
            col->addWidget(line, 0, Qt::AlignLeading);
    };
    // The title goes through the same placement as the details, so a wrapping title also gets the
    // full width.
    place(title);
    for (QWidget *detail : details)
        place(detail);
    row->addLayout(col, 1);
    auto *chevron = new IconView(QStringLiteral("chevron_right"), pal.textMuted, 20, true);
    chevron->setFixedSize(20, 20);
    row->addWidget(chevron, 0, Qt::AlignVCenter);
    auto *card = new AppCard(inner, QMargins(14, 14, 14, 14), 18);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // The whole card is wrapped as one tap target, so the chevron is a mere hint and has no action
    // of its own.
    outer->addWidget(tappableCard(card, std::move(onTap)));
}

PercentBar::PercentBar(QWidget *label, std::optional<double> percent, qreal barHeight, QWidget *parent)
    : QWidget(parent), m_color(bandColor(percent))
{
    setObjectName(QStringLiteral("percentBar"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(4);
    auto *top = new QHBoxLayout;
    top->setSpacing(8);
    top->addWidget(label, 1);
    m_text = kit::label(percentText(percent), 13, 900, m_color);
    m_text->setObjectName(QStringLiteral("percentText"));
    top->addWidget(m_text);
    col->addLayout(top);
    // The bar works with a share from 0 to 1: 84.9 gives 0.849, 130 is held at 1 and a negative
    // value at 0. Without a percentage the bar is empty.
    const qreal fraction = percent ? qBound(0.0, *percent / 100.0, 1.0) : 0.0;
    m_bar = new ProgressBar(fraction, m_color, barHeight);
    col->addWidget(m_bar);
}

// The score bands are looked up by share, not by percentage, hence the division: 84.9 is passed on
// as 0.849.
QColor PercentBar::bandColor(std::optional<double> percent)
{
    if (!percent)
        return appPalette().textMuted;
    return scoreBandColour(*percent / 100.0);
}

// The leading :: below picks the free function of the same name; without it the call would find
// this method again.
QString PercentBar::percentText(std::optional<double> percent)
{
    if (!percent)
        return QStringLiteral("—");
    // Cut off, so 84.9 never reads as the 85 of the next band.
    return ::percentText(qint64(std::trunc(*percent)));
}

QString PercentBar::text() const { return m_text->text(); }

qreal PercentBar::fraction() const { return m_bar->value(); }

FeedbackBox::FeedbackBox(const QJsonObject &feedback, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("feedbackBox"));
    const Palette &pal = appPalette();
    auto *inner = new QWidget;
    auto *col = new QVBoxLayout(inner);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(6);
    const QString reviewer = asText(feedback.value(QStringLiteral("reviewer_name")));
    const QString when = timeAgoText(feedback.value(QStringLiteral("created_at")));
    // With neither reviewer nor time there is no heading at all. With one of them it stands alone,
    // without the dash. The name goes through nameFirstLine, so its script can't reorder the time
    // behind it.
    if (!reviewer.isEmpty() || !when.isEmpty()) {
        const QString line = reviewer.isEmpty() ? when
            : when.isEmpty()                    ? nameFirstLine(reviewer, QString(), QString())
                                                : nameFirstLine(reviewer, QStringLiteral(" — "), when);
        auto *head = kit::label(line, 11.5, 700, pal.success);
        head->setObjectName(QStringLiteral("feedbackHead"));
        col->addWidget(head);
    }
    // Trimmed first, so a comment made of spaces or line breaks counts as empty and adds no blank
    // block.
    const QString text = asText(feedback.value(QStringLiteral("feedback_text"))).trimmed();
    if (!text.isEmpty()) {
        auto *body = new ClampedText(text, kit::font(13, 500), pal.text, 0, 1.5);
        body->setObjectName(QStringLiteral("feedbackText"));
        // A teacher writes in their own language: the comment reads and aligns by its letters,
        // not by the UI (a Persian comment in the English UI stands at the right, full stop left).
        // Digits and signs alone follow the screen.
        if (const auto direction = textDirectionOf(text))
            body->setLayoutDirection(*direction);
        col->addWidget(body);
    }
    // The recording is independent of the text: a review may show either one, both or just the
    // heading.
    const QString audio = asText(feedback.value(QStringLiteral("feedback_audio_url")));
    if (!audio.isEmpty())
        col->addWidget(new RecordingChip(audio, QString(), textFor(QStringLiteral("course_rec_teacher"))));
    auto *card = new AppCard(inner, QMargins(12, 12, 12, 12), 14);
    card->setColor(kit::alpha(pal.success, 0.08)).setBorderColor(kit::alpha(pal.success, 0.25));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(card);
}
