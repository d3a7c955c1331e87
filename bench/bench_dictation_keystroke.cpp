// Times one keystroke of the dictation on a 40-word sentence and answer: the three word
// comparisons a change needs (score, hint, colouring; aim under 1 ms together) and the whole
// update of the exercise with the answer box restyled and drawn (aim under 8 ms).
#include "ui/values/dictation_compare.h"
#include "ui/learning/clip_player/dictation_exercise.h"
#include "ui/app_fonts.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QPlainTextEdit>
#include <QTextStream>
#include <algorithm>
#include <vector>

namespace {

QString sentence(int words)
{
    static const QStringList pool = {"Ich", "gehe", "heute", "mit", "meinem", "Bruder", "in", "die", "Stadt,", "weil",
        "wir", "ein", "Geschenk", "für", "unsere", "Mutter", "kaufen", "wollen."};
    QStringList out;
    for (int i = 0; i < words; ++i)
        out << pool.at(i % pool.size());
    return out.join(QLatin1Char(' '));
}

double median(std::vector<qint64> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2] / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    AppFonts::load();
    QTextStream out(stdout);
    const QString reference = sentence(40);
    // The answer leaves out a word and swaps two, so the alignment has work to do.
    QStringList typed = reference.split(QLatin1Char(' '));
    typed.removeAt(5);
    std::swap(typed[10], typed[11]);
    const QString answer = typed.join(QLatin1Char(' '));

    std::vector<qint64> compare;
    QElapsedTimer t;
    for (int r = 0; r < 300; ++r) {
        t.start();
        const QStringList tokens = typedTokens(answer);
        const DictationComparison full = compareDictation(reference, tokens);
        const DictationComparison hint = compareDictation(reference, finishedTokens(answer, tokens));
        const auto colours = DictationTextController::colouredMarks(reference, answer);
        compare.push_back(t.nsecsElapsed());
        Q_UNUSED(full);
        Q_UNUSED(hint);
        Q_UNUSED(colours);
    }
    out << "three comparisons, 40 words: median " << median(compare) << " ms\n";

    QJsonObject clip{{"id", 1}, {"prompt_de", reference}, {"prompt_en", QStringLiteral("translation")}};
    DictationExercise exercise(clip, 0.75, [](bool) {});
    exercise.resize(720, 1100);
    exercise.show();
    QCoreApplication::processEvents();
    QPlainTextEdit *box = exercise.answerBox();
    box->setPlainText(answer.left(answer.size() - 1));
    QCoreApplication::processEvents();
    std::vector<qint64> keystroke;
    for (int r = 0; r < 200; ++r) {
        box->moveCursor(QTextCursor::End);
        t.start();
        box->insertPlainText(r % 2 ? QStringLiteral(" ") : QStringLiteral("n"));
        box->viewport()->repaint();
        keystroke.push_back(t.nsecsElapsed());
        box->textCursor().deletePreviousChar();
    }
    out << "keystroke with the answer restyled and drawn: median " << median(keystroke) << " ms\n";
    return 0;
}
