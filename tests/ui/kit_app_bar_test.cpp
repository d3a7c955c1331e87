/*
 * Checks icon drawing, the page bar's back arrow and title side, and a tab's bar inside a
 * ShellScope. The icon tests paint off screen and judge pixels, while the bar tests build real
 * widgets in a kittest::Host and read their state. Layout direction matters in two of them: it may
 * mirror a glyph, and it decides the side on which a title starts.
 */
#include "kit_support.h"
#include "shell/shell_scope.h"
#include "social/social_pages.h"
#include "support/qv_test.h"
#include "ui/kit/app_bar.h"
#include "ui/kit/app_button.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/navigator.h"

#include <QImage>
#include <QLabel>
#include <QVBoxLayout>

// The page bar and titled pages.
class KitAppBarTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void iconFontNamesResolve_data();
    void iconFontNamesResolve();
    void backArrowOnlyOverAnotherPage();
    void directionalIconsTurnInRightToLeft_data();
    void directionalIconsTurnInRightToLeft();
    void latinTitleStartsOnTheUiSide();
    void tabUnderTheShellLeavesItsBar();
};

void KitAppBarTest::iconFontNamesResolve_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("known");
    QTest::newRow("own drawing") << QStringLiteral("check") << true;
    QTest::newRow("font: home") << QStringLiteral("home") << true;
    QTest::newRow("font: sports_esports") << QStringLiteral("sports_esports") << true;
    QTest::newRow("font: co_present") << QStringLiteral("co_present") << true;
    // Covers the failing side of both checks: hasIcon must say false and painting must leave the
    // image empty.
    QTest::newRow("unknown") << QStringLiteral("no_such_icon_here") << false;
}

void KitAppBarTest::iconFontNamesResolve()
{
    QFETCH(QString, name);
    QFETCH(bool, known);
    QCOMPARE(kit::hasIcon(name), known);
    // A known name leaves ink; an unknown one draws nothing.
    QImage img(48, 48, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, so without this the ink count below would read
    // leftovers.
    img.fill(Qt::transparent);
    {
        // The inner block ends the painter before the image is read.
        QPainter p(&img);
        kit::paintIcon(p, QRectF(0, 0, 48, 48), name, Qt::black);
    }
    int ink = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            ink += qAlpha(img.pixel(x, y)) > 0;
    // Works both ways: a known icon needs more than 20 of the 2304 pixels touched, an unknown one
    // must stay at 20 or fewer.
    QCOMPARE(ink > 20, known);
}

void KitAppBarTest::backArrowOnlyOverAnotherPage()
{
    kittest::Host host;
    auto *nav = new Navigator(host.w());
    nav->resize(host.w()->size());
    auto *home = new TitledPage(QStringLiteral("Home"), new QWidget);
    nav->setHome(home);
    nav->show();
    auto *page = new TitledPage(QStringLiteral("Second"), new QWidget);
    nav->push(page);
    QVERIFY(QTest::qWaitForWindowExposed(host.w()));
    QTRY_VERIFY(page->isVisible());
    auto *back = page->findChild<IconButton *>(QStringLiteral("appBarBack"));
    QVERIFY(back && back->isVisible());
    // The home bar owns a back button too, but keeps it hidden. isVisibleTo(home) asks about the
    // button's own state; plain isVisible() would also be false just because home itself isn't
    // showing.
    QVERIFY(!home->findChild<IconButton *>(QStringLiteral("appBarBack"))->isVisibleTo(home));
    kittest::click(back);
    // A depth of 1 means the click popped the second page and left the home page in place.
    QCOMPARE(nav->depth(), 1);
    QCOMPARE(nav->top(), home);
}

void KitAppBarTest::directionalIconsTurnInRightToLeft_data()
{
    QTest::addColumn<QString>("icon");
    QTest::addColumn<bool>("turns");
    QTest::newRow("next arrow") << QStringLiteral("arrow_forward") << true;
    QTest::newRow("back arrow") << QStringLiteral("arrow_back") << true;
    QTest::newRow("pager chevron") << QStringLiteral("chevron_left") << true;
    QTest::newRow("speaker") << QStringLiteral("volume") << false;
}

// The same icon-only button in both directions: a directional icon is the mirror image of
// itself, any other icon the same picture.
void KitAppBarTest::directionalIconsTurnInRightToLeft()
{
    QFETCH(QString, icon);
    QFETCH(bool, turns);
    QCOMPARE(kit::isDirectionalIcon(icon), turns);
    // Each call renders a fresh button, so nothing carries over from one direction to the other.
    // grab() works without showing the widget.
    const auto shot = [&](Qt::LayoutDirection direction) {
        AppButton button(QString(), [] {});
        button.setIconName(icon);
        button.setLayoutDirection(direction);
        button.resize(48, 48);
        return button.grab().toImage();
    };
    // How much ink each column of the button holds (pixels that differ from the button's own
    // background). A glyph drawn mirrored is not antialiased exactly as the mirror image of the
    // upright one, so the pictures are compared by their columns' ink, not pixel by pixel.
    const auto columnInk = [](const QImage &img) {
        // The background is sampled near the top edge at mid-width, which relies on the glyph not
        // reaching that pixel.
        const QRgb bg = img.pixel(img.width() / 2, 4);
        QList<double> ink(img.width(), 0.0);
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const QRgb p = img.pixel(x, y);
                // Summing the channel differences weights each pixel by its contrast, so a faint
                // antialiased edge counts less than a solid stroke.
                ink[x] += qAbs(qRed(p) - qRed(bg)) + qAbs(qGreen(p) - qGreen(bg)) + qAbs(qBlue(p) - qBlue(bg));
            }
        return ink;
    };
    // Sums the column differences, reading b from its far end when reversed. For a = 5, 1, 0 and b
    // = 0, 1, 5 the plain distance is 10 and the reversed one 0. Both lists must have the same
    // length.
    const auto distance = [](const QList<double> &a, const QList<double> &b, bool reversed) {
        double d = 0;
        for (qsizetype x = 0; x < a.size(); ++x)
            d += qAbs(a[x] - b[reversed ? a.size() - 1 - x : x]);
        return d;
    };
    const QList<double> ltr = columnInk(shot(Qt::LeftToRight));
    const QList<double> rtl = columnInk(shot(Qt::RightToLeft));
    // An icon's distance to its own mirror image: 0 for a symmetric one, which would look the same
    // turned or not.
    const double lopsided = distance(ltr, ltr, true);
    const double toMirror = distance(rtl, ltr, true);
    const double toSame = distance(rtl, ltr, false);
    const QByteArray figures = QStringLiteral("lopsided %1, to the mirror %2, to the same %3")
                                   .arg(lopsided).arg(toMirror).arg(toSame).toLatin1();
    // Every icon here is lopsided, or the check would say nothing.
    QVERIFY2(lopsided > 4 * qMin(toMirror, toSame), figures.constData());
    // The right match must be over four times closer than the wrong one: with 100 to the mirror,
    // the distance to the same picture must exceed 400.
    if (turns)
        QVERIFY2(toMirror * 4 < toSame, figures.constData());
    else
        QVERIFY2(toSame * 4 < toMirror, figures.constData());
}

