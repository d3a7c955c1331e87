#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// One vocabulary word: a public dictionary word (table vocab) or one of the learner's own words
// (table personal_vocab), with the learner's spaced-repetition values. A plain value; screens keep
// it and the repository updates its schedule fields in place when the word is graded.
struct VocabWord {
    qint64 id = 0;
    QString level = QStringLiteral("A1");
    QString word_de;
    std::optional<QString> article;
    std::optional<QString> plural;
    std::optional<QString> tr_fa;
    std::optional<QString> tr_en;
    std::optional<QString> expl_de;
    std::optional<QString> ex_de;
    std::optional<QString> ex_fa;
    std::optional<QString> ex_en;
    // The app's own Persian translation of a personal word.
    std::optional<QString> our_fa;
    std::optional<QString> pron;
    // Address of a short video (server words).
    std::optional<QString> clip_url;
    // Each example: the sentence, its Persian and its English translation.
    QList<QStringList> examples;
    QStringList syn;
    QStringList ant;
    std::optional<QString> pos;
    // The word-forms map.
    QJsonObject conj;
    // True for a row of personal_vocab.
    bool personal = false;

    int strength = 0;
    qint64 interval_days = 0;
    double ease = 2.5;
    qint64 reps = 0;
};
