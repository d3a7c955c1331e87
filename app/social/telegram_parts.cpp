/*
 * Builds the widgets of the Telegram card: header, retry line, code field, section cards, and rows
 * and chips for single settings. The free functions return widgets without a parent, so the caller
 * must put them in a layout or delete them. Values come in through the arguments and choices go
 * out through the callbacks; nothing here saves a setting or changes a chip's selection after it
 * is built, so a new state is shown by building the widgets again. Labels take their palette
 * colours at construction, while the time box and the chips read the palette at each paint.
 */
#include "social/telegram_parts.h"

#include "core/ui_language_state.h"
#include "ui/kit/app_button.h"
#include "ui/kit/cards.h"
#include "ui/kit/elements.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/row_switch.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/values/digits.h"
#include "ui/values/practice_category_rules.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QVBoxLayout>

// Works on its own copy, so a palette colour or kTelegramBlue passed in stays as it was. Alpha
// runs from 0 (clear) to 1 (opaque): 0.12 gives a faint tint.
QColor withAlpha(QColor color, qreal alpha)
{
    color.setAlphaF(float(alpha));
    return color;
}

// The result is for display only: it carries two invisible marks and localized digits, so "07:30"
// comes back seven characters long and no longer equals the stored time.
QString isolatedTime(const QString &time)
{
    // A left-to-right isolate, so "07:30" never turns into "30:07" inside a Persian line.
    return QChar(0x2066) + localizeDigits(time) + QChar(0x2069);
}

QString localizedNumber(qint64 n) { return localizeDigits(QVariant(n)); }

QString categoryNameFor(const QJsonObject &category) { return categoryName(category, uiLang()); }

// A null trailing widget is allowed and leaves the place empty; any other becomes a child of the
// row through the layout. Title and subtitle wrap and take the spare width, so long texts grow
// downwards and the badge stays at the top.
QWidget *telegramHeaderRow(const QString &title, const QString &subtitle, QWidget *trailing)
{
    const Palette &pal = appPalette();
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("tgHeader"));
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(12);
    auto *badge = new IconBadge(QStringLiteral("smart_toy"), kTelegramBlue, 44);
    line->addWidget(badge, 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *titleLabel = kit::label(title, 15, 800, pal.text);
    titleLabel->setWordWrap(true);
    auto *sub = kit::label(subtitle, 12, 500, pal.textMuted);
    sub->setWordWrap(true);
    texts->addWidget(titleLabel);
    texts->addWidget(sub);
    line->addLayout(texts, 1);
    if (trailing)
        line->addWidget(trailing, 0, Qt::AlignVCenter);
    return row;
}

// The handler is moved into the button and runs only on a tap; the line itself keeps no copy and
// does not hide after a retry.
QWidget *telegramRetryLine(const QString &text, std::function<void()> onRetry)
{
    const Palette &pal = appPalette();
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("tgRetryLine"));
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    auto *label = kit::label(text, 13, 500, pal.wrong);
    label->setWordWrap(true);
    line->addWidget(label, 1);
    auto *retry = new AppButton(textFor(QStringLiteral("retry")), std::move(onRetry), BtnKind::ghost);
    retry->setIconName(QStringLiteral("refresh")).setSmall(true);
    retry->setObjectName(QStringLiteral("tgRetry"));
    line->addWidget(retry);
    return row;
}

