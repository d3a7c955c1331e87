/*
 * Builds the widgets of a quiz screen: answer tiles, word and action chips, a progress bar, a text
 * label with a controlled line height, and the question picture. The tappable ones hold a callback
 * and run it through their own tap(), which reports whether there was one to run. A tile's look is
 * fixed at construction from its state and the app palette. The picture tries a recorded local
 * file, then the disk cache, then a direct download; results go through showImage or
 * showUnavailable, which set the state that sizing and painting read.
 */
#include "ui/learning/quiz_controls/quiz_controls.h"

#include "core/web_address.h"
#include "db/content_repository.h"
#include "state/pack_manager.h"
#include "ui/values/quiz_text_rules.h"
#include "ui/kit/cards.h"
#include "ui/kit/image_disk_cache.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/press_controls.h"
#include "ui/theme/palette.h"

#include <QDir>
#include <QFileInfo>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QUrl>
#include <algorithm>

namespace {

constexpr int kOptionBadgeSide = 34;
constexpr int kQuestionImageMaxHeight = 260;
// Height of the placeholder box while there is no picture to show; a shown picture takes its
// height from its own proportions, up to the maximum above.
constexpr int kQuestionImageBoxHeight = 120;
constexpr qreal kQuestionImageRadius = 16;

QColor lightOrDark(const Palette &pal, QRgb light, QRgb dark)
{
    // The colour constants are written without an alpha byte. fromRgb ignores alpha and gives an
    // opaque colour, while fromRgba would make them fully transparent.
    return QColor::fromRgb(pal.isDark ? dark : light);
}

QColor tinted(QRgb rgb, qreal fraction)
{
    return kit::alpha(QColor::fromRgb(rgb), fraction);
}

void setTextColor(QWidget *w, const QColor &color)
{
    QPalette pal = w->palette();
    // Both roles are set so that the colour holds whether the widget draws its text with
    // WindowText or with Text.
    pal.setColor(QPalette::WindowText, color);
    pal.setColor(QPalette::Text, color);
    w->setPalette(pal);
}

// The square badge at the start of an option tile.
class OptionBadge : public QWidget {
public:
    OptionBadge(QString mark, const OptionTileColors &colors, QWidget *parent = nullptr)
        : QWidget(parent)
        , m_mark(std::move(mark))
        , m_colors(colors)
    {
        setFixedSize(kOptionBadgeSide, kOptionBadgeSide);
        // Mouse events pass through the badge, so a press on it counts as a press on the tile
        // around it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The 2 px pen is drawn half to each side of the outline, so an inset of 1 keeps the
        // border from being cut off at the widget's edge.
        const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);
        p.setPen(QPen(m_colors.badgeBorder, 2));
        p.setBrush(m_colors.badgeFill);
        p.drawRoundedRect(r, 11, 11);
        // These two marks are names that select an icon, and "cross" is drawn with the icon called
        // "close". Other marks are drawn as text, so the names must match what
        // OptionTile::badgeMark returns.
        if (m_mark == QLatin1String("check") || m_mark == QLatin1String("cross")) {
            QRectF icon(0, 0, 20, 20);
            icon.moveCenter(r.center());
            kit::paintIcon(p, icon,
                m_mark == QLatin1String("check") ? QStringLiteral("check") : QStringLiteral("close"),
                m_colors.badgeMark);
            return;
        }
        p.setFont(kit::font(13, 900));
        p.setPen(m_colors.badgeMark);
        p.drawText(r, Qt::AlignCenter, m_mark);
    }

private:
    QString m_mark;
    OptionTileColors m_colors;
};

QNetworkAccessManager &questionImageNetwork()
{
    // One manager is created on first use and shared by the pictures. It is never deleted, so no
    // static destructor runs for it after the application object is gone.
    static QNetworkAccessManager *nam = new QNetworkAccessManager;
    return *nam;
}

QString questionImageFolder()
{
    try {
        return PackManager::instance().imageDir();
    } catch (...) {
        // An empty folder makes safeImageFile reject the recorded file, and the picture then falls
        // back to its web address.
        return QString();
    }
}

} // namespace

QColor quizNeutralTone(const Palette &palette)
{
    return lightOrDark(palette, 0xE3E2ED, 0x3A3A43);
}

