/*
 * Paints round avatars: a gradient ring around a plate that carries a picture or an emoji. The
 * constructor looks up the emoji and ring colours in the two tables here, then follows at most one
 * picture source: the cached file, the cache's running download, a direct network reply, or the
 * picture kept under the user id. Decoding runs on a worker thread, and the result lands in
 * m_picture, followed by update(). The next paint goes through face(), which draws the picture if
 * there is one and the emoji until then.
 */
#include "ui/kit/framed_avatar.h"

#include "core/legacy_avatars.h"
#include "core/web_address.h"
#include "ui/kit/image_disk_cache.h"
#include "ui/kit/kit_style.h"
#include "ui/theme/palette.h"

#include <QCoroFuture>
#include <QCoroTask>
#include <QHash>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

namespace {

struct FrameRow {
    const char *code;
    QRgb first, second;
};

// The order matters: frameColors() falls back to the first row, so "default" has to stay there,
// and frameCodes() lists the codes in this order. Colours are 0xAARRGGBB, with FF for opaque.
const FrameRow kFrames[] = {
    { "default", 0xFF88CAEC, 0xFF8B5CF6 },
    { "cyan", 0xFF88CAEC, 0xFF88CAEC },
    { "sunset", 0xFFFB923C, 0xFFF472B6 },
    { "gold", 0xFFFBBF24, 0xFFF59E0B },
    { "neon", 0xFF88CAEC, 0xFFA3E635 },
    { "purple", 0xFF8B5CF6, 0xFFF472B6 },
    { "diamond", 0xFF88CAEC, 0xFFFFFFFF },
    { "crimson", 0xFFFB7185, 0xFFDC2626 },
    { "emerald", 0xFF58A700, 0xFF58CC02 },
    { "galaxy", 0xFF6366F1, 0xFFA855F7 },
    { "rose_gold", 0xFFF472B6, 0xFFFBBF24 },
    { "arctic", 0xFF1CB0F6, 0xFFFFFFFF },
    { "mint", 0xFF58CC02, 0xFF6EE7B7 },
    { "aurora", 0xFF88CAEC, 0xFFA78BFA },
    { "sapphire", 0xFF1D4ED8, 0xFF1CB0F6 },
    { "blossom", 0xFFF9A8D4, 0xFFF472B6 },
    { "ocean", 0xFF0EA5E9, 0xFF06B6D4 },
    { "lavender", 0xFFC4B5FD, 0xFFA78BFA },
    { "obsidian", 0xFF374151, 0xFF111827 },
    { "inferno", 0xFFF97316, 0xFFDC2626 },
};

QImage readPicture(const QString &file)
{
    // Files from the disk cache have no suffix, so Qt has to tell the format from the content. An
    // unreadable file gives a null image, which loadInto() drops.
    return QImage(file);
}

// The arguments are taken by value because the coroutine outlives the call that started it; the
// QPointer turns null if the avatar is deleted while the worker decodes.
QCoro::Task<void> loadInto(QPointer<FramedAvatar> avatar, QString file, std::function<void(QImage)> apply)
{
    const QImage image = co_await QtConcurrent::run(readPicture, file);
    if (avatar && !image.isNull())
        apply(image);
}

QImage decodePicture(const QByteArray &bytes)
{
    QImage image;
    image.loadFromData(bytes);
    return image;
}

QCoro::Task<void> decodeInto(QPointer<FramedAvatar> avatar, QByteArray bytes)
{
    const QImage image = co_await QtConcurrent::run(decodePicture, bytes);
    if (avatar && !image.isNull())
        avatar->setPicture(image);
}

} // namespace

