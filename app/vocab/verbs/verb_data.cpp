#include "vocab/verbs/verb_data.h"

#include "core/app_paths.h"

#include <QCoroFuture>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QLoggingCategory>
#include <QtConcurrent>
#include <optional>
#include <stdexcept>
#include <utility>

namespace {

Q_LOGGING_CATEGORY(verbDataLog, "qv.verbs")

const char kVerbAsset[] = "verbs.json";

std::optional<QList<VerbEntry>> &loadedVerbs()
{
    static std::optional<QList<VerbEntry>> kept;
    return kept;
}

int &verbReadCount()
{
    static int reads = 0;
    return reads;
}

QString verbText(const QJsonObject &map, const QString &key)
{
    const QJsonValue v = map.value(key);
    return v.isString() ? v.toString() : QString();
}

// Why an entry cannot be shown, or empty when it can.
QString verbEntryFault(const QJsonValue &value)
{
    if (!value.isObject())
        return QStringLiteral("not an object");
    const QJsonObject entry = value.toObject();
    if (verbText(entry, QStringLiteral("inf")).trimmed().isEmpty())
        return QStringLiteral("no inf");
    const QJsonValue c = entry.value(QStringLiteral("c"));
    if (!c.isObject())
        return QStringLiteral("no conjugation");
    const QJsonObject conj = c.toObject();
    for (const VerbTense &t : verbTenses()) {
        const QJsonValue list = conj.value(t.key);
        if (!list.isArray() || list.toArray().size() != 6)
            return QStringLiteral("%1 is not six forms").arg(t.key);
        for (const QJsonValue &form : list.toArray())
            if (!form.isString())
                return QStringLiteral("%1 is not six forms").arg(t.key);
    }
    return {};
}

} // namespace

const QList<VerbTense> &verbTenses()
{
    static const QList<VerbTense> tenses {
        { QStringLiteral("present"), QStringLiteral("w_verb_tense_praesens"), QStringLiteral("w_verb_use_praesens"),
            true },
        { QStringLiteral("praeteritum"), QStringLiteral("w_verb_tense_praeteritum"),
            QStringLiteral("w_verb_use_praeteritum"), true },
        { QStringLiteral("perfekt"), QStringLiteral("w_verb_tense_perfekt"), QStringLiteral("w_verb_use_perfekt"),
            true },
        { QStringLiteral("futur1"), QStringLiteral("w_verb_tense_futur1"), QStringLiteral("w_verb_use_futur1"), true },
        { QStringLiteral("konjunktiv2"), QStringLiteral("w_verb_tense_konjunktiv2"),
            QStringLiteral("w_verb_use_konjunktiv2"), true },
        { QStringLiteral("plusquamperfekt"), QStringLiteral("w_verb_tense_plusquam"),
            QStringLiteral("w_verb_use_plusquam"), false },
        { QStringLiteral("konjunktiv1"), QStringLiteral("w_verb_tense_konjunktiv1"),
            QStringLiteral("w_verb_use_konjunktiv1"), false },
    };
    return tenses;
}

const VerbTense &verbImperativeSection()
{
    static const VerbTense imperative { QStringLiteral("imperativ"), QStringLiteral("w_verb_tense_imperativ"),
        QStringLiteral("w_verb_use_imperativ"), true };
    return imperative;
}

const QStringList &verbPersons()
{
    static const QStringList persons { QStringLiteral("ich"), QStringLiteral("du"), QStringLiteral("er/sie/es"),
        QStringLiteral("wir"), QStringLiteral("ihr"), QStringLiteral("sie/Sie") };
    return persons;
}

QList<VerbEntry> parseVerbs(const QByteArray &json)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError)
        throw std::runtime_error("verbs: " + error.errorString().toStdString());
    if (!doc.isArray())
        throw std::runtime_error("verbs: the table is not a JSON array");
    QList<VerbEntry> verbs;
    const QJsonArray all = doc.array();
    verbs.reserve(all.size());
    for (qsizetype i = 0; i < all.size(); ++i) {
        const QString fault = verbEntryFault(all.at(i));
        if (!fault.isEmpty()) {
            qCWarning(verbDataLog).noquote() << QStringLiteral("verbs: entry %1 (%2) skipped: %3")
                                                    .arg(i)
                                                    .arg(verbText(all.at(i).toObject(), QStringLiteral("inf")), fault);
            continue;
        }
        verbs.append(all.at(i).toObject());
    }
    return verbs;
}

