#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

// The grammar topics shipped with the app (assets/grammar.json), in file order. A topic is kept
// as the JSON object it is: id (number or text), level, slug (the question category that
// practises it), subcategory (a Persian subcategory name or null), title and explanation (texts
// by language), examples ({de, fa, en}) and tables ({headers, rows, caption}).
using GrammarCatalogue = QList<QJsonObject>;

// The catalogue. The first successful call reads and decodes the file off the UI thread and keeps
// the list for the rest of the run; later calls give that list without reading, and callers that
// come during a read wait for the same read. A file that cannot be read or is not a JSON array
// throws std::runtime_error and keeps nothing, so the next call reads again; the first such
// failure of a run is reported as a client error, later ones only thrown.
QCoro::Task<GrammarCatalogue> loadGrammarCatalogue();

// The decoding step: throws std::runtime_error when the text is not a JSON array. Elements that
// are not objects are left out.
GrammarCatalogue parseGrammarCatalogue(const QByteArray &json);

// Test hooks: the file read instead of the asset (empty: the asset again), forgetting the kept
// list and the reported failure, and how many times the file was read.
void setGrammarCatalogueFile(const QString &path);
void resetGrammarCatalogue();
int grammarCatalogueReads();

// A topic's id in its text form: the number 12 and the text "12" are the same id.
QString grammarTopicId(const QJsonObject &topic);

// The text of an object of texts by language (keys fa, en, de) for a UI language code: that
// entry, else the en entry, else "". Anything that is not an object gives "". The one-argument
// form reads the current UI language (the overlay languages read English).
QString grammarLocalized(const QJsonValue &texts, const QString &lang);
QString grammarLocalized(const QJsonValue &texts);
// The code that lookup uses for the current UI language: fa, en or de.
QString grammarUiLang();
