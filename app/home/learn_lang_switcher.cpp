/*
 * Draws the learning languages as pill chips under a caption and passes a tap on to the app state.
 * The switcher rebuilds its caption and chip row from the current state, so a chip's selected look
 * is fixed when it is made and changes only by replacing the chip. The row wraps its chips with
 * one routine that serves both measuring and positioning, so the height it reports matches the
 * layout it applies.
 */
#include "home/learn_lang_switcher.h"

#include "core/app_state.h"
#include "core/learn_lang_display.h"
#include "ui/app_state_scope.h"
#include "ui/kit/cards.h"
#include "ui/kit/kit_style.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {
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
    setCheckable(false);
    setCursor(Qt::PointingHandCursor);
    // Built from m_code because the code parameter has already been moved from.
    setObjectName(QStringLiteral("chip_") + m_code);
}

QSize LangChoiceChip::sizeHint() const
{
    // One weight measures both states, so selecting a chip does not change its width and reflow
    // the row.
    const QFontMetrics fm(kit::font(kChipText, 700));
    return QSize(fm.horizontalAdvance(text()) + 24, qMax(30, fm.height() + 12));
}

void LangChoiceChip::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const Palette &pal = appPalette();
    // The half-pixel inset keeps the outline inside the widget, where it would otherwise be cut at
    // the edges.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath path;
    path.addRoundedRect(box, box.height() / 2, box.height() / 2);
    if (m_selected)
        p.fillPath(path, kit::alpha(pal.accent, 0.16));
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
    sp.setHeightForWidth(true);
    setSizePolicy(sp);
}

void LangChipWrap::addChip(LangChoiceChip *chip)
{
    chip->setParent(this);
    m_chips.append(chip);
    // A child added to an already visible parent stays hidden until shown.
    chip->show();
    updateGeometry();
}

// Fills rows greedily and returns the total height, moving chips only when apply is set. With
// width 200 and chips 90, 90 and 60 wide, all 30 high, the first two start at 0 and 96; the third
// would end at 252, so it wraps to y 36 and the result is 66.
int LangChipWrap::place(int width, bool apply) const
{
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    int x = 0, y = 0, lineHeight = 0;
    for (LangChoiceChip *chip : m_chips) {
        const QSize s = chip->sizeHint();
        // The x > 0 test lets a chip wider than the row stay on its line instead of leaving an
        // empty one above it.
        if (x > 0 && x + s.width() > width) {
            x = 0;
            y += lineHeight + kGap;
            lineHeight = 0;
        }
        // Right-to-left mirrors x: at width 200, a 90-wide chip at x 96 lands at 14.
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
    return QSize(qMin(w, 300), heightForWidth(qMin(w, 300)));
}

QSize LangChipWrap::minimumSizeHint() const
{
    return QSize(80, heightForWidth(80));
}

void LangChipWrap::resizeEvent(QResizeEvent *)
{
    place(width(), true);
}

LearnLangSwitcher::LearnLangSwitcher(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("learnLangSwitcher"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(8);
    appStateOf(this, [this] { rebuild(); });
    rebuild();
}

// The pointers go stale at the next rebuild, which discards the row together with its chips.
QList<LangChoiceChip *> LearnLangSwitcher::chips() const
{
    return m_wrap ? m_wrap->chips() : QList<LangChoiceChip *> {};
}
QString LearnLangSwitcher::caption() const
{
    return m_caption ? m_caption->text() : QString();
}

void LearnLangSwitcher::rebuild()
{
    auto *col = qobject_cast<QVBoxLayout *>(layout());
    while (QLayoutItem *it = col->takeAt(0)) {
        if (QWidget *w = it->widget()) {
            // A chip may be the one whose tap led here: it goes once its handler returns.
            w->hide();
            w->setParent(nullptr);
            w->deleteLater();
        }
        // takeAt hands over the layout item, and deleting it leaves its widget alone.
        delete it;
    }
    const Palette &pal = appPalette();
    m_caption = kit::label(textFor(QStringLiteral("learnlang_title")).toUpper(), 11, 800, pal.textMuted, this);
    m_caption->setObjectName(QStringLiteral("learnLangCaption"));
    col->addWidget(m_caption);
    m_wrap = new LangChipWrap(this);
    const LearnLang current = readAppState().currentLearnLang();
    for (const LearnLang lang : allLearnLangs()) {
        auto *chip = new LangChoiceChip(learnLangCode(lang), learnLangNativeName(lang), lang == current);
        connect(chip, &QAbstractButton::clicked, this, [lang] { auto switching = readAppState().setLearnLang(lang); });
        m_wrap->addChip(chip);
    }
    col->addWidget(m_wrap);
}
