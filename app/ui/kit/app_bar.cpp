/*
 * Builds the bar at the top of a page from a row of widgets: back button, optional extra controls,
 * title, actions. The bar finds its place by walking up its parents to the PageStack: on show this
 * decides whether the back arrow appears, and on a click it picks the page to close. TitledPage
 * puts such a bar over a body and can keep the title in step with the UI language. The kit
 * functions at the end mark a widget with a dynamic property and look for that mark along the
 * parent chain.
 */
#include "ui/kit/app_bar.h"

#include "ui/kit/cards.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/overlays.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/ui_language.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

IconButton::IconButton(QString icon, QString tooltip, std::function<void()> onPressed, QWidget *parent, int side)
    : QAbstractButton(parent)
    , m_icon(std::move(icon))
    , m_side(side)
{
    setToolTip(tooltip);
    setAccessibleName(tooltip);
    setCursor(Qt::PointingHandCursor);
    setFixedSize(side, side);
    setFocusPolicy(Qt::TabFocus);
    // An empty callback gets no connection, so the button then still looks normal and emits
    // clicked, but runs nothing of its own.
    if (onPressed)
        connect(this, &QAbstractButton::clicked, this, [cb = std::move(onPressed)] { cb(); });
}

void IconButton::setIconName(const QString &icon)
{
    m_icon = icon;
    update();
}

void IconButton::setIconColor(const QColor &color)
{
    m_color = color;
    update();
}

void IconButton::setMirrored(bool mirrored)
{
    m_mirrored = mirrored;
    update();
}

QSize IconButton::sizeHint() const
{
    return QSize(m_side, m_side);
}

void IconButton::enterEvent(QEnterEvent *)
{
    m_hover = true;
    update();
}

void IconButton::leaveEvent(QEvent *)
{
    m_hover = false;
    update();
}

void IconButton::paintEvent(QPaintEvent *)
{
    const Palette &pal = appPalette();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (m_hover || isDown() || hasFocus()) {
        p.setPen(Qt::NoPen);
        p.setBrush(kit::alpha(pal.text, isDown() ? 0.14 : 0.07));
        p.drawEllipse(rect().adjusted(1, 1, -1, -1));
    }
    if (!isEnabled())
        p.setOpacity(0.4);
    const qreal icon = m_side * 0.58;
    QRectF r((width() - icon) / 2, (height() - icon) / 2, icon, icon);
    // The flip maps x to width minus x, which turns the drawing round while the centred square
    // stays where it is. Icons that kit::isDirectionalIcon reports are left out of it; paintIcon
    // gets the layout direction in either case.
    if (m_mirrored && !kit::isDirectionalIcon(m_icon) && layoutDirection() == Qt::RightToLeft) {
        p.translate(width(), 0);
        p.scale(-1, 1);
    }
    kit::paintIcon(p, r, m_icon, m_color.isValid() ? m_color : pal.text, layoutDirection());
}

AppBar::AppBar(QString title, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("appBar"));
    setFixedHeight(56);
    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(8, 0, 12, 0);
    m_row->setSpacing(4);
    // The page to leave is the ancestor whose direct parent is the stack, however deep the bar
    // sits inside it. Without a stack above the bar a click does nothing.
    m_back = new IconButton(QStringLiteral("arrow_back"), uiText("بازگشت", "Back", "Zurück"), [this] {
        if (PageStack *stack = PageStack::of(this)) {
            for (QWidget *w = this; w; w = w->parentWidget())
                if (w->parentWidget() == stack) {
                    // A page that asks before leaving gets the back action instead.
                    if (auto *claim = dynamic_cast<BackActionPage *>(w))
                        claim->backRequested();
                    else
                        stack->closePage(w);
                    return;
                }
        }
    });
    m_back->setObjectName(QStringLiteral("appBarBack"));
    m_back->setMirrored(true);
    // Hidden until showEvent knows where the page lies on its stack.
    m_back->hide();
    m_row->addWidget(m_back);
    m_title = kit::label(title, 17, 800, appPalette().text, this);
    m_title->setObjectName(QStringLiteral("appBarTitle"));
    alignTitle();
    m_row->addWidget(m_title, 1);
}

void AppBar::alignTitle()
{
    // A title in another script (a course's Latin name in Persian) starts on the UI's side too.
    m_title->setAlignment(
        Qt::AlignAbsolute | Qt::AlignVCenter | (layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft));
}

void AppBar::changeEvent(QEvent *event)
{
    // The title's alignment is absolute, so Qt does not mirror it when the direction changes; it
    // has to be worked out again here.
    if (event->type() == QEvent::LayoutDirectionChange)
        alignTitle();
    QWidget::changeEvent(event);
}

void AppBar::setTitle(const QString &title)
{
    m_title->setText(title);
    if (m_clamped)
        m_clamped->setText(title);
}

