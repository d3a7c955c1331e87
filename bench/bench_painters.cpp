// Times the painters that redraw every frame or fill large areas: the progress chart while a drag
// moves its pick (60 points, 400 × 150), the duel's category wheel (12 wedges, 330), the arcade
// night sky (1280 × 820; its first paint and the kept frame a later paint draws) and the growth
// confetti's frames. Prints the median per paint at pixel ratio 1 and 2.
#include "ui/app_fonts.h"
#include "ui/painters/arcade.h"
#include "ui/painters/feature_painters.h"
#include "ui/painters/progress_chart.h"
#include "ui/theme/palette.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QTextStream>
#include <algorithm>
#include <functional>
#include <vector>

namespace {

struct Timing {
    double median, best;
};

// Runs paint(image, i) into a fresh-cleared image of the size, runs times; nanoseconds.
Timing measure(QSize size, qreal dpr, int runs, const std::function<void(QPainter &, int)> &paint)
{
    QImage img(size * dpr, QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(dpr);
    std::vector<qint64> ns;
    ns.reserve(runs);
    for (int r = 0; r < runs + 5; ++r) {
        img.fill(Qt::transparent);
        QElapsedTimer t;
        t.start();
        {
            QPainter p(&img);
            paint(p, r);
        }
        if (r >= 5) // the first few warm up caches and fonts
            ns.push_back(t.nsecsElapsed());
    }
    std::sort(ns.begin(), ns.end());
    return { double(ns[ns.size() / 2]) / 1e6, double(ns.front()) / 1e6 };
}

void report(const QString &what, qreal dpr, Timing t)
{
    QTextStream(stdout) << what << " @" << dpr << "x: median " << QString::number(t.median, 'f', 3) << " ms, best "
                        << QString::number(t.best, 'f', 3) << " ms\n";
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    AppFonts::load();
    setThemeBrightness(ThemeBrightness::dark);
    const Palette &pal = appPalette();
    const int runs = 300;

    QList<qreal> values;
    for (int i = 0; i < 60; ++i)
        values << (i * 37 % 23) + i / 3.0;
    QStringList labels;
    for (int i = 0; i < 60; ++i)
        labels << QString::number(i + 1);
    auto shared = std::make_shared<const QList<qreal>>(values);
    auto axis = [](int v) { return QString::number(v); };

    QList<QColor> twelve;
    for (int i = 0; i < 12; ++i)
        twelve << QColor::fromHsv(i * 30, 180, 230);
    const CategoryWheelPainter wheel(std::make_shared<const QList<QColor>>(twelve), QColor(0x12131C), pal.border);

    ProgressChart chart(shared, labels, axis, [](int i) { return QStringLiteral("Day %1: 12 points").arg(i + 1); });
    chart.resize(400, 150);
    chart.setTapClearMs(3600 * 1000);
    {
        // A pick held, so the tooltip is drawn as during a drag.
        QMouseEvent down(QEvent::MouseButtonPress, QPointF(300, 60), QPointF(300, 60), Qt::LeftButton, Qt::LeftButton,
            Qt::NoModifier);
        QCoreApplication::sendEvent(&chart, &down);
    }
    ArcadeBackground sky(QColor(0x8B5CF6));
    sky.resize(1280, 820);

    for (qreal dpr : { 1.0, 2.0 }) {
        report(QStringLiteral("ProgressChartPainter, 60 points, 400x150, the pick moving"), dpr,
            measure({ 400, 150 }, dpr, runs, [&](QPainter &p, int r) {
                ProgressChartPainter(shared, labels, axis, r % 60, pal.textMuted,
                    ProgressChartPainter::gridColourFor(pal), pal.accent, pal.surface)
                    .paint(p, QRectF(0, 0, 400, 150));
            }));
        report(QStringLiteral("ProgressChart element with its tooltip, 400x150"), dpr,
            measure({ 400, 150 }, dpr, runs, [&](QPainter &p, int) { chart.render(&p); }));
        report(QStringLiteral("CategoryWheelPainter, 12 wedges, 330x330"), dpr,
            measure({ 330, 330 }, dpr, runs, [&](QPainter &p, int) { wheel.paint(p, QRectF(0, 0, 330, 330)); }));
        report(QStringLiteral("ArcadeBackgroundPainter, 1280x820, full paint"), dpr,
            measure({ 1280, 820 }, dpr, 60, [&](QPainter &p, int) {
                ArcadeBackgroundPainter(QColor(0x8B5CF6), false).paint(p, QRectF(0, 0, 1280, 820));
            }));
        report(QStringLiteral("ArcadeBackground element, 1280x820, kept frame"), dpr,
            measure({ 1280, 820 }, dpr, 60, [&](QPainter &p, int) { sky.render(&p); }));
        report(QStringLiteral("PetConfettiPainter frames, 400x400"), dpr,
            measure({ 400, 400 }, dpr, runs, [&](QPainter &p, int r) {
                PetConfettiPainter(PetConfetti::easedAt((r % 84) / 84.0)).paint(p, QRectF(0, 0, 400, 400));
            }));
    }
    return 0;
}
