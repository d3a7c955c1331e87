// Yardsticks of this machine's speed, measured in the same run as the other benches so their
// figures can be compared across machines as ratios: a bare prepared insert into SQLite, a bare
// indexed read of one row, and a bare QPainter::fillRect of a 1280 x 820 area at pixel ratio 1
// and 2. Each is the median of many runs.
//   build/bench/bench_baseline
#include "bench_timing.h"

#include <QGuiApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <SQLiteCpp/SQLiteCpp.h>
#include <algorithm>
#include <cstdio>
#include <vector>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    SQLite::Database db(dir.filePath(QStringLiteral("base.db")).toStdString(),
        SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    db.exec("PRAGMA journal_mode=WAL");
    db.exec("PRAGMA synchronous=NORMAL");
    db.exec("CREATE TABLE t (id INTEGER PRIMARY KEY, a TEXT, b INTEGER)");
    constexpr int rows = 10000;
    qint64 next = 1;
    const double insertMs = bench::medianMs(9, [&] {
        SQLite::Transaction tx(db);
        SQLite::Statement st(db, "INSERT INTO t (id, a, b) VALUES (?, ?, ?)");
        for (int i = 0; i < rows; ++i, ++next) {
            st.bind(1, int64_t(next));
            st.bind(2, "ein kurzer Satz zum Vergleich");
            st.bind(3, i);
            st.exec();
            st.reset();
        }
        tx.commit();
    });
    std::printf("bare prepared insert: %.3f us per row\n", insertMs * 1000 / rows);
    int64_t sink = 0;
    const double readMs = bench::medianMs(9, [&] {
        SQLite::Statement st(db, "SELECT b FROM t WHERE id = ?");
        for (int i = 1; i <= rows; ++i) {
            st.bind(1, int64_t(i * 7 % (next - 1) + 1));
            if (st.executeStep())
                sink += st.getColumn(0).getInt64();
            st.reset();
        }
    });
    std::printf("bare read by id: %.3f us per row\n", readMs * 1000 / rows);
    for (const qreal dpr : { 1.0, 2.0 }) {
        QImage img(QSize(1280, 820) * dpr, QImage::Format_ARGB32_Premultiplied);
        img.setDevicePixelRatio(dpr);
        const double fillMs = bench::medianMs(101, [&] {
            QPainter p(&img);
            p.fillRect(QRectF(0, 0, 1280, 820), QColor(0x12, 0x0B, 0x2E));
        });
        std::printf("bare fillRect 1280x820 @%gx: %.3f ms\n", dpr, fillMs);
    }
    return sink == -1 ? 1 : 0;
}
