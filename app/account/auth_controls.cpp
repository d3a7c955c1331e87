/*
 * Draws the small controls of the account screens and builds their text fields, links and
 * replaceable slots. The buttons paint themselves from the current palette, and their size hints
 * measure the same font that the painting uses. Each takes a callback that may be empty and tests
 * it on the click. Site links go from a path to a full address and then to a coroutine that nobody
 * waits for. Slots are made once and refilled on each rebuild, which also decides whether they are
 * visible.
 */
#include "account/auth_controls.h"

#include "api/api_client.h"
#include "core/platform/url_launcher.h"
#include "ui/kit/cards.h"
#include "ui/kit/kit_style.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// The address of the chip on one line, cut at its end.
class ChipAddressLine : public QWidget {
public:
    explicit ChipAddressLine(QString address, QWidget *parent = nullptr)
        : QWidget(parent)
        , m_address(std::move(address))
    {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        // Painting may cut the address, so the accessible name carries it in full.
        setAccessibleName(m_address);
    }
    QSize sizeHint() const override { return QSize(200, QFontMetrics(chipFont()).height() + 4); }
    // The small minimum width lets a narrow row squeeze the line, and the painting then shortens
    // the text to the width it gets.
    QSize minimumSizeHint() const override { return QSize(40, sizeHint().height()); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setFont(chipFont());
        p.setPen(appPalette().text);
        p.setLayoutDirection(Qt::LeftToRight);
        const QString shown = QFontMetrics(chipFont()).elidedText(m_address, Qt::ElideRight, width());
        // Read left to right, placed at the reading start of the screen.
        const Qt::Alignment side = layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft;
        // AlignAbsolute makes left and right mean the physical sides, so the side chosen above is
        // not mirrored a second time.
        p.drawText(rect(), side | Qt::AlignAbsolute | Qt::AlignVCenter | Qt::TextSingleLine, shown);
    }

private:
    static QFont chipFont() { return kit::font(14, 700); }
    QString m_address;
};

// A flat text button in the accent colour (the chip's Change).
class ChipTextButton : public QAbstractButton {
public:
    ChipTextButton(const QString &label, QWidget *parent = nullptr)
        : QAbstractButton(parent)
    {
        setText(label);
        setAccessibleName(label);
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    QSize sizeHint() const override
    {
        // Must stay the same font as in paintEvent(), since the button has a fixed size policy and
        // its label is not shortened.
        const QFontMetrics fm(kit::font(13.5, 800));
        return QSize(fm.horizontalAdvance(text()) + 20, 36);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const Palette &pal = appPalette();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (!isEnabled())
            p.setOpacity(0.45);
        if (isDown()) {
            p.setPen(Qt::NoPen);
            p.setBrush(kit::alpha(pal.accent, 0.12));
            p.drawRoundedRect(QRectF(rect()), 10, 10);
        }
        p.setFont(kit::font(13.5, 800));
        p.setPen(pal.accent);
        p.drawText(rect(), Qt::AlignCenter, text());
    }
};

} // namespace

EmailChip::EmailChip(QString address, bool enabled, std::function<void()> onChange, QWidget *parent)
    : QWidget(parent)
    , m_address(std::move(address))
{
    setObjectName(QStringLiteral("emailChip"));
    const Palette &pal = appPalette();
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(14, 6, 6, 6);
    row->setSpacing(10);
    row->addWidget(new IconView(QStringLiteral("mail"), pal.textMuted, 20));
    auto *line = new ChipAddressLine(m_address);
    line->setObjectName(QStringLiteral("emailChipAddress"));
    row->addWidget(line, 1);
    auto *change = new ChipTextButton(uiText("تغییر", "Change", "Ändern"));
    change->setObjectName(QStringLiteral("emailChipChange"));
    change->setEnabled(enabled);
    // The callback is copied into the connection, so it lives as long as the button does.
    connect(change, &QAbstractButton::clicked, this, [onChange] {
        if (onChange)
            onChange();
    });
    m_change = change;
    row->addWidget(change);
    setMinimumHeight(52);
}

