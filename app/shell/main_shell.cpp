/*
 * Builds the app's main screen and keeps its five tab pages in step with the chosen tab, the
 * learned language and the signed-in user. MainShellState holds the tab choice; its selectTab
 * emits changed, and MainShell answers with syncPages, which compares the stored key of a built
 * page with a new identityKey and rebuilds the page if they differ. A change of the app state ends
 * in the same syncPages, after the labels and the end of the top bar are renewed. A switch of user
 * also closes pages pushed over the shell. The drawer is created on opening and destroyed on
 * closing.
 */
#include "shell/main_shell.h"

#include "account/account_pages.h"
#include "state/analytics_tracker.h"
#include "state/app_state.h"
#include "duels/duels_pages.h"
#include "home/home_pages.h"
#include "lessons/lessons_pages.h"
#include "quiz/quiz_pages.h"
#include "shell/main_bottom_nav.h"
#include "shell/shell_scope.h"
#include "shell/side_nav.h"
#include "shell/sync_strip.h"
#include "social/social_pages.h"
#include "ui/values/digits.h"
#include "ui/app_state_scope.h"
#include "ui/kit/app_bar.h"
#include "ui/kit/app_button.h"
#include "ui/kit/control_trace.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/navigator.h"
#include "ui/kit/overlays.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "vocab/vocab_pages.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPropertyAnimation>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {
QPointer<MainShellState> g_current;

constexpr int kTopBarHeight = 56;
constexpr qreal kDrawerShare = 0.84;
constexpr qreal kDrawerMax = 320;

// The top bar's background: the surface with a bottom border on dark, the page colour on light.
class TopBar : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        const Palette &pal = appPalette();
        p.fillRect(rect(), pal.isDark ? pal.surface : pal.background);
        if (pal.isDark)
            p.fillRect(QRect(0, height() - 1, width(), 1), pal.border);
    }
};

// The dimmed layer over the shell that holds the open drawer; a tap beside the drawer closes it.
class DrawerLayer : public QWidget {
public:
    DrawerLayer(MainShell *shell)
        : QWidget(shell)
        , m_shell(shell)
    {
        setObjectName(QStringLiteral("drawerLayer"));
        setAttribute(Qt::WA_NoSystemBackground);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(0, 0, 0, 115));
    }
    void mousePressEvent(QMouseEvent *e) override
    {
        e->accept();
        m_shell->closeDrawer();
    }

private:
    MainShell *m_shell;
};

// Leaves the page open until it is closed, then recounts the unread notifications.
QCoro::Task<void> openNotifications(QPointer<QWidget> context)
{
    if (!context)
        co_return;
    co_await pushPage(context, new NotificationsPage);
    // Nothing after the wait touches context, which may be gone by then.
    co_await readAppState().refreshUnreadCount();
}

QString notificationsTooltip()
{
    const QString key = QStringLiteral("wn_notif_title");
    const QString text = textFor(key);
    // An answer equal to the key means no text was found, so the built-in wording in three
    // languages steps in.
    return text == key ? uiText("اعلان‌ها", "Notifications", "Benachrichtigungen") : text;
}
} // namespace

// The position in the list is the tab index used throughout, so the order must match the cases of
// makePage and identityKey, and the length must be kTabCount. Signing in changes the label and
// icon of the fifth tab but not its event name.
QList<MainTab> mainTabs(bool signedIn)
{
    QList<MainTab> tabs {
        { QStringLiteral("home"), QStringLiteral("wn_nav_home"), QStringLiteral("home") },
        { QStringLiteral("play"), QStringLiteral("wn_nav_play"), QStringLiteral("sports_esports") },
        { QStringLiteral("practice"), QStringLiteral("nav_training"), QStringLiteral("explore") },
        { QStringLiteral("flashcards"), QStringLiteral("wn_home_feature_flashcards"), QStringLiteral("layers") },
    };
    if (signedIn)
        tabs.append({ QStringLiteral("chat"), QStringLiteral("wn_nav_chat"), QStringLiteral("chat_bubble") });
    else
        tabs.append({ QStringLiteral("chat"), QStringLiteral("wn_nav_ranking"), QStringLiteral("emoji_events") });
    return tabs;
}

