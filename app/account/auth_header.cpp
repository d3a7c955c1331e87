/*
 * Draws the top of the sign-in screen: the language picker, the logo tile and the header that
 * stacks the logo over a title and subtitle. The picker keeps the chosen code apart from the
 * highlight's position, a fractional index that an animation moves from pill to pill. A click only
 * reports the code through the callback; the highlight moves when the owner calls setCurrent().
 * Painting and hit testing take the pills from the same geometry, so they agree in both reading
 * directions.
 */
#include "account/auth_header.h"

#include "core/app_paths.h"
#include "ui/kit/cards.h"
#include "ui/kit/kit_style.h"
#include "ui/theme/palette.h"

#include <QEasingCurve>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace {
constexpr qreal kPickerInset = 4;
constexpr qreal kPickerRadius = 14;
} // namespace

UiLanguagePicker::UiLanguagePicker(QString current, std::function<void(const QString &)> onChange, QWidget *parent)
    : QWidget(parent)
    , m_current(std::move(current))
    , m_onChange(std::move(onChange))
    , m_slide(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("uiLanguagePicker"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(int(kPillHeight + 2 * kPickerInset));
    setCursor(Qt::PointingHandCursor);
    // An unknown code has index -1, so the position starts at 0, while highlightRect() keeps the
    // highlight hidden.
    m_position = qMax(0, indexOf(m_current));
    m_slide->setDuration(kSlideMs);
    m_slide->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_slide, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_position = v.toReal();
        update();
    });
    QStringList names;
    for (const auto &language : languages())
        names << language.second;
    setAccessibleName(names.join(QLatin1Char(' ')));
}

const QList<QPair<QString, QString>> &UiLanguagePicker::languages()
{
    // The order here is the order on screen, and a language's index is also its position in the
    // slide.
    static const QList<QPair<QString, QString>> list = {
        { QStringLiteral("fa"), QStringLiteral("فارسی") },
        { QStringLiteral("en"), QStringLiteral("English") },
        { QStringLiteral("de"), QStringLiteral("Deutsch") },
        { QStringLiteral("zh"), QStringLiteral("中文") },
        { QStringLiteral("ar"), QStringLiteral("العربية") },
        { QStringLiteral("hi"), QStringLiteral("हिन्दी") },
    };
    return list;
}

int UiLanguagePicker::indexOf(const QString &code) const
{
    const auto &list = languages();
    for (int i = 0; i < list.size(); ++i) {
        if (list.at(i).first == code)
            return i;
    }
    return -1;
}

// Changes the selection without calling the change callback, so an owner may call it from that
// callback without a loop.
void UiLanguagePicker::setCurrent(const QString &code)
{
    if (code == m_current)
        return;
    m_current = code;
    const int target = indexOf(code);
    // A slide still running would go on writing m_position and undo what is set below.
    m_slide->stop();
    // For an unknown code the position is kept but no highlight is drawn; the next known code
    // slides from that place.
    if (target < 0) {
        update();
        return;
    }
    // Without animations, or while nobody can see the picker, the highlight jumps straight to its
    // pill.
    if (kit::animationsOff() || !isVisible()) {
        m_position = target;
        update();
        return;
    }
    // Starting from the current position, and not from the previous language's index, lets a
    // change in the middle of a slide continue without a jump.
    m_slide->setStartValue(m_position);
    m_slide->setEndValue(qreal(target));
    m_slide->start();
}

QRectF UiLanguagePicker::pillRectAt(qreal position) const
{
    // At a width of 428 the inner width is 420 and each of the six pills is 70 wide. Position 2
    // starts at x 144 left to right, and right to left at 428 - 144 - 70 = 214.
    const qreal inner = width() - 2 * kPickerInset;
    const qreal pill = inner / languages().size();
    qreal x = kPickerInset + position * pill;
    // The first language sits at the reading start.
    if (layoutDirection() == Qt::RightToLeft)
        x = width() - x - pill;
    return QRectF(x, kPickerInset, pill, kPillHeight);
}

QRectF UiLanguagePicker::pillRect(int index) const
{
    return pillRectAt(index);
}

QRectF UiLanguagePicker::highlightRect() const
{
    // A null rectangle means that there is nothing to highlight, and paintEvent() tests for it.
    return indexOf(m_current) < 0 ? QRectF() : pillRectAt(m_position);
}

QSize UiLanguagePicker::sizeHint() const
{
    return QSize(420, int(kPillHeight + 2 * kPickerInset));
}

QSize UiLanguagePicker::minimumSizeHint() const
{
    return QSize(240, int(kPillHeight + 2 * kPickerInset));
}

