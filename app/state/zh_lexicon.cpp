/*
 * Gathers Chinese words from the local vocabulary table and a server list into one set that a
 * process-wide store keeps. loadZhLexicon() hands out the kept set, joins a build already running,
 * or runs buildZhLexicon() itself. A build takes the local words first, then adds the cached list
 * if it is fresh, else the server's, and writes the kept set itself.
 */
#include "state/zh_lexicon.h"

#include "api/api_client.h"
#include "core/clock.h"
#include "db/local_db.h"
#include "db/sql_values.h"

#include <QCoroSignal>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// The kept lexicon and the build in flight; the waiters of a running build wake on finished().
class ZhLexiconStore : public QObject {
    Q_OBJECT
public:
    static ZhLexiconStore &instance()
    {
        static ZhLexiconStore store;
        return store;
    }
    std::optional<ZhLexicon> kept;
    bool building = false;
    // The outcome of the latest build run by loadZhLexicon(), none after a failure. Callers that
    // waited return this instead of starting a build of their own.
    std::optional<ZhLexicon> lastBuild;

Q_SIGNALS:
    void finished();
};

constexpr qint64 kZhLexiconFreshMs = 24LL * 60 * 60 * 1000;

void addZhWords(ZhLexicon &set, const QJsonValue &words)
{
    for (const QJsonValue &w : words.toArray()) {
        const QString text = w.isString() ? w.toString() : w.toVariant().toString();
        if (!text.isEmpty())
            set.insert(text);
    }
}

} // namespace

const std::optional<ZhLexicon> &keptZhLexicon()
{
    return ZhLexiconStore::instance().kept;
}

void resetZhLexicon()
{
    ZhLexiconStore &store = ZhLexiconStore::instance();
    store.kept.reset();
    store.lastBuild.reset();
}

QCoro::Task<std::optional<ZhLexicon>> loadZhLexicon()
{
    ZhLexiconStore &store = ZhLexiconStore::instance();
    // Copies: a co_return of a non-const lvalue moves from it (the task's promise takes it as a
    // forwarding reference), which would leave the store empty for the next caller.
    if (store.kept)
        co_return std::optional<ZhLexicon>(store.kept);
    if (store.building) {
        co_await qCoro(&store, &ZhLexiconStore::finished);
        co_return std::optional<ZhLexicon>(store.lastBuild);
    }
    store.building = true;
    std::optional<ZhLexicon> built;
    try {
        built = co_await buildZhLexicon();
    } catch (...) {
        // An exception must not skip the lines below: building would stay true and later callers
        // would wait for a signal that never comes.
        built.reset();
    }
    // The flag and the result are set before the signal, because the waiters it wakes read
    // lastBuild.
    store.building = false;
    store.lastBuild = built;
    Q_EMIT store.finished();
    co_return built;
}

QCoro::Task<std::optional<ZhLexicon>> buildZhLexicon()
{
    ZhLexicon set;
    LocalDb &db = LocalDb::instance();
    try {
        if (db.isOpen() && db.lang() == QLatin1String("zh")) {
            for (const QVariantMap &row : db.select(QStringLiteral("SELECT word_de FROM vocab"))) {
                const QVariant w = row.value(QStringLiteral("word_de"));
                if (w.typeId() == QMetaType::QString && !w.toString().isEmpty())
                    set.insert(w.toString());
            }
        }
    } catch (...) { }
    // Each source has its own try block, so a failing database read keeps the words gathered so
    // far and goes on to the next source.
    try {
        if (db.isOpen()) {
            if (const auto cached = db.cacheGet(QStringLiteral("zh_lexicon"))) {
                const QJsonObject row = QJsonDocument::fromJson(cached->toUtf8()).object();
                const QDateTime at
                    = QDateTime::fromString(row.value(QStringLiteral("t")).toString(), Qt::ISODateWithMs);
                if (at.isValid() && at.msecsTo(Clock::now()) < kZhLexiconFreshMs) {
                    addZhWords(set, row.value(QStringLiteral("words")));
                    ZhLexiconStore::instance().kept = set;
                    co_return set;
                }
            }
        }
    } catch (...) { }
    try {
        const QString action = QStringLiteral("zh_lexicon");
        const QJsonValue data = co_await ApiClient::instance().get(action);
        const QJsonValue words = data.toObject().value(QStringLiteral("words"));
        QJsonArray texts;
        for (const QJsonValue &w : words.toArray()) {
            const QString text = w.isString() ? w.toString() : w.toVariant().toString();
            texts.append(text);
            if (!text.isEmpty())
                set.insert(text);
        }
        // A failed cache write ends here, so it is not handled like a failed request.
        try {
            if (LocalDb::instance().isOpen()) {
                const QJsonObject row { { "t", nowIsoText() }, { "words", texts } };
                LocalDb::instance().cachePut(
                    QStringLiteral("zh_lexicon"), QString::fromUtf8(QJsonDocument(row).toJson(QJsonDocument::Compact)));
            }
        } catch (...) { }
        ZhLexiconStore::instance().kept = set;
        co_return set;
    } catch (...) { }
    // Reached when the request failed. Local words alone are kept too, so loadZhLexicon() then
    // returns them without asking the server again until resetZhLexicon() is called.
    if (set.isEmpty())
        co_return std::nullopt;
    ZhLexiconStore::instance().kept = set;
    co_return set;
}

#include "zh_lexicon.moc"