// ---------------------------------------------------------------- MainShellState

MainShellState::MainShellState(QObject *parent)
    : QObject(parent)
{
    g_current = this;
}

MainShellState::~MainShellState()
{
    // A newer shell may have taken the place already; its entry must then stay, so only the own
    // one is cleared.
    if (g_current == this)
        g_current = nullptr;
}

MainShellState *MainShellState::current()
{
    return g_current.data();
}

void MainShellState::selectTab(int index)
{
    // 9 becomes 4 and -1 becomes 0, so with tab 4 current, 9 counts as a re-tap.
    const int tab = qBound(0, index, kTabCount - 1);
    // The guest's list serves for everyone here, because the event names do not depend on sign-in.
    if (tab != m_tab)
        AnalyticsTracker::instance().logTab(mainTabs(false).at(tab).eventName);
    else
        ++m_retaps[size_t(tab)];
    // The tab and the re-tap count are set before the signal, as MainShell reads both while
    // handling it.
    m_tab = tab;
    Q_EMIT changed();
}

void MainShellState::openFromHome(int target)
{
    if (target != 1) {
        selectTab(2);
        return;
    }
    QWidget *context = m_host ? m_host.data() : static_cast<QWidget *>(navigatorKey());
    if (!context)
        return;
    auto pushing = pushPage(context, TitledPage::fromKey(QStringLiteral("wn_home_feature_path"), new LearningPathPage));
}

// Example: tab 1 re-tapped twice, with language code de and user key 7, gives yde2@7. Chat and
// ranking have different letters, so signing in or out replaces the fifth page. syncPages only
// compares keys for equality, so whatever a page must be rebuilt for has to go in here.
QString MainShellState::identityKey(int tab) const
{
    const AppState &st = readAppState();
    const QString lang = learnLangCode(st.currentLearnLang());
    // Every tab belongs to the user it was built for: another one (or a guest) gets it afresh.
    const QString count = QString::number(retapCount(tab)) + QLatin1Char('@') + st.userKey();
    switch (tab) {
    case 0:
        return QStringLiteral("h") + lang + count;
    case 1:
        return QStringLiteral("y") + lang + count;
    case 2:
        return QStringLiteral("q") + lang + count;
    case 3:
        return QStringLiteral("f") + lang + count;
    default:
        // The chat keeps its state across a change of the learned language.
        return st.user() ? QStringLiteral("c") + count : QStringLiteral("r") + lang + count;
    }
}

// ---------------------------------------------------------------- ShellWordMark

ShellWordMark::ShellWordMark(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("wordMark"));
    // The name reads the same way in every UI language.
    setLayoutDirection(Qt::LeftToRight);
    setAccessibleName(firstPart() + secondPart());
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

namespace {
// Shared by sizeHint and paintEvent, so the width measured is that of the text drawn.
QFont wordMarkFont()
{
    QFont f = kit::font(18, 900);
    f.setPixelSize(18);
    f.setLetterSpacing(QFont::AbsoluteSpacing, -0.3);
    return f;
}
} // namespace

QSize ShellWordMark::sizeHint() const
{
    const QFontMetricsF fm(wordMarkFont());
    // Rounded up with 4 spare pixels, so a fractional width does not cut the last letter: 98.2
    // gives 99 + 4 = 103.
    return QSize(int(std::ceil(fm.horizontalAdvance(firstPart() + secondPart()))) + 4, int(std::ceil(fm.height())));
}

void ShellWordMark::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    const Palette &pal = appPalette();
    const QFont f = wordMarkFont();
    p.setFont(f);
    const QFontMetricsF fm(f);
    const qreal baseline = (height() - fm.height()) / 2 + fm.ascent();
    p.setPen(pal.text);
    p.drawText(QPointF(0, baseline), firstPart());
    p.setPen(pal.isDark ? pal.accent : QColor(0x5C, 0xC2, 0xAC));
    p.drawText(QPointF(fm.horizontalAdvance(firstPart()), baseline), secondPart());
}

