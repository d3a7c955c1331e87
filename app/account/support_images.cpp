#include "account/support_images.h"
#include "account/support_tickets.h"

#include "core/platform/image_picker.h"
#include "ui/kit/image_disk_cache.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/overlays.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"

#include <QBuffer>
#include <QCoroFuture>
#include <QFile>
#include <QHBoxLayout>
#include <QImageReader>
#include <QImageWriter>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QUrl>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <cmath>

namespace {

constexpr int kMessageImageMin = 96;
constexpr int kMessageImageMax = 220;
// The longest side a message picture is decoded at: enough for the viewer on a large screen.
constexpr int kDecodeMaxSide = 2400;

QNetworkAccessManager &supportImageNetwork()
{
    static QNetworkAccessManager *manager = new QNetworkAccessManager;
    return *manager;
}

// Decodes bytes, at most maxSide on the longer side, scaled while reading.
QImage decodeScaled(const QByteArray &bytes, int maxSide)
{
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return {};
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    if (size.isValid() && !size.isEmpty()) {
        const int longer = std::max(size.width(), size.height());
        if (longer > maxSide) {
            const double f = double(maxSide) / longer;
            reader.setScaledSize(QSize(std::max(1, int(std::lround(size.width() * f))),
                std::max(1, int(std::lround(size.height() * f)))));
        }
    }
    return reader.read();
}

QImage decodeFile(const QString &path, int maxSide)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return decodeScaled(file.readAll(), maxSide);
}

void paintBrokenImage(QPainter &p, const QRectF &box, const QColor &color, qreal side)
{
    const QRectF icon(box.center().x() - side / 2, box.center().y() - side / 2, side, side);
    kit::paintIcon(p, icon, QStringLiteral("broken_image"), color);
}

// The remove button of the preview: a small dark circle with a white cross.
class RemoveDot : public QAbstractButton {
public:
    explicit RemoveDot(QWidget *parent) : QAbstractButton(parent)
    {
        setFixedSize(22, 22);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setOpacity(isEnabled() ? 1.0 : 0.45);
        p.setPen(QPen(Qt::white, 1.5));
        p.setBrush(QColor(0x14, 0x15, 0x1E, 230));
        p.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
        kit::paintIcon(p, QRectF(5, 5, 12, 12), QStringLiteral("close"), Qt::white);
    }
};

using ImageDone = std::function<void(const QImage &)>;

QCoro::Task<void> decodeFileFor(QPointer<QWidget> owner, QString file, ImageDone done)
{
    const QImage image = co_await QtConcurrent::run(decodeFile, file, kDecodeMaxSide);
    if (owner)
        done(image);
}

QCoro::Task<void> decodeBytesFor(QPointer<QWidget> owner, QByteArray bytes, ImageDone done)
{
    const QImage image = co_await QtConcurrent::run(decodeScaled, bytes, kDecodeMaxSide);
    if (owner)
        done(image);
}

} // namespace

// ---------------------------------------------------------------- kind, shrink, pick

std::optional<QString> supportImageKind(const QByteArray &bytes)
{
    if (bytes.size() < kSupportImageMinBytes)
        return std::nullopt;
    const auto at = [&bytes](int i) { return quint8(bytes.at(i)); };
    if (at(0) == 0xFF && at(1) == 0xD8 && at(2) == 0xFF)
        return QStringLiteral("jpg");
    if (at(0) == 0x89 && at(1) == 0x50 && at(2) == 0x4E && at(3) == 0x47)
        return QStringLiteral("png");
    if (bytes.startsWith("RIFF") && bytes.mid(8, 4) == "WEBP")
        return QStringLiteral("webp");
    return std::nullopt;
}

std::optional<ShrunkImage> shrinkSupportImage(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return std::nullopt;
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty())
        return std::nullopt;
    const int longer = std::max(size.width(), size.height());
    if (longer <= kSupportImageMaxSide)
        return std::nullopt;
    const double f = double(kSupportImageMaxSide) / longer;
    reader.setScaledSize(QSize(std::max(1, int(std::lround(size.width() * f))),
        std::max(1, int(std::lround(size.height() * f)))));
    // The first frame only.
    const QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    QByteArray png;
    QBuffer out(&png);
    if (!out.open(QIODevice::WriteOnly))
        return std::nullopt;
    QImageWriter writer(&out, "png");
    if (!writer.write(image))
        return std::nullopt;
    out.close();
    if (png.size() >= bytes.size())
        return std::nullopt;
    return ShrunkImage { png, QStringLiteral("png") };
}

