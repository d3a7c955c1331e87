/*
 * Reads the grammar JSON on a worker thread and hands each caller its own copy of the topic list.
 * The shared state sits in function-local statics without a lock: the worker uses just its copy of
 * the path, and the code around the co_await changes the statics. loadGrammarCatalogue tries the
 * kept list first, then joins a read in flight, and starts a new one only when there is neither.
 * The grammarLocalized functions stand apart from this and pick one text out of a topic's texts.
 */
#include "lessons/grammar/grammar_catalogue.h"

#include "core/app_paths.h"
#include "core/ui_language_state.h"
#include "state/client_error.h"
#include "ui/values/json_values.h"

#include <QCoroFuture>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QtConcurrent>
#include <optional>
#include <stdexcept>
#include <utility>

namespace {

std::optional<GrammarCatalogue> &grammarKeptCatalogue()
{
    static std::optional<GrammarCatalogue> kept;
    return kept;
}

QString &grammarCatalogueOverride()
{
    static QString path;
    return path;
}

using GrammarRead = std::pair<std::optional<GrammarCatalogue>, QString>;

QFuture<GrammarRead> &grammarReadInFlight()
{
    static QFuture<GrammarRead> reading;
    return reading;
}

// Numbers the reads, so a waiter that resumes late can tell whether the stored future is still the
// one it waited for.
int &grammarReadGeneration()
{
    static int generation = 0;
    return generation;
}

int &grammarReadCount()
{
    static int reads = 0;
    return reads;
}

bool &grammarFailureReported()
{
    static bool reported = false;
    return reported;
}

} // namespace

GrammarCatalogue parseGrammarCatalogue(const QByteArray &json)
{
    QJsonParseError error {};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError)
        throw std::runtime_error(QStringLiteral("grammar catalogue: %1 at offset %2")
                                     .arg(error.errorString())
                                     .arg(error.offset)
                                     .toStdString());
    if (!doc.isArray())
        throw std::runtime_error("grammar catalogue: not a JSON array");
    return asMapItems(doc.array());
}

QCoro::Task<GrammarCatalogue> loadGrammarCatalogue()
{
    // co_return is handed a copy made here: the promise moves from the lvalue it is given, which
    // would empty the kept list.
    if (grammarKeptCatalogue()) {
        GrammarCatalogue kept = *grammarKeptCatalogue();
        co_return kept;
    }
    // A default-constructed QFuture is not valid, and that stands for no read in flight.
    if (!grammarReadInFlight().isValid()) {
        ++grammarReadCount();
        const QString path = grammarCatalogueOverride().isEmpty() ? AppPaths::assetPath(QStringLiteral("grammar.json"))
                                                                  : grammarCatalogueOverride();
        // Exceptions do not cross the worker's future intact: the reason comes back as text.
        auto readCatalogue = [path]() -> GrammarRead {
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                return { std::nullopt, QStringLiteral("grammar catalogue: the file cannot be read") };
            try {
                return { parseGrammarCatalogue(file.readAll()), QString() };
            } catch (const std::exception &e) {
                return { std::nullopt, QString::fromUtf8(e.what()) };
            }
        };
        grammarReadInFlight() = QtConcurrent::run(readCatalogue);
        ++grammarReadGeneration();
    }
    const int generation = grammarReadGeneration();
    // A handle of its own, because the static one may be replaced while this coroutine is
    // suspended.
    QFuture<GrammarRead> reading = grammarReadInFlight();
    auto [topics, why] = co_await reading;
    // Suppose A and B wait for read 1, and A resumes first and its caller starts read 2. B then
    // finds 2 instead of 1 and leaves the new future in place.
    if (grammarReadGeneration() == generation)
        grammarReadInFlight() = QFuture<GrammarRead>();
    // Another waiter of the same read may have stored the list already; that list is then used and
    // not replaced.
    if (grammarKeptCatalogue()) {
        GrammarCatalogue kept = *grammarKeptCatalogue();
        co_return kept;
    }
    if (!topics) {
        // Every waiter of this read throws; only the first failure of the run is reported.
        if (!grammarFailureReported()) {
            grammarFailureReported() = true;
            reportClientError(why);
        }
        throw std::runtime_error(why.toStdString());
    }
    grammarKeptCatalogue() = std::move(*topics);
    GrammarCatalogue kept = *grammarKeptCatalogue();
    co_return kept;
}

// A kept list is still served after this call; the new path counts from the next read that starts.
void setGrammarCatalogueFile(const QString &path)
{
    grammarCatalogueOverride() = path;
}

// The override path stays set. Raising the generation keeps a waiter of the dropped read from
// clearing the future of a later one.
void resetGrammarCatalogue()
{
    grammarKeptCatalogue().reset();
    grammarReadInFlight() = QFuture<GrammarRead>();
    ++grammarReadGeneration();
    grammarReadCount() = 0;
    grammarFailureReported() = false;
}

int grammarCatalogueReads()
{
    return grammarReadCount();
}

QString grammarTopicId(const QJsonObject &topic)
{
    return asText(topic.value(QStringLiteral("id")));
}

QString grammarUiLang()
{
    return langName(UiLanguageState::instance().lang());
}

QString grammarLocalized(const QJsonValue &texts, const QString &lang)
{
    if (!texts.isObject())
        return QString();
    const QJsonObject map = texts.toObject();
    const QString own = asText(map.value(lang));
    // An empty entry counts as missing: with fa "" and en "Articles", the language fa gives
    // "Articles".
    if (!own.isEmpty())
        return own;
    return asText(map.value(QStringLiteral("en")));
}

QString grammarLocalized(const QJsonValue &texts)
{
    return grammarLocalized(texts, grammarUiLang());
}
