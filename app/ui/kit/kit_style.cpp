#include "ui/kit/kit_style.h"

#include "core/app_paths.h"
#include "ui/app_fonts.h"

#include <QCoroTask>
#include <QFile>
#include <QHash>
#include <QPainter>
#include <QSvgRenderer>

namespace kit {

QColor alpha(const QColor &c, qreal fraction)
{
    QColor out = c;
    out.setAlphaF(qBound(0.0, c.alphaF() * fraction, 1.0));
    return out;
}

QColor blend(const QColor &a, const QColor &b)
{
    const qreal aa = a.alphaF();
    const qreal ba = b.alphaF() * (1 - aa);
    const qreal outA = aa + ba;
    if (outA <= 0)
        return QColor(0, 0, 0, 0);
    auto mix = [&](qreal x, qreal y) { return (x * aa + y * ba) / outA; };
    QColor out;
    out.setRgbF(mix(a.redF(), b.redF()), mix(a.greenF(), b.greenF()), mix(a.blueF(), b.blueF()), outA);
    return out;
}

QFont font(qreal pointSize, int weight)
{
    QFont f = AppFonts::font(pointSize);
    f.setWeight(QFont::Weight(qBound(100, weight, 900)));
    return f;
}

namespace {
QHash<QString, QByteArray> &iconSources()
{
    static QHash<QString, QByteArray> cache;
    return cache;
}

QByteArray iconSource(const QString &name)
{
    auto &cache = iconSources();
    auto it = cache.find(name);
    if (it == cache.end()) {
        QFile file(AppPaths::assetPath(QStringLiteral("icons/") + name + QStringLiteral(".svg")));
        it = cache.insert(name, file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
    }
    return *it;
}
} // namespace

bool hasIcon(const QString &name) { return !iconSource(name).isEmpty(); }

void paintIcon(QPainter &p, const QRectF &rect, const QString &name, const QColor &color)
{
    QByteArray svg = iconSource(name);
    if (svg.isEmpty())
        return;
    svg.replace("currentColor", color.name(QColor::HexRgb).toLatin1());
    QSvgRenderer renderer(svg);
    p.save();
    p.setOpacity(p.opacity() * color.alphaF());
    renderer.render(&p, rect);
    p.restore();
}

} // namespace kit

KitHooks &KitHooks::instance()
{
    static KitHooks hooks;
    return hooks;
}

void KitHooks::setOnline(bool online)
{
    if (m_online == online)
        return;
    m_online = online;
    Q_EMIT onlineChanged(online);
}

QCoro::Task<bool> KitHooks::ensureSignedIn(QWidget *context)
{
    if (!m_signIn)
        co_return false;
    auto gate = m_signIn;
    co_return co_await gate(context);
}

void KitHooks::speak(const QString &text)
{
    if (m_speak)
        m_speak(text);
}

void KitHooks::resetForTest()
{
    setOnline(true);
    m_signIn = nullptr;
    m_speak = nullptr;
}

QCoro::Task<bool> ensureSignedIn(QWidget *context) { return KitHooks::instance().ensureSignedIn(context); }