const QList<QPair<QString, QString>> &avatarEmojis()
{
    static const QList<QPair<QString, QString>> table {
        { "default", "🧑" }, { "bear", "🐻" }, { "bee", "🐝" }, { "fox", "🦊" }, { "tiger", "🐯" }, { "turtle", "🐢" },
        { "owl", "🦉" }, { "rabbit", "🐰" }, { "hedgehog", "🦔" }, { "robot", "🤖" }, { "mouse", "🐭" }, { "deer", "🦌" },
        { "cat", "🐱" }, { "penguin", "🐧" }, { "squirrel", "🐿️" }, { "panda", "🐼" }, { "unicorn", "🦄" },
        { "whale", "🐳" }, { "dragon", "🐲" }, { "monkey", "🐵" }, { "dolphin", "🐬" }, { "lion", "🦁" }, { "pig", "🐷" },
        { "octopus", "🐙" }, { "wolf", "🐺" }, { "chicken", "🐔" }, { "chick", "🐤" }, { "koala", "🐨" }, { "frog", "🐸" },
        { "ladybug", "🐞" },
    };
    return table;
}

QString avatarEmoji(const std::optional<QString> &code)
{
    static const QHash<QString, QString> byCode = [] {
        QHash<QString, QString> h;
        for (const auto &[c, e] : avatarEmojis())
            h.insert(c, e);
        return h;
    }();
    return byCode.value(code.value_or(QString()), QStringLiteral("🧑"));
}

QPair<QColor, QColor> frameColors(const std::optional<QString> &code)
{
    const QString c = code.value_or(QStringLiteral("default"));
    for (const FrameRow &row : kFrames)
        if (c == QLatin1String(row.code))
            return { QColor::fromRgba(row.first), QColor::fromRgba(row.second) };
    return { QColor::fromRgba(kFrames[0].first), QColor::fromRgba(kFrames[0].second) };
}

const QList<QString> &frameCodes()
{
    static const QList<QString> codes = [] {
        QList<QString> out;
        for (const FrameRow &row : kFrames)
            out << QString::fromLatin1(row.code);
        return out;
    }();
    return codes;
}

QLinearGradient frameGradient(const std::optional<QString> &code, const QRectF &box)
{
    const auto [first, second] = frameColors(code);
    QLinearGradient g(box.topLeft(), box.bottomRight());
    g.setColorAt(0, first);
    g.setColorAt(1, second);
    g.setSpread(QGradient::PadSpread);
    return g;
}

FramedAvatar::FramedAvatar(const FramedAvatarArgs &args, QWidget *parent)
    : QWidget(parent)
    , m_args(args)
    , m_emoji(avatarEmoji(args.avatarKey))
    , m_frame(frameColors(args.frameCode))
{
    setObjectName(QStringLiteral("framedAvatar"));
    setFixedSize(args.size, args.size);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    if (args.photoUrl && !args.photoUrl->isEmpty()) {
        const QString address = *args.photoUrl;
        // An address with another scheme ends here with the emoji; the picture kept under the user
        // id is tried only when there is no photo address at all.
        if (!hasWebScheme(QUrl(address)))
            return;
        // This call also starts the download when the file is missing or old. An old file is shown
        // as it is, and this avatar does not listen for its refresh.
        const ImageSource source = cachedImageProvider(address);
        if (source.kind == ImageSource::Kind::file) {
            loadPicture(source.file);
            return;
        }
        if (const auto file = ImageDiskCache::fileFor(address)) {
            // The cache's own download serves this avatar once it has landed.
            const QString path = *file;
            connect(&ImageDiskCacheEvents::instance(), &ImageDiskCacheEvents::fetched, this,
                [this, address, path](const QString &done, bool ok) {
                    // The signal goes out for every address, so others are filtered out, and an
                    // avatar that already has its picture does not load it again.
                    if (done == address && ok && m_picture.isNull())
                        loadPicture(path);
                });
            return;
        }
        // Without a cache folder the picture comes straight from the network this time.
        static QNetworkAccessManager *network = new QNetworkAccessManager;
        QNetworkReply *reply = network->get(QNetworkRequest(source.url));
        // As a child of the avatar the reply is deleted with it, so a closed screen leaves no
        // transfer behind.
        reply->setParent(this);
        connect(reply, &QNetworkReply::finished, this, [this, reply] {
            reply->deleteLater();
            if (reply->error() != QNetworkReply::NoError)
                return;
            QPointer<FramedAvatar> self(this);
            // The task object goes at the end of this lambda, but a QCoro task starts at once and
            // runs to its end without it.
            auto decoding = decodeInto(self, reply->readAll());
        });
        return;
    }
    if (const auto file = LegacyAvatars::fileFor(args.userId))
        loadPicture(*file);
}