OptionTileColors optionTileColors(OptionTileState state, const Palette &pal)
{
    // The braces below fill the members by position, so their order must follow the declaration of
    // OptionTileColors. The last value is the text colour; for Correct and Wrong it is a fixed
    // tone in the dark theme and a palette colour in the light one.
    OptionTileColors c;
    const QColor neutral = quizNeutralTone(pal);
    switch (state) {
    case OptionTileState::Idle:
        c = { pal.surface, neutral, lightOrDark(pal, 0xEBEAF3, 0x2A2A31), neutral, pal.textSecondary, pal.text };
        break;
    case OptionTileState::Pending:
        c = { tinted(0xC9A765, 0.08), QColor::fromRgb(0xC9A765), QColor::fromRgb(0xC9A765), QColor::fromRgb(0xC9A765),
            QColor::fromRgb(0x04121A), pal.text };
        break;
    case OptionTileState::Correct:
        c = { tinted(0x1E9A86, 0.14), QColor::fromRgb(0x1E9A86), QColor::fromRgb(0x1E9A86), QColor::fromRgb(0x1E9A86),
            QColor::fromRgb(0x0B1F00), pal.isDark ? QColor::fromRgb(0x5FD6C2) : pal.success };
        break;
    case OptionTileState::Wrong:
        c = { tinted(0xE05A53, 0.12), QColor::fromRgb(0xE05A53), QColor::fromRgb(0xE05A53), QColor::fromRgb(0xE05A53),
            QColor::fromRgb(0x2A0606), pal.isDark ? QColor::fromRgb(0xFF9C94) : pal.danger2 };
        break;
    case OptionTileState::Dim: {
        const QColor border = lightOrDark(pal, 0xE3E2ED, 0x2B2B32);
        c = { lightOrDark(pal, 0xF7F7FA, 0x16161A), border, border, neutral, pal.textMuted, pal.textMuted };
        break;
    }
    }
    return c;
}

QLabel *quizTextLabel(const QString &text, const QFont &font, const QColor &color, qreal lineHeight,
    Qt::LayoutDirection direction, Qt::Alignment alignment, QWidget *parent)
{
    auto *l = new QLabel(parent);
    l->setFont(font);
    l->setWordWrap(true);
    l->setAlignment(alignment);
    l->setLayoutDirection(direction);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    setTextColor(l, color);
    // Rich text takes the line height as a share of the font's own line spacing.
    const QFontMetricsF fm(font);
    // lineHeight is a multiple of the font's pixel size, while the style wants a percentage of the
    // line spacing. With a 16 px font, a spacing of 20 and a lineHeight of 1.5, the result is 24 /
    // 20, or 120 percent. A lineHeight of 1.0 would give 80 and is raised to 100, so lines don't
    // move closer than the font's own spacing.
    const qreal fontPx = QFontInfo(font).pixelSize();
    const int percent
        = fm.lineSpacing() > 0 ? qRound(100 * std::max<qreal>(1.0, lineHeight * fontPx / fm.lineSpacing())) : 100;
    // Escaping comes before the line breaks are put in; the other way round, the break tags would
    // be escaped too and appear as text.
    QString escaped = text.toHtmlEscaped();
    escaped.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    l->setTextFormat(Qt::RichText);
    // The paragraph's direction is set, not guessed from its first letter: a Persian text that
    // begins with a German word still reads right to left.
    const QString dir = direction == Qt::RightToLeft ? QStringLiteral("rtl") : QStringLiteral("ltr");
    // The three values go in with a single arg call, which replaces the markers in one pass. With
    // chained calls, a "%1" or "%2" inside the question text could be taken for a marker.
    l->setText(QStringLiteral("<p dir=\"%1\" style=\"line-height:%2%; margin:0;\">%3</p>")
                   .arg(dir, QString::number(percent), escaped));
    // The label's content is markup by now, so the plain text is given separately for screen
    // readers.
    l->setAccessibleName(text);
    return l;
}

// ---------------------------------------------------------------- OptionTile

