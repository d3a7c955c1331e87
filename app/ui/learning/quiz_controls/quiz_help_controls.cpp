/*
 * Builds the help widgets of quiz and review cards: explanation, translation and pinyin behind
 * toggles, a bookmark button backed by the server, and a clock face. In the toggles a tap runs the
 * owner's toggle(), which flips one flag and calls refresh(); refresh() alone turns that flag into
 * label, colours and visibility. Constructors create their children first and call refresh() last,
 * because it dereferences them. The bookmark button follows the same pattern, but its load() and
 * toggle() are coroutines sharing m_saved and m_busy, and the widget may be gone when they resume.
 * The clock widget holds only numbers and builds a painter object for each paint.
 */
#include "ui/learning/quiz_controls/quiz_help_controls.h"

#include "api/api_client.h"
#include "api/api_errors.h"
#include "ui/values/pinyin_text.h"
#include "ui/learning/quiz_controls/quiz_controls.h"
#include "ui/values/quiz_text_rules.h"
#include "ui/kit/cards.h"
#include "ui/kit/kit_style.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"

#include <QHBoxLayout>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>
#include <QtMath>
#include <functional>

namespace {

// A tappable head: a rounded fill and border with an icon, a label that fills the row and a
// chevron. It changes in place, so a toggle never rebuilds the widget it was tapped on.
class HelpToggleHead : public QWidget {
public:
    // fullyRounded selects the pill look: tighter margins, and a corner radius worked out from the
    // height while painting, so pill callers pass 0 as radius. Icon, text and ink are still empty
    // after construction; the owner has to call set() before the head is shown, which the owners
    // here do through refresh() at the end of their constructors.
    HelpToggleHead(qreal iconSide, qreal labelSize, bool fullyRounded, qreal radius, qreal borderWidth,
        bool stretchLabel, std::function<void()> onTap, QWidget *parent = nullptr)
        : QWidget(parent)
        , m_fullyRounded(fullyRounded)
        , m_radius(radius)
        , m_borderWidth(borderWidth)
        , m_onTap(std::move(onTap))
    {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(
            fullyRounded ? 12 : 14, fullyRounded ? 6 : 11, fullyRounded ? 10 : 12, fullyRounded ? 6 : 11);
        row->setSpacing(fullyRounded ? 6 : 10);
        // The icons are painted by the head into these places.
        m_iconSlot = new QWidget;
        m_iconSlot->setFixedSize(int(iconSide), int(iconSide));
        row->addWidget(m_iconSlot);
        m_label = kit::label(QString(), labelSize, 800, QColor());
        m_label->setObjectName(QStringLiteral("helpToggleLabel"));
        // With stretch 1 the label takes the spare width and pushes the chevron to the far edge;
        // with 0 the head stays as wide as its content.
        row->addWidget(m_label, stretchLabel ? 1 : 0);
        m_chevronSlot = new QWidget;
        m_chevronSlot->setFixedSize(int(iconSide), int(iconSide));
        row->addWidget(m_chevronSlot);
        setSizePolicy(stretchLabel ? QSizePolicy::Expanding : QSizePolicy::Maximum, QSizePolicy::Fixed);
    }

