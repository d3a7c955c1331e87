#pragma once

#include "ui/kit/overlays.h"

#include <QPointer>
#include <functional>

// The app's page stack: the home page at the bottom, pages pushed over it. Screens push through
// pushPage (which finds this stack) or through navigatorKey(); the usage tracker observes the
// pushes and pops of page routes.
class Navigator : public PageStack {
    Q_OBJECT
public:
    explicit Navigator(QWidget *parent = nullptr);

    // The bottom page; replaces (and deletes) the previous one, keeping pages above it.
    void setHome(QWidget *home);
    QWidget *home() const { return m_home; }

    // Shows a page over the current one; the navigator owns it.
    void push(QWidget *page, const QString &routeName = QString());
    // Opens a named route; only "/login" is known. False for any other name.
    bool pushNamed(const QString &routeName);
    // Closes the top page (never the home page); false when only the home page is left.
    bool pop();
    // Closes the given page when it is on the stack above the home page.
    bool remove(QWidget *page);
    // Shows next in the place of old (a finished quiz becomes its result page); the opener's
    // pushPage then completes when next closes. False when old is not a page above the home page.
    bool replace(QWidget *old, QWidget *next, const QString &routeName = QString());
    void popToFirst();

    int depth() const { return count(); }
    QWidget *top() const { return currentWidget(); }
    QString routeNameOf(QWidget *page) const;

    // Builds the page of a named route ("/login" -> the sign-in screen); set by the app root.
    using RouteFactory = std::function<QWidget *(const QString &routeName)>;
    static void setRouteFactory(RouteFactory factory);

Q_SIGNALS:
    void pushed(QWidget *page, const QString &routeName);
    void popped(QWidget *page, const QString &routeName);

private:
    QPointer<QWidget> m_home;
};

// Shows next in the place of old on the page stack that holds old (through Navigator::replace when
// that stack is the navigator). Deletes next and returns false when old is on no stack.
bool replacePageWith(QWidget *old, QWidget *next);

// The process-wide handle of the app's navigator, for code without a screen (prompts, deep
// links, the tour). Null until the app root exists.
Navigator *navigatorKey();
void setNavigatorKey(Navigator *navigator);

// A change of the signed-in user closes every page over the main shell, since any of them may show
// the previous user's data; only when a guest signs in does a page stay that holds a part marked
// here: a part that follows the app state by itself (a guest's note that becomes the user's start
// button), so the page is the signed-in user's at once.
void markFollowsSignIn(QWidget *part);
bool followsSignIn(const QWidget *page);

// Switches the main shell to a tab; installed by the shell while one runs. False when none is.
void setShellTabSelector(std::function<void(int tab)> selector);
bool selectShellTab(int tab);
