/*
 * Decides by a lock, or a mutex on Windows, which start runs the program, and carries the
 * arguments of later starts to it over a local socket. claim() comes first, because listen() works
 * only in the role First that it sets. A later start calls handOver(), which blocks while it
 * connects, sends one request and waits for the reply. On the other side onNewConnection() and
 * onReadyRead() gather the request from the event loop, run the handler and send back its window
 * id. Both ends share the stream version, magic numbers and field order, so writers and readers
 * must change together.
 */
#include "single_instance.h"

#include <QDataStream>
#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QThread>
#include <QTimer>

#ifdef _WIN32
#include "win32/win32_runner.h"
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

constexpr quint32 kRequestMagic = 0x51565331; // "QVS1"
constexpr quint32 kReplyMagic = 0x51565332;   // "QVS2"
constexpr qint64 kMaxRequestBytes = 1 << 20;  // far more than any command line
constexpr quint32 kMaxArguments = 4096;
constexpr int kConnectionTimeoutMs = 5000;

QByteArray encodeRequest(const QStringList &arguments)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_4);
    // The count goes out as its own 32-bit field, so that the reader can check it before it reads
    // a string. A request with the one argument "ab" takes 4 + 4 + (4 + 4) = 16 bytes, as a string
    // is its byte length followed by UTF-16.
    out << kRequestMagic << quint32(arguments.size());
    for (const QString &argument : arguments)
        out << argument;
    return bytes;
}

QByteArray encodeReply(quint64 windowId)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_4);
    out << kReplyMagic << windowId;
    return bytes;
}

// 4 + 8 = 12 bytes: the stream writes integers without padding, so handOver() can tell by length
// alone that the reply is complete.
constexpr qsizetype kReplySize = sizeof(quint32) + sizeof(quint64);

} // namespace

#ifdef _WIN32
struct SingleInstance::WinMutex {
    runner::win32::SingleInstanceMutex mutex;
};
#else
struct SingleInstance::WinMutex {};
#endif

SingleInstance::SingleInstance(QString folder) : m_folder(std::move(folder)) {}

SingleInstance::~SingleInstance() { release(); }

QString SingleInstance::lockPath() const
{
    return m_folder + QLatin1Char('/') + QLatin1String(kName) + QStringLiteral(".lock");
}

QString SingleInstance::serverName() const
{
#ifdef _WIN32
    // A pipe name per user; the mutex already keeps the logon's instances apart.
    return QLatin1String(kName) + QLatin1Char('-') + qEnvironmentVariable("USERNAME");
#else
    return m_folder + QLatin1Char('/') + QLatin1String(kName);
#endif
}

SingleInstance::Role SingleInstance::claim()
{
#ifdef _WIN32
    m_mutex = std::make_unique<WinMutex>();
    if (!m_mutex->mutex.isValid())
        return m_role = Role::Unprotected;
    return m_role = m_mutex->mutex.anotherInstanceRunning() ? Role::Second : Role::First;
#else
    if (m_folder.isEmpty())
        return m_role = Role::Unprotected;
    m_lock = std::make_unique<QLockFile>(lockPath());
    // The lock is held for the whole run: never treat it as stale because of its age. A
    // lock left by a process that died is still detected and taken over.
    m_lock->setStaleLockTime(0);
    // A timeout of 0 makes one attempt without waiting, so a later start can go straight on to
    // handing over.
    if (m_lock->tryLock(0))
        return m_role = Role::First;
    // Only this error means that another process holds the lock. After others, such as a folder
    // that cannot be written, the program still runs, but unprotected.
    if (m_lock->error() == QLockFile::LockFailedError)
        return m_role = Role::Second;
    m_lock.reset();
    return m_role = Role::Unprotected;
#endif
}

bool SingleInstance::handOver(const QStringList &arguments, int timeoutMs, quint64 *windowId)
{
    // Set before a step can fail, so the caller reads 0 after each false return.
    if (windowId)
        *windowId = 0;
    QDeadlineTimer deadline(timeoutMs);
    QLocalSocket socket;
    // The running instance may hold the lock but not listen yet: try again until the deadline.
    for (;;) {
        socket.connectToServer(serverName());
        // One try waits between 1 and 250 ms: with 100 ms left it waits 100, with none left 1.
        if (socket.waitForConnected(int(qMin<qint64>(250, qMax<qint64>(1, deadline.remainingTime())))))
            break;
        socket.abort();
        if (deadline.hasExpired())
            return false;
        QThread::msleep(50);
    }
    socket.write(encodeRequest(arguments));
    // write() only fills the socket's buffer; without an event loop these waits are what sends it.
    while (socket.bytesToWrite() > 0) {
        if (deadline.hasExpired() || !socket.waitForBytesWritten(int(qMax<qint64>(1, deadline.remainingTime()))))
            return false;
    }
    QByteArray reply;
    // The reply may come in pieces, so it is gathered until all 12 bytes are there.
    while (reply.size() < kReplySize) {
        if (deadline.hasExpired() || !socket.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime()))))
            return false;
        reply += socket.readAll();
    }
    QDataStream in(reply);
    in.setVersion(QDataStream::Qt_6_4);
    quint32 magic = 0;
    quint64 id = 0;
    in >> magic >> id;
    if (in.status() != QDataStream::Ok || magic != kReplyMagic)
        return false;
    if (windowId)
        *windowId = id;
    socket.disconnectFromServer();
    return true;
}

