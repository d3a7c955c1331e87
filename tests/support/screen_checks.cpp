#include "support/screen_checks.h"

#include "core/ui_language_state.h"
#include "ui/ui_language.h"

#include "support/test_paths.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QLineEdit>
#include <QPaintEngine>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTextItem>
#include <algorithm>
#include <climits>
#include <optional>
#include <QComboBox>
#include <QFile>
#include <QSet>
#include <QLabel>
#include <QRegularExpression>
#include <QTabBar>
#include <QTextDocumentFragment>
#include <QWidget>

namespace qvtest {

namespace {

bool isLatinDigit(QChar c) { return c.unicode() >= u'0' && c.unicode() <= u'9'; }
bool isLatinLetter(QChar c) { return c.isLetter() && c.script() == QChar::Script_Latin; }
bool isArabicScript(QChar c) { return c.isLetter() && c.script() == QChar::Script_Arabic; }

// True when the digits at i follow a name in Latin capitals and a space, as the level of a test
// is written ("HSK 1", "TOEFL 80"): a name, written in Latin in Persian too.
bool followsCapitalName(const QString &text, qsizetype i)
{
    if (i < 3 || text.at(i - 1) != QLatin1Char(' '))
        return false;
    qsizetype start = i - 1;
    while (start > 0 && isLatinLetter(text.at(start - 1)))
        --start;
    const QString word = text.mid(start, i - 1 - start);
    return word.size() >= 2 && word == word.toUpper();
}

// The text a user reads: rich text without its tags and entities.
QString readableText(const QString &text, Qt::TextFormat format)
{
    const bool rich = format == Qt::RichText || (format == Qt::AutoText && Qt::mightBeRichText(text));
    return rich ? QTextDocumentFragment::fromHtml(text).toPlainText() : text;
}

bool isContent(const QWidget *w)
{
    for (; w; w = w->parentWidget()) {
        if (w->property("qvContent").toBool())
            return true;
    }
    return false;
}

// The runs a paint engine is handed, with where they land; draws nothing.
class RunRecorder : public QPaintEngine {
public:
    RunRecorder() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState &) override {}
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
    void drawImage(const QRectF &, const QImage &, const QRectF &, Qt::ImageConversionFlags) override {}
    void drawTiledPixmap(const QRectF &, const QPixmap &, const QPointF &) override {}
    void drawPath(const QPainterPath &) override {}
    void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
    void drawPolygon(const QPoint *, int, PolygonDrawMode) override {}
    void drawLines(const QLineF *, int) override {}
    void drawLines(const QLine *, int) override {}
    void drawRects(const QRectF *, int) override {}
    void drawRects(const QRect *, int) override {}
    void drawEllipse(const QRectF &) override {}
    void drawPoints(const QPointF *, int) override {}
    void drawTextItem(const QPointF &p, const QTextItem &item) override
    {
        PaintedRun run;
        run.text = item.text();
        run.font = item.font();
        run.rightToLeft = item.renderFlags().testFlag(QTextItem::RightToLeft);
        const QTransform t = painter()->deviceTransform();
        run.baseline = t.map(p);
        // Side to side by the run's laid-out width (the glyph bounds are of unjoined letters, wider
        // in Arabic script), up and down by the glyphs' ink.
        const QRectF ink = QFontMetricsF(run.font).tightBoundingRect(run.text);
        run.ink = t.mapRect(QRectF(p.x(), p.y() + ink.top(), item.width(), ink.height()));
        if (painter()->hasClipping())
            run.clip = t.mapRect(painter()->clipBoundingRect());
        runs.append(run);
    }
    Type type() const override { return QPaintEngine::User; }
    QList<PaintedRun> runs;
};

// A paint device of a widget's size and resolution that records the runs painted on it.
class RunDevice : public QPaintDevice {
public:
    explicit RunDevice(const QWidget *widget) : m_widget(widget) {}
    QPaintEngine *paintEngine() const override { return &m_engine; }
    QList<PaintedRun> runs() const { return m_engine.runs; }

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth: return m_widget->width();
        case PdmHeight: return m_widget->height();
        case PdmWidthMM: return m_widget->widthMM();
        case PdmHeightMM: return m_widget->heightMM();
        case PdmNumColors: return INT_MAX;
        case PdmDepth: return 32;
        case PdmDpiX: case PdmPhysicalDpiX: return m_widget->logicalDpiX();
        case PdmDpiY: case PdmPhysicalDpiY: return m_widget->logicalDpiY();
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        }
        return 0;
    }

