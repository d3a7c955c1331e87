/*
 * Provides the small widgets of the exam pages: headers, headings, answer tiles, cards and notes.
 * The composed ones are assembled in their constructors, where they read appPalette() once and
 * hand new child widgets to layouts, which give them their parent. AnswerTile and the heading
 * number paint themselves instead. Text direction is handled in two ways: examStartLabel follows
 * the page it is placed on, while LtrBlock, and TaskHeading built on it, hold their content left
 * to right.
 */
#include "ui/learning/quiz_controls/exam_controls.h"

#include "ui/kit/cards.h"
#include "ui/kit/content_mark.h"
#include "ui/kit/elements.h"
#include "ui/kit/kit_style.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/values/digits.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

// The number of a task heading in a tinted circle.
class ExamHeadingNumber : public QWidget {
public:
    ExamHeadingNumber(int number, QColor color, QWidget *parent)
        : QWidget(parent)
        , m_text(QString::number(number))
        , m_color(color)
    {
        // The task's number as the German exam paper prints it, Latin in every UI language.
        kit::markContent(this);
        setFixedSize(30, 30);
        setAccessibleName(m_text);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The pen is 1 wide and centred on the ellipse's edge. The half-unit inset keeps its outer
        // half inside the widget, where it would otherwise be cut off.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setPen(QPen(kit::alpha(m_color, 0.35), 1));
        p.setBrush(kit::alpha(m_color, 0.12));
        p.drawEllipse(box);
        p.setPen(m_color);
        p.setFont(kit::font(11, 900));
        p.drawText(rect(), Qt::AlignCenter, m_text);
    }

private:
    QString m_text;
    QColor m_color;
};

QLabel *examWrappedLabel(const QString &text, qreal size, int weight, const QColor &color)
{
    QLabel *l = kit::label(text, size, weight, color);
    l->setWordWrap(true);
    return l;
}

// QLabel aligns by the text's own direction; this one by the direction of the page it is on.
class ExamStartLabel : public QLabel {
public:
    using QLabel::QLabel;
    // AlignAbsolute stops Qt from mirroring left and right once more, so the side chosen here is
    // the side drawn.
    void follow() { setAlignment(Qt::AlignVCenter | Qt::AlignAbsolute | (isRightToLeft() ? Qt::AlignRight : Qt::AlignLeft)); }

protected:
    // A label is created without a parent and takes on the page's direction only when it is placed
    // there. That change arrives as this event and moves the text to the right side.
    void changeEvent(QEvent *e) override
    {
        if (e->type() == QEvent::LayoutDirectionChange)
            follow();
        QLabel::changeEvent(e);
    }
};

} // namespace

QLabel *examStartLabel(const QString &text, qreal size, int weight, const QColor &color)
{
    auto *l = new ExamStartLabel(text);
    // Plain text shows characters such as < literally instead of letting QLabel detect markup.
    l->setTextFormat(Qt::PlainText);
    l->setFont(kit::font(size, weight));
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, color);
    l->setPalette(pal);
    l->setWordWrap(true);
    // Sets the alignment for the direction at creation; if the page has the same one, no change
    // event follows to do it.
    l->follow();
    return l;
}

// ---------------------------------------------------------------- ExamPageFrame

ExamPageFrame::ExamPageFrame(QString title, QWidget *body, QWidget *parent)
    : TitledPage(std::move(title), body, parent)
{ }

// ---------------------------------------------------------------- PageHeader

PageHeader::PageHeader(QString title, QString subtitle, QWidget *trailing, QWidget *parent)
    : QWidget(parent)
    , m_title(std::move(title))
    , m_subtitle(std::move(subtitle))
{
    const Palette &pal = appPalette();
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(4);
    auto *row = new QHBoxLayout;
    row->setSpacing(8);
    QLabel *titleLabel = examStartLabel(m_title, 20, 900, pal.text);
    titleLabel->setObjectName(QStringLiteral("pageHeaderTitle"));
    // The stretch gives the title all the width the trailing widget leaves, so a long title wraps
    // beside it.
    row->addWidget(titleLabel, 1);
    if (trailing)
        row->addWidget(trailing, 0, Qt::AlignVCenter);
    col->addLayout(row);
    // An empty subtitle gets no label at all, so it leaves neither an empty line nor the column's
    // spacing.
    if (!m_subtitle.isEmpty()) {
        QLabel *sub = examStartLabel(m_subtitle, 13, 500, pal.textMuted);
        sub->setObjectName(QStringLiteral("pageHeaderSubtitle"));
        col->addWidget(sub);
    }
}

// ---------------------------------------------------------------- LtrBlock

LtrBlock::LtrBlock(QWidget *child, QWidget *parent)
    : QWidget(parent)
    , m_child(child)
{
    // An explicit direction on the block is inherited by the widgets inside that set none of their
    // own, even when the application runs right to left.
    setLayoutDirection(Qt::LeftToRight);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    if (m_child)
        lay->addWidget(m_child);
}

