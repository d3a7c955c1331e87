/*
 * Drives a Navigator in a shown window with key and mouse events, and checks which page is on top,
 * how deep the stack is and whether the opener still waits. pushPage() is started as a task
 * through kittest::start, and that task ends when the pushed page, or the page that took its
 * place, closes. Tests that push a page end the wait themselves, by the input under test,
 * closePage() or pop(). A closed page may be deleted in a later turn of the event loop, so its
 * QPointer is polled rather than read once.
 */
#include "kit_support.h"
#include "support/qv_test.h"
#include "ui/kit/app_bar.h"
#include "ui/kit/navigator.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QVBoxLayout>
#include "ui/kit/overlays.h"
#include <QPointer>
#include <QSignalSpy>

namespace {

// A page that takes the back action and only counts it.
class AskingPage : public QWidget, public BackActionPage {
public:
    void backRequested() override { ++asked; }
    int asked = 0;
};

// A board that takes every press of every button, as game boards do.
class GreedyBoard : public QWidget {
protected:
    // Accepting stops the press from going on to the parents, so the stack cannot count on
    // ordinary propagation to learn of a back button pressed here.
    void mousePressEvent(QMouseEvent *e) override { e->accept(); }
};

// Hands the key straight to w, whatever holds the focus. sendEvent() returns after delivery, so
// the event may live on the stack.
void pressKey(QWidget *w, int key)
{
    QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

} // namespace

// Replacing a page keeps its opener waiting for the page that takes its place; a page may take
// the back action instead of being closed.
class KitPageStackTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void replaceHandsOnTheOpenersWait();
    void replaceRefusesWhatIsNotAbovetheHome();
    void backActionGoesToThePageThatTakesIt_data();
    void backActionGoesToThePageThatTakesIt();
    void backInputsReachTheStackFromAnywhere_data();
    void backInputsReachTheStackFromAnywhere();
};

void KitPageStackTest::replaceHandsOnTheOpenersWait()
{
    kittest::Host host;
    auto *nav = new Navigator(host.w());
    nav->setHome(new QWidget);
    // No layout manages nav here, so it is sized by hand, and a child added to a window already
    // shown stays hidden until show().
    nav->resize(host.w()->size());
    nav->show();
    QSignalSpy pushed(nav, &Navigator::pushed);
    QSignalSpy popped(nav, &Navigator::popped);
    auto *first = new QWidget;
    // The outer optional is filled when the task returns, the inner one when the page closed with
    // a value. The done flag turns true even if the task throws, so it alone does not prove a
    // result.
    std::optional<std::optional<QVariant>> result;
    auto run = kittest::start(pushPage(nav->home(), first), &result);
    QPointer<QWidget> firstAlive(first);

    auto *second = new QWidget;
    QVERIFY(nav->replace(first, second, QStringLiteral("/result")));
    QCOMPARE(nav->top(), second);
    QCOMPARE(nav->depth(), 2);
    QCOMPARE(nav->routeNameOf(second), QStringLiteral("/result"));
    // One push for first, then one pop and one push for the swap. The home is set before the spies
    // exist and is not counted.
    QCOMPARE(popped.count(), 1);
    QCOMPARE(pushed.count(), 2);
    QTRY_VERIFY(!firstAlive);
    // Deleting the replaced page did not end the wait.
    QCoreApplication::processEvents();
    QVERIFY(!*run.done);

    // A chain: the third page closes with a value, and that is what the opener gets.
    auto *third = new QWidget;
    QVERIFY(nav->replace(second, third));
    QCoreApplication::processEvents();
    QVERIFY(!*run.done);
    nav->closePage(third, 9);
    QVERIFY(run.wait());
    QVERIFY(result && *result);
    QCOMPARE((*result)->toInt(), 9);
    QCOMPARE(nav->depth(), 1);
}

void KitPageStackTest::replaceRefusesWhatIsNotAbovetheHome()
{
    kittest::Host host;
    auto *nav = new Navigator(host.w());
    nav->setHome(new QWidget);
    auto *stranger = new QWidget(host.w());
    // The home, a widget outside the stack and null are each refused. The new page stays with its
    // unique_ptr, and its missing parent at the end shows that no refusal adopted it.
    auto next = std::make_unique<QWidget>();
    QVERIFY(!nav->replace(nav->home(), next.get()));
    QVERIFY(!nav->replace(stranger, next.get()));
    QVERIFY(!nav->replace(nullptr, next.get()));
    QCOMPARE(nav->depth(), 1);
    QVERIFY(!next->parent());
}

void KitPageStackTest::backActionGoesToThePageThatTakesIt_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("asks");
    QTest::newRow("escape, plain page") << "escape" << false;
    QTest::newRow("back key, plain page") << "back" << false;
    QTest::newRow("escape, page that asks") << "escape" << true;
    QTest::newRow("back key, page that asks") << "back" << true;
    QTest::newRow("app bar arrow, page that asks") << "arrow" << true;
    QTest::newRow("app bar arrow, plain page") << "arrow" << false;
}