private:
    const QWidget *m_widget;
    mutable RunRecorder m_engine;
};

struct Shown {
    QWidget *widget;
    QString text;
};

// Widgets whose texts are read from the widget itself; the others are read from what they paint.
bool textIsReadable(const QWidget *w)
{
    return qobject_cast<const QLabel *>(w) || qobject_cast<const QAbstractButton *>(w)
        || qobject_cast<const QComboBox *>(w) || qobject_cast<const QTabBar *>(w)
        || qobject_cast<const QLineEdit *>(w) || qobject_cast<const QAbstractScrollArea *>(w)
        || qobject_cast<const QAbstractScrollArea *>(w->parentWidget());
}

// Whether any of the widget is left on screen once its parents have clipped it: a face of a card
// turned away is laid out far outside the card, on purpose, and shows nothing.
bool leftOnScreen(const QWidget *w, const QWidget *root)
{
    QRect shown(w->mapTo(root, QPoint(0, 0)), w->size());
    for (const QWidget *p = w->parentWidget(); p && p != root; p = p->parentWidget())
        shown &= QRect(p->mapTo(root, QPoint(0, 0)), p->size());
    return !shown.isEmpty() || w->parentWidget() == root;
}

QList<QWidget *> visibleWidgets(QWidget *root)
{
    QList<QWidget *> out;
    const auto widgets = root->findChildren<QWidget *>();
    for (QWidget *w : widgets) {
        if (w->isVisibleTo(root) && w->width() > 0 && w->height() > 0 && leftOnScreen(w, root))
            out.append(w);
    }
    return out;
}

// The lines a widget painted: its runs grouped by baseline, in painting order.
QList<QList<PaintedRun>> paintedLines(QWidget *w)
{
    QList<QList<PaintedRun>> lines;
    QList<int> baselines;
    for (const PaintedRun &run : paintedRuns(w)) {
        const int y = qRound(run.baseline.y());
        const qsizetype i = baselines.indexOf(y);
        if (i < 0) {
            baselines.append(y);
            lines.append({run});
        } else {
            lines[i].append(run);
        }
    }
    return lines;
}

// A painted line's text in reading order as far as words go: the runs from left to right, a
// stretch of right-to-left runs turned round (a word split over two fonts is two runs), and a
// space where the direction changes.
QString lineText(QList<PaintedRun> line)
{
    std::stable_sort(line.begin(), line.end(), [](const PaintedRun &a, const PaintedRun &b) {
        return a.baseline.x() < b.baseline.x();
    });
    QString out;
    QString stretch;
    bool rtl = false;
    for (const PaintedRun &run : line) {
        if (run.rightToLeft != rtl && !stretch.isEmpty()) {
            out += stretch + QLatin1Char(' ');
            stretch.clear();
        }
        rtl = run.rightToLeft;
        stretch = rtl ? run.text + stretch : stretch + run.text;
    }
    return out + stretch;
}

// The texts of the visible labels, buttons, drop-downs, tabs, fields the app fills (read-only ones,
// spin boxes) and their placeholders, tool tips, and the lines custom widgets paint under root.
QList<Shown> shownTexts(QWidget *root)
{
    QList<Shown> out;
    for (QWidget *w : visibleWidgets(root)) {
        if (!w->toolTip().isEmpty())
            out.append({w, readableText(w->toolTip(), Qt::AutoText)});
        if (auto *l = qobject_cast<QLabel *>(w)) {
            out.append({w, readableText(l->text(), l->textFormat())});
        } else if (auto *b = qobject_cast<QAbstractButton *>(w)) {
            out.append({w, b->text()});
        } else if (auto *c = qobject_cast<QComboBox *>(w)) {
            out.append({w, c->currentText()});
        } else if (auto *t = qobject_cast<QTabBar *>(w)) {
            for (int i = 0; i < t->count(); ++i)
                out.append({w, t->tabText(i)});
        } else if (auto *e = qobject_cast<QLineEdit *>(w)) {
            if (e->text().isEmpty())
                out.append({w, e->placeholderText()});
            else if (e->isReadOnly() || qobject_cast<QAbstractSpinBox *>(e->parentWidget()))
                out.append({w, e->displayText()});
        } else if (auto *pe = qobject_cast<QPlainTextEdit *>(w)) {
            if (pe->document()->isEmpty())
                out.append({w, pe->placeholderText()});
        } else if (auto *te = qobject_cast<QTextEdit *>(w)) {
            if (te->document()->isEmpty())
                out.append({w, te->placeholderText()});
        } else if (!textIsReadable(w)) {
            for (const auto &line : paintedLines(w))
                out.append({w, lineText(line)});
        }
    }
    return out;
}