QCoro::Task<std::optional<SupportImage>> pickSupportImage(QWidget *context)
{
    QPointer<QWidget> ctx(context);
    const auto refuse = [&ctx](const char *key) {
        if (ctx && ctx->isVisible())
            showToast(ctx, textFor(QLatin1String(key)), true);
    };
    std::optional<QByteArray> picked;
    try {
        ImagePicker::Request request;
        request.maxSide = kSupportImageMaxSide;
        request.quality = 85;
        request.output = ImagePicker::Output::OwnFormat;
        picked = co_await ImagePicker::pick(request);
    } catch (...) {
        refuse("w_support_image_upload_failed");
        co_return std::nullopt;
    }
    if (!picked)
        co_return std::nullopt;
    QByteArray bytes = *picked;
    const std::optional<QString> kind = supportImageKind(bytes);
    if (!kind) {
        refuse("w_support_image_only_images");
        co_return std::nullopt;
    }
    QString finalKind = *kind;
    if (bytes.size() > kSupportImageShrinkAbove) {
        const std::optional<ShrunkImage> shrunk = co_await QtConcurrent::run(shrinkSupportImage, bytes);
        if (shrunk) {
            bytes = shrunk->bytes;
            finalKind = shrunk->kind;
        }
    }
    if (bytes.size() > kSupportImageMaxBytes) {
        refuse("w_support_image_too_big");
        co_return std::nullopt;
    }
    co_return SupportImage { bytes, finalKind };
}

