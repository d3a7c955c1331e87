#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

// One vocabulary word as the word screens show it: a pack word (table vocab, with its learning
// progress when known) or one of the learner's personal words.
struct VocabWord {
    qint64 id = 0;
    QString level;
    QString wordDe;
    QString article;
    QString plural;
    QString trFa;
    QString trEn;
    QString explDe;
    QString exDe;
    QString exFa;
    QString exEn;
    QString ourFa;
    QString pron;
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
};
