// libFuzzer target: the story start answer's text through storyRecordFromText. Besides the
// sanitizers' reports, a text reads here exactly when Qt's own reader takes it as an envelope
// with a data map (as the client's envelope check does), with the same values (the added v_order
// lists aside; each lists the keys of its v map).
#include "lessons/stories/story_record.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void fail(const char *what)
{
    std::fprintf(stderr, "story reader: %s\n", what);
    std::abort();
}

QJsonValue withoutOrder(const QJsonValue &value);

QJsonObject withoutOrder(const QJsonObject &object)
{
    QJsonObject out;
    for (auto it = object.begin(); it != object.end(); ++it)
        if (it.key() != QLatin1String("v_order"))
            out.insert(it.key(), withoutOrder(it.value()));
    return out;
}

QJsonValue withoutOrder(const QJsonValue &value)
{
    if (value.isObject())
        return withoutOrder(value.toObject());
    if (value.isArray()) {
        QJsonArray out;
        for (const QJsonValue &v : value.toArray())
            out.append(withoutOrder(v));
        return out;
    }
    return value;
}

// Every v_order lists exactly the keys of the v map beside it.
void checkOrders(const QJsonValue &value)
{
    if (value.isArray()) {
        for (const QJsonValue &v : value.toArray())
            checkOrders(v);
        return;
    }
    if (!value.isObject())
        return;
    const QJsonObject o = value.toObject();
    const QJsonValue order = o.value(QLatin1String("v_order"));
    const QJsonValue variants = o.value(QLatin1String("v"));
    if (variants.isObject() && order.isArray()) {
        for (const QJsonValue &k : order.toArray())
            if (!k.isString() || !variants.toObject().contains(k.toString()))
                fail("v_order names a key its v map lacks");
        // A v map's own v_order came from the reader when that map holds a v map too.
        for (const QString &k : variants.toObject().keys())
            if (k != QLatin1String("v_order") && !order.toArray().contains(QJsonValue(k)))
                fail("v_order misses a key of its v map");
    }
    for (const QJsonValue &v : o)
        checkOrders(v);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // As the client has it: the reply's bytes decoded as UTF-8 with malformed sequences replaced.
    // (Qt's reader takes some malformed bytes raw, so it is given the same text.)
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::optional<QJsonObject> record = storyRecordFromText(text);
    const QJsonDocument qt = QJsonDocument::fromJson(text.toUtf8());
    const QJsonValue qtData = qt.isObject() ? qt.object().value(QLatin1String("data")) : QJsonValue();
    if (record && !qtData.isObject())
        fail("read a reply that Qt refuses");
    if (qtData.isObject()) {
        if (!record)
            fail("refused a reply that Qt reads");
        if (withoutOrder(QJsonValue(*record)) != withoutOrder(qtData))
            fail("read other values than Qt");
        checkOrders(*record);
    }
    return 0;
}
