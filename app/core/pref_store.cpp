#include "core/pref_store.h"

#include "core/app_paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSaveFile>
#include <cmath>
#include <memory>
#include <utility>

namespace {

const char *typeName(PrefStore::Type t)
{
    switch (t) {
    case PrefStore::Type::Bool:
        return "bool";
    case PrefStore::Type::Int:
        return "int";
    case PrefStore::Type::Double:
        return "double";
    case PrefStore::Type::String:
        return "string";
    case PrefStore::Type::StringList:
        return "strings";
    }
    return "";
}

std::optional<PrefStore::Type> typeFromName(const QString &name)
{
    for (auto t : { PrefStore::Type::Bool, PrefStore::Type::Int, PrefStore::Type::Double, PrefStore::Type::String,
             PrefStore::Type::StringList }) {
        if (name == QLatin1String(typeName(t)))
            return t;
    }
    return std::nullopt;
}

// When this run began (the library's load): temporaries older than it belong to an earlier run.
const QDateTime prefStoreRunStart = QDateTime::currentDateTimeUtc();

std::unique_ptr<PrefStore> &globalStore()
{
    static std::unique_ptr<PrefStore> store;
    return store;
}

} // namespace

PrefStore &PrefStore::instance()
{
    auto &store = globalStore();
    if (!store) {
        const QString path = AppPaths::supportDir() + QStringLiteral("/preferences.json");
        removeLeftoverTemporaries(path, prefStoreRunStart);
        store = std::make_unique<PrefStore>(path);
        store->load();
    }
    return *store;
}

void PrefStore::resetInstance()
{
    releaseInstanceWrites();
    globalStore().reset();
}

bool PrefStore::releaseInstanceWrites()
{
    auto &store = globalStore();
    return !store || store->releaseWrites();
}

int PrefStore::removeLeftoverTemporaries(const QString &filePath, const QDateTime &changedBefore)
{
    // The name QSaveFile gives its temporary file: the target's name, a dot and six letters.
    const QFileInfo target(filePath);
    const QRegularExpression temporaryName(QRegularExpression::anchoredPattern(
        QRegularExpression::escape(target.fileName()) + QStringLiteral("\\.[A-Za-z]{6}")));
    const QDir folder = target.absoluteDir();
    int removed = 0;
    const QFileInfoList entries = folder.entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    for (const QFileInfo &entry : entries) {
        if (!temporaryName.match(entry.fileName()).hasMatch() || entry.isSymLink() || !entry.isFile())
            continue;
        if (entry.lastModified().toUTC() >= changedBefore.toUTC())
            continue; // perhaps a write of this run, still under way
        if (QFile::remove(folder.filePath(entry.fileName())))
            ++removed;
    }
    return removed;
}

PrefStore::PrefStore(QString filePath, QObject *parent)
    : QObject(parent)
    , m_path(std::move(filePath))
{ }

bool PrefStore::load()
{
    m_values = {};
    QFile file(m_path);
    if (!file.exists()) {
        m_loaded = true;
        return true;
    }
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    file.close();
    QJsonParseError err {};
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &err);
    if (err.error != QJsonParseError::NoError || !doc.isObject()) {
        // Keep the unreadable file for inspection instead of silently overwriting it.
        QFile::remove(m_path + QStringLiteral(".corrupt"));
        QFile::rename(m_path, m_path + QStringLiteral(".corrupt"));
        m_loaded = true;
        return true;
    }
    const QJsonObject values = doc.object().value(QStringLiteral("values")).toObject();
    for (auto it = values.begin(); it != values.end(); ++it) {
        const QJsonObject entry = it.value().toObject();
        if (typeFromName(entry.value(QStringLiteral("t")).toString()) && entry.contains(QStringLiteral("v")))
            m_values.insert(it.key(), entry);
    }
    m_loaded = true;
    return true;
}

std::optional<PrefStore::Type> PrefStore::typeOf(const QString &key) const
{
    const auto it = m_values.constFind(key);
    if (it == m_values.constEnd())
        return std::nullopt;
    return typeFromName(it->toObject().value(QStringLiteral("t")).toString());
}

