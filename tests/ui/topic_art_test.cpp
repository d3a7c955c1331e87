/*
 * Drives the topic picture tiles and their index against a temporary assets folder, so each case
 * decides what is found on disk. The index is process-wide state that loads asynchronously, which
 * is why init() and cleanup() both reset it. A test writes its index first, then starts a load by
 * awaiting topicArtIndex() or by making a tile, and lets it settle before it looks at pictures,
 * stems or sizes. The read counter shows that one outcome, good or failed, serves every later
 * request. The last test reads the shipped index, pictures and starter packs directly.
 */
#include "core/app_paths.h"
#include "kit_support.h"
#include "support/test_paths.h"
#include "support/qv_test.h"
#include "ui/kit/topic_art.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QVBoxLayout>

// Topic illustrations: one shared read of the index, the topic keys, what a failed read leaves,
// and the shipped index against the shipped pictures.
class TopicArtTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void keys_data();
    void keys();
    void manyTilesOneRead();
    void tileAfterTheLoadIsAtOnce();
    void failedIndexShowsNothing_data();
    void failedIndexShowsNothing();
    void missingPictureFailsOnlyItsTile();
    void tileKeepsFiveToThree();
    void shippedIndexCoversThePacks();

private:
    // Takes raw bytes, not a JSON object, so a case can plant an index that does not parse.
    void writeAssets(const QByteArray &index);
    // Owns the folder: resetting it deletes the files, so nothing may still read from there by
    // then.
    std::unique_ptr<QTemporaryDir> m_assets;
};

namespace {
// One flat colour lets a single pixel be compared exactly, and 500 by 300 is the 5:3 shape of the
// tile, so the picture can fill it.
const char kTopicSvg[] = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 500 300\">"
                         "<rect width=\"500\" height=\"300\" fill=\"#22C55E\"/></svg>";

// Runs the event loop for up to five seconds until every tile is settled. Settled covers failure
// too, so callers check hasPicture() for themselves.
bool waitSettled(const QList<TopicArt *> &tiles)
{
    return QTest::qWaitFor(
        [&] {
            for (TopicArt *t : tiles)
                if (!t->isSettled())
                    return false;
            return true;
        },
        5000);
}
} // namespace

void TopicArtTest::init()
{
    // The index and the read counter outlive a test; without the reset a case would see the former
    // one's entries and count its reads.
    resetTopicArtForTest();
    m_assets = std::make_unique<QTemporaryDir>();
    // QFile does not create folders, so topic_art must exist before writeAssets() opens files in
    // it.
    QDir(m_assets->path()).mkpath(QStringLiteral("topic_art"));
    AppPaths::setAssetsDir(m_assets->path());
}

void TopicArtTest::cleanup()
{
    resetTopicArtForTest();
    // Done before the folder is deleted, so the assets path does not point at a directory that is
    // gone.
    AppPaths::setAssetsDir(qvtest::sourcePath("assets"));
    m_assets.reset();
}

void TopicArtTest::writeAssets(const QByteArray &index)
{
    QFile f(m_assets->filePath(QStringLiteral("topic_art/index.json")));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(index);
    f.close();
    // The stem "gone" must stay out of this list: missingPictureFailsOnlyItsTile() relies on its
    // file being absent.
    for (const char *stem : { "family", "numbers", "greet" }) {
        QFile svg(m_assets->filePath(QStringLiteral("topic_art/%1.svg").arg(QLatin1String(stem))));
        QVERIFY(svg.open(QIODevice::WriteOnly));
        svg.write(kTopicSvg);
    }
}

void TopicArtTest::keys_data()
{
    QTest::addColumn<int>("category");
    QTest::addColumn<QString>("subcategory");
    QTest::addColumn<QString>("stem"); // empty: none
    QTest::newRow("id and name") << 12 << QStringLiteral("Familie") << QStringLiteral("family");
    QTest::newRow("spaces around the name") << 12 << QStringLiteral("  Familie \t") << QStringLiteral("family");
    // The bar stays even with nothing after it: category 7 alone has the key "7|".
    QTest::newRow("no subcategory: id and bar") << 7 << QString() << QStringLiteral("numbers");
    QTest::newRow("blank subcategory") << 7 << QStringLiteral("   ") << QStringLiteral("numbers");
    // Only the ends are trimmed; the space inside the name belongs to the key.
    QTest::newRow("inner spaces count") << 3 << QStringLiteral("Guten Tag") << QStringLiteral("greet");
    // Category 12 is in the index, but under another name, which does not count as a match.
    QTest::newRow("no entry") << 12 << QStringLiteral("Schule") << QString();
    QTest::newRow("other id") << 13 << QStringLiteral("Familie") << QString();
}

