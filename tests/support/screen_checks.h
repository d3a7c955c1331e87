#pragma once

// Checks of what a rendered screen shows, run on every screenshot the suite saves: in Persian no
// Latin digit in the app's own texts, and in any language no label that looks like a text key.
// A widget (or one of its parents) with the property "qvContent" set to true shows learned-language
// content or a server record and is left out of the digit check.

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

// The faults of the visible labels and buttons under root, one line each ("QLabel 'x': ...").
QStringList latinDigitFaults(QWidget *root);
QStringList keyLikeFaults(QWidget *root);

// Runs both checks for a screenshot of name in lang and keeps each fault that the list of known
// ones (tests/support/screen_faults_known.txt: "<screen>_<lang><TAB><fault>") does not hold. The
// shared test main fails the program when any were kept, after every class ran: failing the
// running test at once would stop its event loop and muddle what it checks next.
void checkScreen(QWidget *root, const QString &name, const QString &lang);
// The faults kept so far, one line each ("<screen>_<lang>: <fault>").
QStringList &screenFaults();

} // namespace qvtest