bool isLoadableSupportImageAddress(const QString &address)
{
    const QString trimmed = address.trimmed();
    if (trimmed.startsWith(QLatin1String("\\\\")) || trimmed.startsWith(QLatin1String("//")))
        return false;
    const QUrl url(trimmed, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty()
        && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

void loadSupportImage(QWidget *owner, const QString &address, std::function<void(const QImage &)> done)
{
    QPointer<QWidget> self(owner);
    if (!isLoadableSupportImageAddress(address)) {
        done(QImage());
        return;
    }
    const QString trimmed = address.trimmed();
    const ImageSource source = cachedImageProvider(trimmed);
    if (source.kind == ImageSource::Kind::file) {
        auto reading = decodeFileFor(self, source.file, done);
        return;
    }
    if (const std::optional<QString> file = ImageDiskCache::fileFor(trimmed)) {
        // The provider started the download into the cache; its end shows the picture.
        const QString path = *file;
        auto *guard = new QObject(owner);
        QObject::connect(&ImageDiskCacheEvents::instance(), &ImageDiskCacheEvents::fetched, guard,
            [guard, trimmed, path, self, done](const QString &finished, bool ok) {
                if (finished != trimmed)
                    return;
                guard->deleteLater();
                if (!ok) {
                    if (self)
                        done(QImage());
                    return;
                }
                auto reading = decodeFileFor(self, path, done);
            });
        return;
    }
    QNetworkRequest request { QUrl(trimmed) };
    request.setTransferTimeout(20000);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply *reply = supportImageNetwork().get(request);
    reply->setParent(owner);
    QObject::connect(reply, &QNetworkReply::finished, owner, [self, reply, done] {
        reply->deleteLater();
        if (!self)
            return;
        if (reply->error() != QNetworkReply::NoError) {
            done(QImage());
            return;
        }
        auto decoding = decodeBytesFor(self, reply->readAll(), done);
    });
}

// ---------------------------------------------------------------- attach button

SupportAttachButton::SupportAttachButton(std::function<void()> action, QWidget *parent)
    : IconButton(QStringLiteral("attach_file"), textFor(QStringLiteral("w_support_image_attach_aria")), action, parent,
          44)
{
    setObjectName(QStringLiteral("supportAttach"));
    setIconColor(appPalette().textMuted);
    setEnabled(bool(action));
}

// ---------------------------------------------------------------- preview

SupportImagePreview::SupportImagePreview(const SupportImage &image, std::function<void()> onRemove, QWidget *parent)
    : QWidget(parent), m_remove(new RemoveDot(this))
{
    setObjectName(QStringLiteral("supportImagePreview"));
    setFixedSize(kSide + 6, kSide + 6);
    setAccessibleName(textFor(QStringLiteral("w_support_image_alt")));
    m_remove->setObjectName(QStringLiteral("supportImageRemove"));
    m_remove->setAccessibleName(textFor(QStringLiteral("w_support_image_remove_aria")));
    m_remove->setToolTip(textFor(QStringLiteral("w_support_image_remove_aria")));
    // Its top right corner, reaching 6 beyond the thumbnail's edges.
    m_remove->move(kSide + 6 - m_remove->width(), 0);
    m_remove->setEnabled(bool(onRemove));
    connect(m_remove, &QAbstractButton::clicked, this, [onRemove] {
        if (onRemove)
            onRemove();
    });
    auto decoding = decode(image.bytes);
}

QCoro::Task<void> SupportImagePreview::decode(QByteArray bytes)
{
    QPointer<SupportImagePreview> self(this);
    const QImage thumb = co_await QtConcurrent::run(decodeScaled, bytes, kSide * 3);
    if (!self)
        co_return;
    m_thumb = thumb;
    update();
}

void SupportImagePreview::paintEvent(QPaintEvent *)
{
    const Palette &pal = appPalette();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF box(0, 6, kSide, kSide);
    QPainterPath clip;
    clip.addRoundedRect(box, 12, 12);
    p.fillPath(clip, pal.surfaceAlt);
    if (!m_thumb.isNull()) {
        p.save();
        p.setClipPath(clip);
        // Cropped to the square.
        const QSizeF s = QSizeF(m_thumb.size()).scaled(box.size(), Qt::KeepAspectRatioByExpanding);
        const QRectF target(box.center().x() - s.width() / 2, box.center().y() - s.height() / 2, s.width(), s.height());
        p.drawImage(target, m_thumb);
        p.restore();
    }
    p.setPen(QPen(pal.border, 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(clip);
}

// ---------------------------------------------------------------- message image

SupportMessageImage::SupportMessageImage(QString address, QWidget *parent)
    : QAbstractButton(parent), m_address(std::move(address))
{
    setObjectName(QStringLiteral("supportMessageImage"));
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(textFor(QStringLiteral("w_support_image_open_aria")));
    setAccessibleDescription(textFor(QStringLiteral("w_support_image_alt")));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setProperty("imageState", QStringLiteral("loading"));
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_shown == Shown::broken)
            return;
        auto opening = pushPage(this, new SupportImageViewer(m_address));
    });
    loadSupportImage(this, m_address, [this](const QImage &image) { show(image); });
}

void SupportMessageImage::show(const QImage &image)
{
    m_image = image;
    m_shown = image.isNull() ? Shown::broken : Shown::image;
    setProperty("imageState", m_shown == Shown::image ? QStringLiteral("shown") : QStringLiteral("broken"));
    updateGeometry();
    update();
}

QSize SupportMessageImage::sizeHint() const
{
    if (m_shown != Shown::image)
        return { kMessageImageMin, kMessageImageMin };
    // The picture's own proportions within 96 … 220 on each side; what does not fit is cropped.
    const QSizeF s = QSizeF(m_image.size()).scaled(QSizeF(kMessageImageMax, kMessageImageMax), Qt::KeepAspectRatio);
    return { std::clamp(int(std::lround(s.width())), kMessageImageMin, kMessageImageMax),
        std::clamp(int(std::lround(s.height())), kMessageImageMin, kMessageImageMax) };
}

void SupportMessageImage::paintEvent(QPaintEvent *)
{
    const Palette &pal = appPalette();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF box = rect();
    QPainterPath clip;
    clip.addRoundedRect(box, 14, 14);
    p.fillPath(clip, kit::alpha(pal.text, 0.06));
    switch (m_shown) {
    case Shown::loading:
        paintBusyRing(p, box.center(), 10, pal.textMuted, 2.5);
        break;
    case Shown::broken:
        paintBrokenImage(p, box, pal.textMuted, 34);
        break;
    case Shown::image: {
        p.save();
        p.setClipPath(clip);
        const QSizeF s = QSizeF(m_image.size()).scaled(box.size(), Qt::KeepAspectRatioByExpanding);
        p.drawImage(QRectF(box.center().x() - s.width() / 2, box.center().y() - s.height() / 2, s.width(), s.height()),
            m_image);
        p.restore();
        break;
    }
    }
}

// ---------------------------------------------------------------- viewer

SupportImageViewer::SupportImageViewer(QString address, QWidget *parent)
    : QWidget(parent), m_address(std::move(address))
{
    setObjectName(QStringLiteral("supportImageViewer"));
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::OpenHandCursor);
    m_close = new IconButton(QStringLiteral("close"), textFor(QStringLiteral("w_support_image_close_aria")),
        [this] { closeViewer(); }, this, 44);
    m_close->setObjectName(QStringLiteral("supportViewerClose"));
    m_close->setIconColor(Qt::white);
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(8, 8, 8, 8);
    auto *bar = new QHBoxLayout;
    bar->addWidget(m_close);
    bar->addStretch();
    col->addLayout(bar);
    col->addStretch();
    setProperty("imageState", QStringLiteral("loading"));
    loadSupportImage(this, m_address, [this](const QImage &image) {
        m_image = image;
        m_shown = image.isNull() ? SupportMessageImage::Shown::broken : SupportMessageImage::Shown::image;
        setProperty("imageState", image.isNull() ? QStringLiteral("broken") : QStringLiteral("shown"));
        update();
    });
}

