/*
 * Derives colours and fonts for the kit's controls, draws named icons and holds the process-wide
 * motion and narration switches. An icon request goes from the direction-aware paintIcon to the
 * plain one, which takes an SVG from the assets if there is one and otherwise hands over to the
 * icon font. The font path tries a raw font loaded from file first and falls back to the font
 * database. SVG sources, code points and sized fonts are each kept after their first use, so
 * repeated paints read no files. The switches are plain globals, and both setters that affect
 * motion announce it through MotionSettings::changed.
 */
#include "ui/kit/kit_style.h"

#include "core/app_paths.h"
#include "state/app_state.h"
#include "ui/app_fonts.h"

#include <QCoroTask>
#include <QFile>
#include <QGlyphRun>
#include <QHash>
#include <QPainter>
#include <QRawFont>
#include <QRegularExpression>
#include <QSet>
#include <QSvgRenderer>
#include <QThread>

namespace kit {

// The fraction multiplies the opacity c already has: a colour at 0.4 with fraction 0.5 comes out
// at 0.2. The bound keeps a fraction above 1 or below 0 from giving setAlphaF a value out of
// range.
QColor alpha(const QColor &c, qreal fraction)
{
    QColor out = c;
    out.setAlphaF(qBound(0.0, c.alphaF() * fraction, 1.0));
    return out;
}

QColor blend(const QColor &a, const QColor &b)
{
    // b only counts for what a lets through. With a at 0.25 over an opaque b, aa is 0.25, ba is
    // 0.75 and outA is 1, so each channel is a quarter of a and three quarters of b.
    const qreal aa = a.alphaF();
    const qreal ba = b.alphaF() * (1 - aa);
    const qreal outA = aa + ba;
    // Two fully transparent colours would make mix divide by zero.
    if (outA <= 0)
        return QColor(0, 0, 0, 0);
    auto mix = [&](qreal x, qreal y) { return (x * aa + y * ba) / outA; };
    QColor out;
    out.setRgbF(mix(a.redF(), b.redF()), mix(a.greenF(), b.greenF()), mix(a.blueF(), b.blueF()), outA);
    return out;
}

QFont font(qreal pointSize, int weight)
{
    QFont f = AppFonts::font(pointSize);
    // A weight outside 100 to 900 is pulled to the nearer end: 950 becomes 900.
    f.setWeight(QFont::Weight(qBound(100, weight, 900)));
    return f;
}

bool hasArabicScript(QStringView text)
{
    // Goes by whole code points, so a letter stored as a surrogate pair is judged as one
    // character. The letter test leaves out Persian digits, which belong to the script but do not
    // join, so a string of digits alone keeps its spacing.
    for (const char32_t c : text.toUcs4()) {
        if (QChar::script(c) == QChar::Script_Arabic && QChar::isLetter(c))
            return true;
    }
    return false;
}

QFont spacedFont(QFont f, qreal px, QStringView text)
{
    // Set even when the result is 0, which clears any spacing f brought along.
    f.setLetterSpacing(QFont::AbsoluteSpacing, hasArabicScript(text) ? 0 : px);
    return f;
}

QFont fontForText(const QFont &f, QStringView text)
{
    // The cheap test comes first: text is scanned only when the font has spacing to lose.
    if (f.letterSpacing() == 0 || !hasArabicScript(text))
        return f;
    QFont out = f;
    out.setLetterSpacing(QFont::AbsoluteSpacing, 0);
    return out;
}

namespace {
QHash<QString, QByteArray> &iconSources()
{
    static QHash<QString, QByteArray> cache;
    return cache;
}

// A file that can't be read is stored as an empty array, so a name without an SVG costs one
// attempt per run and then goes straight to the icon font. The result is a copy, which lets
// paintIcon put a colour into it while the cached source keeps its currentColor.
QByteArray iconSource(const QString &name)
{
    auto &cache = iconSources();
    auto it = cache.find(name);
    if (it == cache.end()) {
        QFile file(AppPaths::assetPath(QStringLiteral("icons/") + name + QStringLiteral(".svg")));
        it = cache.insert(name, file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
    }
    return *it;
}
} // namespace

namespace {
// The icon font's names and code points, read once from the font package's list.
const QHash<QString, char32_t> &materialCodepoints()
{
    // Built on the first lookup. If the list can't be opened the table stays empty for the whole
    // run, and no name counts as a Material icon.
    static const QHash<QString, char32_t> table = [] {
        QHash<QString, char32_t> out;
        QFile file(QStringLiteral("/usr/share/fonts-material-design-icons-iconfont/scss/_variables.scss"));
        if (!file.open(QIODevice::ReadOnly))
            return out;
        // Matches one quoted name and its hexadecimal code per line: "abc": e001, gives abc with
        // 0xe001. Lines of any other form are skipped.
        static const QRegularExpression row(QStringLiteral("^\\s*\"([a-z0-9_]+)\":\\s*([0-9a-f]+),?\\s*$"));
        for (const QByteArray &line : file.readAll().split('\n')) {
            const auto m = row.match(QString::fromLatin1(line));
            if (m.hasMatch())
                out.insert(m.captured(1), char32_t(m.captured(2).toUInt(nullptr, 16)));
        }
        return out;
    }();
    return table;
}
} // namespace

namespace {
// The icon font at one pixel size, read from the package's TrueType file, on the UI thread. The
// font database's "Material Icons" is the package's compressed web font (it lists three files of
// the family and keeps that one), which the first icon of a thread's then unpacks: some
// milliseconds in the first screen with icons, against one for the plain file. Kept for the
// whole run (never destroyed: a font engine may not outlive the application object); other
// threads draw through the font database.
const QRawFont *materialRawFont(int pixelSize)
{
    // Null sends the caller to the font database; this happens on other threads and before the
    // application object exists.
    const QCoreApplication *app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread())
        return nullptr;
    struct Fonts {
        QRawFont file;
        QHash<int, QRawFont> sized;
    };
    static Fonts *fonts = [] {
        auto *f = new Fonts;
        f->file.loadFromFile(
            QStringLiteral("/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf"), 24,
            QFont::PreferDefaultHinting);
        return f;
    }();
    if (!fonts->file.isValid())
        return nullptr;
    // Each pixel size is derived once from the loaded file. The pointer returned leads into the
    // hash, where a later insert may move the entry, so use it at once and don't keep it.
    auto it = fonts->sized.find(pixelSize);
    if (it == fonts->sized.end()) {
        QRawFont sized = fonts->file;
        sized.setPixelSize(pixelSize);
        it = fonts->sized.insert(pixelSize, sized);
    }
    return &*it;
}
} // namespace

bool hasIcon(const QString &name) { return !iconSource(name).isEmpty() || hasMaterialIcon(name); }

bool hasMaterialIcon(const QString &name) { return materialCodepoints().contains(name); }

void paintMaterialIcon(QPainter &p, const QRectF &rect, const QString &name, const QColor &color)
{
    const auto it = materialCodepoints().constFind(name);
    if (it == materialCodepoints().cend())
        return;
    // The shorter side, rounded down, so the glyph fits the box: 20.8 × 24 gives 20. An empty rect
    // still gives 1, as a font size must be positive.
    const int pixelSize = qMax(1, int(qMin(rect.width(), rect.height())));
    const char32_t cp = *it;
    if (const QRawFont *raw = materialRawFont(pixelSize)) {
        // As a line of text centred in the box: the glyph's advance across, the font's height down.
        const QList<quint32> glyphs = raw->glyphIndexesForString(QString::fromUcs4(&cp, 1));
        // Glyph 0 is the font's missing-glyph mark; in that case the font database gets its turn
        // below.
        if (glyphs.size() == 1 && glyphs.first() != 0) {
            const qreal advance = raw->advancesForGlyphIndexes(glyphs).value(0).x();
            QGlyphRun run;
            run.setRawFont(*raw);
            run.setGlyphIndexes(glyphs);
            run.setPositions({ QPointF(0, 0) });
            // A glyph run is placed by its baseline, so the ascent is added to the centred top.
            // With ascent 24, descent 0 and a box 30 high, the baseline lies 3 + 24 = 27 below the
            // box's top.
            const QPointF baseline(rect.left() + (rect.width() - advance) / 2,
                rect.top() + (rect.height() - (raw->ascent() + raw->descent())) / 2 + raw->ascent());
            p.save();
            p.setPen(color);
            p.drawGlyphRun(baseline, run);
            p.restore();
            return;
        }
    }
    QFont f(QStringLiteral("Material Icons"));
    f.setPixelSize(pixelSize);
    // Without merging, no other family's glyph is put in for a code point the icon font lacks.
    f.setStyleStrategy(QFont::NoFontMerging);
    p.save();
    p.setFont(f);
    p.setPen(color);
    p.drawText(rect, Qt::AlignCenter, QString::fromUcs4(&cp, 1));
    p.restore();
}

void paintIcon(QPainter &p, const QRectF &rect, const QString &name, const QColor &color)
{
    QByteArray svg = iconSource(name);
    if (svg.isEmpty()) {
        // The app's own drawings first; every other name is one of the icon font's.
        paintMaterialIcon(p, rect, name, color);
        return;
    }
    // HexRgb drops the colour's alpha, so it is applied through the painter's opacity below. That
    // multiplies with what the caller set: 0.5 within 0.5 draws at 0.25.
    svg.replace("currentColor", color.name(QColor::HexRgb).toLatin1());
    QSvgRenderer renderer(svg);
    p.save();
    p.setOpacity(p.opacity() * color.alphaF());
    renderer.render(&p, rect);
    p.restore();
}

bool isDirectionalIcon(const QString &name)
{
    static const QSet<QString> names { QStringLiteral("arrow_back"), QStringLiteral("arrow_forward"),
        QStringLiteral("chevron_left"), QStringLiteral("chevron_right"), QStringLiteral("navigate_before"),
        QStringLiteral("navigate_next"), QStringLiteral("arrow_back_ios"), QStringLiteral("arrow_forward_ios"),
        QStringLiteral("keyboard_arrow_left"), QStringLiteral("keyboard_arrow_right") };
    return names.contains(name);
}

void paintIcon(QPainter &p, const QRectF &rect, const QString &name, const QColor &color,
    Qt::LayoutDirection direction)
{
    if (direction != Qt::RightToLeft || !isDirectionalIcon(name)) {
        paintIcon(p, rect, name, color);
        return;
    }
    p.save();
    // Together these map x to 2 × centre − x, which flips the icon within its own rect. For a rect
    // from 10 to 34 the centre is 22, so 10 lands on 34 and 34 on 10. The translation has to come
    // before the scale.
    p.translate(rect.center().x() * 2, 0);
    p.scale(-1, 1);
    paintIcon(p, rect, name, color);
    p.restore();
}

} // namespace kit

