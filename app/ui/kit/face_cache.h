#pragma once

#include <QPixmap>
#include <QSize>
#include <QString>
#include <functional>

class QPainter;

namespace kit {

// The face a photo-less avatar shares with every avatar of the same look is kept in the pixmap
// cache; one with a photo is kept by its own avatar until the photo (or the look) changes.
struct KeptFace {
    QPixmap pixmap;
    QString key;
    qint64 photo = 0;
};

// A face of that size, drawn once by paint (on a transparent picture of the given pixel density,
// antialiased) and blitted after: shared under key when photo is 0, else kept in kept for that
// photo's cache key. Key holds everything the face shows besides the photo.
QPixmap drawnFace(const QString &key, qint64 photo, KeptFace &kept, QSize size, qreal dpr,
                  const std::function<void(QPainter &)> &paint);

} // namespace kit