void TopicArtTest::keys()
{
    QFETCH(int, category);
    QFETCH(QString, subcategory);
    QFETCH(QString, stem);
    writeAssets(R"({"12|Familie": "family", "7|": "numbers", "3|Guten Tag": "greet"})");
    // The plain lookup neither waits nor reads the file, so this check has to come before the
    // load.
    QCOMPARE(topicArtStem(12, QStringLiteral("Familie")), std::nullopt); // not loaded yet
    TopicArtIndex index;
    auto run = kittest::start(topicArtIndex(), &index);
    QVERIFY(run.wait());
    QCOMPARE(index.size(), 3);
    QCOMPARE(topicArtStem(category, subcategory).value_or(QString()), stem);
    // For example 12 and "  Familie \t" give "12|Familie".
    QCOMPARE(topicArtKey(category, subcategory), QString::number(category) + QLatin1Char('|') + subcategory.trimmed());
}

void TopicArtTest::manyTilesOneRead()
{
    writeAssets(R"({"12|Familie": "family", "7|": "numbers"})");
    QList<TopicArt *> tiles;
    QWidget host;
    auto *col = new QVBoxLayout(&host);
    for (int i = 0; i < 20; ++i) {
        // Even tiles ask for "7|" and odd ones for "12|Familie" through a name with a leading
        // space, hence numbers for tiles[0] and family for tiles[1] below.
        auto *t = new TopicArt(i % 2 ? 12 : 7, i % 2 ? QStringLiteral(" Familie") : QString());
        col->addWidget(t);
        tiles << t;
    }
    // A topic without an entry must settle as well, or the wait would time out; it then asks for
    // no room in the layout.
    auto *none = new TopicArt(99, QStringLiteral("x"));
    col->addWidget(none);
    QVERIFY(waitSettled(tiles + QList<TopicArt *> { none }));
    QCOMPARE(topicArtReadsForTest(), 1);
    for (TopicArt *t : tiles)
        QVERIFY(t->hasPicture());
    QCOMPARE(tiles[0]->stem(), std::optional<QString>(QStringLiteral("numbers")));
    QCOMPARE(tiles[1]->stem(), std::optional<QString>(QStringLiteral("family")));
    QVERIFY(!none->hasPicture());
    QCOMPARE(none->sizeHint(), QSize(0, 0));
}

void TopicArtTest::tileAfterTheLoadIsAtOnce()
{
    writeAssets(R"({"12|Familie": "family"})");
    TopicArtIndex index;
    QVERIFY(kittest::start(topicArtIndex(), &index).wait());
    TopicArt late(12, QStringLiteral("Familie"));
    // Nothing runs the event loop between the constructor and this check, so the picture has to be
    // there when the constructor returns.
    QVERIFY(late.hasPicture());
    TopicArtIndex again;
    QVERIFY(kittest::start(topicArtIndex(), &again).wait());
    QCOMPARE(again, index);
    QCOMPARE(topicArtReadsForTest(), 1);
}

void TopicArtTest::failedIndexShowsNothing_data()
{
    QTest::addColumn<QByteArray>("index"); // empty: no file
    QTest::newRow("missing file") << QByteArray();
    QTest::newRow("not JSON") << QByteArray("{\"12|Familie\": ");
    QTest::newRow("an array") << QByteArray("[\"family\"]");
    // One bad value spoils the whole index: the tile asks for "12|Familie", whose own entry is
    // good, and still shows nothing.
    QTest::newRow("a value that is not text") << QByteArray(R"({"12|Familie": "family", "7|": 3})");
    QTest::newRow("a null value") << QByteArray(R"({"12|Familie": null})");
}

void TopicArtTest::failedIndexShowsNothing()
{
    QFETCH(QByteArray, index);
    if (index.isEmpty()) {
        // Writes the pictures too, then takes the index away, so that the index is the one thing
        // lacking.
        writeAssets("{}");
        QFile::remove(m_assets->filePath(QStringLiteral("topic_art/index.json")));
    } else {
        writeAssets(index);
    }
    auto *tile = new TopicArt(12, QStringLiteral("Familie"));
    // The tile has no parent widget, and a failing check returns early, so the pointer has to
    // delete it.
    std::unique_ptr<TopicArt> owner(tile);
    QVERIFY(waitSettled({ tile }));
    QVERIFY(!tile->hasPicture());
    QCOMPARE(tile->sizeHint(), QSize(0, 0));
    QCOMPARE(tile->heightForWidth(300), 0);
    // The failure stays for the run: a good index written now is not read.
    writeAssets(R"({"12|Familie": "family"})");
    bool failed = false;
    // The flag is passed as a parameter, which is copied into the coroutine's frame; a capture
    // would live in the lambda object instead. The exception is caught inside, so wait() sees a
    // normal end.
    auto probe = [](bool *out) -> QCoro::Task<void> {
        try {
            co_await topicArtIndex();
        } catch (const std::exception &) {
            *out = true;
        }
    };
    QVERIFY(kittest::startVoid(probe(&failed)).wait());
    QVERIFY(failed);
    TopicArt later(12, QStringLiteral("Familie"));
    QVERIFY(waitSettled({ &later }));
    QVERIFY(!later.hasPicture());
    // Two tiles and one awaited load, yet a single read: the failure is kept just as a good index
    // is.
    QCOMPARE(topicArtReadsForTest(), 1);
}

