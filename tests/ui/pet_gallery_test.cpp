/*
 * Paints the pet, its surroundings and the home's spotlight tiles into PNG files; the checks cover
 * the saving and one window's exposure, so a drawing that changes does not fail here. The avatar
 * sheets are table driven: the sheet's name picks a builder of cells, and makeSheet lays those out
 * and paints them. The sky, rooms and art tests paint straight into an image, while the grid test
 * lays out real widgets and renders their page. The gallery folder is made before a save, because
 * QImage::save creates no directories. Where a test writes several files, the name carries what
 * varies, so that one does not overwrite another.
 */
#include "kit_support.h"
#include "home/home_spotlight_grid.h"
#include "pet_screens/pet_room.h"
#include "support/qv_test.h"
#include "support/test_paths.h"
#include "ui/kit/kit_style.h"
#include "ui/learning/pet_drawing/pet_avatar_painter.h"
#include "ui/painters/pet_sky_painter.h"
#include "ui/painters/spotlight_art_painter.h"

#include <QDir>
#include <QGridLayout>
#include <QImage>
#include <QPainter>

// Sheets of the pet's drawing for a look by eye, in build/gallery: pet_<sheet>_<side>px@<ratio>x.png
// (every species in its own colours and the four skins, the panda's stages, the expressions,
// the accessories, the props and the sleeping, pale and dirty pet, at 48, 120 and 340 px), the
// sky's scenes in every weather and dimmed, the rooms, the spotlight illustrations and the home's
// spotlight grid in Persian and English.
class PetGalleryTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void avatarSheets_data();
    void avatarSheets();
    void sky();
    void rooms();
    void spotlightArt();
    void spotlightGrid_data();
    void spotlightGrid();
};