    // Takes the whole look at once, so the icon, colours and chevron that paintEvent reads cannot
    // come from two different states.
    void set(const QString &icon, const QString &label, bool open, const QColor &ink, const QColor &fill,
        const QColor &border)
    {
        m_icon = icon;
        m_open = open;
        m_ink = ink;
        m_fill = fill;
        m_border = border;
        m_label->setText(label);
        // QLabel draws its text in the WindowText role, so an edited copy of the palette recolours
        // the label without a style sheet.
        QPalette pal = m_label->palette();
        pal.setColor(QPalette::WindowText, ink);
        m_label->setPalette(pal);
        setAccessibleName(label);
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // A pen is centred on its path, so half of the border would fall outside the widget and be
        // clipped. A border of 2 moves the outline in by 1 on all sides.
        const qreal inset = m_borderWidth / 2;
        const QRectF r = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
        // Half the height gives true half-circle ends: a pill 30 high with a border of 1 has an
        // outline 29 high and a radius of 14.5.
        const qreal radius = m_fullyRounded ? r.height() / 2 : m_radius;
        p.setPen(QPen(m_border, m_borderWidth));
        p.setBrush(m_fill);
        p.drawRoundedRect(r, radius, radius);
        // The slots are direct children of the head, so their geometry() is already in the
        // coordinates this painter uses.
        kit::paintIcon(p, QRectF(m_iconSlot->geometry()), m_icon, m_ink);
        kit::paintIcon(p, QRectF(m_chevronSlot->geometry()),
            m_open ? QStringLiteral("expand_less") : QStringLiteral("expand_more"), m_ink);
    }
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        // Qt sends the release to the widget that was pressed even if the pointer has moved off
        // it, so the rect test lets the user cancel by dragging away. Calling an empty
        // std::function would throw, hence the last test.
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && m_onTap)
            m_onTap();
    }
    void keyPressEvent(QKeyEvent *e) override
    {
        // Keys that are not handled go to the base class, which ignores them so that a parent can
        // still react.
        if ((e->key() == Qt::Key_Space || e->key() == Qt::Key_Return) && m_onTap)
            m_onTap();
        else
            QWidget::keyPressEvent(e);
    }

private:
    bool m_fullyRounded;
    qreal m_radius, m_borderWidth;
    std::function<void()> m_onTap;
    QString m_icon;
    bool m_open = false;
    QColor m_ink, m_fill, m_border;
    QWidget *m_iconSlot;
    QLabel *m_label;
    QWidget *m_chevronSlot;
};

// A rounded box with a fill and a border around one child.
class HelpBodyBox : public QWidget {
public:
    // The layout makes the child a child of this box, so the box deletes it and hiding the box
    // hides the text with it.
    HelpBodyBox(QWidget *child, QColor fill, QColor border, qreal radius, int padding, QWidget *parent = nullptr)
        : QWidget(parent)
        , m_fill(std::move(fill))
        , m_border(std::move(border))
        , m_radius(radius)
    {
        auto *box = new QVBoxLayout(this);
        box->setContentsMargins(padding, padding, padding, padding);
        box->addWidget(child);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(m_border, 1));
        p.setBrush(m_fill);
        // Half of the one pixel pen, so the border lands on whole pixels inside the widget.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), m_radius, m_radius);
    }

private:
    QColor m_fill, m_border;
    qreal m_radius;
};

// Installs the layout on the owner, so whatever is added to the column becomes the owner's child
// and is deleted with it.
QVBoxLayout *helpColumn(QWidget *owner)
{
    auto *col = new QVBoxLayout(owner);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(8);
    return col;
}

QString explanationHeaderText(bool expanded)
{
    return textFor(expanded ? QStringLiteral("result_hide_explanation") : QStringLiteral("result_show_explanation"));
}

// True as soon as one Han character is found, so mixed text such as "HSK 你好" counts; empty text
// gives false.
bool hasHanCharacter(const QString &text)
{
    // Goes by code points and not by QChar, since rarer Han characters such as U+20000 take two
    // UTF-16 units and neither half has the Han script by itself.
    for (const char32_t c : text.toUcs4())
        if (QChar::script(c) == QChar::Script_Han)
            return true;
    return false;
}

// The small "拼" chip under a pinyin row.
class PinyinToggleChip : public QWidget {
public:
    PinyinToggleChip(std::function<void()> onTap, QWidget *parent = nullptr)
        : QWidget(parent)
        , m_onTap(std::move(onTap))
    {
        setObjectName(QStringLiteral("pinyinToggle"));
        setCursor(Qt::PointingHandCursor);
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(10, 4, 12, 4);
        row->setSpacing(6);
        const QColor muted = appPalette().textMuted;
        row->addWidget(kit::label(QStringLiteral("拼"), 12, 900, muted));
        m_label = kit::label(QString(), 12, 500, muted);
        row->addWidget(m_label);
        setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    }
    // The chip starts with an empty label; PinyinRow::refresh() fills it and swaps it on each
    // toggle.
    void setLabel(const QString &label)
    {
        m_label->setText(label);
        setAccessibleName(label);
    }
    QString label() const { return m_label->text(); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setPen(QPen(appPalette().border, 1));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
    }
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && m_onTap)
            m_onTap();
    }

