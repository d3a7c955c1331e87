// Renders SVG files to PNG files of a given pixel size: svg_to_png <side|WxH> <in.svg> <out.png> ...
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>

// Checks the size once, then handles the pairs in order and stops at the first failure, leaving
// the PNGs already written. Returns 2 for bad arguments, 1 for an SVG that cannot be read or a PNG
// that cannot be written.
int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    // The program name and the size take two places: argc 4 is one pair, 6 is two, and 5 lacks an
    // output name.
    if (argc < 4 || (argc - 2) % 2 != 0) {
        std::fprintf(stderr, "usage: svg_to_png <side|WxH> <in.svg> <out.png> [<in.svg> <out.png> ...]\n");
        return 2;
    }
    const QString size = QString::fromLocal8Bit(argv[1]);
    const QStringList wh = size.split(QLatin1Char('x'));
    // "64x32" gives 64 and 32, while "64" gives 64 for both. Text that is no number becomes 0 and
    // is refused below.
    const int w = wh.value(0).toInt(), h = wh.size() > 1 ? wh[1].toInt() : w;
    if (w <= 0 || h <= 0)
        return 2;
    for (int i = 2; i + 1 < argc; i += 2) {
        QSvgRenderer svg(QString::fromLocal8Bit(argv[i]));
        if (!svg.isValid()) {
            std::fprintf(stderr, "cannot read %s\n", argv[i]);
            return 1;
        }
        QImage out(w, h, QImage::Format_ARGB32_Premultiplied);
        out.fill(Qt::transparent);
        QPainter p(&out);
        p.setRenderHint(QPainter::Antialiasing);
        svg.render(&p, QRectF(0, 0, w, h));
        p.end();
        if (!out.save(QString::fromLocal8Bit(argv[i + 1]), "PNG", 9)) {
            std::fprintf(stderr, "cannot write %s\n", argv[i + 1]);
            return 1;
        }
    }
    return 0;
}