namespace {

// One square of a sheet. The builders fill it by position, so the order of the members matters;
// those left out give a panda without a skin.
struct Cell {
    QString caption;
    PetRig rig;
    QString species = QStringLiteral("panda");
    std::optional<QString> skin = std::nullopt;
    // Starts from the painter's own defaults, so a builder sets just the inputs its cell is about.
    PetAvatarPaintInputs in = {};
};

// The clock is a fixed number and not the running time, so the moment drawn does not depend on
// when the test runs.
PetRig rigOf(const QString &expression, double time = 700)
{
    PetRig rig;
    rig.pose = clampRig(expressionPose(expression));
    rig.time = time;
    rig.stageScale = 1;
    return rig;
}

// The name comes without a suffix; the .png added here is also what makes QImage::save choose the
// format.
QString galleryFile(const QString &name) { return qvtest::buildPath("gallery") + QLatin1Char('/') + name + QStringLiteral(".png"); }

// Cells in rows of columns, each a square of the side with its caption under it.
QImage makeSheet(const QList<Cell> &cells, int columns, int side, qreal dpr)
{
    const int captionH = 16, gap = 8;
    // Rounds up, so a last row that is not full still gets its height: 16 cells in 6 columns give
    // (16 + 5) / 6 = 3 rows.
    const int rows = int((cells.size() + columns - 1) / columns);
    // A gap stands before each column and row and one more after the last: 6 columns at side 120
    // are 6 × 128 + 8 = 776 wide.
    const QSize size(columns * (side + gap) + gap, rows * (side + captionH + gap) + gap);
    // The image has size × dpr pixels and is told the ratio before the painter opens, so the code
    // below stays in logical units at both ratios: 776 wide becomes 1552 pixels at 2.
    QImage img(size * dpr, QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(dpr);
    img.fill(QColor(0xE8EEF6));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < cells.size(); ++i) {
        const Cell &c = cells[i];
        // Fills row by row: with 6 columns at side 120, cell 7 is in column 1 of row 1, at 8 + 128
        // = 136 and 8 + 144 = 152.
        const QRectF box(gap + (i % columns) * (side + gap), gap + (i / columns) * (side + captionH + gap), side, side);
        p.fillRect(box, QColor(0xCFE6F7));
        PetAvatarPainter painter(c.rig, petSpeciesRecord(c.species), petTintPaint(c.species, c.skin), petPathCache(), c.in);
        // Clipped to the cell as the avatar's widget clips it.
        p.save();
        p.setClipRect(box);
        painter.paint(p, box);
        // The clip has to go before the caption, which lies below the box and would otherwise be
        // cut away.
        p.restore();
        p.setPen(QColor(0x334155));
        p.setFont(kit::font(7, 600));
        // The caption may run on through the gap, up to where the next cell's box begins.
        p.drawText(QRectF(box.left(), box.bottom() + 1, side + gap, captionH), Qt::AlignLeft | Qt::AlignVCenter,
            c.caption);
    }
    return img;
}

// Five cells in a row belong to one species, which is why avatarSheets asks for 5 columns; a skin
// added here needs that number changed too, or the species no longer line up.
QList<Cell> speciesCells()
{
    QList<Cell> out;
    for (const PetSpecies *s : petSpeciesList())
        for (const char *skin : { "", "teal", "violet", "crimson", "golden" }) {
            Cell c { s->key + (*skin ? QStringLiteral(" ") + QString::fromLatin1(skin) : QString()),
                rigOf(QStringLiteral("happy")), s->key };
            // An empty name leaves the skin unset instead of passing an empty string to
            // petTintPaint.
            if (*skin)
                c.skin = QString::fromLatin1(skin);
            c.in.stage = 6;
            out << c;
        }
    return out;
}

// The same panda and the same pose throughout, so the stage is the one thing that differs between
// the cells.
QList<Cell> stageCells()
{
    QList<Cell> out;
    for (int stage = 1; stage <= 6; ++stage) {
        Cell c { QStringLiteral("stage %1").arg(stage), rigOf(QStringLiteral("happy")) };
        c.in.stage = stage;
        out << c;
    }
    return out;
}

// Walks the preset table, so a preset added there gets its cell without a change here. The pose is
// fetched again by name through rigOf, which clamps it as in the other sheets.
QList<Cell> expressionCells()
{
    QList<Cell> out;
    for (const auto &[name, pose] : expressionPresets()) {
        Cell c { name, rigOf(name) };
        c.in.stage = 6;
        out << c;
    }
    return out;
}

// One accessory to a cell, then a fox wearing one from each of the three slots together. The stage
// is not set here, so it stays at the default of the inputs.
QList<Cell> accessoryCells()
{
    QList<Cell> out;
    for (const char *hat : { "party", "crown", "flower" }) {
        Cell c { QStringLiteral("hat ") + QString::fromLatin1(hat), rigOf(QStringLiteral("happy")) };
        c.in.hat = QString::fromLatin1(hat);
        out << c;
    }
    for (const char *face : { "shades", "glasses" }) {
        Cell c { QStringLiteral("face ") + QString::fromLatin1(face), rigOf(QStringLiteral("happy")) };
        c.in.face = QString::fromLatin1(face);
        out << c;
    }
    for (const char *neck : { "scarf", "medal", "bow" }) {
        Cell c { QStringLiteral("neck ") + QString::fromLatin1(neck), rigOf(QStringLiteral("happy")) };
        c.in.neck = QString::fromLatin1(neck);
        out << c;
    }
    for (const char *lang : { "de", "en", "tr", "zh", "fa" }) {
        Cell c { QStringLiteral("flag ") + QString::fromLatin1(lang), rigOf(QStringLiteral("happy")) };
        c.in.language = QString::fromLatin1(lang);
        out << c;
    }
    Cell all { QStringLiteral("all three"), rigOf(QStringLiteral("happy")), QStringLiteral("fox") };
    all.in.hat = QStringLiteral("crown");
    all.in.face = QStringLiteral("glasses");
    all.in.neck = QStringLiteral("scarf");
    out << all;
    return out;
}

QList<Cell> propCells()
{
    QList<Cell> out;
    for (const char *prop : { "question", "exclaim", "idea", "kiss", "hearts", "drops", "smoke", "fly", "sparkles",
             "stars", "umbrella", "puff", "notes", "foam", "book" }) {
        // The clock stands at 1500 and the prop is entered as out since 0, so it is drawn 1500
        // into its time and not at its first moment.
        Cell c { QString::fromLatin1(prop), rigOf(QStringLiteral("happy"), 1500) };
        c.rig.props = { QString::fromLatin1(prop) };
        c.rig.propSince.insert(QString::fromLatin1(prop), 0);
        out << c;
    }
    Cell chew { QStringLiteral("chew 0.5"), rigOf(QStringLiteral("happy")) };
    chew.rig.chew = 0.5;
    out << chew;
    return out;
}

QList<Cell> stateCells()
{
    QList<Cell> out;
    Cell asleep { QStringLiteral("asleep"), rigOf(QStringLiteral("asleep"), 700) };
    // Sleep is set twice: the expression gives the rig its pose, and this flag tells the painter.
    asleep.in.asleep = true;
    out << asleep;
    // A copy, so the two sleeping cells differ in the caption and the animated flag alone.
    Cell asleepStill = asleep;
    asleepStill.caption = QStringLiteral("asleep, still");
    asleepStill.in.animated = false;
    out << asleepStill;
    for (double pale : { 0.5, 1.0 }) {
        Cell c { QStringLiteral("pale %1").arg(pale), rigOf(QStringLiteral("sad")) };
        c.in.paleness = pale;
        out << c;
    }
    Cell dirty { QStringLiteral("dirty"), rigOf(QStringLiteral("neutral"), 1300) };
    dirty.in.dirt = 1;
    out << dirty;
    Cell tired { QStringLiteral("tired"), rigOf(QStringLiteral("neutral")) };
    tired.in.tiredness = 1;
    out << tired;
    Cell emoji { QStringLiteral("emoji"), rigOf(QStringLiteral("happy"), 1400) };
    const char *faces[] = { "\U0001F49C", "\u2728", "\U0001F499", "\u2B50", "\U0001F4AB" };
    // The first numbers run 1340, 1160, 980, 800 and 620: 60 to 780 before the rig's clock of
    // 1400, so the five are caught at different ages. The second numbers climb from 30 to 66.
    for (int i = 0; i < 5; ++i)
        emoji.rig.emojis << PetFloatingEmoji { 1400 - 60.0 - 180 * i, 30 + 9.0 * i, QString::fromUtf8(faces[i]) };
    out << emoji;
    Cell heaviest { QStringLiteral("all at once"), rigOf(QStringLiteral("asleep"), 900) };
    heaviest.in.asleep = true;
    heaviest.in.hat = QStringLiteral("party");
    heaviest.in.face = QStringLiteral("shades");
    heaviest.in.neck = QStringLiteral("scarf");
    heaviest.rig.props = { QStringLiteral("notes") };
    heaviest.rig.emojis = emoji.rig.emojis;
    // This rig's clock is 900 and not 1400, so the births move back by the same 500 and the ages
    // stay as in the emoji cell. Unshifted, those at 1340, 1160 and 980 would lie after the clock.
    for (auto &e : heaviest.rig.emojis)
        e.born -= 500;
    out << heaviest;
    return out;
}

} // namespace

