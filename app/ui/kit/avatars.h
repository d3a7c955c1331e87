#pragma once

#include "ui/kit/face_cache.h"

#include <QColor>
#include <QImage>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

class QNetworkReply;
class QPainter;

// The first character of a trimmed name (a whole character, surrogate pairs kept) in upper
// case; "?" for an empty name.
QString avatarInitial(const QString &name);

// What a framed avatar (a chosen emoji avatar in a coloured frame, or a kept picture) is drawn
// from. The profile screens install the real element; until then a plain round picture stands in.
struct FramedAvatarArgs {
    std::optional<QString> avatarKey;
    std::optional<QString> frameCode;
    std::optional<QString> photoUrl;
    int size = 40;
    std::optional<qint64> userId;
};
using FramedAvatarFactory = std::function<QWidget *(const FramedAvatarArgs &)>;
void setFramedAvatarFactory(FramedAvatarFactory factory);

// Opens a user's profile; installed by the boot (none: taps do nothing).
void setProfileOpener(std::function<void(QWidget *context, qint64 userId)> opener);

// Shows a child that stands for a user; a tap anywhere on it (transparent parts too) opens that
// user's profile. No id, an id below 1 or the signed-in user's own id leave the child inert. The
// app state is read once, when the link is made: signing in later does not change it.
class UserLink : public QWidget {
    Q_OBJECT
public:
    UserLink(std::optional<qint64> userId, QWidget *child, QWidget *parent = nullptr);
    QWidget *child() const { return m_child; }
    bool isTappable() const { return m_tappable; }
    // Whether a link for this id reacts to taps, by the signed-in user now.
    static bool opensFor(std::optional<qint64> userId);
    // Opens the profile for the id from the context (through the installed opener).
    static void profileRoute(QWidget *context, qint64 userId);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *) override;

private:
    std::optional<qint64> m_userId;
    QWidget *m_child;
    bool m_tappable;
};

// The installed framed avatar (or the plain stand-in) inside a UserLink for args.userId.
QWidget *makeFramedAvatar(const FramedAvatarArgs &args, QWidget *parent = nullptr);

// A round avatar: the photo (through the disk cache) over the initial, or the framed avatar for
// an avatar key or a kept picture; optionally inside a ring. A tap opens the user's profile
// (not for the signed-in user or without an id).
class UserAvatar : public QWidget {
    Q_OBJECT
public:
    UserAvatar(QString name, std::optional<QString> photoUrl, int size, std::optional<QColor> ringColor = std::nullopt,
               std::optional<QString> avatarKey = std::nullopt, std::optional<QString> frameCode = std::nullopt,
               std::optional<qint64> userId = std::nullopt, QWidget *parent = nullptr);
    QString initial() const { return m_initial; }
    bool isFramed() const { return m_framed != nullptr; }
    bool hasPhoto() const { return !m_photo.isNull(); }
    bool opensProfile() const;

protected:
    void paintEvent(QPaintEvent *) override;
    void mouseReleaseEvent(QMouseEvent *) override;

private:
    friend class PersonAvatar;
    void loadPhoto(const QString &address, bool throughCache);
    QRectF circle() const;
    QPixmap face(qreal dpr) const;
    // The ring, when the avatar has one, around the widget's edge.
    void paintRing(QPainter &p) const;
    QString m_initial;
    int m_size;
    std::optional<QColor> m_ring;
    std::optional<qint64> m_userId;
    QColor m_color;
    bool m_person = false;
    QWidget *m_framed = nullptr;
    QImage m_photo;
    mutable kit::KeptFace m_face;
};

// Like UserAvatar, in a given colour (default accent2), with a thin border, the photo straight
// from the network and no ring.
class PersonAvatar : public UserAvatar {
    Q_OBJECT
public:
    PersonAvatar(QString name, std::optional<QString> photoUrl, int size, std::optional<QColor> color = std::nullopt,
                 std::optional<QString> avatarKey = std::nullopt, std::optional<QString> frameCode = std::nullopt,
                 std::optional<qint64> userId = std::nullopt, QWidget *parent = nullptr);
};