void UiLanguagePicker::paintEvent(QPaintEvent *)
{
    const Palette &pal = appPalette();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF bar = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(pal.border, 1));
    p.setBrush(kit::alpha(pal.text, 0.03));
    // The bar's radius is the pill's radius plus the inset, 18 in all, so the two curves run
    // parallel in the corners.
    p.drawRoundedRect(bar, kPickerRadius + kPickerInset, kPickerRadius + kPickerInset);

    const QRectF lit = highlightRect();
    if (!lit.isNull()) {
        QLinearGradient fill(lit.topLeft(), lit.topRight());
        fill.setColorAt(0, pal.accent);
        fill.setColorAt(1, pal.accentAlt);
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawRoundedRect(lit, kPickerRadius, kPickerRadius);
    }
    p.setFont(kit::font(13, 800));
    const int current = indexOf(m_current);
    const auto &list = languages();
    for (int i = 0; i < list.size(); ++i) {
        // The label turns to the on-accent colour once the highlight covers most of its pill.
        const bool onLit = current == i && qAbs(m_position - i) < 0.5;
        // In a slide from 1 to 3 the label at 3 changes colour after position 2.5, while the one
        // at 1 is muted at once because it is no longer the current language.
        p.setPen(onLit ? pal.onAccent : pal.textMuted);
        const QRectF r = pillRect(i);
        const QString label = QFontMetricsF(p.font()).elidedText(list.at(i).second, Qt::ElideRight, r.width() - 4);
        p.drawText(r, Qt::AlignCenter, label);
    }
}

void UiLanguagePicker::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const auto &list = languages();
    for (int i = 0; i < list.size(); ++i) {
        // A release in the inset around the pills matches none of them and does nothing. The pill
        // already selected is reported as well, so the callback must accept the current code.
        if (pillRect(i).contains(event->position())) {
            const QString code = list.at(i).first;
            if (m_onChange)
                m_onChange(code);
            return;
        }
    }
}

// ---------------------------------------------------------------- header

LogoTile::LogoTile(QWidget *parent)
    : QWidget(parent)
    , m_logo(AppPaths::assetPath(QStringLiteral("logo.png")))
{
    setObjectName(QStringLiteral("logoTile"));
    setFixedSize(kLogoSide + 64, kLogoSide + 44);
    // The tile is decoration only, so clicks on it go to the widget beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void LogoTile::paintEvent(QPaintEvent *)
{
    const Palette &pal = appPalette();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QPointF centre = QRectF(rect()).center();

    // The glow: the two accent colours fading out around the tile.
    QRadialGradient glow(centre + QPointF(-10, -4), width() / 2.0);
    glow.setColorAt(0, kit::alpha(pal.accent, 0.30));
    glow.setColorAt(0.55, kit::alpha(pal.accent2, 0.14));
    glow.setColorAt(1, Qt::transparent);
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(QRectF(rect()));

    // The tile is 12 larger than the logo, so the inset of 6 on each side below brings the logo
    // back to exactly kLogoSide.
    const qreal tileSide = kLogoSide + 12;
    const QRectF tile(centre.x() - tileSide / 2, centre.y() - tileSide / 2, tileSide, tileSide);
    p.setBrush(pal.surface);
    p.setPen(QPen(kit::alpha(pal.accent, 0.18), 1));
    p.drawRoundedRect(tile, 28, 28);

    const QRectF logo = tile.adjusted(6, 6, -6, -6);
    QPainterPath clip;
    clip.addRoundedRect(logo, 23, 23);
    // Both the picture and its plain replacement are square, so the clip rounds their corners; it
    // stays in force for the rest of the painting.
    p.setClipPath(clip);
    if (!m_logo.isNull()) {
        // Cropped to fill the square.
        const QSizeF src = m_logo.size();
        // The largest centred square of the picture: from 300 by 200 it takes 200 by 200, starting
        // at x 50 and y 0.
        const qreal side = qMin(src.width(), src.height());
        const QRectF from((src.width() - side) / 2, (src.height() - side) / 2, side, side);
        p.drawPixmap(logo, m_logo, from);
    } else {
        // When the logo could not be loaded, a plain accent square takes its place, so the tile is
        // not left empty.
        p.fillRect(logo, pal.accent);
    }
}

AuthHeader::AuthHeader(const QString &title, const QString &subtitle, QWidget *parent)
    : QWidget(parent)
    , m_title(title)
    , m_subtitle(subtitle)
{
    setObjectName(QStringLiteral("authHeader"));
    // The text colours are read from the palette once, here, whereas the logo tile reads it on
    // every paint.
    const Palette &pal = appPalette();
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 8);
    col->setSpacing(4);
    col->addWidget(new LogoTile, 0, Qt::AlignHCenter);
    const QFont titleFont = kit::spacedFont(kit::font(24, 900), -0.6, title);
    auto *titleText = new ClampedText(title, titleFont, pal.text, 0, 1.15, Qt::AlignHCenter);
    titleText->setObjectName(QStringLiteral("authTitle"));
    col->addWidget(titleText);
    auto *subtitleText = new ClampedText(subtitle, kit::font(14), pal.textMuted, 0, 1.2, Qt::AlignHCenter);
    subtitleText->setObjectName(QStringLiteral("authSubtitle"));
    col->addWidget(subtitleText);
}