void PetGalleryTest::avatarSheets_data()
{
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<int>("side");
    QTest::addColumn<qreal>("dpr");
    // Makes 6 × 3 × 2 = 36 rows. The ratio is cut to an int in the row's name and again in the
    // file's, so it has to be whole: 1.5 would be named 1 and overwrite that file.
    for (const char *s : { "species", "stages", "expressions", "accessories", "props", "states" })
        for (int side : { 48, 120, 340 })
            for (qreal dpr : { 1.0, 2.0 })
                QTest::addRow("%s %d @%dx", s, side, int(dpr)) << QString::fromLatin1(s) << side << dpr;
}

// The final else takes the states sheet, and with it whatever name has no branch, so a new sheet
// needs a branch here as well as its name in the data.
void PetGalleryTest::avatarSheets()
{
    QFETCH(QString, sheet);
    QFETCH(int, side);
    QFETCH(qreal, dpr);
    QList<Cell> cells;
    int columns = 6;
    if (sheet == QLatin1String("species")) {
        cells = speciesCells();
        columns = 5;
    } else if (sheet == QLatin1String("stages"))
        cells = stageCells();
    else if (sheet == QLatin1String("expressions"))
        cells = expressionCells();
    else if (sheet == QLatin1String("accessories"))
        cells = accessoryCells();
    else if (sheet == QLatin1String("props"))
        cells = propCells();
    else
        cells = stateCells();
    // The small cells go twice as many to a row: the species sheet then has 10 columns, two
    // species side by side, and is 10 × 56 + 8 = 568 wide.
    if (side == 48)
        columns *= 2;
    QDir().mkpath(qvtest::buildPath("gallery"));
    const QString file = galleryFile(QStringLiteral("pet_%1_%2px@%3x").arg(sheet).arg(side).arg(int(dpr)));
    QVERIFY(makeSheet(cells, columns, side, dpr).save(file));
}

