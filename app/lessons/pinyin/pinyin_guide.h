#pragma once

#include <QList>
#include <QRgb>
#include <QString>
#include <array>

// The pinyin chart's own teaching content: its page texts and the sound groups of initials and
// finals with their example cards. Constant data in Persian, English and German, with a Chinese
// version for the Chinese overlay.

struct PinyinExample {
    QString letter; // the initial or final the card teaches
    QString syllable; // an example syllable holding it, without tone mark
    int tone = 1; // 1..4, the tone the example is said in
    QString character; // spoken when the card is tapped
};

struct PinyinGroup {
    QString key;
    std::array<QString, 3> descriptions; // Persian, English, German
    QString chinese;
    QList<PinyinExample> examples;
};

// Large letters of the initials cards (amber) and of the finals cards (blue).
constexpr QRgb pinyinInitialsColor = 0xFFFBBF24;
constexpr QRgb pinyinFinalsColor = 0xFF1CB0F6;

// The page text of `key` in the current UI language: Chinese under the zh overlay, else Persian
// for fa, English for en (and the ar and hi overlays), German otherwise. Empty for an unknown key.
QString pinyinText(const QString &key);
// The keys of the page texts, in table order.
QStringList pinyinTextKeys();

// lips, tip, back, jqx, retroflex, zcs, semi.
const QList<PinyinGroup> &pinyinInitialGroups();
// simple, compound, nasal, i, u, ue.
const QList<PinyinGroup> &pinyinFinalGroups();
// The group's description by the same choice of language as pinyinText.
QString pinyinGroupDescription(const PinyinGroup &group);