QString describe(const QWidget *w, const QString &text)
{
    QString name = w->objectName();
    if (name.isEmpty() && w->parentWidget())
        name = w->parentWidget()->objectName();
    return QStringLiteral("%1%2 \"%3\"")
        .arg(QString::fromLatin1(w->metaObject()->className()),
            name.isEmpty() ? QString() : QStringLiteral(" in ") + name, text.left(80));
}

QString describe(const Shown &s) { return describe(s.widget, s.text); }

// The text a widget was given, where it has one: what it paints should be all of it.
std::optional<QString> givenText(const QWidget *w)
{
    if (auto *l = qobject_cast<const QLabel *>(w))
        return readableText(l->text(), l->textFormat());
    if (auto *b = qobject_cast<const QAbstractButton *>(w))
        return b->text();
    if (auto *e = qobject_cast<const QLineEdit *>(w))
        return e->text().isEmpty() ? std::optional(e->placeholderText()) : std::nullopt;
    // A painted text widget of the kit that says what it was given.
    if (w->metaObject()->indexOfProperty("text") >= 0)
        return w->property("text").toString();
    return std::nullopt;
}

bool isWordChar(QChar c) { return c.isLetterOrNumber() || c.isMark(); }

// Scripts written without spaces, which break between any two characters.
bool breaksAnywhere(QChar c)
{
    const QChar::Script s = c.script();
    return s == QChar::Script_Han || s == QChar::Script_Hiragana || s == QChar::Script_Katakana
        || s == QChar::Script_Hangul || s == QChar::Script_Thai;
}

// The runs of letters, digits and marks of a text (each Chinese character a word of its own).
QStringList wordsOf(const QString &text)
{
    QStringList out;
    qsizetype start = -1;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && breaksAnywhere(text.at(i))) {
            if (start >= 0)
                out << text.mid(start, i - start);
            out << text.mid(i, 1);
            start = -1;
            continue;
        }
        const bool inWord = i < text.size() && isWordChar(text.at(i));
        if (inWord && start < 0)
            start = i;
        if (!inWord && start >= 0) {
            out << text.mid(start, i - start);
            start = -1;
        }
    }
    return out;
}

bool underScrollViewport(const QWidget *w, const QWidget *root)
{
    for (const QWidget *p = w->parentWidget(); p && p != root; p = p->parentWidget()) {
        if (qobject_cast<const QAbstractScrollArea *>(p->parentWidget())
            && static_cast<const QAbstractScrollArea *>(p->parentWidget())->viewport() == p)
            return true;
    }
    return false;
}

QRect rectIn(const QWidget *w, const QWidget *root) { return QRect(w->mapTo(root, QPoint(0, 0)), w->size()); }

} // namespace

QList<PaintedRun> paintedRuns(QWidget *widget)
{
    RunDevice device(widget);
    widget->render(&device, QPoint(), QRegion(), QWidget::RenderFlags());
    return device.runs();
}

bool hasLatinDigitInUiText(const QString &text)
{
    bool arabic = false;
    bool latinWord = false;
    bool looseDigit = false;
    // A Latin word is a run of Latin letters with no digit in it: "B1" names a level, not content.
    for (qsizetype start = 0; start < text.size();) {
        qsizetype end = start;
        bool letters = false;
        bool digits = false;
        while (end < text.size() && (isLatinLetter(text.at(end)) || isLatinDigit(text.at(end)))) {
            letters = letters || isLatinLetter(text.at(end));
            digits = digits || isLatinDigit(text.at(end));
            ++end;
        }
        latinWord = latinWord || (letters && !digits);
        start = end == start ? start + 1 : end;
    }
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        arabic = arabic || isArabicScript(c);
        if (!isLatinDigit(c) || (i > 0 && isLatinDigit(text.at(i - 1))))
            continue;
        qsizetype end = i;
        while (end < text.size() && isLatinDigit(text.at(end)))
            ++end;
        const bool touchesLatin = (i > 0 && isLatinLetter(text.at(i - 1)))
            || (end < text.size() && isLatinLetter(text.at(end))) || followsCapitalName(text, i);
        looseDigit = looseDigit || !touchesLatin;
    }
    return looseDigit && (arabic || !latinWord);
}