void EmailChip::paintEvent(QPaintEvent *)
{
    const Palette &pal = appPalette();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(pal.border, 1));
    p.setBrush(pal.surfaceAlt);
    // The inset of half a unit puts the 1 wide border on whole pixels: at a width of 300 it is
    // centred on 0.5 and 299.5 and is not cut at the edge.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
}

AuthLinkButton::AuthLinkButton(QString label, std::function<void()> onTap, bool strong, bool small, QWidget *parent)
    : QAbstractButton(parent)
    , m_strong(strong)
    , m_small(small)
{
    setText(label);
    setAccessibleName(label);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(this, &QAbstractButton::clicked, this, [onTap] {
        if (onTap)
            onTap();
    });
}

QFont AuthLinkButton::linkFont() const
{
    // Strong is tested first, so a link that is both strong and small, like the profile link of
    // the account card, gets the size of 14.5 and not 12.
    if (m_strong)
        return kit::font(14.5, 800);
    return kit::font(m_small ? 12 : 13.5, 700);
}

QSize AuthLinkButton::sizeHint() const
{
    const QFontMetrics fm(linkFont());
    // A font height of 18 would give 28, so the floor makes it 30; a height of 24 gives 34.
    return QSize(fm.horizontalAdvance(text()) + 12, qMax(30, fm.height() + 10));
}

void AuthLinkButton::paintEvent(QPaintEvent *)
{
    const Palette &pal = appPalette();
    QPainter p(this);
    p.setFont(linkFont());
    QColor ink = m_strong ? pal.accent : pal.textSecondary;
    if (isDown())
        ink = kit::alpha(ink, 0.6);
    p.setPen(ink);
    QFont f = linkFont();
    // Only links that are not strong are underlined under the pointer. An underline does not widen
    // the text, so sizeHint() can measure without it.
    f.setUnderline(underMouse() && !m_strong);
    p.setFont(f);
    p.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, text());
}

AppleSignInButton::AppleSignInButton(QString label, std::function<void()> onPressed, QWidget *parent)
    : QAbstractButton(parent)
{
    setObjectName(QStringLiteral("appleSignIn"));
    setText(label);
    setAccessibleName(label);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(50);
    connect(this, &QAbstractButton::clicked, this, [onPressed] {
        if (onPressed)
            onPressed();
    });
}

QSize AppleSignInButton::sizeHint() const
{
    const QFontMetrics fm(kit::font(15, 700));
    return QSize(fm.horizontalAdvance(text()) + 80, 50);
}

QSize AppleSignInButton::minimumSizeHint() const
{
    // Much narrower than the preferred size, so a layout may shrink the button; the label is then
    // cut in paintEvent().
    return QSize(120, 50);
}

void AppleSignInButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled())
        p.setOpacity(0.5);
    p.setPen(Qt::NoPen);
    p.setBrush(isDown() ? QColor(0x26, 0x26, 0x26) : QColor(Qt::black));
    p.drawRoundedRect(QRectF(rect()), 14, 14);

    const QFont f = kit::font(15, 700);
    const QFontMetricsF fm(f);
    const qreal mark = 20, gap = 8;
    // The room left for the label after the mark, the gap and 24 of side space. At a width of 300
    // that is 248.
    const QString label = fm.elidedText(text(), Qt::ElideRight, width() - mark - gap - 24);
    const qreal textWidth = fm.horizontalAdvance(label);
    const qreal total = mark + gap + textWidth;
    // Mark and label are centred as one block. With a width of 300 and a label of 150 the block is
    // 178 wide and starts at 61: left to right the mark is at 61 and the label at 89, right to
    // left the label is at 61 and the mark at 219.
    const qreal left = (width() - total) / 2;
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // The mark stands before the label in the reading direction.
    const qreal markX = rtl ? left + textWidth + gap : left;
    const qreal textX = rtl ? left : left + mark + gap;
    kit::paintIcon(
        p, QRectF(markX, (height() - mark) / 2 - 1, mark, mark), QStringLiteral("platform_signin"), Qt::white);
    p.setFont(f);
    p.setPen(Qt::white);
    // The rectangle already starts at the computed place, so the text is aligned to its physical
    // left in both directions. The extra unit leaves room for rounding.
    p.drawText(QRectF(textX, 0, textWidth + 1, height()), Qt::AlignVCenter | Qt::AlignAbsolute | Qt::AlignLeft, label);
}