QCoro::Task<QList<VerbEntry>> loadVerbs()
{
    // co_return hands the task a copy made here: QCoro's promise moves from whatever lvalue it is
    // given, which would empty the kept list.
    if (loadedVerbs()) {
        QList<VerbEntry> kept = *loadedVerbs();
        co_return kept;
    }
    ++verbReadCount();
    const QString path = AppPaths::assetPath(QString::fromLatin1(kVerbAsset));
    // Exceptions do not cross the worker's future intact: the reason comes back as text.
    auto readVerbs = [path]() -> std::pair<std::optional<QList<VerbEntry>>, QString> {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return { std::nullopt, QStringLiteral("verbs: the table cannot be read") };
        try {
            return { parseVerbs(file.readAll()), QString() };
        } catch (const std::exception &e) {
            return { std::nullopt, QString::fromUtf8(e.what()) };
        }
    };
    auto [verbs, why] = co_await QtConcurrent::run(readVerbs);
    if (!verbs)
        throw std::runtime_error(why.toStdString());
    // A second caller may have finished first: everyone keeps sharing the first list.
    if (!loadedVerbs())
        loadedVerbs() = std::move(*verbs);
    QList<VerbEntry> kept = *loadedVerbs();
    co_return kept;
}

void resetLoadedVerbs()
{
    loadedVerbs().reset();
    verbReadCount() = 0;
}

int verbAssetReads()
{
    return verbReadCount();
}

bool verbIsReflexive(const VerbEntry &verb)
{
    return verb.value(QStringLiteral("reflexive")).toBool(false);
}

QString verbDisplayInfinitive(const VerbEntry &verb)
{
    const QString inf = verbText(verb, QStringLiteral("inf"));
    return verbIsReflexive(verb) ? QStringLiteral("sich ") + inf : inf;
}

bool verbIsStrong(const VerbEntry &verb)
{
    // Only a real true counts: "true" as text is a fault of the table and reads as regular.
    return verb.value(QStringLiteral("c")).toObject().value(QStringLiteral("strong")) == QJsonValue(true);
}

QString verbMeaningLine(const VerbEntry &verb, Lang uiLang)
{
    switch (uiLang) {
    case Lang::fa:
        return verbText(verb, QStringLiteral("fa"));
    case Lang::en:
        return verbText(verb, QStringLiteral("en"));
    case Lang::de:
        break;
    }
    return {};
}

QStringList verbForms(const VerbEntry &verb, const QString &tenseKey)
{
    const QJsonArray list = verb.value(QStringLiteral("c")).toObject().value(tenseKey).toArray();
    QStringList forms;
    for (int i = 0; i < 6; ++i)
        forms << (list.at(i).isString() ? list.at(i).toString() : QString());
    return forms;
}

QStringList verbImperative(const VerbEntry &verb)
{
    const QJsonObject imp = verb.value(QStringLiteral("c")).toObject().value(QStringLiteral("imperativ")).toObject();
    const QString du = verbText(imp, QStringLiteral("du"));
    if (du.isEmpty())
        return {};
    return { du, verbText(imp, QStringLiteral("ihr")), verbText(imp, QStringLiteral("Sie")) };
}

QString verbAux(const VerbEntry &verb)
{
    return verbText(verb.value(QStringLiteral("c")).toObject(), QStringLiteral("aux"));
}

QString verbPartizip2(const VerbEntry &verb)
{
    return verbText(verb.value(QStringLiteral("c")).toObject(), QStringLiteral("partizip2"));
}

QString verbLevel(const VerbEntry &verb)
{
    return verbText(verb, QStringLiteral("level"));
}