// ---------------------------------------------------------------- MainShell

MainShell::MainShell(QWidget *parent)
    : QWidget(parent)
    , m_state(new MainShellState(this))
{
    setObjectName(QStringLiteral("mainShell"));
    setFocusPolicy(Qt::StrongFocus);
    // For the tools that drive the real program: the top bar's controls and the user's card.
    traceControlPlaces(this,
        { QStringLiteral("loginButton"), QStringLiteral("bellButton"), QStringLiteral("menuButton"),
            QStringLiteral("userCard"), QStringLiteral("header_menu_sec_exams"), QStringLiteral("entry_wn_einb_nav"),
            QStringLiteral("row_wn_nav_settings") });
    m_state->setHost(this);
    const AppState &st = readAppState();
    m_signedInShown = st.user().has_value();

    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);

    m_topBar = new TopBar(this);
    m_topBar->setObjectName(QStringLiteral("topBar"));
    m_topBar->setFixedHeight(kTopBarHeight);
    auto *bar = new QHBoxLayout(m_topBar);
    bar->setContentsMargins(6, 0, 10, 0);
    bar->setSpacing(6);
    m_menu = new IconButton(
        QStringLiteral("menu"), textFor(QStringLiteral("wn_sidenav_menu")), [this] { openDrawer(); }, m_topBar);
    m_menu->setObjectName(QStringLiteral("menuButton"));
    bar->addWidget(m_menu);
    bar->addWidget(new ShellWordMark(m_topBar));
    bar->addStretch(1);
    m_topEnd = new QWidget(m_topBar);
    auto *end = new QHBoxLayout(m_topEnd);
    end->setContentsMargins(0, 0, 0, 0);
    bar->addWidget(m_topEnd);
    col->addWidget(m_topBar);

    m_strip = new SyncStrip(this);
    col->addWidget(m_strip);

    m_scope = new ShellScope(this);
    auto *scopeCol = new QVBoxLayout(m_scope);
    scopeCol->setContentsMargins(0, 0, 0, 0);
    m_stack = new QStackedWidget(m_scope);
    m_stack->setObjectName(QStringLiteral("tabStack"));
    scopeCol->addWidget(m_stack);
    col->addWidget(m_scope, 1);

    auto *bottom = new QWidget(this);
    auto *brow = new QHBoxLayout(bottom);
    brow->setContentsMargins(12, 4, 12, 10);
    QList<MainBottomNav::Item> items;
    for (const MainTab &t : mainTabs(m_signedInShown))
        items.append({ t.icon, textFor(t.labelKey) });
    m_nav = new MainBottomNav(
        items, 0, [this](int i) { m_state->selectTab(i); }, {}, bottom);
    m_nav->setMaximumWidth(460);
    m_nav->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Centred: the bar takes the width up to its limit, the sides the rest.
    brow->addStretch(1);
    // A stretch of 1000 against 1 and 1 gives the bar nearly the whole width until it reaches 460.
    // In a shell 1000 pixels wide the margins leave 976, the bar takes 460 and the sides share the
    // other 516.
    brow->addWidget(m_nav, 1000);
    brow->addStretch(1);
    col->addWidget(bottom);

    rebuildTopBarEnd();
    // A stand-in holds each tab's place until its page is built: the current one now, the others
    // when first shown or asked for, else one by one after the shell's first paint.
    for (int i = 0; i < MainShellState::kTabCount; ++i)
        m_stack->addWidget(new QWidget(m_stack));
    syncPages();
    connect(m_state, &MainShellState::changed, this, &MainShell::onStateChanged);
    appStateOf(this, [this] { onAppStateChanged(); });
    connect(&AppState::instance(), &AppState::generationChanged, this,
        [this](quint64, AppState::Switches switches) {
            if (switches.testFlag(AppState::Switch::user))
                closePagesOfPreviousUser();
        });
    m_guestShown = !st.user();
}

