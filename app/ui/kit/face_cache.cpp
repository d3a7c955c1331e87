/*
 * Returns a finished avatar picture from one of two stores, drawing it only on a miss.
 */
#include "ui/kit/face_cache.h"

#include <QPainter>
#include <QPixmapCache>

namespace kit {

QPixmap drawnFace(const QString &key, qint64 photo, KeptFace &kept, QSize size, qreal dpr,
                  const std::function<void(QPainter &)> &paint)
{
    QPixmap pixmap;
    // Neither lookup compares size or dpr, so key must tell them apart.
    if (photo == 0) {
        if (QPixmapCache::find(key, &pixmap))
            return pixmap;
    } else if (kept.key == key && kept.photo == photo) {
        return kept.pixmap;
    }
    pixmap = QPixmap(size * dpr);
    pixmap.setDevicePixelRatio(dpr);
    pixmap.fill(Qt::transparent);
    {
        // The block ends the painter before the pixmap is copied into a store.
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        paint(p);
    }
    if (photo == 0)
        QPixmapCache::insert(key, pixmap);
    else
        kept = KeptFace { pixmap, key, photo };
    return pixmap;
}

} // namespace kit
