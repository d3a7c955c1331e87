#pragma once

#include "ui/kit/chat_send_button.h"

#include "ui/kit/app_bar.h"

#include <QAbstractButton>
#include <QByteArray>
#include <QCoroTask>
#include <QImage>
#include <QMargins>
#include <QPointF>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

// A picture attached to a support ticket or reply: the encoded bytes as they will be uploaded,
// and their kind ("jpg", "png" or "webp"), found from the bytes.
struct SupportImage {
    QByteArray bytes;
    QString kind;
    // The upload's file name: "photo." and the kind.
    QString fileName() const { return QStringLiteral("photo.") + kind; }
};

// Sizes of the encoded picture, in bytes.
inline constexpr qsizetype kSupportImageMinBytes = 12;
inline constexpr qsizetype kSupportImageShrinkAbove = 1572864;
inline constexpr qsizetype kSupportImageMaxBytes = 5242880;
inline constexpr int kSupportImageMaxSide = 1600;

// "jpg", "png" or "webp" from the first bytes alone (the file's name plays no part); none for
// anything else and for fewer than 12 bytes.
std::optional<QString> supportImageKind(const QByteArray &bytes);

// The picture at most 1600 on its longer side, as PNG, when that is smaller than the bytes
// given; none keeps the bytes. The size comes from the header and the picture is decoded at the
// smaller size (within the reader's allocation limit), so the full picture is never held.
// Runs on any thread.
struct ShrunkImage {
    QByteArray bytes;
    QString kind;
};
std::optional<ShrunkImage> shrinkSupportImage(const QByteArray &bytes);

// Lets the user choose one picture (scaled to 1600 × 1600 at quality 85 by the picker), checks its
// kind and size, shrinks a large one on a worker. None when there is nothing to attach; every
// refusal is an error toast on the context (while it is still shown).
QCoro::Task<std::optional<SupportImage>> pickSupportImage(QWidget *context);

// Whether a message's picture may be loaded from the address: http and https only, so a file: or
// network-share address never reads local files or reaches another host's share.
bool isLoadableSupportImageAddress(const QString &address);

class QVBoxLayout;

// Keeps a box's preview of the attachment in step with it: built again (inside the margins) when
// the picture changes, removed without one; its remove button is disabled while sending.
void syncSupportPreview(QVBoxLayout *box, QWidget *&preview, const std::optional<SupportImage> &attachment,
    bool sending, const QMargins &margins, std::function<void()> onRemove);

// The composer's attach button (attach-file icon, muted); disabled without an action.
class SupportAttachButton : public IconButton {
    Q_OBJECT
public:
    explicit SupportAttachButton(std::function<void()> action, QWidget *parent = nullptr);
};

// A small square thumbnail of the attached picture with a round remove button on its top right
// corner; the remove button is disabled without an action. Decoded small, on a worker.
class SupportImagePreview : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSide = 72;
    SupportImagePreview(const SupportImage &image, std::function<void()> onRemove, QWidget *parent = nullptr);
    QAbstractButton *removeButton() const { return m_remove; }
    bool hasThumbnail() const { return !m_thumb.isNull(); }
    QSize sizeHint() const override { return { kSide + 6, kSide + 6 }; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QCoro::Task<void> decode(QByteArray bytes);
    QImage m_thumb;
    QAbstractButton *m_remove;
};

// Loads a message's picture for a widget: only from http(s) addresses, through the image cache
// (or the network), decoded on a worker. done gets a null image when it cannot be shown.
void loadSupportImage(QWidget *owner, const QString &address, std::function<void(const QImage &)> done);

// The picture of a message: cropped into a box of 96 to 220 on each side with rounded corners; a
// small ring while it loads, the broken-image icon when it cannot. A tap opens the viewer.
class SupportMessageImage : public QAbstractButton {
    Q_OBJECT
public:
    enum class Shown { loading, image, broken };
    explicit SupportMessageImage(QString address, QWidget *parent = nullptr);
    Shown shown() const { return m_shown; }
    QString address() const { return m_address; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    void show(const QImage &image);
    QString m_address;
    QImage m_image;
    Shown m_shown = Shown::loading;
};

// The full-screen picture: black, a close button in the bar, zoom with the wheel, move by
// dragging; Escape and the close button close it.
class SupportImageViewer : public QWidget {
    Q_OBJECT
public:
    explicit SupportImageViewer(QString address, QWidget *parent = nullptr);
    SupportMessageImage::Shown shown() const { return m_shown; }
    qreal zoom() const { return m_zoom; }
    QPointF offset() const { return m_offset; }
    void closeViewer();

protected:
    void paintEvent(QPaintEvent *) override;
    void keyPressEvent(QKeyEvent *) override;
    void wheelEvent(QWheelEvent *) override;
    void mousePressEvent(QMouseEvent *) override;
    void mouseMoveEvent(QMouseEvent *) override;
    void mouseReleaseEvent(QMouseEvent *) override;
    void showEvent(QShowEvent *) override;

private:
    QRectF pictureRect() const;
    QString m_address;
    QImage m_image;
    SupportMessageImage::Shown m_shown = SupportMessageImage::Shown::loading;
    qreal m_zoom = 1.0;
    QPointF m_offset;
    std::optional<QPointF> m_drag;
    IconButton *m_close;
};