// The field can hold ASCII or Persian digits, just as the user typed them, so whoever reads its
// text must accept both forms.
QLineEdit *makeTelegramCodeField(const QString &hint, qreal pointSize)
{
    const Palette &pal = appPalette();
    auto *field = new QLineEdit;
    field->setPlaceholderText(hint);
    field->setMaxLength(6);
    // Keeps the digits in the order they are typed, also when the rest of the page runs right to
    // left.
    field->setLayoutDirection(Qt::LeftToRight);
    field->setAlignment(Qt::AlignCenter);
    // This only suggests a number pad to an on-screen keyboard; the validator below is what keeps
    // other characters out.
    field->setInputMethodHints(Qt::ImhDigitsOnly);
    // U+06F0 to U+06F9 are the Persian digits. The count starts at 0 so the field can be emptied
    // and typed step by step, which means "12" also counts as acceptable input: a full code has to
    // be checked by its length. The field owns the validator.
    field->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9\\x{06F0}-\\x{06F9}]{0,6}")), field));
    field->setFont(kit::font(pointSize, 900));
    // Larger type gets wider gaps: a size of 22 or more uses 10, a size of 16 uses 6.
    kit::spaceTypedText(field, pointSize >= 22 ? 10 : 6);
    // Half-transparent, so the hint is not mistaken for typed digits.
    QColor hintColour = pal.textMuted;
    hintColour.setAlphaF(0.5f);
    QPalette p = field->palette();
    p.setColor(QPalette::PlaceholderText, hintColour);
    field->setPalette(p);
    field->setStyleSheet(QStringLiteral("QLineEdit { background: %1; color: %2; border: 1px solid %3; border-radius: 12px; "
                                        "padding: 8px 10px; }")
                             .arg(pal.surfaceAlt.name(), pal.text.name(), pal.border.name()));
    return field;
}

// The rows pass to the card in the order given and must not be null. An empty description adds no
// label, so it leaves no gap under the title.
QWidget *telegramSectionCard(const QString &title, const QString &description, const QList<QWidget *> &rows)
{
    const Palette &pal = appPalette();
    auto *inner = new QWidget;
    auto *col = new QVBoxLayout(inner);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(10);
    // Scripts without upper case, such as Persian, come through unchanged.
    auto *titleLabel = kit::label(title.toUpper(), 12, 800, pal.textSecondary);
    titleLabel->setObjectName(QStringLiteral("tgSectionTitle"));
    titleLabel->setWordWrap(true);
    col->addWidget(titleLabel);
    if (!description.isEmpty()) {
        auto *desc = kit::label(description, 12, 500, pal.textMuted);
        desc->setWordWrap(true);
        col->addWidget(desc);
    }
    for (QWidget *row : rows)
        col->addWidget(row);
    auto *card = new AppCard(inner, QMargins(14, 12, 14, 12), 14);
    card->setColor(pal.surfaceAlt).setBorderColor(pal.border);
    return card;
}

QWidget *telegramConnectedLine(const QString &prefix, const QString &name, const QColor &dot, int dotSide)
{
    const Palette &pal = appPalette();
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("tgConnected"));
    // The line runs left to right: a name in Latin letters after a Persian text would jump about.
    row->setLayoutDirection(Qt::LeftToRight);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    auto *mark = new QLabel;
    mark->setFixedSize(dotSide, dotSide);
    // Half the side as radius turns the square into a dot: a side of 8 gives a radius of 4. The
    // division drops the fraction, so 9 also gives 4.
    mark->setStyleSheet(QStringLiteral("background: %1; border-radius: %2px;").arg(dot.name()).arg(dotSide / 2));
    line->addWidget(mark, 0, Qt::AlignVCenter);
    auto *text = kit::label(prefix + QLatin1Char(' '), 13, 500, pal.textSecondary);
    line->addWidget(text);
    auto *who = kit::label(name, 13, 900, pal.text);
    who->setObjectName(QStringLiteral("tgConnectedName"));
    line->addWidget(who);
    // Takes the spare width, so the name stays next to the prefix instead of being spread across
    // the row.
    line->addStretch(1);
    return row;
}

QWidget *telegramWarningBox(const QString &text)
{
    const Palette &pal = appPalette();
    auto *label = kit::label(text, 12.5, 600, pal.wrong);
    label->setWordWrap(true);
    auto *card = new AppCard(label, QMargins(12, 10, 12, 10), 12);
    // Fill and border are two strengths of the same warning colour, which keeps the box in step
    // with the theme it was built in.
    card->setColor(withAlpha(pal.wrong, 0.12)).setBorderColor(withAlpha(pal.wrong, 0.35));
    card->setObjectName(QStringLiteral("tgBlocked"));
    return card;
}

// ---------------------------------------------------------------- rows

