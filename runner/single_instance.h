#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QLocalServer;
class QLocalSocket;
class QLockFile;

// One running program per user. The first start holds the lock and answers later starts on a
// local socket beside it; a later start hands over its arguments (the links it was opened
// with), lets the first one come to the front and ends.
//
// Linux: a lock file and a socket "QuoriveltaSingleInstance" in the user's runtime folder (or
// a private folder of the user in the temp folder). Windows: the named mutex decides, the
// socket only carries the arguments.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    enum class Role {
        First,       // this process runs the app
        Second,      // another one does: hand over and end
        Unprotected, // no safe place for the lock: run without single-instance protection
    };
    // Given the arguments of a later start; returns the native id of the window it should
    // bring forward (0 when none).
    using ActivationHandler = std::function<quint64(const QStringList &arguments)>;

    static constexpr const char *kName = "QuoriveltaSingleInstance";
    // How long a later start waits for the running one, all steps together.
    static constexpr int kHandOverTimeoutMs = 3000;

    // folder: where the lock and socket live; empty means no safe place was found.
    explicit SingleInstance(QString folder = defaultFolder());
    ~SingleInstance() override;

    Role claim();
    Role role() const { return m_role; }

    // Later start: sends the arguments to the running instance; true when it confirmed.
    // Works without an event loop.
    bool handOver(const QStringList &arguments, int timeoutMs = kHandOverTimeoutMs, quint64 *windowId = nullptr);

    // First start: answers later starts from the event loop on.
    bool listen(ActivationHandler handler);
    void release();

    QString folder() const { return m_folder; }
    QString lockPath() const;
    QString serverName() const;

    // The user's runtime folder when it is private, else a private folder of the user in the
    // temp folder; empty when neither is safe.
    static QString defaultFolder();
    // parent/quorivelta-<uid>, created with mode 0700; empty when it exists but is not ours
    // alone.
    static QString privateFolderIn(const QString &parent);
    // A real folder (not a link) owned by this user that nobody else can enter.
    static bool isPrivateFolder(const QString &path);

private:
    void onNewConnection();
    void onReadyRead(QLocalSocket *socket);

    QString m_folder;
    Role m_role = Role::Unprotected;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer *m_server = nullptr;
    ActivationHandler m_handler;
    struct WinMutex;
    std::unique_ptr<WinMutex> m_mutex;
};
