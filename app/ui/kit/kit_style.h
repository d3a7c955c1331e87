#pragma once

#include <QColor>
#include <QFont>
#include <QObject>
#include <QString>
#include <QtGlobal>
#include <functional>

class QPainter;
class QRectF;
class QWidget;
namespace QCoro { template <typename T> class Task; }

// Small drawing helpers shared by the kit's controls.
namespace kit {

// c at a fraction of its opacity.
QColor alpha(const QColor &c, qreal fraction);
// a composited over b.
QColor blend(const QColor &a, const QColor &b);
// The theme font at a point size and CSS-like weight (100 … 900).
QFont font(qreal pointSize, int weight = 400);

// Draws icons/<name>.svg (a 24 × 24 rounded-stroke icon) into rect in the colour. The icons
// stroke with currentColor, which is swapped for the colour before rendering.
void paintIcon(QPainter &p, const QRectF &rect, const QString &name, const QColor &color);
// False when assets/icons has no such icon.
bool hasIcon(const QString &name);

} // namespace kit

// What the controls need from the app state until it exists: the online flag (with a change
// signal for the banner), the sign-in gate of the 401 panel and the narrator of ListenButton.
// The app state installs the real ones; tests install fakes.
class KitHooks : public QObject {
    Q_OBJECT
public:
    static KitHooks &instance();

    bool isOnline() const { return m_online; }
    void setOnline(bool online);

    using SignInGate = std::function<QCoro::Task<bool>(QWidget *context)>;
    void setSignInGate(SignInGate gate) { m_signIn = std::move(gate); }
    // The gate, or one that answers false when none was installed.
    QCoro::Task<bool> ensureSignedIn(QWidget *context);

    void setSpeaker(std::function<void(const QString &)> speak) { m_speak = std::move(speak); }
    void speak(const QString &text);

    void resetForTest();

Q_SIGNALS:
    void onlineChanged(bool online);

private:
    KitHooks() = default;
    bool m_online = true;
    SignInGate m_signIn;
    std::function<void(const QString &)> m_speak;
};

// The sign-in gate that screens call before a server action that needs a user.
QCoro::Task<bool> ensureSignedIn(QWidget *context);
