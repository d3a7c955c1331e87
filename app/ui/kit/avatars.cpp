/*
 * Draws round user avatars and turns taps on them into profile openings. The constructor settles
 * which face an avatar gets: a framed child widget, a photo, or the first letter of the name,
 * which also stands in until a photo arrives and stays if none does. The framed element and the
 * action behind a tap come from two process-wide hooks, read at the moment of use, so the factory
 * has to be installed before the avatars that should use it are built. Taps from either widget
 * class end in UserLink::profileRoute, after UserLink::opensFor has decided whether the id reacts.
 */
#include "ui/kit/avatars.h"

#include "core/app_paths.h"
#include "core/legacy_avatars.h"
#include "core/web_address.h"
#include "state/app_state.h"
#include "ui/kit/face_cache.h"
#include "ui/kit/image_disk_cache.h"
#include "ui/kit/kit_style.h"
#include "ui/theme/palette.h"

#include <QMouseEvent>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {
FramedAvatarFactory &framedFactory()
{
    // Built on the first call, so the setter may run before any avatar exists. An empty function
    // means that nothing is installed, and callers test for that.
    static FramedAvatarFactory f;
    return f;
}

std::function<void(QWidget *, qint64)> &profileOpener()
{
    static std::function<void(QWidget *, qint64)> f;
    return f;
}

QNetworkAccessManager &photoNetwork()
{
    // One manager shared by the avatars that download for themselves. It is never deleted, so its
    // destructor does not run among the statics at exit, after the application object is gone.
    static QNetworkAccessManager *nam = new QNetworkAccessManager;
    return *nam;
}

// Until the profile screens install theirs: the kept picture or the photo in a circle.
class PlainFramedAvatar : public QWidget {
public:
    PlainFramedAvatar(const FramedAvatarArgs &args, QWidget *parent) : QWidget(parent)
    {
        setFixedSize(args.size, args.size);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // Without a kept file, or when loading it fails, m_image stays null and paintEvent leaves
        // just the tinted disc.
        if (const auto file = LegacyAvatars::fileFor(args.userId))
            m_image.load(*file);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        const Palette &pal = appPalette();
        QPainterPath clip;
        clip.addEllipse(QRectF(rect()));
        p.fillPath(clip, kit::alpha(pal.accent2, 0.14));
        if (!m_image.isNull()) {
            // The clip cuts the picture to the disc. The picture is stretched to the widget's
            // square, so one that is not square loses its proportions.
            p.setClipPath(clip);
            p.drawImage(QRectF(rect()), m_image);
        }
    }

private:
    QImage m_image;
};
} // namespace

void setFramedAvatarFactory(FramedAvatarFactory factory) { framedFactory() = std::move(factory); }
void setProfileOpener(std::function<void(QWidget *, qint64)> opener) { profileOpener() = std::move(opener); }

QString avatarInitial(const QString &name)
{
    const QString t = name.trimmed();
    if (t.isEmpty())
        return QStringLiteral("?");
    // Characters outside the basic plane take two QChars; cutting after the first would leave half
    // a character. A lone surrogate counts as one.
    const int n = t.at(0).isHighSurrogate() && t.size() > 1 && t.at(1).isLowSurrogate() ? 2 : 1;
    return t.left(n).toUpper();
}

UserAvatar::UserAvatar(QString name, std::optional<QString> photoUrl, int size, std::optional<QColor> ringColor,
                       std::optional<QString> avatarKey, std::optional<QString> frameCode,
                       std::optional<qint64> userId, QWidget *parent)
    : QWidget(parent), m_initial(avatarInitial(name)), m_size(size), m_ring(ringColor), m_userId(userId),
      m_color(appPalette().accent)
{
    // A ring adds 4.5 px per side: 2 for its line and 2.5 of gap. Size 40 gives 49 with a ring and
    // 40 without.
    const int outer = m_ring ? size + 2 * (2.5 + 2) : size;
    setFixedSize(outer, outer);
    setAccessibleName(name.trimmed());
    // A framed face wins over the photo: the address is then just handed on in the args, and this
    // widget loads nothing itself. An empty key counts as no key.
    const bool framed = (avatarKey && !avatarKey->isEmpty()) || LegacyAvatars::assetFor(userId).has_value();
    if (framed) {
        FramedAvatarArgs args{avatarKey, frameCode, photoUrl, size, userId};
        // The factory must return a widget, as the pointer is used at once. From here on a
        // non-null m_framed is what marks the avatar as framed.
        m_framed = framedFactory() ? framedFactory()(args) : new PlainFramedAvatar(args, nullptr);
        m_framed->setParent(this);
        // Lets the release fall through to this widget, whose mouseReleaseEvent opens the profile.
        m_framed->setAttribute(Qt::WA_TransparentForMouseEvents);
        // Whole pixels: with a ring at size 40 this is (49 - 40) / 2 = 4.
        const int off = (outer - size) / 2;
        m_framed->setGeometry(off, off, size, size);
    } else if (photoUrl && !photoUrl->isEmpty()) {
        loadPhoto(*photoUrl, true);
    }
    if (opensProfile())
        setCursor(Qt::PointingHandCursor);
}