bool SingleInstance::listen(ActivationHandler handler)
{
    if (m_role != Role::First)
        return false;
    m_handler = std::move(handler);
    if (!m_server) {
        m_server = new QLocalServer(this);
        m_server->setSocketOptions(QLocalServer::UserAccessOption);
        connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::onNewConnection);
    }
    if (m_server->isListening())
        return true;
#ifndef _WIN32
    // We hold the lock, so a socket file left here belongs to a run that has ended.
    QLocalServer::removeServer(serverName());
#endif
    return m_server->listen(serverName());
}

void SingleInstance::onNewConnection()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        // A start that connects and then says nothing is dropped.
        QTimer::singleShot(kConnectionTimeoutMs, socket, [socket] { socket->abort(); });
        // Bytes that arrived before readyRead was connected might bring no further signal, so they
        // are read here.
        if (socket->bytesAvailable() > 0)
            onReadyRead(socket);
    }
}

// Starts again from the first byte on each arrival until the request is complete. The transaction
// puts the bytes of a short read back, so no half-read state is kept between calls.
void SingleInstance::onReadyRead(QLocalSocket *socket)
{
    if (socket->property("qv_answered").toBool()) {
        socket->readAll();
        return;
    }
    if (socket->bytesAvailable() > kMaxRequestBytes) {
        socket->abort();
        return;
    }
    QDataStream in(socket);
    in.setVersion(QDataStream::Qt_6_4);
    in.startTransaction();
    quint32 magic = 0;
    QStringList arguments;
    in >> magic;
    // The status is tested first: with fewer than 4 bytes here magic is 0, and a slow sender would
    // be taken for a foreign one.
    if (in.status() == QDataStream::Ok && magic != kRequestMagic) {
        socket->abort();
        return;
    }
    // Read item by item: a list's own reader would trust the count it is sent.
    quint32 count = 0;
    in >> count;
    if (in.status() == QDataStream::Ok && count > kMaxArguments) {
        socket->abort();
        return;
    }
    // Stops at the first failed read, so a count larger than the data sent costs one extra empty
    // entry, dropped with the list on return.
    for (quint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        QString argument;
        in >> argument;
        arguments << argument;
    }
    if (!in.commitTransaction()) {
        // A short read can be completed by later bytes; corrupt data cannot, so that connection is
        // ended.
        if (in.status() == QDataStream::ReadCorruptData)
            socket->abort();
        return; // wait for the rest
    }
    // Set before the handler runs, so that if the handler lets events through, a further readyRead
    // does not run it twice for one request.
    socket->setProperty("qv_answered", true);
    const quint64 windowId = m_handler ? m_handler(arguments) : 0;
    socket->write(encodeReply(windowId));
    socket->flush();
    socket->disconnectFromServer();
}

// Closes the server before giving up the lock; in the other order the next start could set up its
// socket while this one still closes its own at the same path. Each member is cleared, so the
// destructor may call this again.
void SingleInstance::release()
{
    if (m_server) {
        m_server->close();
        delete m_server;
        m_server = nullptr;
    }
    if (m_lock) {
        m_lock->unlock();
        m_lock.reset();
    }
#ifdef _WIN32
    m_mutex.reset();
#endif
}

QString SingleInstance::defaultFolder()
{
#ifdef _WIN32
    return QString(); // the mutex needs no folder
#else
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && isPrivateFolder(runtime))
        return QDir::cleanPath(runtime);
    return privateFolderIn(QDir::tempPath());
#endif
}

QString SingleInstance::privateFolderIn(const QString &parent)
{
#ifdef _WIN32
    Q_UNUSED(parent);
    return QString();
#else
    // For user id 1000 and the parent "/tmp" this is "/tmp/quorivelta-1000".
    const QString path = QDir::cleanPath(parent) + QStringLiteral("/quorivelta-") + QString::number(::geteuid());
    ::mkdir(QFile::encodeName(path).constData(), 0700); // may exist already; checked below
    return isPrivateFolder(path) ? path : QString();
#endif
}

bool SingleInstance::isPrivateFolder(const QString &path)
{
#ifdef _WIN32
    Q_UNUSED(path);
    return false;
#else
    struct stat st;
    // lstat() describes a link itself, not its target, so a link to a folder fails the S_ISDIR
    // test. The mode test refuses group and other bits: 0700 & 077 is 0, but 0750 & 077 is 050.
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    // Someone else's folder, or one others can enter, could carry a socket that listens in.
    return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 077) == 0;
#endif
}