void TopicArtTest::missingPictureFailsOnlyItsTile()
{
    writeAssets(R"({"12|Familie": "family", "7|": "gone"})");
    // Without a subcategory the second tile looks up "7|", whose stem has no file.
    TopicArt good(12, QStringLiteral("Familie")), missing(7);
    QVERIFY(waitSettled({ &good, &missing }));
    QVERIFY(good.hasPicture());
    QVERIFY(!missing.hasPicture());
    // The stem comes from the index alone, so it is known even though its picture could not be
    // loaded.
    QCOMPARE(missing.stem(), std::optional<QString>(QStringLiteral("gone")));
}

void TopicArtTest::tileKeepsFiveToThree()
{
    writeAssets(R"({"12|Familie": "family"})");
    QWidget host;
    auto *col = new QVBoxLayout(&host);
    // With no margins the tile gets the host's full width of 300.
    col->setContentsMargins(0, 0, 0, 0);
    auto *tile = new TopicArt(12, QStringLiteral("Familie"));
    col->addWidget(tile);
    // The stretch takes up the rest of the 400 pixels, so the tile is not pulled taller than its
    // ratio.
    col->addStretch();
    host.resize(300, 400);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    QVERIFY(waitSettled({ tile }));
    // 300 * 3 / 5 = 180.
    QCOMPARE(tile->heightForWidth(300), 180);
    QTRY_COMPARE(tile->size(), QSize(300, 180));
    // The picture fills the rounded box: green in the middle, the corner cut by radius 16.
    const QImage img = tile->grab().toImage();
    QCOMPARE(img.pixelColor(150, 90), QColor(0x22C55E));
    // The corner arc is centred on (16, 16); (1, 1) is about 21 away from it, more than the
    // radius, so it lies outside the rounded box.
    QVERIFY(img.pixelColor(1, 1) != QColor(0x22C55E));
}

void TopicArtTest::shippedIndexCoversThePacks()
{
    // The shipped index: every entry's picture exists and draws, and every category and
    // subcategory of the starter packs has one.
    const QString dir = qvtest::sourcePath("assets/topic_art");
    QFile f(dir + QStringLiteral("/index.json"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QJsonObject index = QJsonDocument::fromJson(f.readAll()).object();
    // A file that does not parse would give an empty object, and the loop over its entries would
    // then pass without checking a thing.
    QVERIFY(index.size() > 100);
    // Several keys may name the same picture; the set has each one drawn once.
    QSet<QString> stems;
    for (auto it = index.begin(); it != index.end(); ++it) {
        QVERIFY2(it.value().isString(), qPrintable(it.key()));
        stems << it.value().toString();
    }
    for (const QString &stem : stems) {
        QSvgRenderer svg(dir + QLatin1Char('/') + stem + QStringLiteral(".svg"));
        QVERIFY2(svg.isValid(), qPrintable(stem));
        QCOMPARE(svg.viewBoxF().size(), QSizeF(500, 300));
    }
    for (const char *lang : { "de", "en", "tr", "zh" }) {
        QFile pack(qvtest::sourcePath("assets/starter/%1.json").arg(QLatin1String(lang)));
        QVERIFY(pack.open(QIODevice::ReadOnly));
        const QJsonObject data
            = QJsonDocument::fromJson(pack.readAll()).object().value(QStringLiteral("data")).toObject();
        const QJsonObject names = data.value(QStringLiteral("subcategory_i18n")).toObject();
        for (const QJsonValue &c : data.value(QStringLiteral("categories")).toArray()) {
            const int id = c.toObject().value(QStringLiteral("id")).toInt();
            QVERIFY2(index.contains(topicArtKey(id, {})), qPrintable(QString::number(id)));
        }
        for (const QJsonValue &q : data.value(QStringLiteral("questions")).toArray()) {
            // Question rows are arrays read by position: 1 is the category id, 2 the subcategory
            // name.
            const QJsonArray row = q.toArray();
            const QString generic = row.at(2).toString();
            // A question without a subcategory uses its category's own key, checked in the loop
            // above.
            if (generic.isEmpty())
                continue;
            const int id = row.at(1).toInt();
            const QJsonArray i18n = names.value(generic).toArray();
            // The translated names need entries of their own. A name with no translations gives an
            // empty array, whose at() yields empty text, skipped below.
            for (const QString &name : { generic, i18n.at(0).toString(), i18n.at(1).toString() })
                if (!name.trimmed().isEmpty())
                    QVERIFY2(index.contains(topicArtKey(id, name)), qPrintable(topicArtKey(id, name)));
        }
    }
}

QV_TEST(TopicArtTest)
#include "topic_art_test.moc"