private:
    std::function<void()> m_onTap;
    QLabel *m_label;
};

} // namespace

// ---------------------------------------------------------------- ExplanationPanel

ExplanationPanel::ExplanationPanel(
    const QString &text, Qt::LayoutDirection direction, std::optional<QColor> accent, QWidget *parent)
    : QWidget(parent)
    , m_text(text)
    , m_direction(direction)
    , m_accent(accent.value_or(appPalette().gold))
{
    setObjectName(QStringLiteral("explanationPanel"));
    auto *col = helpColumn(this);
    // Not a pill: corner radius 16, border 2, and a label that stretches over the row. The lambda
    // may hold this because the head is a child of the panel and does not outlive it.
    m_header = new HelpToggleHead(18, 13, false, 16, 2, true, [this] { toggle(); });
    col->addWidget(m_header);
    auto *body = quizTextLabel(isolateLatinRuns(text), kit::font(13, 400), appPalette().textSecondary, 1.7, direction,
        Qt::AlignLeading | Qt::AlignTop);
    body->setObjectName(QStringLiteral("explanationText"));
    m_body = new HelpBodyBox(body, kit::alpha(m_accent, 0.06), kit::alpha(m_accent, 0.25), 14, 12);
    col->addWidget(m_body);
    refresh();
}

QString ExplanationPanel::headerLabel() const
{
    return explanationHeaderText(m_expanded);
}

// The signal comes last, so a listener that asks expanded() or headerLabel() gets the new state.
void ExplanationPanel::toggle()
{
    m_expanded = !m_expanded;
    refresh();
    Q_EMIT toggled(m_expanded);
}

void ExplanationPanel::refresh()
{
    // m_header is kept as a plain QWidget because the head's type is local to this source file.
    // The cast holds as long as the constructor puts nothing but a HelpToggleHead there.
    static_cast<HelpToggleHead *>(m_header)->set(QStringLiteral("lightbulb"), headerLabel(), m_expanded, m_accent,
        kit::alpha(m_accent, m_expanded ? 0.16 : 0.10), kit::alpha(m_accent, 0.35));
    // A hidden widget takes no room in the layout, so the panel shrinks to its header. The body
    // already sits in the column here; without a parent, setVisible(true) would open it as a
    // window.
    m_body->setVisible(m_expanded);
}

// ---------------------------------------------------------------- ExplanationToggle

ExplanationToggle::ExplanationToggle(const QString &text, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("explanationToggle"));
    auto *col = helpColumn(this);
    // The pill form: the radius argument 0 is not used, and the label does not stretch.
    m_pill = new HelpToggleHead(16, 12, true, 0, 1, false, [this] { toggle(); });
    // The leading alignment keeps the pill at its own width; without it the column would offer it
    // the full row.
    col->addWidget(m_pill, 0, Qt::AlignLeading);
    const QColor gold = appPalette().gold;
    auto *body = quizTextLabel(isolateLatinRuns(text), kit::font(12.5, 400), appPalette().textSecondary, 1.65,
        optionTextDirection(text), Qt::AlignLeading | Qt::AlignTop);
    m_body = new HelpBodyBox(body, kit::alpha(gold, 0.06), kit::alpha(gold, 0.25), 12, 10);
    col->addWidget(m_body);
    refresh();
}

QString ExplanationToggle::headerLabel() const
{
    return explanationHeaderText(m_expanded);
}

// Emits nothing, unlike ExplanationPanel::toggle(), so a screen that rebuilds this widget gets it
// collapsed again unless it reads expanded() first.
void ExplanationToggle::toggle()
{
    m_expanded = !m_expanded;
    refresh();
}

void ExplanationToggle::refresh()
{
    const QColor gold = appPalette().gold;
    static_cast<HelpToggleHead *>(m_pill)->set(QStringLiteral("lightbulb"), headerLabel(), m_expanded, gold,
        kit::alpha(gold, m_expanded ? 0.16 : 0.08), kit::alpha(gold, 0.40));
    m_body->setVisible(m_expanded);
}