TelegramSwitchRow::TelegramSwitchRow(QString label, bool value, std::function<void(bool)> onChange, QWidget *parent)
    : QWidget(parent), m_label(std::move(label))
{
    const Palette &pal = appPalette();
    auto *line = new QHBoxLayout(this);
    line->setContentsMargins(0, 2, 0, 2);
    line->setSpacing(10);
    // The label argument was already moved into the member, so the text must be read from m_label.
    // A row without a handler is shown muted.
    auto *text = kit::label(m_label, 13, 500, onChange ? pal.text : pal.textMuted);
    text->setWordWrap(true);
    line->addWidget(text, 1);
    // The handler is copied here, not moved: the next line still tests it, and an emptied one
    // would disable the switch.
    m_switch = new RowSwitch(value, onChange);
    m_switch->setEnabled(bool(onChange));
    line->addWidget(m_switch, 0, Qt::AlignVCenter);
}

TelegramTimeBox::TelegramTimeBox(QString time, std::function<void()> onTap, QWidget *parent)
    : QAbstractButton(parent), m_time(std::move(time))
{
    setCursor(Qt::PointingHandCursor);
    // The face in the UI language's digits; time() keeps the value as the server writes it.
    setText(localizeDigits(m_time));
    // The handler is captured by value, so it lives as long as the connection, and an empty one
    // makes the tap do nothing.
    connect(this, &QAbstractButton::clicked, this, [onTap] {
        if (onTap)
            onTap();
    });
}

QSize TelegramTimeBox::sizeHint() const { return {84, 34}; }

void TelegramTimeBox::paintEvent(QPaintEvent *)
{
    const Palette &pal = appPalette();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Half a pixel in on each side, so the one-pixel border falls inside the widget: a width of 84
    // is drawn from 0.5 to 83.5.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(withAlpha(kTelegramBlue, 0.6), 1));
    p.setBrush(withAlpha(kTelegramBlue, 0.08));
    p.drawRoundedRect(r, 10, 10);
    p.setPen(pal.text);
    p.setFont(kit::font(13.5, 800));
    // Draws the button's text, which has the localized digits, not the raw value in m_time.
    p.drawText(r, Qt::AlignCenter, text());
}

TelegramTimeRow::TelegramTimeRow(QString label, QString time, std::function<void()> onTap, QWidget *parent)
    : QWidget(parent), m_time(std::move(time)), m_onTap(std::move(onTap))
{
    const Palette &pal = appPalette();
    setCursor(Qt::PointingHandCursor);
    auto *line = new QHBoxLayout(this);
    line->setContentsMargins(0, 2, 0, 2);
    line->setSpacing(10);
    line->addWidget(new IconView(QStringLiteral("schedule"), kTelegramBlue, 18), 0, Qt::AlignVCenter);
    auto *text = kit::label(label, 13, 500, pal.text);
    text->setWordWrap(true);
    line->addWidget(text, 1);
    // The box gets copies of the time and the handler, so a tap on the box and a tap elsewhere in
    // the row do the same thing.
    auto *box = new TelegramTimeBox(m_time, m_onTap);
    box->setObjectName(QStringLiteral("tgTimeBox"));
    line->addWidget(box, 0, Qt::AlignVCenter);
}

// A click completed on the time box is accepted there and does not travel up to the row, so one
// tap runs the handler once. A release outside the row is ignored, which lets the user cancel by
// dragging away.
void TelegramTimeRow::mouseReleaseEvent(QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && m_onTap)
        m_onTap();
}

// ---------------------------------------------------------------- chips

TelegramChip::TelegramChip(QString label, bool selected, std::function<void()> onTap, QWidget *parent)
    : QAbstractButton(parent), m_label(std::move(label)), m_selected(selected)
{
    setText(m_label);
    // A chip without a handler stays enabled and looks the same; only the plain cursor shows that
    // a tap does nothing.
    setCursor(onTap ? Qt::PointingHandCursor : Qt::ArrowCursor);
    connect(this, &QAbstractButton::clicked, this, [onTap] {
        if (onTap)
            onTap();
    });
}

// Measured in the bold weight of a selected chip even when this one is not selected, so selection
// never changes the width and the chips do not reflow. A text 50 pixels wide gives 76 by 32, with
// 13 pixels free at either side.
QSize TelegramChip::sizeHint() const
{
    const QFontMetrics fm(kit::font(12.5, 800));
    return {fm.horizontalAdvance(m_label) + 26, 32};
}

