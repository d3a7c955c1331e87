// The icon font's glyphs as the kit draws them on the UI thread (from the font's file) against the
// same glyph drawn as text through the font database, as a worker thread draws it: the same ink in
// the same place, at each size and at twice the density.
#include "support/qv_test.h"
#include "ui/kit/kit_style.h"

#include <QImage>
#include <QPainter>
#include <future>

namespace {

constexpr int kMargin = 6;

QImage drawn(const QString &name, int size, int ratio)
{
    QImage image((size + 2 * kMargin) * ratio, (size + 2 * kMargin) * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    kit::paintMaterialIcon(p, QRectF(kMargin, kMargin, size, size), name, Qt::black);
    return image;
}

struct Ink {
    QRect box;
    double amount = 0;
};

Ink inkOf(const QImage &image)
{
    Ink ink;
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int a = qAlpha(line[x]);
            if (a < 64)
                continue;
            ink.amount += a / 255.0;
            ink.box |= QRect(x, y, 1, 1);
        }
    }
    return ink;
}

} // namespace

class KitIconFontTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void uiThreadDrawsWhatTheFontDatabaseDraws_data();
    void uiThreadDrawsWhatTheFontDatabaseDraws();
};

void KitIconFontTest::uiThreadDrawsWhatTheFontDatabaseDraws_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("ratio");
    for (const char *name : { "home", "menu", "notifications", "chevron_right", "sports_esports" }) {
        for (int size : { 14, 20, 24, 40 })
            QTest::addRow("%s %d", name, size) << QString::fromLatin1(name) << size << 1;
        QTest::addRow("%s 20 @2x", name) << QString::fromLatin1(name) << 20 << 2;
    }
}

void KitIconFontTest::uiThreadDrawsWhatTheFontDatabaseDraws()
{
    QFETCH(QString, name);
    QFETCH(int, size);
    QFETCH(int, ratio);
    if (!kit::hasMaterialIcon(name))
        QSKIP("the icon font's list of names is not installed");
    const QImage here = drawn(name, size, ratio);
    // A thread of its own: a pool's task waited for may run on the waiting thread.
    const QImage onWorker = std::async(std::launch::async, [&] { return drawn(name, size, ratio); }).get();
    const Ink a = inkOf(here);
    const Ink b = inkOf(onWorker);
    QVERIFY2(!a.box.isEmpty(), "nothing drawn on the UI thread");
    QVERIFY2(!b.box.isEmpty(), "nothing drawn on the worker");
    // Within a pixel on each side, and the same ink to a few percent (anti-aliasing at other
    // sub-pixel offsets).
    QVERIFY2(qAbs(a.box.left() - b.box.left()) <= 1 && qAbs(a.box.right() - b.box.right()) <= 1
            && qAbs(a.box.top() - b.box.top()) <= 1 && qAbs(a.box.bottom() - b.box.bottom()) <= 1,
        qPrintable(QStringLiteral("ink at %1,%2 %3x%4 against %5,%6 %7x%8")
                .arg(a.box.x()).arg(a.box.y()).arg(a.box.width()).arg(a.box.height())
                .arg(b.box.x()).arg(b.box.y()).arg(b.box.width()).arg(b.box.height())));
    QVERIFY2(qAbs(a.amount - b.amount) <= 0.06 * b.amount + 2,
        qPrintable(QStringLiteral("ink %1 against %2").arg(a.amount).arg(b.amount)));
}

QV_TEST(KitIconFontTest)
#include "kit_icon_font_test.moc"