void PetGalleryTest::sky()
{
    const QStringList scenes = { "sky", "day", "dawn", "meadow", "sunset", "night", "galaxy" };
    const QStringList weathers = { "clear", "cloudy", "rain", "snow" };
    const QSize cell(150, 225);
    // One row to a scene and six columns: 6 × 156 = 936 by 7 × 231 = 1617 pixels.
    QImage img(QSize(6 * (cell.width() + 6), scenes.size() * (cell.height() + 6)), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::white);
    QPainter p(&img);
    for (int r = 0; r < scenes.size(); ++r) {
        int c = 0;
        for (const QString &w : weathers)
            PetSkyPainter(scenes[r], w, false, 40).paint(p, QRectF(QPointF(c++ * (cell.width() + 6), r * (cell.height() + 6)), cell));
        // The column count runs on from the loop: the weathers took 0 to 3, the dimmed scene takes
        // 4 and the wide area 5. One more weather would push the wide area out of the image unless
        // the 6 in its size grows.
        PetSkyPainter(scenes[r], QStringLiteral("clear"), true, 40)
            .paint(p, QRectF(QPointF(c++ * (cell.width() + 6), r * (cell.height() + 6)), cell));
        // A wide, short area: scaled to the width, top and bottom clipped.
        PetSkyPainter(scenes[r], QStringLiteral("snow"), false, 40)
            .paint(p, QRectF(QPointF(c * (cell.width() + 6), r * (cell.height() + 6) + 70), QSizeF(cell.width(), 80)));
    }
    p.end();
    QDir().mkpath(qvtest::buildPath("gallery"));
    QVERIFY(img.save(galleryFile(QStringLiteral("pet_sky_scenes_by_weather"))));
}

void PetGalleryTest::rooms()
{
    const QStringList rooms = { "kitchen", "bath", "bed", "garden" };
    for (qreal dpr : { 1.0, 2.0 }) {
        // Two rows of two rooms fill the first 660; the third 330 holds the wide strip.
        QImage img(QSize(2 * 410, 3 * 330) * dpr, QImage::Format_ARGB32_Premultiplied);
        img.setDevicePixelRatio(dpr);
        img.fill(Qt::white);
        QPainter p(&img);
        int i = 0;
        for (const QString &room : rooms) {
            const QRectF area(QPointF((i % 2) * 410, (i / 2) * 330), QSizeF(400, 320));
            // The sky goes first, over the whole area, as the room is painted on top of it. The
            // room gets the lower 70 %: of 320 it starts 96 down and is 224 high.
            PetSkyPainter(room == QLatin1String("bed") ? QStringLiteral("night") : QStringLiteral("day"),
                QStringLiteral("clear"), false, 20)
                .paint(p, area);
            PetRoomPainter(room).paint(p, QRectF(area.left(), area.top() + area.height() * 0.3, area.width(), area.height() * 0.7));
            ++i;
        }
        // Wide: centred, both sides empty.
        const QRectF wide(0, 660, 820, 150);
        PetSkyPainter(QStringLiteral("meadow"), QStringLiteral("clear"), false, 20).paint(p, wide);
        PetRoomPainter(QStringLiteral("garden")).paint(p, wide);
        p.end();
        QDir().mkpath(qvtest::buildPath("gallery"));
        QVERIFY(img.save(galleryFile(QStringLiteral("pet_rooms@%1x").arg(int(dpr)))));
    }
}