// ---------------------------------------------------------------- TranslationToggle

TranslationToggle::TranslationToggle(const QString &text, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("translationToggle"));
    auto *col = helpColumn(this);
    m_pill = new HelpToggleHead(16, 12, true, 0, 1, false, [this] { toggle(); });
    col->addWidget(m_pill, 0, Qt::AlignLeading);
    // The text goes straight into the column without a HelpBodyBox, so m_body is the label itself
    // and refresh() hides just that.
    m_body = quizTextLabel(isolateLatinRuns(text), kit::font(13.5, 400), appPalette().textSecondary, 1.5,
        optionTextDirection(text), Qt::AlignLeading | Qt::AlignTop);
    col->addWidget(m_body);
    refresh();
}

QString TranslationToggle::headerLabel() const
{
    return textFor(m_shown ? QStringLiteral("quiz_translate_hide") : QStringLiteral("quiz_translate"));
}

void TranslationToggle::toggle()
{
    m_shown = !m_shown;
    refresh();
}

// Besides the tint, the icon changes with the state here, while the explanation heads keep theirs.
void TranslationToggle::refresh()
{
    const QColor accent = appPalette().accent;
    static_cast<HelpToggleHead *>(m_pill)->set(m_shown ? QStringLiteral("visibility_off") : QStringLiteral("translate"),
        headerLabel(), m_shown, accent, kit::alpha(accent, m_shown ? 0.14 : 0.07), kit::alpha(accent, 0.35));
    m_body->setVisible(m_shown);
}

// ---------------------------------------------------------------- QuestionBookmarkButton

QuestionBookmarkButton::QuestionBookmarkButton(int questionId, QWidget *parent)
    : QWidget(parent)
    , m_questionId(questionId)
{
    setObjectName(QStringLiteral("questionBookmark"));
    setFixedSize(36, 36);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    refresh();
}

// The icon is chosen in paintEvent from m_saved, so update() is needed after each change of that
// flag.
void QuestionBookmarkButton::refresh()
{
    setToolTip(textFor(m_saved ? QStringLiteral("qr_saved") : QStringLiteral("qr_save")));
    setAccessibleName(toolTip());
    update();
}

// Qt sends a show event each time the button reappears, but the read starts only on the first. A
// QCoro task runs at once up to its first wait, and dropping the returned task does not cancel it.
void QuestionBookmarkButton::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    if (m_loadStarted)
        return;
    auto run = load();
}

// Asks the server for the saved flag. An answer without a boolean "saved" counts as not saved; an
// exception leaves the optional empty and the button untouched. m_loadStarted is never reset, so a
// failed read is not repeated by this button.
QCoro::Task<void> QuestionBookmarkButton::load()
{
    if (m_loadStarted)
        co_return;
    m_loadStarted = true;
    // The button can be deleted while the request is on its way. The guard lives in the
    // coroutine's frame, so it can still be tested after the wait, when members may no longer
    // exist.
    QPointer<QuestionBookmarkButton> self(this);
    std::optional<bool> saved;
    try {
        const ApiQuery query { { QStringLiteral("question_id"), QString::number(m_questionId) } };
        const QJsonValue answer = co_await ApiClient::instance().get(QStringLiteral("question_bookmark"), query);
        const QJsonValue flag = answer.toObject().value(QStringLiteral("saved"));
        saved = flag.isBool() && flag.toBool();
    } catch (...) {
        // The button stays as it is.
    }
    // A tap while the read was on its way wins over the read.
    if (!self || !saved || m_busy)
        co_return;
    m_saved = *saved;
    refresh();
}