// Example: with the shell's page at index 0 and three pages over it, 3, 2 and 1 are closed in that
// order, top first. Pages are spared only when a guest has just signed in, and then those for
// which followsSignIn holds; signing out or changing to another user spares none. Without a stack,
// or with the shell outside it, no page is closed.
void MainShell::closePagesOfPreviousUser()
{
    const AppState &st = readAppState();
    // A guest who signed in from a page that follows the sign-in goes on there as the user.
    const bool guestSignedIn = m_guestShown && st.user();
    // Overwritten only after the line above has read it: until then it tells who was there before
    // the switch.
    m_guestShown = !st.user();
    // The drawer stays: it rebuilds from the app state for whoever is signed in now.
    PageStack *stack = PageStack::of(parentWidget());
    if (!stack)
        return;
    // The page of the stack that holds the shell; the pages over it showed the previous user's
    // data (or the sign-in that just ended), so the next user starts from the tabs.
    QWidget *own = this;
    while (own && own->parentWidget() != stack)
        own = own->parentWidget();
    const int at = own ? stack->indexOf(own) : -1;
    if (at < 0)
        return;
    // A closed page's opener resumes at once and may open another: a few rounds close those too.
    for (int round = 0; round < 4; ++round) {
        QList<QPointer<QWidget>> closing;
        for (int i = stack->count() - 1; i > at; --i)
            if (!(guestSignedIn && followsSignIn(stack->widget(i))))
                closing.append(stack->widget(i));
        if (closing.isEmpty())
            return;
        for (const QPointer<QWidget> &page : std::as_const(closing))
            if (page)
                stack->closePage(page);
    }
}

QWidget *MainShell::currentPage() const
{
    return m_stack->currentWidget();
}

// Zero and negative counts give the empty text that makes rebuildTopBarEnd hide the badge; 99
// stays 99. The digits are localized by the caller.
QString MainShell::badgeText(int unread)
{
    if (unread <= 0)
        return QString();
    return unread >= 100 ? QStringLiteral("99+") : QString::number(unread);
}

// For tab 4 this asks for the user just as identityKey does, so page and key agree on chat or
// ranking. The page has no parent until buildPage puts it in the stack.
QWidget *MainShell::makePage(int tab)
{
    switch (tab) {
    case 0: {
        QPointer<MainShellState> state = m_state;
        return new HomeTab([state](int target) {
            if (state)
                state->openFromHome(target);
        });
    }
    case 1:
        return new PlayHubPage;
    case 2:
        return new TrainingHubPage;
    case 3:
        return new WordsHubPage;
    default:
        if (readAppState().user())
            return new ChatHubPage;
        return new RankingPage;
    }
}

QWidget *MainShell::tabPage(int tab)
{
    if (tab < 0 || tab >= MainShellState::kTabCount)
        return nullptr;
    if (!m_pages[size_t(tab)])
        buildPage(tab);
    return m_pages[size_t(tab)].data();
}

// Puts a new page in the place of the old widget at the same index. The new one goes in first and
// pushes the old to tab + 1, so removing the old restores the count of five and the other tabs
// keep their indexes. If the old one was current, the stack moves on to a neighbour: replacing tab
// 1 leaves tab 2 shown until syncPages sets the index again.
void MainShell::buildPage(int tab)
{
    QWidget *fresh = makePage(tab);
    fresh->setObjectName(QStringLiteral("tabPage") + QString::number(tab));
    // The page this one replaces, or the tab's stand-in.
    QWidget *old = m_stack->widget(tab);
    m_stack->insertWidget(tab, fresh);
    if (old) {
        m_stack->removeWidget(old);
        old->hide();
        // Deleted later, because the call may come from within one of the old page's own handlers.
        old->deleteLater();
    }
    m_pages[size_t(tab)] = fresh;
    m_keys[size_t(tab)] = m_state->identityKey(tab);
}

void MainShell::syncPages()
{
    const int current = m_state->currentTab();
    for (int i = 0; i < MainShellState::kTabCount; ++i) {
        // A tab without a page is skipped unless it is current; a tab with one is skipped while
        // its key is unchanged. So a new learned language also rebuilds hidden pages that were
        // already built, but creates none early.
        if (!m_pages[size_t(i)] ? i != current : m_state->identityKey(i) == m_keys[size_t(i)])
            continue;
        buildPage(i);
    }
    // Needed even if the tab did not change, as buildPage can have moved the stack's index.
    m_stack->setCurrentIndex(current);
}