// ---------------------------------------------------------------- TaskHeading

TaskHeading::TaskHeading(int number, QString title, QString subtitle, QColor color, QWidget *parent)
    : LtrBlock(new QWidget, parent)
    , m_number(number)
    , m_title(std::move(title))
    , m_subtitle(std::move(subtitle))
{
    const Palette &pal = appPalette();
    // The base class has already received an empty widget as its child. The heading is built
    // inside that widget and so takes the block's direction.
    auto *row = new QHBoxLayout(child());
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    // Top alignment keeps the circle beside the first line when the title wraps.
    row->addWidget(new ExamHeadingNumber(m_number, color, child()), 0, Qt::AlignTop);
    auto *col = new QVBoxLayout;
    col->setSpacing(2);
    QLabel *titleLabel = examWrappedLabel(m_title, 15, 900, pal.accent);
    titleLabel->setObjectName(QStringLiteral("taskHeadingTitle"));
    col->addWidget(titleLabel);
    if (!m_subtitle.isEmpty()) {
        QLabel *sub = examWrappedLabel(m_subtitle, 12.5, 500, pal.textMuted);
        sub->setObjectName(QStringLiteral("taskHeadingSubtitle"));
        col->addWidget(sub);
    }
    row->addLayout(col, 1);
}

// ---------------------------------------------------------------- AnswerTile

namespace {
// Text measuring and painting share these paddings. If they differed, wrapped text would no longer
// fit the height computed for it.
constexpr int kAnswerTilePadH = 14;
constexpr int kAnswerTilePadV = 10;
} // namespace

AnswerTile::AnswerTile(
    QString label, AnswerTileState state, std::function<void()> onTap, bool fullWidth, QWidget *parent)
    : QAbstractButton(parent)
    , m_label(std::move(label))
    , m_state(state)
    , m_onTap(std::move(onTap))
    , m_fullWidth(fullWidth)
{
    setText(m_label);
    setAccessibleName(m_label);
    setFont(kit::font(13.5, 800));
    // A tile without a callback cannot take focus and keeps the normal cursor. It can still be
    // clicked, but the handler below then does nothing.
    setFocusPolicy(m_onTap ? Qt::StrongFocus : Qt::NoFocus);
    if (m_onTap)
        setCursor(Qt::PointingHandCursor);
    setSizePolicy(fullWidth ? QSizePolicy::Expanding : QSizePolicy::Preferred, QSizePolicy::Preferred);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_onTap) {
            // The tap usually rebuilds the view that holds this tile.
            const auto onTap = m_onTap;
            // Runs the local copy: should the callback delete the tile, m_onTap would be destroyed
            // with it while still executing.
            onTap();
        }
    });
}

// Colour of a marked tile. paintEvent treats the unmarked state separately and asks here only for
// picked, correct and wrong.
QColor AnswerTile::stateColor() const
{
    const Palette &pal = appPalette();
    switch (m_state) {
    case AnswerTileState::picked:
        return pal.accent;
    case AnswerTileState::correct:
        return pal.success;
    case AnswerTileState::wrong:
        return pal.wrong;
    case AnswerTileState::none:
        break;
    }
    return pal.textMuted;
}

// Inner area for the label: a 100 × 40 box leaves 72 × 20 at (14, 10).
QRect AnswerTile::textRect(const QRect &box) const
{
    return box.adjusted(kAnswerTilePadH, kAnswerTilePadV, -kAnswerTilePadH, -kAnswerTilePadV);
}

// A compact tile is measured as a single line and is at least 38 × 38, so a one-letter label 10
// wide gives a square (10 + 28 = 38). A full-width tile asks for at least 120 and takes its height
// from wrapping at that width.
QSize AnswerTile::sizeHint() const
{
    const QFontMetrics fm(font());
    const int w = fm.horizontalAdvance(m_label) + 2 * kAnswerTilePadH;
    if (m_fullWidth)
        return QSize(qMax(w, 120), heightForWidth(qMax(w, 120)));
    return QSize(qMax(38, w), qMax(38, fm.height() + 2 * kAnswerTilePadV));
}

// A full-width tile may shrink to 80 because its label can wrap. A compact one never goes below
// the size of its whole label.
QSize AnswerTile::minimumSizeHint() const
{
    if (m_fullWidth)
        return QSize(80, 38);
    return sizeHint();
}

int AnswerTile::heightForWidth(int w) const
{
    const QFontMetrics fm(font());
    // Wraps the label in the width left between the paddings, at least 1 for very narrow tiles;
    // the large height leaves the line count open. At w = 120 the text gets 92, and two lines of
    // 18 each give 36 + 20 = 56.
    const QRect text = fm.boundingRect(QRect(0, 0, qMax(1, w - 2 * kAnswerTilePadH), 10000), Qt::TextWordWrap, m_label);
    return qMax(38, text.height() + 2 * kAnswerTilePadV);
}