QString AppBar::title() const
{
    return m_title->text();
}
void AppBar::addAction(QWidget *action)
{
    m_row->addWidget(action);
}

void AppBar::setLeading(QWidget *leading)
{
    // The flag makes showEvent return early, so the arrow is not brought back. A null widget
    // therefore hides the arrow and adds nothing. Position 1 is directly after the back button,
    // which holds position 0.
    m_hasLeading = true;
    m_back->hide();
    if (leading)
        m_row->insertWidget(1, leading);
}

void AppBar::addBeforeTitle(QWidget *widget)
{
    // Once the title is clamped, the plain label is no longer in the row and has no index there,
    // so the position is taken from the widget that replaced it.
    QWidget *title = m_clamped ? static_cast<QWidget *>(m_clamped) : m_title;
    m_row->insertWidget(m_row->indexOf(title), widget);
}

void AppBar::setTitleMaxLines(int lines)
{
    if (m_clamped)
        return;
    // Smaller type where it takes more than one line, so every line fits the bar's height.
    QFont font = m_title->font();
    // The bar is 56 high, so two lines have to fit in 48 pixels, at most 24 each. The size drops
    // by half a point until they do or until it reaches 11 points; a single line keeps its size.
    while (lines > 1 && font.pointSizeF() > 11 && QFontMetricsF(font).height() * lines > height() - 8)
        font.setPointSizeF(font.pointSizeF() - 0.5);
    m_clamped = new ClampedText(
        m_title->text(), font, appPalette().text, lines, 1.0, Qt::AlignLeading | Qt::AlignVCenter, this);
    m_clamped->setObjectName(QStringLiteral("appBarTitleLines"));
    // With the width hint ignored, a long title takes what the row has left instead of pushing the
    // actions out.
    m_clamped->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // The new widget goes in before the label comes out, because the label's index marks the
    // place. The hidden label lives on as the store that title() reads, which is why setTitle
    // writes to both.
    m_row->insertWidget(m_row->indexOf(m_title), m_clamped, 1, Qt::AlignVCenter);
    m_row->removeWidget(m_title);
    m_title->hide();
}

void AppBar::showEvent(QShowEvent *)
{
    if (m_hasLeading)
        return;
    // The back arrow only over another page of the same stack.
    bool above = false;
    if (PageStack *stack = PageStack::of(this)) {
        for (QWidget *w = this; w; w = w->parentWidget())
            if (w->parentWidget() == stack) {
                // Index 0 is the bottom page, with nothing beneath it to go back to.
                above = stack->indexOf(w) > 0;
                break;
            }
    }
    // isVisibleTo asks about the button's own state relative to the bar, so the answer does not
    // depend on whether the bar's parents are on screen yet.
    if (m_back->isVisibleTo(this) != above) {
        m_back->setVisible(above);
        // Lay out now, so the first frame already has the arrow in its place.
        m_row->activate();
    }
}

void AppBar::setTransparent(bool transparent)
{
    m_transparent = transparent;
    update();
}

void AppBar::paintEvent(QPaintEvent *)
{
    if (m_transparent)
        return;
    const Palette &pal = appPalette();
    QPainter p(this);
    p.fillRect(rect(), pal.isDark ? pal.surface : pal.background);
    if (pal.isDark) {
        p.setPen(pal.border);
        p.drawLine(0, height() - 1, width(), height() - 1);
    }
}

TitledPage::TitledPage(QString title, QWidget *body, QWidget *parent)
    : QWidget(parent)
    , m_body(body)
{
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    m_bar = new AppBar(std::move(title), this);
    col->addWidget(m_bar);
    if (m_body)
        col->addWidget(m_body, 1);
}

TitledPage *TitledPage::fromKey(const QString &titleKey, QWidget *body, QWidget *parent)
{
    auto *page = new TitledPage(textFor(titleKey), body, parent);
    // The page is the connection's context object, so the connection ends with the page and the
    // captured pointer is not used after that.
    QObject::connect(&UiLanguageState::instance(), &UiLanguageState::changed, page,
        [page, titleKey] { page->appBar()->setTitle(textFor(titleKey)); });
    return page;
}

void TitledPage::setAppBarVisible(bool visible)
{
    m_bar->setVisible(visible);
}

namespace kit {

namespace {
const char *const kBarScopeProperty = "qvBarScope";
}

void markBarScope(QWidget *scope)
{
    scope->setProperty(kBarScopeProperty, true);
}

bool insideBarScope(const QWidget *widget)
{
    // The walk starts at the widget itself, so a marked widget counts as inside its own scope. A
    // null widget gives false.
    for (const QWidget *w = widget; w; w = w->parentWidget())
        if (w->property(kBarScopeProperty).toBool())
            return true;
    return false;
}

} // namespace kit
