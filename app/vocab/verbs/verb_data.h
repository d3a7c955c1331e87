#pragma once

#include "core/ui_language_state.h"

#include <QByteArray>
#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

// One verb of the shipped conjugation table (assets/verbs.json), kept as the JSON object it is:
// inf (lower case, without "sich" and "zu"), reflexive, fa, en, level and c, the conjugation
// (present, praeteritum, perfekt, futur1, konjunktiv2, plusquamperfekt and konjunktiv1 as six
// forms for ich, du, er/sie/es, wir, ihr, sie/Sie; imperativ {du, ihr, Sie}; strong; aux;
// partizip2). Forms are stored whole, exactly as shown after the pronoun. Entries are shared
// (implicitly) and never changed.
using VerbEntry = QJsonObject;

// All verb entries in the order of the asset. The first successful call reads and decodes the
// asset (off the UI thread) and keeps the list for the rest of the run; later calls return that
// same list without reading. A missing asset or one that is not a JSON array throws
// std::runtime_error and keeps nothing, so the next call reads again. An entry without inf or c,
// or with a tense that is not six texts, is skipped with one log line.
QCoro::Task<QList<VerbEntry>> loadVerbs();

// The decoding step of loadVerbs: throws std::runtime_error when the text is not a JSON array.
QList<VerbEntry> parseVerbs(const QByteArray &json);

// Test hooks: forget the kept list, and how many times the asset was read.
void resetLoadedVerbs();
int verbAssetReads();

// One section of a verb's table: its conjugation key, title key, usage key and whether the
// compact view shows it. In display order; the imperative comes last.
struct VerbTense {
    QString key;
    QString titleKey;
    QString useKey;
    bool compact = false;
};
const QList<VerbTense> &verbTenses();
// The imperative section's keys.
const VerbTense &verbImperativeSection();
// The six persons of a tense row, in order.
const QStringList &verbPersons();

// "sich " + inf for a reflexive verb, else inf.
QString verbDisplayInfinitive(const VerbEntry &verb);
bool verbIsReflexive(const VerbEntry &verb);
// strong in c is true.
bool verbIsStrong(const VerbEntry &verb);
// The meaning line of the verb views: fa for Persian, en for English, nothing for German.
QString verbMeaningLine(const VerbEntry &verb, Lang uiLang);
// The six forms of a tense (an empty text for a missing one).
QStringList verbForms(const VerbEntry &verb, const QString &tenseKey);
// The imperative forms for du, ihr and Sie; empty when the du form is empty.
QStringList verbImperative(const VerbEntry &verb);
QString verbAux(const VerbEntry &verb);
QString verbPartizip2(const VerbEntry &verb);
QString verbLevel(const VerbEntry &verb);
