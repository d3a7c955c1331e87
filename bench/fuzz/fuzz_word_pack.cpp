// libFuzzer target: a word pack through the check and the four deals made on the device. A pack
// the check takes never throws in a deal but for an id that is no whole number, and every rain
// item offers four different answers, its own among them.
#include "fuzz_input.h"
#include "games/offline_deals.h"
#include "ui/values/json_values.h"

#include "api/api_errors.h"

#include <QJsonArray>
#include <QSet>

// The deals never show a server's error; the client's translation of one (with the whole client
// behind it) stays out of this target.
QString localizeServerError(const QString &message, const QString &, const std::optional<QString> &)
{
    return message;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::optional<QJsonObject> pack = fuzz::objectOf(fuzz::bytesOf(data, size));
    if (!pack)
        return 0;
    try {
        checkWordPack(*pack);
    } catch (const JsonTypeError &) {
        return 0;
    }
    const QString day = QStringLiteral("2026-03-01");
    try {
        const QJsonArray items = offlineRainDeal(*pack, QStringLiteral("daily"), 1, {}, day).value("items").toArray();
        for (const QJsonValue &item : items) {
            const QJsonArray opts = item[QStringLiteral("opts")].toArray();
            QSet<qint64> seen;
            for (const QJsonValue &o : opts)
                seen.insert(asInt(o));
            if (seen.size() != opts.size() || !seen.contains(asInt(item[QStringLiteral("vocab_id")])))
                fuzz::fail("packs", "a rain item offers an answer twice or lacks its own");
        }
    } catch (const JsonTypeError &) {
        // An id that is a number but no whole one: the deal refuses the pack.
    }
    try {
        (void)offlineSearchDeal(*pack, QStringLiteral("daily"), 8, 1, {}, day);
        (void)offlineFlipDeal(*pack, QStringLiteral("daily"), 4, 1, {}, day);
        (void)offlineConnectionsDeal(*pack, true, QDateTime(QDate(2026, 3, 1), QTime(10, 0), Qt::UTC));
    } catch (const JsonTypeError &) {
    }
    return 0;
}