// Builds the lowest tab still without a page and queues itself for the next; once all five exist,
// the loop runs out and the chain ends. A tab the user opened in the meantime is simply passed
// over.
void MainShell::buildNextHiddenTab()
{
    for (int i = 0; i < MainShellState::kTabCount; ++i) {
        if (m_pages[size_t(i)])
            continue;
        buildPage(i);
        // One page a turn of the event loop, so a tap or a reply in between is not held up.
        QTimer::singleShot(0, this, &MainShell::buildNextHiddenTab);
        return;
    }
}

void MainShell::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    if (m_hiddenTabsScheduled)
        return;
    m_hiddenTabsScheduled = true;
    QTimer::singleShot(0, this, &MainShell::buildNextHiddenTab);
}

void MainShell::onStateChanged()
{
    syncPages();
    m_nav->setCurrent(m_state->currentTab());
}

// Looks the labels up again, as the UI language or the sign-in may have changed. While the keys
// are unchanged, syncPages at the end leaves the pages and their state alone.
void MainShell::onAppStateChanged()
{
    const bool signedIn = readAppState().user().has_value();
    QList<MainBottomNav::Item> items;
    for (const MainTab &t : mainTabs(signedIn))
        items.append({ t.icon, textFor(t.labelKey) });
    m_nav->setItems(items);
    m_menu->setToolTip(textFor(QStringLiteral("wn_sidenav_menu")));
    m_menu->setAccessibleName(m_menu->toolTip());
    m_signedInShown = signedIn;
    // The end of the bar follows sign-in, the unread count and the UI language.
    rebuildTopBarEnd();
    syncPages();
}

// Empties the slot and fills it anew: a login button for a guest, the bell with its badge for a
// user. The old widgets are hidden and unparented at once but deleted later, so a handler still
// running in one of them can return.
void MainShell::rebuildTopBarEnd()
{
    QLayout *end = m_topEnd->layout();
    while (QLayoutItem *it = end->takeAt(0)) {
        if (QWidget *w = it->widget()) {
            w->hide();
            w->setParent(nullptr);
            w->deleteLater();
        }
        delete it;
    }
    // The badge was a child of the old bell; for a guest bellBadge() stays null.
    m_badge = nullptr;
    const AppState &st = readAppState();
    if (!st.user()) {
        auto *login = new AppButton(textFor(QStringLiteral("wn_auth_login")), {}, BtnKind::ghost);
        login->setObjectName(QStringLiteral("loginButton"));
        login->setSmall(true);
        login->setOnPressed([this] {
            auto *nav = qobject_cast<Navigator *>(PageStack::of(this));
            if (!nav)
                nav = navigatorKey();
            if (nav)
                nav->pushNamed(QStringLiteral("/login"));
        });
        end->addWidget(login);
        login->show();
        return;
    }
    auto *bell = new IconButton(QStringLiteral("notifications"), notificationsTooltip(), {}, m_topEnd);
    bell->setObjectName(QStringLiteral("bellButton"));
    QPointer<QWidget> self = this;
    connect(bell, &QAbstractButton::clicked, this, [self] { auto opening = openNotifications(self); });
    m_badge = new QLabel(bell);
    m_badge->setObjectName(QStringLiteral("bellBadge"));
    m_badge->setTextFormat(Qt::PlainText);
    m_badge->setAlignment(Qt::AlignCenter);
    // Lets a click on the badge through to the bell beneath.
    m_badge->setAttribute(Qt::WA_TransparentForMouseEvents);
    QFont f = kit::font(9.5, 800);
    m_badge->setFont(f);
    const Palette &pal = appPalette();
    m_badge->setStyleSheet(
        QStringLiteral("QLabel#bellBadge { background: %1; color: white; border-radius: 8px; padding: 0 4px; }")
            .arg(pal.wrong.name()));
    const QString text = localizeNumberText(badgeText(st.unreadCount()));
    m_badge->setText(text);
    m_badge->setMinimumSize(16, 16);
    m_badge->adjustSize();
    // Uses the size hint because the new bell has not been laid out yet. For a hint of 40 and a
    // badge of 16, x is 40 - 16 - 1 = 23.
    m_badge->move(bell->sizeHint().width() - m_badge->width() - 1, 2);
    m_badge->setVisible(!text.isEmpty());
    end->addWidget(bell);
    bell->show();
}