OptionTile::OptionTile(
    int number, const QString &text, OptionTileState state, std::function<void()> onTap, QWidget *parent)
    : QWidget(parent)
    , m_number(number)
    , m_text(text)
    , m_state(state)
    , m_onTap(std::move(onTap))
{
    setObjectName(QStringLiteral("optionTile"));
    const OptionTileColors colors = optionTileColors(state, appPalette());
    auto *content = new QWidget;
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(new OptionBadge(badgeMark(), colors), 0, Qt::AlignVCenter);
    const bool strong
        = state == OptionTileState::Pending || state == OptionTileState::Correct || state == OptionTileState::Wrong;
    auto *label = kit::label(text, 16.5, strong ? 800 : 700, colors.text);
    label->setObjectName(QStringLiteral("optionText"));
    label->setWordWrap(true);
    label->setLayoutDirection(textDirection());
    label->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    // A policy of its own would drop the height-for-width that word wrap gives the label.
    QSizePolicy grow(QSizePolicy::Expanding, QSizePolicy::Preferred);
    grow.setHeightForWidth(true);
    label->setSizePolicy(grow);
    row->addWidget(label, 1);

    // The handler stays empty when the tile has no action, so the card gets no callback. Otherwise
    // a press goes through tap(), the same way as a call from code.
    std::function<void()> handler;
    if (m_onTap)
        handler = [this] { tap(); };
    auto *card = new TapCard(colors.fill, colors.border, QColor(), 18, 1.5, QMargins(12, 11, 14, 11), handler, content);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(card);
    // Numbers start at 1: 64 + 1 is the character "A", so option 2 is announced as "B. " and its
    // text. The letter stays in the name even when the badge shows a check or a cross.
    setAccessibleName(QString(QChar(64 + number)) + QStringLiteral(". ") + text);
    if (state == OptionTileState::Dim) {
        // The effect fades the whole tile, badge and text included, on top of the muted Dim
        // colours. The widget takes ownership of it.
        auto *fade = new QGraphicsOpacityEffect(this);
        fade->setOpacity(0.6);
        setGraphicsEffect(fade);
    }
}

QString OptionTile::badgeMark() const
{
    if (m_state == OptionTileState::Correct)
        return QStringLiteral("check");
    if (m_state == OptionTileState::Wrong)
        return QStringLiteral("cross");
    // Unanswered, pending and dimmed options show their letter: 1 gives "A", 4 gives "D".
    return QString(QChar(char16_t(64 + m_number)));
}

Qt::LayoutDirection OptionTile::textDirection() const
{
    return optionTextDirection(m_text);
}

bool OptionTile::tap()
{
    if (!m_onTap)
        return false;
    // The callback is run from a local copy because it may rebuild the page and delete this tile,
    // and with it m_onTap. For the same reason no member is touched after run().
    auto run = m_onTap;
    run();
    return true;
}

// ---------------------------------------------------------------- WordChip

WordChip::WordChip(const QString &label, std::function<void()> onTap, bool selected, QWidget *parent)
    : QWidget(parent)
    , m_label(label)
    , m_onTap(std::move(onTap))
    , m_selected(selected)
{
    setObjectName(QStringLiteral("wordChip"));
    const Palette &pal = appPalette();
    const QColor fill = selected ? tinted(0xC9A765, 0.10) : pal.surface;
    const QColor border = selected ? tinted(0xC9A765, 0.70) : quizNeutralTone(pal);
    auto *text = kit::label(label, 16, 800, selected ? pal.accent : pal.text);
    // The direction follows the chip's own text and not the UI language, by the same rule as the
    // option tiles.
    text->setLayoutDirection(optionTextDirection(label));
    std::function<void()> handler;
    if (m_onTap)
        handler = [this] { tap(); };
    auto *card = new TapCard(fill, border, QColor(), 14, 1.5, QMargins(14, 9, 14, 9), handler, text);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(card);
    // Maximum keeps the chip from growing wider than its content when the row has room to spare.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    setAccessibleName(label);
}

bool WordChip::tap()
{
    if (!m_onTap)
        return false;
    // As in OptionTile::tap, the copy keeps the callback alive if it deletes this chip while it
    // runs.
    auto run = m_onTap;
    run();
    return true;
}

// ---------------------------------------------------------------- ActionChip

ActionChip::ActionChip(
    const QString &iconName, const QString &label, std::function<void()> onTap, bool active, QWidget *parent)
    : QWidget(parent)
    , m_onTap(std::move(onTap))
    , m_active(active)
{
    const Palette &pal = appPalette();
    const QColor ink = active ? pal.wrong : pal.textSecondary;
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(10, 5, 12, 5);
    row->setSpacing(5);
    row->addWidget(new IconView(iconName, ink, 14));
    auto *text = kit::label(label, 12, 600, ink);
    row->addWidget(text);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    setAccessibleName(label);
    if (m_onTap)
        setCursor(Qt::PointingHandCursor);
}

void ActionChip::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const Palette &pal = appPalette();
    // Half the width of the 1 px pen, so that the outline stays inside the widget. The corner
    // radius of half the height below turns the rectangle into a pill.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(m_active ? kit::alpha(pal.wrong, 0.4) : pal.border, 1));
    p.setBrush(m_active ? kit::alpha(pal.wrong, 0.08) : QColor(Qt::transparent));
    p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
}

void ActionChip::mouseReleaseEvent(QMouseEvent *e)
{
    // Only a left-button release inside the chip counts, so dragging off it before letting go
    // cancels the tap.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        tap();
}