void AnswerTile::paintEvent(QPaintEvent *)
{
    const Palette &pal = appPalette();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QColor fill, border, fg;
    if (m_state == AnswerTileState::none) {
        fill = pal.isDark ? QColor(255, 255, 255, 10) : QColor(0x0F, 0x17, 0x2A, 10);
        border = pal.border;
        fg = pal.textSecondary;
    } else {
        const QColor c = stateColor();
        fill = kit::alpha(c, 0.13);
        border = kit::alpha(c, 0.60);
        fg = c;
    }
    // Keyboard focus replaces only the border, so the fill and text colour still show the tile's
    // state.
    if (hasFocus() && m_onTap)
        border = pal.accent;
    p.setPen(QPen(border, 1.2));
    p.setBrush(fill);
    p.drawRoundedRect(box, 12, 12);
    p.setPen(fg);
    p.setFont(font());
    // The painter otherwise aligns by the application's direction, not the tile's (an answer in
    // a left-to-right block of a Persian screen).
    p.setLayoutDirection(layoutDirection());
    // AlignLeading starts the text on the side given by the layout direction set above. Compact
    // tiles centre theirs.
    const Qt::Alignment align = m_fullWidth ? (Qt::AlignVCenter | Qt::AlignLeading) : Qt::AlignCenter;
    p.drawText(textRect(rect()), int(align | Qt::TextWordWrap), m_label);
}

// ---------------------------------------------------------------- ScoreCard

ScoreCard::ScoreCard(int correct, int total, QString subtitle, QWidget *parent)
    : QWidget(parent)
    , m_subtitle(std::move(subtitle))
{
    const Palette &pal = appPalette();
    m_score = countOfTotal(correct, total);
    auto *inner = new QWidget;
    auto *row = new QHBoxLayout(inner);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(14);
    row->addWidget(new IconView(QStringLiteral("check_circle"), pal.success, 40), 0, Qt::AlignVCenter);
    auto *col = new QVBoxLayout;
    col->setSpacing(2);
    QLabel *score = kit::label(m_score, 26, 900, pal.success);
    score->setObjectName(QStringLiteral("scoreText"));
    col->addWidget(score);
    if (!m_subtitle.isEmpty()) {
        QLabel *sub = examStartLabel(m_subtitle, 13, 500, pal.textMuted);
        sub->setObjectName(QStringLiteral("scoreSubtitle"));
        col->addWidget(sub);
    }
    row->addLayout(col, 1);
    // The card holds the padding around the row. The outer layout has no margins, so the card
    // fills the whole widget.
    auto *card = new AppCard(inner, QMargins(18, 16, 18, 16), 18);
    card->setColor(kit::blend(kit::alpha(pal.success, 0.10), pal.surface));
    card->setBorderColor(kit::alpha(pal.success, 0.35));
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(card);
}

// ---------------------------------------------------------------- InfoNote

InfoNote::InfoNote(QString text, QWidget *parent)
    : QWidget(parent)
    , m_text(std::move(text))
{
    const Palette &pal = appPalette();
    auto *inner = new QWidget;
    auto *row = new QHBoxLayout(inner);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    // Top alignment holds the icon at the first line when the note wraps over several.
    row->addWidget(new IconView(QStringLiteral("info"), pal.accent, 20), 0, Qt::AlignTop);
    QLabel *body = examWrappedLabel(m_text, 13, 500, pal.textSecondary);
    body->setObjectName(QStringLiteral("infoNoteText"));
    row->addWidget(body, 1);
    auto *card = new AppCard(inner, QMargins(14, 12, 14, 12), 14);
    card->setColor(kit::blend(kit::alpha(pal.accent, 0.03), pal.surface));
    card->setBorderColor(kit::alpha(pal.accent, 0.13));
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(card);
}

// ---------------------------------------------------------------- TaskSubmittedMark

TaskSubmittedMark::TaskSubmittedMark(QWidget *parent)
    : QWidget(parent)
{
    const Palette &pal = appPalette();
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(new IconView(QStringLiteral("check_circle"), pal.success, 20));
    // The wording is looked up once, at construction, so an existing mark keeps the text it was
    // built with.
    QLabel *text = kit::label(textFor(QStringLiteral("w_sprechen_task_submitted")), 13.5, 700, pal.success);
    row->addWidget(text, 1);
}

// ---------------------------------------------------------------- ReadinessLevelTabs

QStringList ReadinessLevelTabs::levels()
{
    // The order of this list is the order of the tabs.
    return { QStringLiteral("A1"), QStringLiteral("A2"), QStringLiteral("B1"), QStringLiteral("B2"),
        QStringLiteral("C1") };
}

ReadinessLevelTabs::ReadinessLevelTabs(
    QString selected, std::function<void(const QString &)> onChanged, QWidget *parent)
    : QWidget(parent)
{
    QList<PillTabBar::Item> items;
    // The level code fills both fields of the item, so the tabs need no translated text.
    for (const QString &level : levels())
        items.append({ level, level });
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(new PillTabBar(items, std::move(selected), std::move(onChanged)));
}