namespace kit {

bool isOnline() { return readAppState().online(); }
bool isSignedIn() { return readAppState().isSignedIn(); }

namespace {
bool g_reducedMotion = false;
std::optional<bool> g_testRunOverride;
std::function<void(const QString &)> g_speak;
} // namespace

bool isTestRun()
{
    // The environment is read on the first call only, and just the exact value 1 counts. An
    // override set by a test wins over it, in both directions.
    static const bool flag = qEnvironmentVariable("QV_TEST_RUN") == QLatin1String("1");
    return g_testRunOverride.value_or(flag);
}

bool animationsOff() { return g_reducedMotion || isTestRun(); }
bool reducedMotion() { return g_reducedMotion; }

void setReducedMotion(bool reduced)
{
    if (g_reducedMotion == reduced)
        return;
    // Stored before the signal, so slots that ask animationsOff() already get the new answer.
    // Setting the same value again emits nothing.
    g_reducedMotion = reduced;
    Q_EMIT MotionSettings::instance().changed();
}

MotionSettings &MotionSettings::instance()
{
    static MotionSettings settings;
    return settings;
}

void MotionSettings::setTestRunForTest(std::optional<bool> on)
{
    // An empty optional goes back to the environment's flag. The signal is sent even if the
    // outcome stays the same.
    g_testRunOverride = on;
    Q_EMIT changed();
}

// Replaces the speaker set before; with an empty function, speak() does nothing.
void setSpeaker(std::function<void(const QString &)> speak) { g_speak = std::move(speak); }

void speak(const QString &text)
{
    if (g_speak)
        g_speak(text);
}

} // namespace kit
