#pragma once

#include "core/ui_language_state.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <optional>

// One vocabulary word as the word screens show it: a pack word (table vocab, with its learning
// progress when known), a word of a server list, or one of the learner's personal words.
struct VocabWord {
    qint64 id = 0;
    QString level;
    QString wordDe;
    QString article;
    QString plural;
    // The translations and the German explanation keep "missing" apart from "empty": only a
    // missing one falls back to another language in meaningFor.
    std::optional<QString> trFa;
    std::optional<QString> trEn;
    std::optional<QString> explDe;
    QString exDe;
    QString exFa;
    QString exEn;
    QString ourFa;
    QString pron;
    // Server words: the address of a short video of the word, empty when there is none.
    QString clipUrl;
    // Each example: German, Persian and English sentence (an empty text for a missing one).
    QList<QStringList> examples;
    QStringList synonyms;
    QStringList antonyms;
    QString pos;
    QString conj;
    bool personal = false;
    qint64 strength = 0;
    qint64 intervalDays = 0;
    double ease = 2.5;
    qint64 reps = 0;

    // The article, a space and the word when there is an article; else the word.
    QString displayWord() const;
    // The meaning in an interface language: English tr_en (else tr_fa), German expl_de (else
    // tr_en, else tr_fa), Persian tr_fa. An empty text is returned as it is; missing gives "".
    QString meaningFor(Lang uiLang) const;
};