bool ActionChip::tap()
{
    if (!m_onTap)
        return false;
    // The copy outlives the chip if the action removes it from the screen.
    auto run = m_onTap;
    run();
    return true;
}

// ---------------------------------------------------------------- QuizProgressBar

QuizProgressBar::QuizProgressBar(double fraction, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("quizProgressBar"));
    setFixedHeight(12);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFraction(fraction);
}

void QuizProgressBar::setFraction(double fraction)
{
    // NaN counts as no progress.
    m_fraction = fraction == fraction ? std::clamp(fraction, 0.0, 1.0) : 0.0;
    // The stored fraction is now within 0 to 1: 1.3 has become 1 and -0.2 has become 0. NaN needed
    // its own test, since clamp would pass it through; it is the one value that is unequal to
    // itself.
    update();
}

QSize QuizProgressBar::sizeHint() const
{
    return QSize(200, 12);
}

QRectF QuizProgressBar::filledRect() const
{
    const qreal w = width() * m_fraction;
    // The bar fills from the reading side. At a width of 200 and a fraction of 0.25 the filled
    // part covers 0 to 50 left to right, and 150 to 200 right to left.
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    return QRectF(rtl ? width() - w : 0, 0, w, height());
}

void QuizProgressBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal radius = height() / 2.0;
    QPainterPath track;
    track.addRoundedRect(QRectF(rect()), radius, radius);
    p.fillPath(track, quizNeutralTone(appPalette()));
    if (m_fraction <= 0)
        return;
    // A very short fill is narrower than the track's round end and would stick out at its corners,
    // so drawing is limited to the track's shape.
    p.setClipPath(track);
    QPainterPath fill;
    fill.addRoundedRect(filledRect(), radius, radius);
    p.fillPath(fill, QColor::fromRgb(0xC9A765));
}

// ---------------------------------------------------------------- QuestionImage

std::optional<QString> QuestionImage::safeImageFile(const QString &recorded, const QString &imageFolder)
{
    if (recorded.trimmed().isEmpty() || imageFolder.isEmpty())
        return std::nullopt;
    // The canonical path has links and ".." steps resolved, and it is empty when the folder does
    // not exist. The same is done to the file below, so the two can be compared as text.
    const QString root = QFileInfo(imageFolder).canonicalFilePath();
    if (root.isEmpty())
        return std::nullopt;
    // A relative name is a file of the image folder; an address ("file:", "data:" ...) is no
    // path at all and resolves to nothing inside it.
    const QString candidate = QDir::isAbsolutePath(recorded) ? recorded : QDir(root).filePath(recorded);
    const QFileInfo info(candidate);
    const QString resolved = info.canonicalFilePath();
    if (resolved.isEmpty() || !info.isFile())
        return std::nullopt;
    // The slash belongs to the test: with a root of "/data/images", the file "/data/images2/a.png"
    // would otherwise pass as being inside it. A name such as "../a.png" has already been resolved
    // and fails here.
    if (!resolved.startsWith(root + QLatin1Char('/')))
        return std::nullopt;
    return resolved;
}

bool QuestionImage::isLoadableAddress(const QString &url)
{
    // Strict mode refuses a malformed address, where the default mode would try to correct it. A
    // host is required as well, so a scheme alone is not enough.
    const QUrl address(url, QUrl::StrictMode);
    return address.isValid() && hasWebScheme(address) && !address.host().isEmpty();
}