bool UserAvatar::opensProfile() const
{
    return UserLink::opensFor(m_userId);
}

bool UserLink::opensFor(std::optional<qint64> userId)
{
    if (!userId || *userId < 1)
        return false;
    // With nobody signed in, any id from 1 up opens.
    const auto &user = readAppState().user();
    return !(user && user->id() == *userId);
}

void UserLink::profileRoute(QWidget *context, qint64 userId)
{
    if (profileOpener())
        profileOpener()(context, userId);
}

UserLink::UserLink(std::optional<qint64> userId, QWidget *child, QWidget *parent)
    : QWidget(parent)
    , m_userId(userId)
    , m_child(child)
    , m_tappable(opensFor(userId))
{
    setObjectName(QStringLiteral("userLink"));
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(child);
    if (m_tappable) {
        setCursor(Qt::PointingHandCursor);
        // Taps on the child's own controls (an avatar that would handle them) land here too.
        child->installEventFilter(this);
        // This reaches the descendants that exist now; a control added to the child later would
        // keep its taps. The child itself stays open to the mouse, because the filter has to see
        // its releases.
        for (QWidget *w : child->findChildren<QWidget *>())
            w->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
}

bool UserLink::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_child && event->type() == QEvent::MouseButtonRelease) {
        auto *e = static_cast<QMouseEvent *>(event);
        // The filter is installed for tappable links only, so m_userId holds a value here. A
        // release dragged off the child opens nothing.
        if (e->button() == Qt::LeftButton && m_child->rect().contains(e->position().toPoint()))
            profileRoute(this, *m_userId);
        // Consumed whatever the button or position: the child's own release handler (UserAvatar
        // has one) does not run as well, so one tap opens one profile.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void UserLink::mouseReleaseEvent(QMouseEvent *e)
{
    // Takes releases that the child did not get, such as those on the area around it. m_tappable
    // implies that m_userId is set.
    if (m_tappable && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        profileRoute(this, *m_userId);
}

QWidget *makeFramedAvatar(const FramedAvatarArgs &args, QWidget *parent)
{
    QWidget *inner = framedFactory() ? framedFactory()(args) : new PlainFramedAvatar(args, nullptr);
    // PlainFramedAvatar shuts the mouse out in its constructor. It is let in again here so that
    // the link's event filter sees the taps.
    inner->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    auto *link = new UserLink(args.userId, inner, parent);
    link->setFixedSize(args.size, args.size);
    return link;
}

// Finds the photo by one of three routes: a file already in the cache, a wait for the cache's
// running download, or a download of its own. When a route fails, m_photo stays null and the
// initial remains.
void UserAvatar::loadPhoto(const QString &address, bool throughCache)
{
    QUrl url(address);
    if (throughCache) {
        const ImageSource source = cachedImageProvider(address);
        // A cached file that cannot be decoded is not fetched again. No update() is needed, since
        // the constructor is the caller on this route.
        if (source.kind == ImageSource::Kind::file) {
            QImage img(source.file);
            if (!img.isNull())
                m_photo = img;
            return;
        }
        url = source.url;
        if (const auto file = ImageDiskCache::fileFor(address)) {
            // The download the provider started serves this build too: one download per address.
            const QString path = *file;
            connect(&ImageDiskCacheEvents::instance(), &ImageDiskCacheEvents::fetched, this,
                    [this, address, path](const QString &done, bool ok) {
                        // The signal is shared by the waiting avatars, so results for other
                        // addresses are dropped, as are failures and repeats once a photo is
                        // there.
                        if (done != address || !ok || !m_photo.isNull())
                            return;
                        QImage img(path);
                        if (!img.isNull()) {
                            m_photo = img;
                            update();
                        }
                    });
            return;
        }
    }
    if (!hasWebScheme(url))
        return;
    QNetworkReply *reply = photoNetwork().get(QNetworkRequest(url));
    // Makes the reply go away with the avatar instead of staying with the shared manager.
    reply->setParent(this);
    QPointer<UserAvatar> self(this);
    connect(reply, &QNetworkReply::finished, this, [self, reply] {
        // Comes before the checks, so failed replies are released too. It is deferred because the
        // reply is still emitting finished here.
        reply->deleteLater();
        if (!self || reply->error() != QNetworkReply::NoError)
            return;
        QImage img;
        // An image that cannot be decoded leaves the initial in place.
        if (img.loadFromData(reply->readAll())) {
            self->m_photo = img;
            self->update();
        }
    });
}

QRectF UserAvatar::circle() const
{
    // Centred, so a ring leaves room around it: size 40 in a 49 px widget runs from 4.5 to 44.5.
    QRectF r(0, 0, m_size, m_size);
    r.moveCenter(QRectF(rect()).center());
    return r;
}

void UserAvatar::paintRing(QPainter &p) const
{
    if (!m_ring)
        return;
    p.setPen(QPen(*m_ring, 2));
    p.setBrush(Qt::NoBrush);
    // Inset by half the pen's width, so the 2 px line stays inside the widget.
    p.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
}

// The avatar drawn once into a picture of the widget's pixel density: an initial's face is shared by
// every avatar of the same look (a list shows the same few letters in many rows); a photo's face is
// kept by its avatar until the photo changes. Blitting it costs a fraction of filling and stroking
// the circles anew on every frame.
QPixmap UserAvatar::face(qreal dpr) const
{
    const QFont initialFont = kit::font(0.4 * m_size, 900);
    // The key must name whatever changes an initial's look; a new visual property has to be added
    // here or avatars would share a wrong face. No ring is written as 0, and the width still tells
    // it from a ring of colour 0. The initial and the font go in by one call, so a percent sign in
    // the name is not read as a placeholder.
    const QString key = QStringLiteral("userAvatar/%1/%2/%3/%4/%5/%6/%7/%8")
                            .arg(m_size)
                            .arg(width())
                            .arg(dpr)
                            .arg(m_ring ? m_ring->rgba() : 0, 0, 16)
                            .arg(m_color.rgba(), 0, 16)
                            .arg(int(m_person))
                            .arg(m_initial, initialFont.key());
    return kit::drawnFace(key, m_photo.isNull() ? 0 : m_photo.cacheKey(), m_face, size(), dpr, [&](QPainter &p) {
        const QRectF c = circle();
        paintRing(p);
        QPainterPath clip;
        clip.addEllipse(c);
        p.fillPath(clip, kit::alpha(m_color, 0.14));
        if (m_photo.isNull()) {
            p.setFont(initialFont);
            p.setPen(m_color);
            p.drawText(c, Qt::AlignCenter, m_initial);
        } else {
            // The clip has to end before the border below is stroked, or it would cut off the
            // outer half of that line.
            p.save();
            p.setClipPath(clip);
            // Cover the circle, cropping the longer side.
            const QSizeF scaled = QSizeF(m_photo.size()).scaled(c.size(), Qt::KeepAspectRatioByExpanding);
            // A 200 × 100 photo in a 40 px circle is scaled to 80 × 40; centring it cuts 20 px on
            // the left and on the right.
            QRectF target(QPointF(), scaled);
            target.moveCenter(c.center());
            p.drawImage(target, m_photo);
            p.restore();
        }
        if (m_person)
            p.strokePath(clip, QPen(kit::alpha(m_color, 0.4), 1));
    });
}

void UserAvatar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (m_framed) {
        // The framed face is a child of its own; only the ring is this widget's.
        p.setRenderHint(QPainter::Antialiasing);
        paintRing(p);
        return;
    }
    p.drawPixmap(QPointF(0, 0), face(devicePixelRatioF()));
}

void UserAvatar::mouseReleaseEvent(QMouseEvent *e)
{
    // Asked anew at the release, so signing in after construction counts here, unlike in a
    // UserLink. The cursor shape keeps the answer from construction.
    if (e->button() == Qt::LeftButton && opensProfile() && rect().contains(e->position().toPoint()))
        UserLink::profileRoute(this, *m_userId);
}

// The base gets no photo address, because it would load through the disk cache. It still decides
// whether the avatar is framed, and that must be known before the photo is requested here.
PersonAvatar::PersonAvatar(QString name, std::optional<QString> photoUrl, int size, std::optional<QColor> color,
                           std::optional<QString> avatarKey, std::optional<QString> frameCode,
                           std::optional<qint64> userId, QWidget *parent)
    : UserAvatar(std::move(name), std::nullopt, size, std::nullopt, avatarKey, frameCode, userId, parent)
{
    m_person = true;
    m_color = color.value_or(appPalette().accent2);
    if (!m_framed && photoUrl && !photoUrl->isEmpty())
        loadPhoto(*photoUrl, false);
}
