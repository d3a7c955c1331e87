#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <array>

class IconButton;
class MainBottomNav;
class QLabel;
class QStackedWidget;
class ShellScope;
class SideNav;
class SyncStrip;

// One tab of the main shell: the name the usage tracker records, its label key and icon.
struct MainTab {
    QString eventName;
    QString labelKey;
    QString icon;
};
// The five tabs; the fifth is the chat for a signed-in user and the ranking for a guest.
QList<MainTab> mainTabs(bool signedIn);

// The state of the running main shell: the current tab (0 home, 1 play, 2 training,
// 3 flashcards, 4 chat or ranking) and the switchboard other screens change tabs through.
class MainShellState : public QObject {
    Q_OBJECT
public:
    static constexpr int kTabCount = 5;

    explicit MainShellState(QObject *parent = nullptr);
    ~MainShellState() override;
    // The running shell's state, or null while no shell is shown.
    static MainShellState *current();

    int currentTab() const { return m_tab; }
    // Another tab is logged and shown; the current tab is started over (its page is built anew).
    // Indexes outside 0..4 count as the nearest tab.
    void selectTab(int index);
    // The home tab's way out: 1 opens the learning path over the shell, anything else the training tab.
    void openFromHome(int target);

    // How often a tab was tapped while current; part of its page's identity.
    int retapCount(int tab) const { return (tab >= 0 && tab < kTabCount) ? m_retaps[size_t(tab)] : 0; }
    // The identity of a tab's page: its letter, the learned language (not for the chat), the
    // re-tap count and whose it is (AppState::userKey). A page whose key changes is built afresh.
    QString identityKey(int tab) const;
    // The widget the shell's pushed pages are found from (the shell).
    void setHost(QWidget *host) { m_host = host; }

Q_SIGNALS:
    void changed();

private:
    int m_tab = 0;
    std::array<int, kTabCount> m_retaps {};
    QPointer<QWidget> m_host;
};

// The product's name in two colours, always laid out left to right.
class ShellWordMark : public QWidget {
    Q_OBJECT
public:
    explicit ShellWordMark(QWidget *parent = nullptr);
    static QString firstPart() { return QStringLiteral("Quori"); }
    static QString secondPart() { return QStringLiteral("velta"); }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;
};

// The screen a user works in: top bar, sync strip, the five tab pages kept alive side by side,
// the bottom bar and the side drawer.
class MainShell : public QWidget {
    Q_OBJECT
public:
    explicit MainShell(QWidget *parent = nullptr);
    MainShellState *state() const { return m_state; }

    // The page of a tab; one not built yet is built now.
    QWidget *tabPage(int tab);
    QWidget *currentPage() const;
    MainBottomNav *bottomNav() const { return m_nav; }
    SyncStrip *syncStrip() const { return m_strip; }
    QLabel *bellBadge() const { return m_badge; }
    // "99+" from 100 on, Western digits, empty for none.
    static QString badgeText(int unread);

    // The drawer: 0.84 of the window width, never wider than 320.
    static qreal drawerWidthFor(qreal windowWidth);
    qreal drawerWidth() const;
    void openDrawer();
    void closeDrawer();
    bool isDrawerOpen() const { return m_drawer != nullptr; }
    SideNav *drawer() const { return m_drawer; }

    // The system back action: closes the drawer, or leaves another tab for home. False on the
    // home tab, where the shell may be left.
    bool handleBack();

protected:
    void keyPressEvent(QKeyEvent *) override;
    void resizeEvent(QResizeEvent *) override;
    void showEvent(QShowEvent *) override;
    void paintEvent(QPaintEvent *) override;

private:
    void onStateChanged();
    void onAppStateChanged();
    // A switch of the signed-in user: the pages pushed over the shell close, but for those that
    // follow a guest's sign-in by themselves (followsSignIn).
    void closePagesOfPreviousUser();
    void syncPages();
    void buildPage(int tab);
    void buildNextHiddenTab();
    QWidget *makePage(int tab);
    void rebuildTopBarEnd();
    void placeDrawer();

    MainShellState *m_state;
    QWidget *m_topBar = nullptr;
    IconButton *m_menu = nullptr;
    QWidget *m_topEnd = nullptr;
    QLabel *m_badge = nullptr;
    SyncStrip *m_strip = nullptr;
    ShellScope *m_scope = nullptr;
    QStackedWidget *m_stack = nullptr;
    MainBottomNav *m_nav = nullptr;
    std::array<QPointer<QWidget>, MainShellState::kTabCount> m_pages;
    std::array<QString, MainShellState::kTabCount> m_keys;
    bool m_signedInShown = false;
    // Whether the pages over the shell were a guest's (as of the last change of user).
    bool m_guestShown = true;
    bool m_hiddenTabsScheduled = false;
    QWidget *m_drawerLayer = nullptr;
    SideNav *m_drawer = nullptr;
};