void KitPageStackTest::backActionGoesToThePageThatTakesIt()
{
    QFETCH(QString, how);
    QFETCH(bool, asks);
    kittest::Host host;
    auto *nav = new Navigator(host.w());
    nav->setHome(new QWidget);
    nav->resize(host.w()->size());
    nav->show();
    auto *asking = new AskingPage;
    QWidget *page = asks ? asking : new QWidget;
    // In a plain row nothing else points to this page and it has no parent, so it is freed here.
    if (!asks)
        delete asking;
    auto *col = new QVBoxLayout(page);
    auto *bar = new AppBar(QStringLiteral("T"));
    col->addWidget(bar);
    std::optional<std::optional<QVariant>> result;
    auto run = kittest::start(pushPage(nav->home(), page), &result);
    QPointer<QWidget> alive(page);
    QCOMPARE(PageStack::takesBackAction(page), asks);
    if (how == QLatin1String("arrow"))
        kittest::click(bar->findChild<IconButton *>(QStringLiteral("appBarBack")));
    else
        pressKey(nav, how == QLatin1String("back") ? Qt::Key_Back : Qt::Key_Escape);
    // A page that asks counts one request and stays, so pop() has to end the wait. From there both
    // kinds share the checks below: no value, depth 1, page deleted.
    if (asks) {
        QCOMPARE(static_cast<AskingPage *>(page)->asked, 1);
        QCOMPARE(nav->top(), page);
        QVERIFY(!*run.done);
        nav->pop();
    }
    QVERIFY(run.wait());
    QVERIFY(result && !*result);
    QCOMPARE(nav->depth(), 1);
    QTRY_VERIFY(!alive);
}

void KitPageStackTest::backInputsReachTheStackFromAnywhere_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("where");
    QTest::addColumn<bool>("layer");
    QTest::addColumn<bool>("closes");
    QTest::newRow("escape, nothing focused") << "escape" << "window" << false << true;
    QTest::newRow("alt+left, nothing focused") << "alt+left" << "window" << false << true;
    QTest::newRow("back key, nothing focused") << "back" << "window" << false << true;
    QTest::newRow("escape in a text field") << "escape" << "field" << false << true;
    QTest::newRow("alt+left in a text field") << "alt+left" << "field" << false << true;
    QTest::newRow("mouse back on a board that takes presses") << "mouse" << "board" << false << true;
    QTest::newRow("mouse back on the window") << "mouse" << "window" << false << true;
    // Rows that must leave the page open: Left goes back with Alt, but not with Ctrl or alone.
    QTest::newRow("ctrl+left is no back") << "ctrl+left" << "window" << false << false;
    QTest::newRow("left alone is no back") << "left" << "field" << false << false;
    QTest::newRow("escape with a layer open") << "escape" << "window" << true << false;
    QTest::newRow("mouse back with a layer open") << "mouse" << "board" << true << false;
}

// Sends one input to one widget and tells by the opener's wait whether the page closed. A row that
// must close has no branch of its own: run.wait() near the end fails if the input did nothing.
void KitPageStackTest::backInputsReachTheStackFromAnywhere()
{
    QFETCH(QString, input);
    QFETCH(QString, where);
    QFETCH(bool, layer);
    QFETCH(bool, closes);
    kittest::Host host;
    auto *col = new QVBoxLayout(host.w());
    auto *nav = new Navigator;
    col->addWidget(nav);
    nav->setHome(new QWidget);
    auto *page = new QWidget;
    auto *pageCol = new QVBoxLayout(page);
    auto *field = new QLineEdit;
    auto *board = new GreedyBoard;
    board->setMinimumSize(200, 200);
    pageCol->addWidget(field);
    pageCol->addWidget(board);
    std::optional<std::optional<QVariant>> result;
    auto run = kittest::start(pushPage(nav->home(), page), &result);
    QPointer<QWidget> alive(page);
    // Widgets added through a layout to a window already shown appear in a later event turn, and a
    // hidden field cannot take the focus.
    QVERIFY(QTest::qWaitFor([&] { return page->isVisible(); }));
    if (where == QLatin1String("field")) {
        field->setFocus();
        QVERIFY(QTest::qWaitFor([&] { return field->hasFocus(); }));
    } else if (QWidget *focused = QApplication::focusWidget()) {
        focused->clearFocus();
    }
    // A QPointer, because the closing layer may be deleted while the wait below still looks at it.
    QPointer<ModalOverlay> overlay;
    if (layer)
        overlay = new ModalOverlay(host.w(), new QLabel(QStringLiteral("layer")));
    // The window is the navigator's parent, so a key sent there does not reach the navigator by
    // climbing from child to parent.
    QWidget *target = where == QLatin1String("field") ? static_cast<QWidget *>(field)
        : where == QLatin1String("board")             ? static_cast<QWidget *>(board)
                                                      : host.w();
    if (input == QLatin1String("mouse")) {
        QTest::mousePress(target, Qt::BackButton, Qt::NoModifier, QPoint(5, 5));
        QTest::mouseRelease(target, Qt::BackButton, Qt::NoModifier, QPoint(5, 5));
    } else {
        // Three inputs share Key_Left and differ in the modifier: "alt+left" gives Left with Alt,
        // "ctrl+left" Left with Ctrl, "left" Left with none.
        const int key = input == QLatin1String("escape") ? Qt::Key_Escape
            : input == QLatin1String("back")             ? Qt::Key_Back
                                                         : Qt::Key_Left;
        const Qt::KeyboardModifiers mods = input == QLatin1String("alt+left") ? Qt::AltModifier
            : input == QLatin1String("ctrl+left")                            ? Qt::ControlModifier
                                                                             : Qt::NoModifier;
        QTest::keyClick(target, Qt::Key(key), mods);
    }
    if (layer) {
        // The layer goes first; the page under it stays.
        QVERIFY(QTest::qWaitFor([&] { return !overlay || overlay->isFinished(); }));
        QCOMPARE(nav->top(), page);
        QVERIFY(!*run.done);
        nav->pop();
    } else if (!closes) {
        QCOMPARE(nav->top(), page);
        QVERIFY(!*run.done);
        nav->pop();
    }
    QVERIFY(run.wait());
    QCOMPARE(nav->depth(), 1);
    QTRY_VERIFY(!alive);
}

QV_TEST(KitPageStackTest)
#include "kit_page_stack_test.moc"
