// A teacher's written comment reads and aligns by its own letters, whatever the UI's direction.
#include "support/qv_test.h"
#include "teacher/dash_controls.h"
#include "ui/kit/cards.h"

#include <QImage>
#include <QJsonObject>
#include <QVBoxLayout>

namespace {

// The columns of the comment's box that hold ink: the first and the last.
QPair<int, int> inkColumns(QWidget *w)
{
    // Starting from a clear image, and rendering without the window background, leaves alpha above
    // 0 only where something was drawn. That is what the column scan looks for.
    QImage img(w->size(), QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    w->render(&img, QPoint(), QRegion(), QWidget::DrawChildren);
    // Both stay -1 when nothing was drawn, so the caller has to check first before trusting either
    // edge.
    int first = -1, last = -1;
    for (int x = 0; x < img.width(); ++x)
        for (int y = 0; y < img.height(); ++y)
            if (qAlpha(img.pixel(x, y)) > 0) {
                if (first < 0)
                    first = x;
                // Columns run left to right, so last moves on with each inked column and ends at
                // the rightmost one. One inked pixel settles a column, and the break skips the
                // rest of it.
                last = x;
                break;
            }
    return {first, last};
}

} // namespace

class FeedbackDirectionTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void commentDirection_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("ui");
        QTest::addColumn<int>("expected");
        const int ltr = Qt::LeftToRight, rtl = Qt::RightToLeft;
        QTest::newRow("Persian in the English UI") << QStringLiteral("تلفظ خوب بود.") << ltr << rtl;
        QTest::newRow("Persian with a German word, English UI")
            << QStringLiteral("کلمه‌ی «Brötchen» را دوباره تمرین کن.") << ltr << rtl;
        QTest::newRow("German in the Persian UI") << QStringLiteral("Sehr gut gesprochen.") << rtl << ltr;
        QTest::newRow("German with a Persian word, Persian UI")
            << QStringLiteral("Gut, aber «خ» klingt noch weich.") << rtl << ltr;
        // Digits and punctuation have no strong direction of their own, so the expected side is
        // the UI's in this row and the next.
        QTest::newRow("digits only follow the UI, English") << QStringLiteral("10/10!") << ltr << ltr;
        QTest::newRow("digits only follow the UI, Persian") << QStringLiteral("10/10!") << rtl << rtl;
    }
    void commentDirection()
    {
        QFETCH(QString, text);
        QFETCH(int, ui);
        QFETCH(int, expected);
        QWidget screen;
        screen.setLayoutDirection(Qt::LayoutDirection(ui));
        screen.resize(420, 200);
        auto *col = new QVBoxLayout(&screen);
        col->addWidget(new FeedbackBox(QJsonObject {{"feedback_text", text}}));
        col->addStretch(1);
        screen.show();
        // The layout has to have run before the ink is measured, because the edge checks below
        // depend on the body's real width.
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        auto *body = screen.findChild<ClampedText *>(QStringLiteral("feedbackText"));
        QVERIFY(body);
        QCOMPARE(int(body->layoutDirection()), expected);
        QCOMPARE(int(body->textDirection()), expected);
        // The short comment stands at its reading start: the ink touches that side, not the other.
        const auto [first, last] = inkColumns(body);
        QVERIFY(first >= 0);
        // With a body 380 wide, right-to-left text needs ink beyond column 374 and none up to
        // column 20. Left-to-right text needs ink before column 6 and none from column 360 on. The
        // free side proves alignment, since a line filling the whole width would touch both edges.
        if (expected == Qt::RightToLeft)
            QVERIFY2(last > body->width() - 6 && first > 20, qPrintable(QString::number(first)));
        else
            QVERIFY2(first < 6 && last < body->width() - 20, qPrintable(QString::number(last)));
    }
};

QV_TEST(FeedbackDirectionTest)
#include "feedback_direction_test.moc"
