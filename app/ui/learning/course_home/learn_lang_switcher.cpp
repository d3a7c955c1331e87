/*
 * Shows a captioned row of language chips and passes a tap on to the app state, which holds the
 * choice. The switcher stores no selection: its rebuild, also given to appStateOf as a callback,
 * throws the old row away and makes new chips from the current language. A chip's selected flag
 * therefore comes from its constructor. LangChipWrap is a separate container that breaks chips
 * over several lines, with one routine both measuring and moving them; the switcher uses a single
 * row of equal shares instead.
 */
#include "ui/learning/course_home/learn_lang_switcher.h"

#include "core/learn_lang_display.h"
#include "state/app_state.h"
#include "ui/app_state_scope.h"
#include "ui/kit/cards.h"
#include "ui/kit/kit_style.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {
// Used both between chips on a line and between lines.
constexpr int kGap = 6;
constexpr qreal kChipText = 12.5;
} // namespace

LangChoiceChip::LangChoiceChip(QString code, QString label, bool selected, QWidget *parent)
    : QAbstractButton(parent)
    , m_code(std::move(code))
    , m_selected(selected)
{
    setText(label);
    setAccessibleName(label);
    // A click must not toggle the chip by itself: how it looks depends on m_selected, which the
    // creator passes in.
    setCheckable(false);
    setCursor(Qt::PointingHandCursor);
    setObjectName(QStringLiteral("chip_") + m_code);
}

QSize LangChoiceChip::sizeHint() const
{
    const QFontMetrics fm(kit::font(kChipText, 700));
    // Measured at weight 700 in both states, though painted at 600 or 800, so a chip takes the
    // same room selected or not; the 24 of padding takes up the difference.
    return QSize(fm.horizontalAdvance(text()) + 24, qMax(30, fm.height() + 12));
}

void LangChoiceChip::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const Palette &pal = appPalette();
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath path;
    path.addRoundedRect(box, box.height() / 2, box.height() / 2);
    if (m_selected)
        p.fillPath(path, kit::alpha(pal.accent, 0.16));
    // No brush is set, so drawPath adds only the outline and leaves the fill as it is.
    p.setPen(QPen(m_selected ? pal.accent : pal.border, m_selected ? 1.5 : 1));
    p.drawPath(path);
    p.setFont(kit::font(kChipText, m_selected ? 800 : 600));
    p.setPen(m_selected ? pal.accent : pal.text);
    p.drawText(rect(), Qt::AlignCenter, text());
}