// Shows the wished state first and settles it after the answer. From unsaved, wanted is true: the
// icon fills at once, stays filled on "saved": true, and empties again on "saved": false or on an
// error.
QCoro::Task<void> QuestionBookmarkButton::toggle()
{
    if (m_busy)
        co_return;
    QPointer<QuestionBookmarkButton> self(this);
    const bool wanted = !m_saved;
    // Set before the first wait, so a second tap during the request returns early and two posts
    // from this button cannot overlap.
    m_busy = true;
    m_saved = wanted;
    refresh();
    std::exception_ptr error;
    bool confirmed = wanted;
    try {
        const QJsonObject body { { QStringLiteral("question_id"), m_questionId }, { QStringLiteral("on"), wanted } };
        const QJsonValue answer = co_await ApiClient::instance().post(QStringLiteral("question_bookmark"), body);
        const QJsonValue flag = answer.toObject().value(QStringLiteral("saved"));
        // The server has the last word: its flag replaces the wished state even when the request
        // succeeded.
        confirmed = flag.isBool() && flag.toBool();
    } catch (...) {
        // Kept for later, because the error may only be shown once it is known that the button
        // still exists.
        error = std::current_exception();
    }
    if (!self)
        co_return;
    // m_busy is cleared only after the final state is in place, and both before the error is
    // shown, so the button is usable again by then.
    m_saved = error ? !wanted : confirmed;
    m_busy = false;
    refresh();
    if (error)
        showApiError(this, error);
}

void QuestionBookmarkButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const Palette &pal = appPalette();
    if (underMouse()) {
        p.setPen(Qt::NoPen);
        p.setBrush(kit::alpha(pal.text, 0.06));
        p.drawEllipse(QRectF(rect()));
    }
    QRectF icon(0, 0, 22, 22);
    icon.moveCenter(QRectF(rect()).center());
    kit::paintIcon(p, icon, m_saved ? QStringLiteral("bookmark") : QStringLiteral("bookmark_border"),
        m_saved ? pal.gold : pal.textMuted);
}

void QuestionBookmarkButton::mouseReleaseEvent(QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        auto run = toggle();
}

void QuestionBookmarkButton::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Space || e->key() == Qt::Key_Return) {
        auto run = toggle();
        return;
    }
    QWidget::keyPressEvent(e);
}

// ---------------------------------------------------------------- PinyinRow