void FramedAvatar::loadPicture(const QString &file)
{
    QPointer<FramedAvatar> self(this);
    auto loading = loadInto(self, file, [self](QImage image) {
        if (!self)
            return;
        self->m_picture = std::move(image);
        self->update();
    });
}

void FramedAvatar::setPicture(const QImage &picture)
{
    m_picture = picture;
    update();
}

// The face drawn once into a picture of the widget's pixel density: an emoji face is shared by
// every avatar with the same frame, emoji, size and theme (a board shows the same few in every row);
// a photo's face is kept by its avatar until the photo changes.
QPixmap FramedAvatar::face(qreal dpr) const
{
    const bool dark = appPalette().isDark;
    // Whatever changes an emoji face has to be part of this key. The theme enters through its text
    // colour, written in hex.
    const QString key = QStringLiteral("framedAvatar/%1/%2/%3/%4/%5")
                            .arg(m_args.size)
                            .arg(dpr)
                            .arg(m_args.frameCode.value_or(QString()), m_emoji)
                            .arg(appPalette().text.rgba(), 0, 16);
    // Zero stands for the emoji face; a photo is told apart by its cacheKey(), which changes with
    // the image's content.
    const qint64 picture = m_picture.isNull() ? 0 : m_picture.cacheKey();
    return kit::drawnFace(key, picture, m_face, QSize(m_args.size, m_args.size), dpr, [&](QPainter &p) {
        const QRectF box(0, 0, m_args.size, m_args.size);
        p.setPen(Qt::NoPen);
        p.setBrush(frameGradient(m_args.frameCode, box));
        p.drawEllipse(box);
        // At size 40 the ring is 1 + 1.8 = 2.8 wide, which leaves a plate 34.4 across.
        const qreal ring = ringWidth(m_args.size);
        const QRectF plate = box.adjusted(ring, ring, -ring, -ring);
        p.setBrush(dark ? QColor(0xFF131F24) : QColor(Qt::white));
        p.drawEllipse(plate);
        if (!m_picture.isNull()) {
            QPainterPath clip;
            clip.addEllipse(plate);
            p.setClipPath(clip);
            // Cropped to fill the plate.
            const QSizeF img = m_picture.size();
            // The larger ratio wins so the picture covers the plate both ways. A 200 × 100 photo
            // on a 34.4 plate gets max(0.172, 0.344), becomes 68.8 × 34.4 and loses 17.2 on each
            // side to the clip.
            const qreal scale = std::max(plate.width() / img.width(), plate.height() / img.height());
            QRectF target(0, 0, img.width() * scale, img.height() * scale);
            target.moveCenter(plate.center());
            p.drawImage(target, m_picture);
            return;
        }
        QFont f = kit::font(1);
        // QFont takes only pixel sizes above zero, hence the floor of 1: size 40 gives int(18.4) =
        // 18, while size 2 would give 0.
        f.setPixelSize(std::max(1, int(0.46 * m_args.size)));
        p.setFont(f);
        p.setPen(appPalette().text);
        p.drawText(plate, Qt::AlignCenter, m_emoji);
    });
}

void FramedAvatar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // The density is asked at each paint, so after a move to a screen with another one the face is
    // requested for that density.
    p.drawPixmap(QPointF(0, 0), face(devicePixelRatioF()));
}

void installFramedAvatar()
{
    setFramedAvatarFactory([](const FramedAvatarArgs &args) -> QWidget * { return new FramedAvatar(args); });
}