LangChipWrap::LangChipWrap(QWidget *parent)
    : QWidget(parent)
{
    QSizePolicy sp(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Without this flag a parent layout would not ask heightForWidth, and wrapped lines would get
    // no extra height.
    sp.setHeightForWidth(true);
    setSizePolicy(sp);
}

void LangChipWrap::addChip(LangChoiceChip *chip)
{
    // Makes the wrap the chip's owner. setParent also hides a widget, hence the show below;
    // updateGeometry then has the parent layout ask for the size again.
    chip->setParent(this);
    m_chips.append(chip);
    chip->show();
    updateGeometry();
}

// Walks the chips once, filling lines from the start side, and returns the total height, 0 with no
// chips. With width 200 and chips 80, 80 and 60 wide and 30 high, the third would end at 232, so
// it drops to y 36 and the result is 66. Measuring and moving share this walk so they can't
// disagree.
int LangChipWrap::place(int width, bool apply) const
{
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    int x = 0, y = 0, lineHeight = 0;
    for (LangChoiceChip *chip : m_chips) {
        const QSize s = chip->sizeHint();
        // The x > 0 test keeps a chip wider than the whole line where it is; otherwise it would
        // leave an empty line above itself.
        if (x > 0 && x + s.width() > width) {
            x = 0;
            y += lineHeight + kGap;
            lineHeight = 0;
        }
        // Only the final position is mirrored, the walk is the same: the first chip, 80 wide in
        // 200, lands at 120 in right-to-left.
        if (apply)
            chip->setGeometry(rtl ? width - x - s.width() : x, y, s.width(), s.height());
        x += s.width() + kGap;
        lineHeight = qMax(lineHeight, s.height());
    }
    return y + lineHeight;
}

int LangChipWrap::heightForWidth(int width) const
{
    return place(width, false);
}

QSize LangChipWrap::sizeHint() const
{
    int w = 0;
    for (LangChoiceChip *chip : m_chips)
        w += chip->sizeHint().width() + kGap;
    // Asks for one line up to 300 wide, and for the height that goes with that same capped width.
    return QSize(qMin(w, 300), heightForWidth(qMin(w, 300)));
}

QSize LangChipWrap::minimumSizeHint() const
{
    return QSize(80, heightForWidth(80));
}

void LangChipWrap::resizeEvent(QResizeEvent *)
{
    // The one place where chips are really moved; the size queries pass false and leave them
    // alone.
    place(width(), true);
}

// ---------------------------------------------------------------- LearnLangSwitchChip

LearnLangSwitchChip::LearnLangSwitchChip(LearnLang lang, bool selected, QWidget *parent)
    : LangChoiceChip(learnLangCode(lang), learnLangNativeName(lang), selected, parent)
    , m_colour(learnLangColour(lang))
{
    // Replaces the "chip_" name set by the base constructor.
    setObjectName(QStringLiteral("learnLang") + learnLangCode(lang));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize LearnLangSwitchChip::sizeHint() const
{
    const QFontMetrics fm(kit::font(11, 800));
    return QSize(fm.horizontalAdvance(text()) + 12, qMax(30, fm.height() + 12));
}

QSize LearnLangSwitchChip::minimumSizeHint() const
{
    // Lets the row shrink a chip below its text width, down to 40, so a narrow window isn't held
    // open by long names.
    return QSize(40, sizeHint().height());
}

void LearnLangSwitchChip::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (isSelected()) {
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
        p.fillPath(path, kit::alpha(m_colour, 0.13));
        p.setPen(QPen(kit::alpha(m_colour, 0.4), 1));
        p.drawPath(path);
    }
    p.setFont(kit::font(11, 800));
    p.setPen(isSelected() ? m_colour : QColor(0xA1, 0xA1, 0xAA));
    p.drawText(rect(), Qt::AlignCenter, text());
}

// ---------------------------------------------------------------- LearnLangSwitcher

LearnLangSwitcher::LearnLangSwitcher(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("learnLangSwitcher"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(8);
    // The callback serves later changes and the direct call builds the first row. Both need the
    // layout set above, since rebuild fetches it with layout().
    appStateOf(this, [this] { rebuild(); });
    rebuild();
}

QList<LangChoiceChip *> LearnLangSwitcher::chips() const
{
    return m_chips;
}

QString LearnLangSwitcher::caption() const
{
    return m_caption ? m_caption->text() : QString();
}

void LearnLangSwitcher::rebuild()
{
    auto *col = qobject_cast<QVBoxLayout *>(layout());
    // Only the caption row and the panel are items here; the chips are the panel's children and go
    // with it. Hiding and unparenting take the old row off the screen at once, while its deletion
    // waits. Deleting the item doesn't delete its widget.
    while (QLayoutItem *it = col->takeAt(0)) {
        if (QWidget *w = it->widget()) {
            // A chip may be the one whose tap led here: it goes once its handler returns.
            w->hide();
            w->setParent(nullptr);
            w->deleteLater();
        }
        delete it;
    }
    // These pointers belong to the discarded panel. Callers of chips() shouldn't hold on to them
    // past a rebuild either.
    m_chips.clear();
    const Palette &pal = appPalette();
    const QColor slate(0x5C, 0x5C, 0x6E);
    auto *captionRow = new QWidget;
    auto *row = new QHBoxLayout(captionRow);
    row->setContentsMargins(2, 0, 2, 0);
    row->setSpacing(6);
    row->addWidget(new IconView(QStringLiteral("translate"), slate, 14), 0, Qt::AlignVCenter);
    m_caption = kit::label(textFor(QStringLiteral("learnlang_title")).toUpper(), 10.5, 800, slate);
    m_caption->setFont(kit::spacedFont(m_caption->font(), 1.2, m_caption->text()));
    m_caption->setObjectName(QStringLiteral("learnLangCaption"));
    row->addWidget(m_caption, 1, Qt::AlignVCenter);
    col->addWidget(captionRow);

    auto *panel = new QWidget;
    panel->setObjectName(QStringLiteral("learnLangPanel"));
    panel->setAttribute(Qt::WA_StyledBackground, true);
    const QColor fill = kit::alpha(pal.surfaceAlt, 0.6);
    // The rule names the panel's object name so that the border and background don't spread to the
    // chips inside. HexArgb keeps the border colour's transparency, which the plain name would
    // drop.
    panel->setStyleSheet(QStringLiteral("#learnLangPanel { background: rgba(%1,%2,%3,%4); border: 1px solid %5; border-radius: 12px; }")
                             .arg(fill.red())
                             .arg(fill.green())
                             .arg(fill.blue())
                             .arg(fill.alpha())
                             .arg(pal.border.name(QColor::HexArgb)));
    auto *chips = new QHBoxLayout(panel);
    chips->setContentsMargins(4, 4, 4, 4);
    chips->setSpacing(4);
    const LearnLang current = readAppState().currentLearnLang();
    for (const LearnLang lang : allLearnLangs()) {
        auto *chip = new LearnLangSwitchChip(lang, lang == current);
        // Every tap switches, the selected chip's too: the app state decides what that does.
        connect(chip, &QAbstractButton::clicked, this, [lang] { auto switching = readAppState().setLearnLang(lang); });
        // Equal stretch, with the chips' expanding policy, shares out the row's width.
        chips->addWidget(chip, 1);
        m_chips << chip;
    }
    col->addWidget(panel);
}
