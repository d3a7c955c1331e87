/*
 * Draws the review page: a row of two tab buttons above a QStackedWidget with one page for each. A
 * click goes to setCurrentTab, which checks the button and shows the stack page of the same index.
 * Icons, text keys, buttons and stack pages are matched by position alone, so a change of order
 * has to be made in all of them. retranslate renews the title and labels in place, so the selected
 * tab and both pages are kept.
 */
#include "quiz/practice/review_page.h"

#include "core/ui_language_state.h"
#include "home/home_pages.h"
#include "quiz/practice/mistakes_page.h"
#include "ui/app_state_scope.h"
#include "ui/kit/kit_style.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

constexpr int kReviewTabIcon = 18;
constexpr qreal kReviewTabFont = 13.5;

const char *const kReviewTabKeys[] = { "review_tab_mistakes", "review_tab_weak" };

} // namespace

ReviewTabButton::ReviewTabButton(QString icon, QString label, QWidget *parent)
    : QAbstractButton(parent)
    , m_icon(std::move(icon))
    , m_label(std::move(label))
{
    setCheckable(true);
    setAutoExclusive(true);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(m_label);
}

void ReviewTabButton::setLabel(const QString &label)
{
    if (label == m_label)
        return;
    m_label = label;
    setAccessibleName(m_label);
    // The size hint depends on the label's width, so the layout has to ask for it again.
    updateGeometry();
    update();
}

QSize ReviewTabButton::sizeHint() const
{
    // Measured in the same font and with the same gap of 8 that paintEvent uses; the two have to
    // change together.
    const QFontMetrics fm(kit::font(kReviewTabFont, 800));
    return QSize(kReviewTabIcon + 8 + fm.horizontalAdvance(m_label) + 24, qMax(fm.height(), kReviewTabIcon) + 22);
}

void ReviewTabButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const Palette &pal = appPalette();
    const QColor c = isChecked() ? pal.accent : pal.textMuted;
    const QFont font = kit::font(kReviewTabFont, 800);
    const QFontMetrics fm(font);
    const int textW = fm.horizontalAdvance(m_label);
    const int total = kReviewTabIcon + 8 + textW;
    // Icon, gap and text are centred as one block. In a width of 200 with text 80 wide the block
    // is 106 and starts at 47: the icon stands at 47 and the text at 73, or from right to left the
    // text at 47 and the icon at 135.
    const int x0 = (width() - total) / 2;
    // The lowest 3 pixels belong to the underline, so the content is centred in the height above
    // them.
    const int midY = (height() - 3) / 2;
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const QRectF iconBox(rtl ? x0 + textW + 8 : x0, midY - kReviewTabIcon / 2.0, kReviewTabIcon, kReviewTabIcon);
    const QRect textBox(rtl ? x0 : x0 + kReviewTabIcon + 8, 0, textW, height() - 3);
    kit::paintIcon(p, iconBox, m_icon, c);
    p.setFont(font);
    p.setPen(c);
    p.drawText(textBox, Qt::AlignCenter, m_label);
    p.fillRect(QRectF(0, height() - 1, width(), 1), pal.border);
    if (isChecked())
        p.fillRect(QRectF(0, height() - 3, width(), 3), pal.accent);
}

ReviewPage::ReviewPage(int initialTab, QWidget *parent)
    : TitledPage(textFor(QStringLiteral("nav_review")), new QWidget, parent)
    , m_initialTab(initialTab)
{
    setObjectName(QStringLiteral("reviewPage"));
    auto *col = new QVBoxLayout(body());
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    auto *tabRow = new QHBoxLayout;
    tabRow->setContentsMargins(16, 0, 16, 0);
    tabRow->setSpacing(0);
    const QString icons[] = { QStringLiteral("replay"), QStringLiteral("track_changes") };
    m_stack = new QStackedWidget;
    m_stack->addWidget(new MistakesPage(true));
    m_stack->addWidget(new FocusPage(true));
    for (int i = 0; i < 2; ++i) {
        auto *tab = new ReviewTabButton(icons[i], textFor(QString::fromLatin1(kReviewTabKeys[i])));
        connect(tab, &QAbstractButton::clicked, this, [this, i] { setCurrentTab(i); });
        m_tabs << tab;
        tabRow->addWidget(tab);
    }
    col->addLayout(tabRow);
    col->addWidget(m_stack, 1);
    // Has to follow addLayout, which gives the tabs their common parent: an auto-exclusive button
    // unchecks only its siblings. Any value other than 1 opens the first tab.
    setCurrentTab(m_initialTab == 1 ? 1 : 0);
    appStateOf(this, [this] { retranslate(); });
    connect(&UiLanguageState::instance(), &UiLanguageState::changed, this, &ReviewPage::retranslate);
}

int ReviewPage::currentTab() const
{
    return m_stack->currentIndex();
}

void ReviewPage::setCurrentTab(int index)
{
    if (index < 0 || index >= m_tabs.size())
        return;
    // setChecked does not emit clicked, so the connection made in the constructor does not call
    // this method again.
    m_tabs.at(index)->setChecked(true);
    m_stack->setCurrentIndex(index);
}

QWidget *ReviewPage::tabPage(int index) const
{
    return m_stack->widget(index);
}

void ReviewPage::retranslate()
{
    appBar()->setTitle(textFor(QStringLiteral("nav_review")));
    for (int i = 0; i < m_tabs.size(); ++i)
        m_tabs.at(i)->setLabel(textFor(QString::fromLatin1(kReviewTabKeys[i])));
}
