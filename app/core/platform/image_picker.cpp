/*
 * Lets the user choose a file and returns its picture bytes. pick() waits for the dialog, then
 * runs readAndScale() on a worker, which loads the file and passes the bytes to scaleImageBytes().
 * An empty result from that step is read by output mode: OwnFormat hands on the original bytes,
 * Jpeg fails. A test function, when set, replaces the whole path.
 */
#include "core/platform/image_picker.h"

#include "core/platform/file_selector.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QtConcurrent/QtConcurrentRun>
#include <QCoroFuture>

namespace {

ImagePicker::PickFunction &pickOverride()
{
    static ImagePicker::PickFunction function;
    return function;
}

// The flag is separate from the bytes because an empty file handed on under OwnFormat still counts
// as read.
struct ReadResult {
    bool ok = false;
    QByteArray bytes;
};

QByteArray encode(const QImage &image, const QByteArray &format, int quality)
{
    QByteArray out;
    QBuffer buffer(&out);
    if (!buffer.open(QIODevice::WriteOnly))
        return {};
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    if (!writer.write(image))
        return {};
    return out;
}

ReadResult readAndScale(const QString &path, const ImagePicker::Request &request)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return {};
    const QByteArray scaled = ImagePicker::scaleImageBytes(bytes, request);
    if (!scaled.isEmpty())
        return {true, scaled};
    if (request.output == ImagePicker::Output::OwnFormat)
        return {true, bytes};
    return {};
}

} // namespace

QByteArray ImagePicker::scaleImageBytes(const QByteArray &bytes, const Request &request)
{
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return {};
    QImageReader reader(&buffer);
    // Applies the stored orientation to the pixels. The fresh image carries no orientation tag, so
    // without this a turned photo would come out sideways.
    reader.setAutoTransform(true);
    const QByteArray format = reader.format().toLower();
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty())
        return {};
    const int longer = std::max(size.width(), size.height());
    // A zero or negative limit is treated as 1, which keeps the scale factor positive.
    const int maxSide = std::max(1, request.maxSide);

    if (request.output == Output::OwnFormat) {
        // Empty here means "keep the original": the format is not one that is written back, or the
        // picture already fits the box.
        const bool known = format == "jpeg" || format == "jpg" || format == "png" || format == "webp";
        if (!known || longer <= maxSide)
            return {};
    }
    if (longer > maxSide) {
        // A 4000 x 3000 picture with maxSide 1280 gets the factor 0.32 and becomes 1280 x 960. The
        // lower bound of 1 matters for thin pictures: 4000 x 1 would otherwise round to a height
        // of 0.
        const double factor = double(maxSide) / double(longer);
        reader.setScaledSize(QSize(std::max(1, int(std::lround(size.width() * factor))),
                                   std::max(1, int(std::lround(size.height() * factor)))));
    }
    QImage image = reader.read();
    if (image.isNull())
        return {};
    // The picture alone goes out: a decoded image keeps the file's comments and text chunks
    // (a place, a name), which the writers would store again; a fresh image holds none.
    QImage fresh(image.size(), request.output == Output::Jpeg || !image.hasAlphaChannel() ? QImage::Format_RGB32
                                                                                      : QImage::Format_ARGB32);
    // JPEG has no transparency: lay the picture on white rather than on black.
    fresh.fill(request.output == Output::Jpeg || !image.hasAlphaChannel() ? QColor(Qt::white) : QColor(Qt::transparent));
    QPainter painter(&fresh);
    painter.drawImage(0, 0, image);
    painter.end();
    if (request.output == Output::Jpeg)
        return encode(fresh, "jpeg", request.quality);
    return encode(fresh, format == "jpg" ? QByteArray("jpeg") : format, request.quality);
}

QCoro::Task<std::optional<QByteArray>> ImagePicker::pick(Request request)
{
    if (pickOverride())
        co_return co_await pickOverride()(request);
    std::optional<QString> path;
    try {
        FileSelector::Options options;
        options.title = request.title;
        path = co_await FileSelector::openFile(options);
    } catch (...) {
        // Whatever the dialog throws becomes Failed, so the caller need not know about channel
        // errors.
        throw Failed{QStringLiteral("picker")};
    }
    if (!path)
        co_return std::nullopt;
    // The path and request are copied for the worker, so it does not depend on this coroutine's
    // variables.
    const ReadResult result = co_await QtConcurrent::run(readAndScale, *path, request);
    if (!result.ok)
        throw Failed{QStringLiteral("unreadable")};
    co_return result.bytes;
}

void ImagePicker::setPickFunctionForTests(PickFunction function)
{
    pickOverride() = std::move(function);
}