namespace {
// The address is taken by value because the coroutine outlives the call that starts it. Exceptions
// end here, as the caller drops the task and could not receive them.
QCoro::Task<void> launchSiteLink(QUrl url)
{
    try {
        co_await UrlLauncher::launch(url);
    } catch (...) {
        // Not opened: nothing on the screen depends on it.
    }
}
} // namespace

// The slot has no parent yet, so the caller must put it into a layout or delete it.
QWidget *makeAuthSlot(int spacing)
{
    auto *slot = new QWidget;
    auto *box = new QVBoxLayout(slot);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(spacing);
    slot->hide();
    return slot;
}

// Accepts only a slot from makeAuthSlot(), since the cast relies on its vertical layout. The new
// list must not contain a widget that is already in the slot: it would be put back while its
// deletion is pending.
void fillAuthSlot(QWidget *slot, const QList<QWidget *> &widgets)
{
    auto *box = static_cast<QVBoxLayout *>(slot->layout());
    // Taking an item passes its ownership to this loop. Deleting the item does not delete the
    // widget it holds, so the two are released separately.
    while (QLayoutItem *item = box->takeAt(0)) {
        if (QWidget *w = item->widget()) {
            w->hide();
            w->setParent(nullptr);
            w->deleteLater();
        }
        delete item;
    }
    for (QWidget *w : widgets) {
        box->addWidget(w);
        // At once, not on the layout's next turn: a rebuild is complete when it returns.
        w->show();
    }
    // An empty list hides the slot, so it takes no room or spacing in the page's layout.
    slot->setVisible(!widgets.isEmpty());
}

void openSitePath(const QString &path)
{
    auto opening = launchSiteLink(QUrl(ApiClient::instance().siteBaseUrl() + path));
}

// An anchor of "login" gives "/help#login"; an empty one gives "/help" without a trailing "#".
QString helpLinkPath(const QString &anchor)
{
    return anchor.isEmpty() ? QStringLiteral("/help") : QStringLiteral("/help#") + anchor;
}

AuthLinkButton *helpLinkButton(const QString &anchor)
{
    auto *link = new AuthLinkButton(
        textFor(QStringLiteral("help_link")), [anchor] { openSitePath(helpLinkPath(anchor)); }, true);
    link->setObjectName(QStringLiteral("helpLink"));
    // Keeps the anchor readable from outside, as the click handler holds its own copy out of
    // reach.
    link->setProperty("anchor", anchor);
    return link;
}

QIcon authFieldIcon(const QString &icon, const QColor &colour)
{
    constexpr int kSide = 20;
    constexpr qreal kRatio = 3;
    // The pixmap has 60 by 60 real pixels, but with the ratio set below the painter still works in
    // units of 20, which keeps the icon sharp on dense screens.
    QPixmap pixmap(int(kSide * kRatio), int(kSide * kRatio));
    pixmap.setDevicePixelRatio(kRatio);
    pixmap.fill(Qt::transparent);
    {
        // The inner block ends the painter before the pixmap is handed to the icon; a pixmap
        // should not be copied while it is being painted on.
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        kit::paintIcon(p, QRectF(0, 0, kSide, kSide), icon, colour);
    }
    return QIcon(pixmap);
}

QLineEdit *makeAuthField(
    const QString &objectName, const QString &hint, const QString &icon, bool leftToRight, QWidget *parent)
{
    auto *field = new QLineEdit(parent);
    field->setObjectName(objectName);
    field->setPlaceholderText(hint);
    field->setFont(kit::font(14.5));
    if (leftToRight)
        field->setLayoutDirection(Qt::LeftToRight);
    // Hidden passwords as small bullets, not the style's large discs.
    field->setStyleSheet(QStringLiteral("lineedit-password-character: 8226;"));
    // The colour is drawn into the icon's pixels here, so a field that outlives a palette change
    // keeps its old icon colour.
    auto *lead = field->addAction(authFieldIcon(icon, appPalette().textMuted), QLineEdit::LeadingPosition);
    lead->setObjectName(objectName + QStringLiteral("Icon"));
    return field;
}
