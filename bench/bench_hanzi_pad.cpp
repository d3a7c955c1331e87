// Times one 220-pixel cell of the writing pad during the stroke-order animation, for a character
// of 20 strokes (the shipped 警 with its first stroke again): every frame parses nothing and
// reveals the stroke in progress in its own layer over the cell's kept image. Prints the median
// per frame over the animation's course at pixel ratio 1 and 2; a frame should stay under 4 ms.
#include "core/app_paths.h"
#include "ui/learning/hanzi_writing/hanzi_pad_painter.h"
#include "ui/app_fonts.h"
#include "ui/theme/palette.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTextStream>
#include <algorithm>
#include <vector>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    AppFonts::load();
    QFile file(AppPaths::assetPath(QStringLiteral("hanzi-data/8b66.json")));
    if (!file.open(QIODevice::ReadOnly)) {
        QTextStream(stderr) << "no stroke data at " << file.fileName() << "\n";
        return 1;
    }
    auto data = HanziStrokeData::fromJson(file.readAll());
    if (!data)
        return 1;
    data->strokes << data->strokes.first();
    data->medians << data->medians.first();
    const QList<QPainterPath> outlines = hanziOutlinePaths(*data);
    const Palette &pal = appPalette();
    const double cellSide = 220;
    for (qreal dpr : { 1.0, 2.0 }) {
        const QSize pixels = QSize(220, 220) * dpr;
        QImage img(pixels, QImage::Format_ARGB32_Premultiplied);
        img.setDevicePixelRatio(dpr);
        std::vector<qint64> ns;
        const int frames = 200;
        // The cell's own cache, kept across frames as the pad keeps it.
        HanziPadCache cache;
        for (int r = 0; r < frames + 5; ++r) {
            HanziPadPainter::Input in;
            in.side = cellSide;
            in.data = &*data;
            in.outlines = &outlines;
            in.showOutline = true;
            in.animation = double(r % frames) / frames;
            in.writtenColour = pal.text;
            in.inkColour = pal.accent;
            in.hintColour = pal.gold;
            in.errorColour = pal.wrong;
            in.guideColour = pal.textMuted;
            in.cache = &cache;
            img.fill(Qt::transparent);
            QElapsedTimer t;
            t.start();
            {
                QPainter p(&img);
                HanziPadPainter(in).paint(p, QRectF(0, 0, cellSide, cellSide));
            }
            if (r >= 5)
                ns.push_back(t.nsecsElapsed());
        }
        std::sort(ns.begin(), ns.end());
        QTextStream(stdout) << "stroke-order frame, 20 strokes, 220 px @" << dpr << "x: median "
                            << QString::number(double(ns[ns.size() / 2]) / 1e6, 'f', 3) << " ms, worst "
                            << QString::number(double(ns.back()) / 1e6, 'f', 3) << " ms\n";
    }
    return 0;
}