bool hasLatinPercentInUiText(const QString &text)
{
    bool arabic = false;
    bool latinLetter = false;
    bool percent = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        arabic = arabic || isArabicScript(c);
        latinLetter = latinLetter || isLatinLetter(c);
        if (c != QLatin1Char('%'))
            continue;
        const bool before = i > 0 && text.at(i - 1).isDigit();
        const bool after = i + 1 < text.size() && text.at(i + 1).isDigit();
        percent = percent || before || after;
    }
    return percent && (arabic || !latinLetter);
}

bool looksLikeTextKey(const QString &text)
{
    static const QRegularExpression key(QStringLiteral("^[a-z][a-z0-9]*(_[A-Za-z0-9]+)+$"));
    return key.match(text.trimmed()).hasMatch();
}

QStringList latinDigitFaults(QWidget *root)
{
    QStringList out;
    for (const Shown &s : shownTexts(root)) {
        if (isContent(s.widget))
            continue;
        if (hasLatinDigitInUiText(s.text))
            out << QStringLiteral("Latin digit: ") + describe(s);
        else if (hasLatinPercentInUiText(s.text))
            out << QStringLiteral("Latin percent sign: ") + describe(s);
    }
    return out;
}

QStringList keyLikeFaults(QWidget *root)
{
    QStringList out;
    for (const Shown &s : shownTexts(root)) {
        if (looksLikeTextKey(s.text))
            out << QStringLiteral("raw key: ") + describe(s);
    }
    return out;
}

QStringList directionFaults(QWidget *root)
{
    QStringList out;
    for (QWidget *w : visibleWidgets(root)) {
        for (const auto &line : paintedLines(w)) {
            bool leftToRight = false;
            bool rightToLeft = false;
            bool turnedMark = false;
            // A pair of brackets both laid out right to left shows mirrored, the right way round;
            // one of them left to right and the other not shows ")trinken(".
            bool bracketRtl = false;
            bool bracketLtr = false;
            for (const PaintedRun &run : line) {
                for (QChar c : run.text) {
                    leftToRight = leftToRight || c.direction() == QChar::DirL;
                    rightToLeft = rightToLeft || c.direction() == QChar::DirR || c.direction() == QChar::DirAL;
                    if (c.hasMirrored()) {
                        bracketRtl = bracketRtl || run.rightToLeft;
                        bracketLtr = bracketLtr || !run.rightToLeft;
                    } else {
                        turnedMark = turnedMark || (run.rightToLeft && (c.isPunct() || c.isSymbol()));
                    }
                }
            }
            turnedMark = turnedMark || (bracketRtl && bracketLtr);
            // A line of a Persian paragraph may hold Latin words alone; the paragraph is right to left.
            const QString given = givenText(w).value_or(QString());
            const bool persian = std::any_of(given.begin(), given.end(), isArabicScript);
            if (leftToRight && !rightToLeft && turnedMark && !persian) {
                out << QStringLiteral("laid out right to left: ") + describe(w, givenText(w).value_or(lineText(line)));
                break;
            }
        }
    }
    return out;
}

QStringList letterSpacingFaults(QWidget *root)
{
    QStringList out;
    for (QWidget *w : visibleWidgets(root)) {
        for (const PaintedRun &run : paintedRuns(w)) {
            const qreal spacing = run.font.letterSpacing();
            const bool spaced = spacing != 0
                && !(run.font.letterSpacingType() == QFont::PercentageSpacing && spacing == 100);
            if (spaced && std::any_of(run.text.begin(), run.text.end(), isArabicScript)) {
                out << QStringLiteral("letter spacing on Arabic script: ") + describe(w, run.text);
                break;
            }
        }
    }
    return out;
}

