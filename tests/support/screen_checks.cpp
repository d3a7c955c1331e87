#include "support/screen_checks.h"

#include "core/ui_language_state.h"
#include "ui/ui_language.h"

#include "support/test_paths.h"

#include <QAbstractButton>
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

struct Shown {
    QWidget *widget;
    QString text;
};

// The texts of the visible labels, buttons, drop-downs and tabs under root.
QList<Shown> shownTexts(QWidget *root)
{
    QList<Shown> out;
    const auto widgets = root->findChildren<QWidget *>();
    for (QWidget *w : widgets) {
        if (!w->isVisibleTo(root) || w->width() <= 0 || w->height() <= 0)
            continue;
        if (auto *l = qobject_cast<QLabel *>(w)) {
            out.append({w, readableText(l->text(), l->textFormat())});
        } else if (auto *b = qobject_cast<QAbstractButton *>(w)) {
            out.append({w, b->text()});
        } else if (auto *c = qobject_cast<QComboBox *>(w)) {
            out.append({w, c->currentText()});
        } else if (auto *t = qobject_cast<QTabBar *>(w)) {
            for (int i = 0; i < t->count(); ++i)
                out.append({w, t->tabText(i)});
        }
    }
    return out;
}

QString describe(const Shown &s)
{
    QString name = s.widget->objectName();
    if (name.isEmpty() && s.widget->parentWidget())
        name = s.widget->parentWidget()->objectName();
    return QStringLiteral("%1%2 \"%3\"")
        .arg(QString::fromLatin1(s.widget->metaObject()->className()),
            name.isEmpty() ? QString() : QStringLiteral(" in ") + name, s.text.left(80));
}

} // namespace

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
    QStringList faults = keyLikeFaults(root);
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
