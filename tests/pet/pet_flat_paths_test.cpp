// The shape cache fills its curves as straight lines made once per scale: at every scale and turn
// a shape is drawn as its curves would be (no edge coarser, nothing cut or shifted), and a stroke's
// outline too.
#include "support/qv_test.h"
#include "ui/learning/pet_drawing/pet_shapes.h"

#include <QImage>
#include <QPainter>
#include <QPainterPathStroker>

namespace {

// The largest channel difference per pixel: its mean and the most of one pixel.
std::pair<double, int> differenceOf(const QImage &a, const QImage &b)
{
    qint64 sum = 0;
    int most = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb u = a.pixel(x, y), v = b.pixel(x, y);
            const int d = std::max({ std::abs(qRed(u) - qRed(v)), std::abs(qGreen(u) - qGreen(v)), std::abs(qBlue(u) - qBlue(v)),
                std::abs(qAlpha(u) - qAlpha(v)) });
            sum += d;
            most = std::max(most, d);
        }
    return { double(sum) / (double(a.width()) * a.height()), most };
}

const PetShape &shapeNamed(const QString &name)
{
    // Trees are known by address: they live for the process.
    static const PetShape oval = PetShape::oval(40, 40, 30, 22).filled(0xFF7C6BD9);
    static const PetShape box = PetShape::box(12, 18, 56, 44, 14).filled(0xFFF2788F);
    static const PetShape curve = PetShape::pathOf(QStringLiteral("M10 60 C 10 10, 70 10, 70 60 S 40 75, 10 60 Z"))
                                      .filled(0xFFFB923C)
                                      .stroked(0xFF111827, 2.5)
                                      .roundJoin();
    static const PetShape line = PetShape::pathOf(QStringLiteral("M8 40 Q 40 -4 72 40")).noFill().stroked(0xFF0F766E, 3).roundCap();
    if (name == QLatin1String("box"))
        return box;
    if (name == QLatin1String("curve"))
        return curve;
    if (name == QLatin1String("line"))
        return line;
    return oval;
}

QImage canvas(double scale)
{
    QImage img(QSize(int(std::ceil(90 * scale)), int(std::ceil(90 * scale))), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::white);
    return img;
}

void place(QPainter &p, double scale, double degrees)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(scale, scale);
    p.translate(45, 45);
    p.rotate(degrees);
    p.translate(-40, -40);
}

} // namespace

class PetFlatPathsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void drawnAsItsCurves_data();
    void drawnAsItsCurves();
};

void PetFlatPathsTest::drawnAsItsCurves_data()
{
    QTest::addColumn<QString>("shape");
    QTest::addColumn<double>("scale");
    QTest::addColumn<double>("degrees");
    QTest::newRow("oval, small") << "oval" << 0.4 << 0.0;
    QTest::newRow("oval, at 1") << "oval" << 1.0 << 0.0;
    QTest::newRow("oval, a pet at 340 px, 2x, turned") << "oval" << 5.3 << 17.0;
    QTest::newRow("rounded box, turned") << "box" << 2.65 << -24.0;
    QTest::newRow("curve with a stroke") << "curve" << 2.65 << 0.0;
    QTest::newRow("curve with a stroke, large, turned") << "curve" << 9.0 << 33.0;
    QTest::newRow("stroked line, 2x") << "line" << 5.3 << 8.0;
}

// Each row draws the shape twice through the cache (the second time from the kept lines) and
// once from the curves themselves.
void PetFlatPathsTest::drawnAsItsCurves()
{
    QFETCH(QString, shape);
    QFETCH(double, scale);
    QFETCH(double, degrees);
    const PetShape &node = shapeNamed(shape);
    PetPathCache cache;
    const PetTintPaint palette({}, 0xFF000000, std::nullopt);

    QImage reference = canvas(scale);
    {
        QPainter p(&reference);
        place(p, scale, degrees);
        const QPainterPath curves = cache.pathFor(node);
        if (node.fill && node.fill->kind != PetFill::none)
            p.fillPath(curves, QColor::fromRgba(node.fill->colour));
        if (node.stroke) {
            QPainterPathStroker stroker;
            stroker.setWidth(node.strokeWidth);
            stroker.setCapStyle(node.cap == 1 ? Qt::RoundCap : node.cap == 2 ? Qt::SquareCap : Qt::FlatCap);
            stroker.setJoinStyle(node.join == 1 ? Qt::RoundJoin : node.join == 2 ? Qt::BevelJoin : Qt::MiterJoin);
            p.fillPath(stroker.createStroke(curves), QColor::fromRgba(node.stroke->colour));
        }
    }
    for (int pass = 0; pass < 2; ++pass) {
        QImage drawn = canvas(scale);
        {
            QPainter p(&drawn);
            place(p, scale, degrees);
            cache.drawShape(p, node, palette, false);
        }
        const auto [mean, most] = differenceOf(drawn, reference);
        // Only the antialiased edge may differ, and only slightly.
        QVERIFY2(mean < 0.05 && most <= 40, qPrintable(QStringLiteral("pass %1: mean %2, most %3").arg(pass).arg(mean).arg(most)));
    }
}

QV_TEST(PetFlatPathsTest)
#include "pet_flat_paths_test.moc"