QStringList cutFaults(QWidget *root)
{
    QStringList out;
    const QRect window = root->rect();
    for (QWidget *w : visibleWidgets(root)) {
        if (underScrollViewport(w, root))
            continue;
        // A widget outside the window; its own children are then left to it.
        const QRect r = rectIn(w, root);
        const bool parentOut = w->parentWidget() != root && !window.contains(rectIn(w->parentWidget(), root));
        if (!parentOut && !window.adjusted(-1, -1, 1, 1).contains(r))
            out << QStringLiteral("outside the window: ") + describe(w, givenText(w).value_or(QString()));
    }
    for (QWidget *w : visibleWidgets(root)) {
        const QList<PaintedRun> runs = paintedRuns(w);
        if (runs.isEmpty())
            continue;
        const std::optional<QString> given = givenText(w);
        const QString text = given.value_or(lineText(runs));
        // A field scrolls its own text sideways; it still shows all of its line's height.
        const auto *field = qobject_cast<const QLineEdit *>(w);
        const bool scrollsSideways = field && !field->text().isEmpty();
        const bool scrollsDown = qobject_cast<const QAbstractScrollArea *>(w->parentWidget()) != nullptr;
        for (const PaintedRun &run : runs) {
            QRectF shown = QRectF(w->rect());
            if (!run.clip.isEmpty())
                shown = shown.intersected(run.clip);
            // A run wholly outside is not shown at all (a word still to slide in); the ink of an emoji
            // or a symbol is not measured well.
            if (run.ink.isEmpty() || wordsOf(run.text).isEmpty() || !run.ink.intersects(shown))
                continue;
            const QRectF slack = shown.adjusted(-1.5, -1.5, 1.5, 1.5);
            const bool sideways = run.ink.left() < slack.left() || run.ink.right() > slack.right();
            const bool upDown = run.ink.top() < slack.top() || run.ink.bottom() > slack.bottom();
            if ((sideways && !scrollsSideways && !scrollsDown) || (upDown && !scrollsDown)) {
                out << QStringLiteral("text cut: ") + describe(w, text);
                break;
            }
        }
        if (!given)
            continue;
        // What it painted should be whole words of what it was given: a word that is only the start
        // or end of one was wrapped inside or elided.
        const QStringList givenWords = wordsOf(*given);
        const QSet<QString> whole(givenWords.begin(), givenWords.end());
        bool reported = false;
        for (const auto &line : paintedLines(w)) {
            const QString shownText = lineText(line);
            qsizetype from = 0;
            for (const QString &word : wordsOf(shownText)) {
                const qsizetype at = shownText.indexOf(word, from);
                from = at + word.size();
                if (whole.contains(word))
                    continue;
                const bool elided = from < shownText.size() && shownText.at(from) == QChar(0x2026)
                    && !given->contains(QChar(0x2026)) && !isContent(w);
                const bool broken = std::any_of(givenWords.begin(), givenWords.end(), [&](const QString &g) {
                    return g.size() > word.size() && (g.startsWith(word) || g.endsWith(word));
                });
                if (elided || broken) {
                    out << (elided ? QStringLiteral("text elided: ") : QStringLiteral("word broken: ")) + describe(w, *given);
                    reported = true;
                    break;
                }
            }
            if (reported)
                break;
        }
        if (!reported && given && !given->contains(QChar(0x2026)) && !isContent(w)
            && std::any_of(runs.begin(), runs.end(), [](const PaintedRun &r) {
                   return r.text.contains(QChar(0x2026)) && !wordsOf(r.text).isEmpty();
               }))
            out << QStringLiteral("text elided: ") + describe(w, *given);
    }
    return out;
}

QStringList &screenFaults()
{
    static QStringList faults;
    return faults;
}

namespace {
// The faults already known and listed for a later fix, read once.
const QSet<QString> &knownFaults()
{
    static const QSet<QString> known = [] {
        QSet<QString> out;
        QFile file(sourcePath("tests/support/screen_faults_known.txt"));
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            return out;
        for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
            if (!line.isEmpty() && !line.startsWith(QLatin1Char('#')))
                out.insert(line);
        }
        return out;
    }();
    return known;
}
} // namespace

void checkScreen(QWidget *root, const QString &name, const QString &lang)
{
    QStringList faults = keyLikeFaults(root) + directionFaults(root) + letterSpacingFaults(root) + cutFaults(root);
    // The Latin-digits switch asks for the digits this check looks for.
    if (uiLang() == Lang::fa && !UiLanguageState::instance().latinDigits())
        faults += latinDigitFaults(root);
    const QString screen = name + QLatin1Char('_') + lang;
    for (const QString &fault : faults) {
        if (!knownFaults().contains(screen + QLatin1Char('\t') + fault))
            screenFaults().append(screen + QStringLiteral(": ") + fault);
    }
}

} // namespace qvtest