void SupportImageViewer::closeViewer()
{
    if (PageStack *stack = PageStack::of(this); stack && stack->closePage(this))
        return;
    close();
}

void SupportImageViewer::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    setFocus();
}

QRectF SupportImageViewer::pictureRect() const
{
    if (m_image.isNull())
        return {};
    const QSizeF fit = QSizeF(m_image.size()).scaled(QSizeF(size()), Qt::KeepAspectRatio) * m_zoom;
    const QPointF c = QRectF(rect()).center() + m_offset;
    return { c.x() - fit.width() / 2, c.y() - fit.height() / 2, fit.width(), fit.height() };
}

void SupportImageViewer::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    switch (m_shown) {
    case SupportMessageImage::Shown::loading:
        paintBusyRing(p, QRectF(rect()).center(), 16, Qt::white, 3);
        break;
    case SupportMessageImage::Shown::broken:
        paintBrokenImage(p, rect(), QColor(255, 255, 255, 128), 72);
        break;
    case SupportMessageImage::Shown::image:
        p.drawImage(pictureRect(), m_image);
        break;
    }
}

void SupportImageViewer::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Escape || e->key() == Qt::Key_Back) {
        closeViewer();
        e->accept();
        return;
    }
    QWidget::keyPressEvent(e);
}

void SupportImageViewer::wheelEvent(QWheelEvent *e)
{
    const qreal steps = e->angleDelta().y() / 120.0;
    if (steps == 0 || m_image.isNull())
        return;
    const qreal before = m_zoom;
    m_zoom = std::clamp(m_zoom * std::pow(1.2, steps), 1.0, 6.0);
    // Zooms about the pointer: the point under it stays in place.
    const QPointF c = QRectF(rect()).center() + m_offset;
    const QPointF toPointer = e->position() - c;
    m_offset += toPointer - toPointer * (m_zoom / before);
    if (m_zoom == 1.0)
        m_offset = {};
    update();
    e->accept();
}

void SupportImageViewer::mousePressEvent(QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton) {
        m_drag = e->position();
        setCursor(Qt::ClosedHandCursor);
    }
}

void SupportImageViewer::mouseMoveEvent(QMouseEvent *e)
{
    if (!m_drag)
        return;
    m_offset += e->position() - *m_drag;
    m_drag = e->position();
    update();
}

void SupportImageViewer::mouseReleaseEvent(QMouseEvent *)
{
    m_drag.reset();
    setCursor(Qt::OpenHandCursor);
}

// ---------------------------------------------------------------- send button

void syncSupportPreview(QVBoxLayout *box, QWidget *&preview, const std::optional<SupportImage> &attachment,
    bool sending, const QMargins &margins, std::function<void()> onRemove)
{
    const QByteArray shownBytes = preview ? preview->property("imageBytes").toByteArray() : QByteArray();
    if (bool(preview) != bool(attachment) || (attachment && shownBytes != attachment->bytes)) {
        supportClearBox(box);
        preview = nullptr;
        if (attachment) {
            auto *line = new QWidget;
            auto *lh = new QHBoxLayout(line);
            lh->setContentsMargins(margins);
            lh->addWidget(new SupportImagePreview(*attachment, std::move(onRemove)));
            lh->addStretch();
            line->setProperty("imageBytes", attachment->bytes);
            box->addWidget(line);
            preview = line;
        }
    }
    if (preview)
        if (auto *shown = preview->findChild<SupportImagePreview *>())
            shown->removeButton()->setEnabled(!sending);
}
