#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QStringList>
#include <optional>

// The app's key-value preferences (the qv_ settings and queues): typed values kept in one JSON
// file, loaded once and written atomically after each change. Reading a key with another type
// than it was stored with gives "absent", never an error.
class PrefStore : public QObject {
    Q_OBJECT
public:
    enum class Type { Bool, Int, Double, String, StringList };

    // The process-wide store in the support folder, loaded on first use.
    static PrefStore &instance();
    // Drops the process-wide store so the next instance() loads again (tests, user switch);
    // what it held is written first.
    static void resetInstance();
    // releaseWrites() on the process-wide store, if there is one; true when nothing was held.
    static bool releaseInstanceWrites();

    explicit PrefStore(QString filePath, QObject *parent = nullptr);

    // Removes what interrupted writes left beside the file at filePath: the write's temporary
    // files, named <file name> + "." + six letters, last changed before the given time. Only
    // regular files of that one folder; links, folders and other names stay. instance() calls
    // it with the start of this run before loading. Returns how many were removed.
    static int removeLeftoverTemporaries(const QString &filePath, const QDateTime &changedBefore);

    // Reads the file; a missing file is an empty store. A file that cannot be parsed is kept
    // aside as <file>.corrupt and the store starts empty. False when the file exists but
    // cannot be read.
    bool load();
    bool isLoaded() const { return m_loaded; }
    QString filePath() const { return m_path; }

    std::optional<bool> getBool(const QString &key) const;
    std::optional<qint64> getInt(const QString &key) const;
    std::optional<double> getDouble(const QString &key) const;
    std::optional<QString> getString(const QString &key) const;
    std::optional<QStringList> getStringList(const QString &key) const;
    std::optional<Type> typeOf(const QString &key) const;

    // Each setter stores the value and writes the file; false when the write failed (the value
    // stays in memory for this run).
    bool setBool(const QString &key, bool value);
    bool setInt(const QString &key, qint64 value);
    bool setDouble(const QString &key, double value);
    bool setString(const QString &key, const QString &value);
    bool setStringList(const QString &key, const QStringList &value);
    bool remove(const QString &key);
    bool contains(const QString &key) const { return m_values.contains(key); }
    QStringList keys() const;
    bool clear();

    // Holds the file's writes: while held, the setters change the values in memory (and emit
    // changed()) and answer true; the file is written once, at releaseWrites(). For the start,
    // whose first screen should not wait for the disk; whoever holds must release on every path.
    void holdWrites() { m_held = true; }
    bool writesHeld() const { return m_held; }
    // Ends the hold and writes what changed meanwhile; true when that write succeeded or nothing
    // had changed.
    bool releaseWrites();
    // Writes what changed while held, now, and keeps holding; true when that write succeeded or
    // nothing had changed. For a value whose loss must fail its caller at once.
    bool writeHeldNow();

Q_SIGNALS:
    void changed(const QString &key);

private:
    bool put(const QString &key, Type type, const QJsonValue &value);
    bool save();
    // save(), or only noted while the writes are held.
    bool saveOrHold();

    QString m_path;
    // key -> {"t": type name, "v": value}
    QJsonObject m_values;
    bool m_loaded = false;
    bool m_held = false;
    bool m_changedWhileHeld = false;
};