// A window of 300 pixels gives 252 and one of 375 gives 315; from about 381 on the cap of 320
// holds.
qreal MainShell::drawerWidthFor(qreal windowWidth)
{
    return qBound(0.0, kDrawerShare * windowWidth, kDrawerMax);
}

qreal MainShell::drawerWidth() const
{
    return drawerWidthFor(window()->width());
}

// A second call while the drawer is open does nothing. The layer owns the drawer, so deleting the
// layer removes both.
void MainShell::openDrawer()
{
    if (m_drawerLayer)
        return;
    m_drawerLayer = new DrawerLayer(this);
    QPointer<MainShellState> state = m_state;
    m_drawer = new SideNav([this] { closeDrawer(); },
        [state](int tab) {
            if (state)
                state->selectTab(tab);
        },
        m_drawerLayer);
    // Must come before the slide, which takes the drawer's position from here as its end.
    placeDrawer();
    m_drawerLayer->show();
    m_drawerLayer->raise();
    m_drawer->show();
    if (!kit::animationsOff()) {
        // Slides in from the start edge: the left in left-to-right layouts, the right otherwise.
        const QPoint end = m_drawer->pos();
        // For a shell of 375 pixels and a drawer of 315, the slide runs from -315 to 0 left to
        // right, and from 375 to 60 right to left.
        const int from = isRightToLeft() ? width() : -m_drawer->width();
        auto *slide = new QPropertyAnimation(m_drawer, "pos", m_drawer);
        slide->setDuration(220);
        slide->setEasingCurve(QEasingCurve::OutCubic);
        slide->setStartValue(QPoint(from, 0));
        slide->setEndValue(end);
        slide->start(QAbstractAnimation::DeleteWhenStopped);
    }
}

void MainShell::closeDrawer()
{
    if (!m_drawerLayer)
        return;
    // The drawer may be closing from inside one of its own rows: remove it once that returns.
    m_drawerLayer->hide();
    m_drawerLayer->deleteLater();
    // Cleared now, not at the deletion, so isDrawerOpen() is false at once and openDrawer can make
    // a new layer.
    m_drawerLayer = nullptr;
    m_drawer = nullptr;
    setFocus();
}

void MainShell::placeDrawer()
{
    if (!m_drawerLayer)
        return;
    m_drawerLayer->setGeometry(rect());
    const int w = qRound(drawerWidth());
    const int x = isRightToLeft() ? width() - w : 0;
    m_drawer->setGeometry(x, 0, w, height());
}

// One step per call: with the drawer open on tab 2, the first back closes it, the second goes home
// and the third returns false.
bool MainShell::handleBack()
{
    if (m_drawerLayer) {
        closeDrawer();
        return true;
    }
    if (m_state->currentTab() != 0) {
        m_state->selectTab(0);
        return true;
    }
    return false;
}

void MainShell::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Escape || e->key() == Qt::Key_Back) {
        if (handleBack())
            e->accept();
        else
            e->ignore();
        return;
    }
    // Ctrl with a digit of the main row only: the keypad sets its own modifier.
    if (e->modifiers() == Qt::ControlModifier && e->key() >= Qt::Key_1 && e->key() <= Qt::Key_5) {
        // Key_1 gives 0 and Key_5 gives 4; the digit of the current tab starts it over like a
        // re-tap.
        m_state->selectTab(e->key() - Qt::Key_1);
        e->accept();
        return;
    }
    QWidget::keyPressEvent(e);
}

void MainShell::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    placeDrawer();
}

void MainShell::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    // The tab shortcuts work without a click first.
    setFocus();
}
