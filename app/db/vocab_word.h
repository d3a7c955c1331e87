#pragma once

#include "core/ui_language_state.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <optional>

// One way in which a looked-up text is an inflected form of a dictionary word: the tense or kind
// (present, praeteritum, perfekt, plusquamperfekt, futur1, konjunktiv1, konjunktiv2, imperativ,
// partizip2, plural), the whole form as stored, and the persons that use it (none for a
// participle or a plural).
struct FormMatch {
    QString tense = QStringLiteral("present");
    QString form;
    QStringList persons;

    // {tense, form, persons} of a server answer: tense "present" and form "" when absent; persons
    // that are not texts are turned into their text form.
    static FormMatch fromJson(const QJsonObject &map);
    friend bool operator==(const FormMatch &, const FormMatch &) = default;
};

// One vocabulary word as the word screens show it: a pack word (table vocab, with its learning
// progress when known), one of the learner's personal words, a server card, a personal idiom or a
// dictionary hit. Texts that a source may leave out are none when it does: a null QString for
// the plain text fields (isNull), an empty optional for the three meanings. An empty text is kept
// as an empty text, never turned into none.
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
    // Server cards: the address of a short video of the word, none when there is none.
    QString clipUrl;
    // Each example: German, Persian and English sentence; a null text for one that is none, and
    // an example may be shorter than three.
    QList<QStringList> examples;
    QStringList synonyms;
    QStringList antonyms;
    QString pos;
    // The inflected forms by form name (present, praeteritum, ..., imperativ, strong, aux,
    // partizip2), or none.
    std::optional<QJsonObject> conj;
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

    // A card of the server's flashcard modes; a card without a level takes levelAsked. The card's
    // id must be a number.
    static VocabWord fromCardJson(const QJsonObject &card, const QString &levelAsked);
    // An item of the learner's idiom list.
    static VocabWord fromIdiomJson(const QJsonObject &idiom);
};

// Synonyms and antonyms as stored: JSON text of a list. Every item in its text form, items that
// are blank after trimming dropped (the others kept untrimmed); anything else gives an empty list.
QStringList parseTextList(const QJsonValue &value);

// The forms map of a word: a map taken as it is, or JSON text of a map; anything else (a list,
// text that is no JSON, an empty text, none) gives none.
std::optional<QJsonObject> parseConjugation(const QJsonValue &value);

// Examples as a row stores them: JSON text of a list of lists of texts or nulls (German,
// Persian, English). Any other shape gives an empty list as a whole.
QList<QStringList> parseStoredExamples(const QJsonValue &value);

// The forms of a conjugation map that equal a word (lower case): present, praeteritum and
// konjunktiv1 by their first word, perfekt, plusquamperfekt and futur1 by their last,
// konjunktiv2 by its last word when it starts with "würd" and by its first otherwise, the
// imperative by its first word and the participle whole. Persons follow the positions ich, du,
// er/sie/es, wir, ihr, sie/Sie. Nothing for an empty word or the infinitive itself. One match per
// tense and form, in the order the forms were found.
QList<FormMatch> matchConjugatedForms(const QJsonObject &conj, const QString &word);
// The lower-cased (and case-folded) words by which matchConjugatedForms can find a form of conj:
// a word it matches is among them, so an index of these keys finds every word it would.
QStringList conjugationLookupKeys(const QJsonObject &conj);