void TelegramChip::paintEvent(QPaintEvent *)
{
    const Palette &pal = appPalette();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (m_selected) {
        p.setPen(QPen(kTelegramBlue, 1.2));
        p.setBrush(withAlpha(kTelegramBlue, 0.18));
    } else {
        p.setPen(QPen(pal.border, 1));
        p.setBrush(pal.surface);
    }
    // Half the height as radius gives fully round ends: a chip 32 high is drawn 31 high with a
    // radius of 15.5.
    p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
    // Light blue reads on both themes' tinted fill; the darker blue on light.
    const QColor ink = m_selected ? (pal.isDark ? QColor(0x8F, 0xD6, 0xFA) : QColor(0x0B, 0x6E, 0xA8)) : pal.textSecondary;
    p.setPen(ink);
    p.setFont(kit::font(12.5, m_selected ? 800 : 600));
    p.drawText(r, Qt::AlignCenter, m_label);
}

// Each choice is a pair of stored value and shown text. If the current value matches none of them,
// no chip is selected and a tap on any chip reports its value.
TelegramChipGroup::TelegramChipGroup(QString label, QList<QPair<QString, QString>> choices, QString current,
    std::function<void(const QString &)> onChoose, QWidget *parent)
    : QWidget(parent), m_choices(std::move(choices))
{
    const Palette &pal = appPalette();
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(6);
    if (!label.isEmpty()) {
        auto *l = kit::label(label, 12, 600, pal.textMuted);
        l->setWordWrap(true);
        col->addWidget(l);
    }
    auto *chips = new QWidget;
    auto *flow = new FlowLayout(chips, 6, 6);
    for (const auto &[value, text] : m_choices) {
        // A named copy, because a lambda cannot capture a structured binding before C++20; it also
        // keeps the value alive inside the handler.
        const QString v = value;
        // The chip of the current value gets an empty handler, so tapping it again reports
        // nothing. With choices "a" and "b" and "a" current, only "b" calls onChoose.
        auto *chip = new TelegramChip(text, v == current, onChoose && v != current ? std::function<void()>([onChoose, v] {
            onChoose(v);
        })
                                                                                     : std::function<void()>());
        // selectedValue() and chipFor() read this property, so they work with the stored value and
        // not with the translated text.
        chip->setProperty("value", v);
        m_chips << chip;
        flow->addWidget(chip);
    }
    col->addWidget(chips);
}

// Returns the value of the first selected chip, or an empty string when none is selected.
QString TelegramChipGroup::selectedValue() const
{
    for (TelegramChip *c : m_chips)
        if (c->selected())
            return c->property("value").toString();
    return QString();
}

// Returns null for an unknown value, so callers must check; with duplicate values the first chip
// wins.
TelegramChip *TelegramChipGroup::chipFor(const QString &value) const
{
    for (TelegramChip *c : m_chips)
        if (c->property("value").toString() == value)
            return c;
    return nullptr;
}

// ---------------------------------------------------------------- page pieces

TelegramSection::TelegramSection(QString title, QString description, QList<QWidget *> rows, QWidget *parent)
    : QWidget(parent)
{
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->addWidget(telegramSectionCard(title, description, rows));
}

TelegramChoiceRow::TelegramChoiceRow(QString label, QList<QPair<QString, QString>> choices, QString current,
    std::function<void(const QString &)> onChoose, QWidget *parent)
    : QWidget(parent)
{
    const Palette &pal = appPalette();
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(6);
    auto *l = kit::label(label, 12.5, 600, pal.textSecondary);
    l->setWordWrap(true);
    col->addWidget(l);
    QList<PillTabBar::Item> items;
    for (const auto &c : choices)
        items.append({c.first, c.second});
    // The comparison uses the value given at construction, captured by copy, so choosing that one
    // is not reported.
    m_bar = new PillTabBar(items, current, [onChoose, current](const QString &value) {
        if (onChoose && value != current)
            onChoose(value);
    });
    col->addWidget(m_bar);
}
