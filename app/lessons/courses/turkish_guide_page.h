#pragma once

#include "ui/kit/app_bar.h"

#include <QList>
#include <QString>
#include <array>

class QVBoxLayout;

// One letter of the Turkish alphabet with its example word. Texts in three languages are in the
// order Persian, English, German.
struct TurkishLetter {
    QString letter; // capital and small, "Aa"
    QString word; // spoken on tap
    QString pronunciation; // in English letters, the stressed syllable in capitals
    bool special = false; // one of the six letters English lacks
    std::array<QString, 3> meaning;
    std::array<QString, 3> sound;
};

struct TurkishKeyEntry {
    QString notation;
    std::array<QString, 3> meaning;
};

// The 29 letters in alphabet order, the 11 entries of the pronunciation key, and the page texts.
const QList<TurkishLetter> &turkishLetters();
const QList<TurkishKeyEntry> &turkishKeyEntries();
// 0 for a Persian UI, 1 for English (and the overlays), 2 for German.
int turkishGuideLanguageIndex();
// The page text of key in the UI language; the key itself when unknown.
QString turkishGuideText(const QString &key);
QStringList turkishGuideTextKeys();

// The Turkish letters and how to say them, with the example words spoken on tap.
class TurkishGuidePage : public TitledPage {
    Q_OBJECT
public:
    explicit TurkishGuidePage(QWidget *parent = nullptr);
    QWidget *content() const { return m_content; }
    // Speaks the example word of the letter at that index.
    void tapLetter(int index);

private:
    void rebuild();
    QVBoxLayout *m_box;
    QWidget *m_content = nullptr;
};
