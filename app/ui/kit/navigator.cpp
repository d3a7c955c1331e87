/*
 * Layers a fixed home page and route names over PageStack. A name travels as a dynamic property on
 * the page itself, so push and replace set it before the base class emits its signals, which the
 * constructor turns into pushed and popped with the name read back. The free functions below share
 * process-wide state: the current navigator, the route factory and the tab selector.
 */
#include "ui/kit/navigator.h"

#include <QVariant>
#include <algorithm>

namespace {
// A QPointer, so navigatorKey() turns null by itself once the navigator is destroyed.
QPointer<Navigator> g_navigator;
Navigator::RouteFactory g_routes;
const char *kRouteProperty = "qvRouteName";
const char *kFollowsSignInProperty = "qvFollowsSignIn";
} // namespace

Navigator *navigatorKey()
{
    return g_navigator.data();
}
void setNavigatorKey(Navigator *navigator)
{
    g_navigator = navigator;
}

void Navigator::setRouteFactory(RouteFactory factory)
{
    g_routes = std::move(factory);
}

Navigator::Navigator(QWidget *parent)
    : PageStack(nullptr, parent)
{
    setObjectName(QStringLiteral("navigator"));
    connect(this, &PageStack::pagePushed, this, [this](QWidget *page) { Q_EMIT pushed(page, routeNameOf(page)); });
    // pageClosed comes before the page is removed and deleted, so its name can still be read here.
    connect(this, &PageStack::pageClosed, this,
        [this](QWidget *page, const QVariant &) { Q_EMIT popped(page, routeNameOf(page)); });
}

void Navigator::setHome(QWidget *home)
{
    QWidget *old = m_home;
    m_home = home;
    insertWidget(0, home);
    if (old) {
        removeWidget(old);
        old->deleteLater();
    }
    // With home A and page P, the stack goes B, A, P and then B, P: the count is 2 and P stays in
    // view.
    if (count() == 1)
        setCurrentWidget(home);
}

void Navigator::push(QWidget *page, const QString &routeName)
{
    if (!page)
        return;
    page->setProperty(kRouteProperty, routeName);
    PageStack::push(page);
}

bool Navigator::pushNamed(const QString &routeName)
{
    if (routeName != QLatin1String("/login") || !g_routes)
        return false;
    QWidget *page = g_routes(routeName);
    if (!page)
        return false;
    push(page, routeName);
    return true;
}

QString Navigator::routeNameOf(QWidget *page) const
{
    return page ? page->property(kRouteProperty).toString() : QString();
}

bool Navigator::remove(QWidget *page)
{
    if (!page || page == m_home)
        return false;
    // closePage refuses index 0 and, since indexOf gives -1, a page that is not on this stack.
    return closePage(page);
}

bool Navigator::replace(QWidget *old, QWidget *next, const QString &routeName)
{
    if (!old || old == m_home || !next)
        return false;
    next->setProperty(kRouteProperty, routeName);
    return replacePage(old, next);
}

bool Navigator::pop()
{
    if (count() <= 1)
        return false;
    return remove(widget(count() - 1));
}

void Navigator::popToFirst()
{
    // Ends because closePage takes the page off the stack at once; only its deletion is deferred.
    while (pop()) { }
}

void markFollowsSignIn(QWidget *part)
{
    if (part)
        part->setProperty(kFollowsSignInProperty, true);
}

bool followsSignIn(const QWidget *page)
{
    if (!page)
        return false;
    if (page->property(kFollowsSignInProperty).toBool())
        return true;
    const QList<QWidget *> parts = page->findChildren<QWidget *>();
    return std::any_of(
        parts.begin(), parts.end(), [](const QWidget *w) { return w->property(kFollowsSignInProperty).toBool(); });
}

bool replacePageWith(QWidget *old, QWidget *next)
{
    // The search starts at the parent, so an old that is itself a PageStack is not taken for its
    // own holder.
    PageStack *stack = old ? PageStack::of(old->parentWidget()) : nullptr;
    bool replaced = false;
    if (auto *navigator = qobject_cast<Navigator *>(stack))
        replaced = navigator->replace(old, next);
    else if (stack)
        replaced = stack->replacePage(old, next);
    // Deleted at once, not deferred: after false the caller must not touch next.
    if (!replaced)
        delete next;
    return replaced;
}

namespace {
std::function<void(int)> &shellTabSelector()
{
    static std::function<void(int)> f;
    return f;
}
} // namespace

void setShellTabSelector(std::function<void(int)> selector) { shellTabSelector() = std::move(selector); }

bool selectShellTab(int tab)
{
    if (!shellTabSelector())
        return false;
    shellTabSelector()(tab);
    return true;
}
