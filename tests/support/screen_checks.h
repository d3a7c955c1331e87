#pragma once

// Checks of what a rendered screen shows, run on every screenshot the suite saves: in Persian no
// Latin digit in the app's own texts (labels, buttons, fields and their placeholders, tool tips and
// the texts widgets paint themselves); in any language no label that looks like a text key, no
// learned-language line laid out right to left, no letter spacing on Arabic-script text and no text
// cut: clipped, elided, broken inside a word, or a widget outside its window.
// A widget (or one of its parents) with the property "qvContent" set to true shows learned-language
// content or a server record and is left out of the digit check; such a record (a learner's name)
// may be elided to its row.

#include <QFont>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>

class QWidget;

namespace qvtest {

// True for a text with a Latin digit that the app wrote itself: the text holds Persian letters, or
// no letters at all (a count, a score, a time). A digit run that touches a Latin letter ("B1",
// "mp3") stays, as level and product names keep their Latin spelling in Persian too; a text of
// Latin words without Persian is content or a name and is left alone.
bool hasLatinDigitInUiText(const QString &text);
// True for a Latin "%" beside a number in a text the app wrote itself (as above): Persian writes
// the Arabic percent sign "٪".
bool hasLatinPercentInUiText(const QString &text);
// Lower-case words joined by underscores ("level_desc_C2"), as a raw key looks.
bool looksLikeTextKey(const QString &text);

// One piece of text a widget painted: the text engine hands each run of one direction, script and
// font over on its own.
struct PaintedRun {
    QString text;
    QFont font;
    bool rightToLeft = false;
    QPointF baseline; // in the widget's coordinates
    QRectF ink;       // the run's glyphs' bounds, in the widget's coordinates
    QRectF clip;      // the painter's clip, in the widget's coordinates (empty: none)
};
// The runs a widget paints itself, its children left out, in painting order.
QList<PaintedRun> paintedRuns(QWidget *widget);

// The faults of the visible widgets under root, one line each ("QLabel 'x': ...").
QStringList latinDigitFaults(QWidget *root);
QStringList keyLikeFaults(QWidget *root);
// A line of Latin (or other left-to-right) text without Persian in it, painted in a right-to-left
// paragraph: its end punctuation goes to the wrong side ("!Prima", ")trinken(").
QStringList directionFaults(QWidget *root);
// Arabic-script text painted with letter spacing, which tears its joined letters apart.
QStringList letterSpacingFaults(QWidget *root);
// Text drawn past its widget or its clip, text elided or broken inside a word, a field too low for
// its line, and a widget outside the window.
QStringList cutFaults(QWidget *root);

// Runs the checks for a screenshot of name in lang and keeps each fault that the list of known
// ones (tests/support/screen_faults_known.txt: "<screen>_<lang><TAB><fault>") does not hold. The
// shared test main fails the program when any were kept, after every class ran: failing the
// running test at once would stop its event loop and muddle what it checks next.
void checkScreen(QWidget *root, const QString &name, const QString &lang);
// The faults kept so far, one line each ("<screen>_<lang>: <fault>").
QStringList &screenFaults();

} // namespace qvtest
