#pragma once

#include "ui/kit/avatars.h"

#include <QColor>
#include <QImage>
#include <QLinearGradient>
#include <QPair>
#include <QRectF>
#include <QString>
#include <QWidget>
#include <optional>

// The avatar codes and frame codes every drawing of a user's avatar reads.

// The emoji of an avatar code; the default one (🧑) for a missing code or one the table lacks.
QString avatarEmoji(const std::optional<QString> &code);
// The table itself, in the order it is listed (code, emoji).
const QList<QPair<QString, QString>> &avatarEmojis();
// The two colours of a frame code; the default pair for a missing code or one the table lacks.
QPair<QColor, QColor> frameColors(const std::optional<QString> &code);
const QList<QString> &frameCodes();
// The frame's diagonal gradient over a box, first colour at the top-left corner.
QLinearGradient frameGradient(const std::optional<QString> &code, const QRectF &box);

// A round plate inside a ring of the frame's gradient (1 + 0.045 × size wide), showing the photo
// (through the photo cache), else the kept picture of the user, else the avatar's emoji at
// 0.46 × size. A picture that cannot be loaded leaves the emoji.
class FramedAvatar : public QWidget {
    Q_OBJECT
public:
    explicit FramedAvatar(const FramedAvatarArgs &args, QWidget *parent = nullptr);
    QString emoji() const { return m_emoji; }
    QPair<QColor, QColor> frame() const { return m_frame; }
    bool showsPicture() const { return !m_picture.isNull(); }
    static qreal ringWidth(int size) { return 1 + 0.045 * size; }
    // The decoded photo or kept picture, once it is there.
    void setPicture(const QImage &picture);

protected:
    void paintEvent(QPaintEvent *) override;

private:
    void loadPicture(const QString &file);
    QPixmap face(qreal dpr) const;
    FramedAvatarArgs m_args;
    QString m_emoji;
    QPair<QColor, QColor> m_frame;
    QImage m_picture;
    mutable kit::KeptFace m_face;
};

// Makes every framed avatar of the app a FramedAvatar (the boot calls it).
void installFramedAvatar();