std::optional<bool> PrefStore::getBool(const QString &key) const
{
    if (typeOf(key) != Type::Bool)
        return std::nullopt;
    const QJsonValue v = m_values.value(key).toObject().value(QStringLiteral("v"));
    if (!v.isBool())
        return std::nullopt;
    return v.toBool();
}

std::optional<qint64> PrefStore::getInt(const QString &key) const
{
    if (typeOf(key) != Type::Int)
        return std::nullopt;
    const QJsonValue v = m_values.value(key).toObject().value(QStringLiteral("v"));
    // Integers are kept as text so that 64-bit values survive the JSON number's precision.
    bool ok = false;
    const qint64 n = v.toString().toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return n;
}

std::optional<double> PrefStore::getDouble(const QString &key) const
{
    if (typeOf(key) != Type::Double)
        return std::nullopt;
    const QJsonValue v = m_values.value(key).toObject().value(QStringLiteral("v"));
    if (!v.isDouble())
        return std::nullopt;
    return v.toDouble();
}

std::optional<QString> PrefStore::getString(const QString &key) const
{
    if (typeOf(key) != Type::String)
        return std::nullopt;
    const QJsonValue v = m_values.value(key).toObject().value(QStringLiteral("v"));
    if (!v.isString())
        return std::nullopt;
    return v.toString();
}

std::optional<QStringList> PrefStore::getStringList(const QString &key) const
{
    if (typeOf(key) != Type::StringList)
        return std::nullopt;
    const QJsonValue v = m_values.value(key).toObject().value(QStringLiteral("v"));
    if (!v.isArray())
        return std::nullopt;
    QStringList out;
    for (const QJsonValue &e : v.toArray()) {
        if (!e.isString())
            return std::nullopt;
        out << e.toString();
    }
    return out;
}

bool PrefStore::setBool(const QString &key, bool value)
{
    return put(key, Type::Bool, value);
}
bool PrefStore::setInt(const QString &key, qint64 value)
{
    return put(key, Type::Int, QString::number(value));
}

bool PrefStore::setDouble(const QString &key, double value)
{
    // JSON has no NaN or infinity; such a value would corrupt the file.
    if (!std::isfinite(value))
        return false;
    return put(key, Type::Double, value);
}

bool PrefStore::setString(const QString &key, const QString &value)
{
    return put(key, Type::String, value);
}

bool PrefStore::setStringList(const QString &key, const QStringList &value)
{
    return put(key, Type::StringList, QJsonArray::fromStringList(value));
}

bool PrefStore::put(const QString &key, Type type, const QJsonValue &value)
{
    QJsonObject entry;
    entry.insert(QStringLiteral("t"), QLatin1String(typeName(type)));
    entry.insert(QStringLiteral("v"), value);
    m_values.insert(key, entry);
    const bool ok = saveOrHold();
    Q_EMIT changed(key);
    return ok;
}

bool PrefStore::remove(const QString &key)
{
    if (!m_values.contains(key))
        return true;
    m_values.remove(key);
    const bool ok = saveOrHold();
    Q_EMIT changed(key);
    return ok;
}

QStringList PrefStore::keys() const
{
    return m_values.keys();
}

bool PrefStore::clear()
{
    const QStringList old = m_values.keys();
    m_values = {};
    const bool ok = saveOrHold();
    for (const QString &k : old)
        Q_EMIT changed(k);
    return ok;
}

bool PrefStore::saveOrHold()
{
    if (!m_held)
        return save();
    m_changedWhileHeld = true;
    return true;
}

bool PrefStore::releaseWrites()
{
    m_held = false;
    if (!std::exchange(m_changedWhileHeld, false))
        return true;
    return save();
}

bool PrefStore::writeHeldNow()
{
    if (!m_held || !m_changedWhileHeld)
        return true;
    if (!save())
        return false;
    m_changedWhileHeld = false;
    return true;
}

bool PrefStore::save()
{
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    QSaveFile file(m_path);
    QJsonObject root;
    root.insert(QStringLiteral("version"), 1);
    root.insert(QStringLiteral("values"), m_values);
    const QByteArray text = QJsonDocument(root).toJson(QJsonDocument::Compact);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit()) {
        // Most callers go on with the value held for this run; the log says why the next run
        // will not have it.
        qWarning("PrefStore: the preferences could not be written (%s)", qPrintable(file.errorString()));
        return false;
    }
    return true;
}