QuestionImage::QuestionImage(const QString &url, QWidget *parent)
    : QWidget(parent)
    , m_url(url)
{
    setObjectName(QStringLiteral("questionImage"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    std::optional<QString> recorded;
    try {
        recorded = localImageFileFor(url);
    } catch (...) {
        // No database open: the network decides.
    }
    if (recorded) {
        // A recorded file that lies outside the folder, is missing or does not decode is no final
        // failure; control falls through to the web address. A file that does decode is shown
        // within the constructor, so shownChanged is emitted before a caller can connect to it.
        if (const std::optional<QString> file = safeImageFile(*recorded, questionImageFolder())) {
            const QImage image(*file);
            if (!image.isNull()) {
                m_localFile = *file;
                showImage(image);
                return;
            }
        }
    }
    if (!isLoadableAddress(url)) {
        showUnavailable();
        return;
    }
    loadFromNetwork();
}

void QuestionImage::loadFromNetwork()
{
    // This call comes first because it may also start the download that the fetched handler below
    // waits for.
    const ImageSource source = cachedImageProvider(m_url);
    if (source.kind == ImageSource::Kind::file) {
        const QImage image(source.file);
        if (!image.isNull()) {
            showImage(image);
            return;
        }
    }
    if (const std::optional<QString> file = ImageDiskCache::fileFor(m_url)) {
        // The provider started the download into the cache; its end shows the picture.
        const QString path = *file;
        const QString address = m_url;
        connect(&ImageDiskCacheEvents::instance(), &ImageDiskCacheEvents::fetched, this,
            [this, address, path](const QString &done, bool ok) {
                // The event object is shared by all cached downloads, so results for other
                // addresses are skipped. The state test lets only the first result count: once a
                // picture or the placeholder is shown, later events change nothing.
                if (done != address || m_shown != Shown::loading)
                    return;
                const QImage image = ok ? QImage(path) : QImage();
                if (image.isNull())
                    showUnavailable();
                else
                    showImage(image);
            });
        return;
    }
    QNetworkRequest request { QUrl(m_url) };
    // A stalled transfer is aborted after 15 seconds; the reply then finishes with an error, and
    // the placeholder replaces the loading state.
    request.setTransferTimeout(15000);
    QNetworkReply *reply = questionImageNetwork().get(request);
    // Making the widget the parent ends the reply together with the picture, instead of leaving it
    // to the shared manager, which is never deleted.
    reply->setParent(this);
    QPointer<QuestionImage> self(this);
    connect(reply, &QNetworkReply::finished, this, [self, reply] {
        // The reply is still emitting its signal here, so it must be deleted later from the event
        // loop and not directly.
        reply->deleteLater();
        if (!self)
            return;
        QImage image;
        // A successful reply whose body is not a readable image also ends as unavailable.
        if (reply->error() == QNetworkReply::NoError && image.loadFromData(reply->readAll()))
            self->showImage(image);
        else
            self->showUnavailable();
    });
}

void QuestionImage::showImage(const QImage &image)
{
    m_image = image;
    m_shown = Shown::image;
    // The height depends on the state and the picture, so the layout has to ask for it again; a
    // repaint alone would keep the placeholder's height. The signal goes out last, when the new
    // state is complete.
    updateGeometry();
    update();
    Q_EMIT shownChanged(m_shown);
}

void QuestionImage::showUnavailable()
{
    // Dropping the picture leaves no old image behind the unavailable state.
    m_image = QImage();
    m_shown = Shown::unavailable;
    updateGeometry();
    update();
    Q_EMIT shownChanged(m_shown);
}

int QuestionImage::heightForWidth(int width) const
{
    if (m_shown != Shown::image || m_image.width() <= 0 || width <= 0)
        return kQuestionImageBoxHeight;
    // At a width of 400 an 800 × 200 picture gets a height of 100, while an 800 × 600 one would
    // get 300 and is held to 260. An extremely flat picture still gets 1 pixel.
    return std::min(kQuestionImageMaxHeight, qMax(1, qRound(qreal(width) * m_image.height() / m_image.width())));
}

QSize QuestionImage::sizeHint() const
{
    return QSize(400, heightForWidth(400));
}

void QuestionImage::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const Palette &pal = appPalette();
    if (m_shown != Shown::image) {
        // The box keeps its height of at most 120 at the top, even if the layout makes the widget
        // taller. While loading it stays blank; the icon appears only once loading has failed.
        const QRectF box(0, 0, width(), std::min(height(), kQuestionImageBoxHeight));
        QPainterPath path;
        path.addRoundedRect(box, kQuestionImageRadius, kQuestionImageRadius);
        p.fillPath(path, pal.surfaceAlt);
        if (m_shown == Shown::unavailable) {
            QRectF icon(0, 0, 40, 40);
            icon.moveCenter(box.center());
            kit::paintIcon(p, icon, QStringLiteral("image_not_supported"), pal.textMuted);
        }
        return;
    }
    // Contain: the whole picture inside the box, centred, its corners rounded.
    const QSizeF fitted = QSizeF(m_image.size()).scaled(QSizeF(size()), Qt::KeepAspectRatio);
    // An 800 × 600 picture in a 400 × 260 widget is scaled to about 347 × 260 and leaves some 27
    // pixels free on each side.
    QRectF target(QPointF(), fitted);
    target.moveCenter(QRectF(rect()).center());
    // The clip follows the picture's rectangle and not the widget's, so the rounded corners sit on
    // the picture even when there is free space beside it.
    QPainterPath clip;
    clip.addRoundedRect(target, kQuestionImageRadius, kQuestionImageRadius);
    p.setClipPath(clip);
    p.drawImage(target, m_image);
}