void PetGalleryTest::spotlightArt()
{
    const std::pair<const char *, quint32> cards[] = { { "videocam", 0xFFAB20FE }, { "headphones", 0xFF6E5CF0 },
        { "mic", 0xFFF09A37 }, { "podcasts", 0xFFE5486A }, { "sports_esports", 0xFF3B9BD6 }, { "nightlight", 0xFF5A4FC0 },
        { "bolt", 0xFFFFB800 }, { "unknown_icon", 0xFF22C55E } };
    for (qreal dpr : { 1.0, 2.0 }) {
        QImage img(QSize(4 * 176, 2 * 84) * dpr, QImage::Format_ARGB32_Premultiplied);
        img.setDevicePixelRatio(dpr);
        img.fill(Qt::white);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        int i = 0;
        for (const auto &[icon, colour] : cards) {
            const QRectF box(8 + (i % 4) * 176, 8 + (i / 4) * 84, 160, 68);
            // fromRgba keeps the alpha byte, so the colours in the table need their leading FF;
            // without it the tint's source and the art's colour would be transparent.
            QColor tint = QColor::fromRgba(colour);
            // The faded colour is for the tile behind; the art itself gets the full one.
            tint.setAlphaF(0.16f);
            QPainterPath rounded;
            rounded.addRoundedRect(box, 16, 16);
            p.fillPath(rounded, tint);
            SpotlightArtPainter(QString::fromLatin1(icon), QColor::fromRgba(colour)).paint(p, box);
            ++i;
        }
        p.end();
        QDir().mkpath(qvtest::buildPath("gallery"));
        QVERIFY(img.save(galleryFile(QStringLiteral("spotlight_art@%1x").arg(int(dpr)))));
    }
}

void PetGalleryTest::spotlightGrid_data()
{
    QTest::addColumn<QString>("lang");
    // QtTest stores a plain literal as a QString, which matches the column's type.
    QTest::newRow("fa") << "fa";
    QTest::newRow("en") << "en";
}

void PetGalleryTest::spotlightGrid()
{
    QFETCH(QString, lang);
    kittest::Host host(QSize(420, 520), lang);
    setThemeBrightness(ThemeBrightness::light);
    const bool fa = lang == QLatin1String("fa");
    const struct {
        const char *icon;
        quint32 colour;
        const char *fa, *en;
    } tiles[] = { { "pets", 0xFFFF8A65, "حیوان من", "My pet" }, { "bolt", 0xFFFFB800, "چالش روزانه", "Daily challenge" },
        { "videocam", 0xFFAB20FE, "شدوینگ", "Shadowing" }, { "headphones", 0xFF6E5CF0, "شنیدن", "Listening" },
        { "mic", 0xFFF09A37, "هم‌صحبت", "Speaking partner" }, { "podcasts", 0xFFE5486A, "پادکست", "Podcasts" },
        { "sports_esports", 0xFF3B9BD6, "بازی‌ها", "Games" }, { "nightlight", 0xFF5A4FC0, "شب‌خوانی", "Night" } };
    QWidget page;
    page.setLayoutDirection(fa ? Qt::RightToLeft : Qt::LeftToRight);
    page.setAutoFillBackground(true);
    auto *grid = new QGridLayout(&page);
    grid->setSpacing(10);
    int i = 0;
    for (const auto &t : tiles) {
        // Made without a parent: addWidget hands the tile to the page, which deletes it. The
        // labels hold Persian text and need fromUtf8, while the icon names are plain ASCII.
        auto *tile = new SpotlightTile(QColor::fromRgba(t.colour), QString::fromLatin1(t.icon),
            QString::fromUtf8(fa ? t.fa : t.en), QString(), [] {});
        // Column 0 is on the right when the page runs right to left, so the first tile stands top
        // right in Persian and top left in English.
        grid->addWidget(tile, i / 2, i % 2);
        ++i;
    }
    page.resize(400, 560);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    // Settles the tiles' geometry now and lets pending events through, so the render below does
    // not catch a half laid out page.
    grid->activate();
    QCoreApplication::processEvents();
    for (qreal dpr : { 1.0, 2.0 }) {
        QImage img(page.size() * dpr, QImage::Format_ARGB32_Premultiplied);
        img.setDevicePixelRatio(dpr);
        // Rendering with DrawChildren alone leaves out the page's own background, so the fill
        // supplies it.
        img.fill(appPalette().background);
        page.render(&img, QPoint(), QRegion(), QWidget::DrawChildren);
        QDir().mkpath(qvtest::buildPath("gallery"));
        QVERIFY(img.save(galleryFile(QStringLiteral("home_spotlight_grid_%1@%2x").arg(lang).arg(int(dpr)))));
    }
    // The brightness is not tied to an object of this slot and would stay light after it.
    setThemeBrightness(ThemeBrightness::dark);
}

QV_TEST(PetGalleryTest)
#include "pet_gallery_test.moc"