PinyinRow::PinyinRow(const QString &text, bool optionsArePinyin, QWidget *parent)
    : QWidget(parent)
    , m_text(text)
    , m_optionsArePinyin(optionsArePinyin)
{
    setObjectName(QStringLiteral("pinyinRow"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(6);
    m_pinyin = kit::label(QString(), 15, 600, appPalette().accent);
    m_pinyin->setObjectName(QStringLiteral("pinyinText"));
    m_pinyin->setWordWrap(true);
    m_pinyin->setAlignment(Qt::AlignCenter);
    // Pinyin is Latin script and reads left to right even when the app's layout runs the other
    // way.
    m_pinyin->setLayoutDirection(Qt::LeftToRight);
    m_pinyin->setTextInteractionFlags(Qt::TextSelectableByMouse);
    col->addWidget(m_pinyin);
    m_chip = new PinyinToggleChip([this] { toggle(); });
    col->addWidget(m_chip, 0, Qt::AlignHCenter);
    refresh();
}

// Worked out from the text on each call, so setText() can turn the row on or off: "你好" applies,
// "hello" does not, and no text does when the options are pinyin.
bool PinyinRow::applies() const
{
    return !m_optionsArePinyin && hasHanCharacter(m_text);
}

QString PinyinRow::pinyin() const
{
    return m_shown ? m_pinyin->text() : QString();
}

// The same text returns early and leaves an opened pinyin open. A new text closes it without
// emitting toggled, which reports only toggle().
void PinyinRow::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    m_shown = false;
    refresh();
}

void PinyinRow::toggle()
{
    // Keeps m_shown false on a row that does not apply, so refresh() never reveals pinyin for it.
    if (!applies())
        return;
    m_shown = !m_shown;
    refresh();
    Q_EMIT toggled(m_shown);
}

void PinyinRow::refresh()
{
    // A row without a parent yet must not turn into a window of its own.
    if (!applies())
        hide();
    else if (parentWidget())
        show();
    // The conversion runs only while the pinyin is shown; hiding clears the text.
    m_pinyin->setText(m_shown ? textToPinyin(m_text) : QString());
    m_pinyin->setVisible(m_shown);
    static_cast<PinyinToggleChip *>(m_chip)->setLabel(
        textFor(m_shown ? QStringLiteral("pinyin_hide") : QStringLiteral("pinyin_show")));
}

// ---------------------------------------------------------------- Clock face

ClockFacePainter::ClockFacePainter(int hour, int minute, const Palette &palette)
    : m_hour(hour)
    , m_minute(minute)
    , m_palette(&palette)
{ }

// The double modulo brings any hour into 0 to 11, negative ones too: 15 gives 3 and -1 gives 11.
// The minutes move the hand on between the marks, so 3:30 is (3 + 0.5) * 30 = 105 degrees.
qreal ClockFacePainter::hourHandAngle(int hour, int minute)
{
    const int h = ((hour % 12) + 12) % 12;
    return (h + minute / 60.0) * 30.0;
}

qreal ClockFacePainter::minuteHandAngle(int minute)
{
    return minute * 6.0;
}

// Sine and cosine trade places because the angle starts at twelve, and y is subtracted because it
// grows downwards in Qt. From (0, 0) at distance 10, 0 degrees gives (0, -10) and 90 degrees gives
// (10, 0).
QPointF ClockFacePainter::along(const QPointF &centre, qreal degrees, qreal distance)
{
    const qreal rad = qDegreesToRadians(degrees);
    return QPointF(centre.x() + distance * std::sin(rad), centre.y() - distance * std::cos(rad));
}

void ClockFacePainter::paint(QPainter &p, const QRectF &square) const
{
    const Palette &pal = *m_palette;
    // The margin of 4 leaves room for the outer half of the rim's pen, 1.5. A side of 170 gives a
    // radius of 81; a side of 8 or less leaves nothing to draw.
    const qreal r = std::min(square.width(), square.height()) / 2 - 4;
    if (r <= 0)
        return;
    const QPointF c = square.center();
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(pal.surfaceAlt);
    p.drawEllipse(c, r, r);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(pal.border, 3));
    p.drawEllipse(c, r, r);
    const auto along = [&c](qreal degrees, qreal distance) { return ClockFacePainter::along(c, degrees, distance); };
    for (int k = 0; k < 12; ++k) {
        const bool major = k % 3 == 0;
        p.setPen(QPen(pal.textMuted, major ? 3 : 1.5, Qt::SolidLine, Qt::RoundCap));
        // With a radius of 81 the marks start at 77 and run in to 65 at the quarters and to 71 at
        // the other hours.
        p.drawLine(along(k * 30.0, r - 4), along(k * 30.0, major ? r - 16 : r - 10));
    }
    // Drawn from back to front: hour hand, longer minute hand, then the hub that covers where they
    // meet.
    p.setPen(QPen(pal.text, 5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c, along(hourHandAngle(m_hour, m_minute), 0.5 * r));
    p.setPen(QPen(pal.accent, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c, along(minuteHandAngle(m_minute), 0.78 * r));
    p.setPen(Qt::NoPen);
    p.setBrush(pal.accent);
    p.drawEllipse(c, 5, 5);
    p.restore();
}

// Palettes are compared by address, not by their colours.
bool ClockFacePainter::shouldRepaint(const ClockFacePainter &old) const
{
    return old.m_hour != m_hour || old.m_minute != m_minute || old.m_palette != m_palette;
}

ClockFace::ClockFace(int hour, int minute, int side, QWidget *parent)
    : QWidget(parent)
    , m_hour(hour)
    , m_minute(minute)
{
    setObjectName(QStringLiteral("clockFace"));
    setFixedSize(side, side);
    // The minute is padded to two digits: 9 and 5 read as "9:05".
    setAccessibleName(QStringLiteral("%1:%2").arg(hour).arg(minute, 2, 10, QLatin1Char('0')));
}

void ClockFace::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // The painter object keeps a pointer to the palette, so it is made afresh for each paint and
    // picks up whatever palette is current.
    ClockFacePainter(m_hour, m_minute, appPalette()).paint(p, QRectF(rect()));
}