void KitAppBarTest::latinTitleStartsOnTheUiSide()
{
    kittest::Host host(QSize(600, 200), QStringLiteral("fa"));
    // The app root turns the window's direction with the UI language; the bare host does not.
    host.w()->setLayoutDirection(Qt::RightToLeft);
    auto *bar = new AppBar(QStringLiteral("HSK 1 course"), host.w());
    // The horizontal mask includes AlignAbsolute, so that flag is checked as well. Without it Qt
    // would swap left and right in a right-to-left widget, and AlignRight would show on the left.
    QCOMPARE(bar->findChild<QLabel *>(QStringLiteral("appBarTitle"))->alignment() & Qt::AlignHorizontal_Mask,
        Qt::AlignRight | Qt::AlignAbsolute);
    // Turning the live bar must realign the existing title, not only one built afterwards.
    bar->setLayoutDirection(Qt::LeftToRight);
    QCOMPARE(bar->findChild<QLabel *>(QStringLiteral("appBarTitle"))->alignment() & Qt::AlignHorizontal_Mask,
        Qt::AlignLeft | Qt::AlignAbsolute);
}

void KitAppBarTest::tabUnderTheShellLeavesItsBar()
{
    kittest::Host host(QSize(900, 700), QStringLiteral("fa"));
    auto *col = new QVBoxLayout(host.w());
    // The scope sits between the window and the tab, so the tab finds it among its ancestors.
    auto *scope = new ShellScope;
    auto *tabCol = new QVBoxLayout(scope);
    auto *tab = new ChatHubPage;
    tabCol->addWidget(tab);
    col->addWidget(scope);
    // Waits for the tab itself first, since a bar inside a hidden tab is never visible and the
    // next check would prove nothing.
    QTRY_VERIFY(tab->isVisible());
    QVERIFY(!tab->appBar()->isVisible());
    QCOMPARE(appBarOutsideShell(tab, tab->appBar()), nullptr);
}

QV_TEST(KitAppBarTest)
#include "kit_app_bar_test.moc"
