#include "platform/singleinstance.h"

#include "platform/sysinfo.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

#ifdef Q_OS_UNIX
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace platform {

namespace {

const char kLockName[] = "MemoreliaMutexReactivacion";
const char kMessageName[] = "MemoreliaPlataformaDeMensajes";
const QByteArray kAnswer = "ok\n";
const int kMaxMessage = 64 * 1024;
// The second line of a request: this prefix, then the token (possibly none).
const QByteArray kTokenPrefix = "token ";
const int kMaxToken = 4096;

#ifdef Q_OS_UNIX
// A folder only this user can enter: created 0700, refused when owned by someone else.
bool ensurePrivateFolder(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat st {};
    if (::lstat(native.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
        return false;
    if ((st.st_mode & 0077) != 0 && ::chmod(native.constData(), 0700) != 0)
        return false;
    return true;
}

// The kernel's word on who is at the other end of the socket.
bool peerIsSameUser(QLocalSocket* socket)
{
#ifdef SO_PEERCRED
    ucred cred{};
    socklen_t len = sizeof cred;
    if (::getsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0)
        return false;
    return cred.uid == ::geteuid();
#else
    uid_t uid = 0;
    gid_t gid = 0;
    if (::getpeereid(int(socket->socketDescriptor()), &uid, &gid) != 0)
        return false;
    return uid == ::geteuid();
#endif
}
#else
bool peerIsSameUser(QLocalSocket*)
{
    return true; // the pipe's user-only access already decides on Windows
}
#endif

} // namespace

SingleInstance::SingleInstance(QObject* parent)
    : SingleInstance(defaultFolder(), executablePath(), parent)
{
}

SingleInstance::SingleInstance(const QString& folder, const QString& exe, QObject* parent)
    : QObject(parent), m_folder(folder), m_executablePath(exe)
{
}

SingleInstance::~SingleInstance()
{
    if (m_server)
        m_server->close();
}

QString SingleInstance::defaultFolder()
{
#ifdef Q_OS_UNIX
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
        if (!runtime.isEmpty())
            return runtime;
    }
    const QString own =
        QDir::tempPath() + QStringLiteral("/memorelia-%1").arg(qulonglong(::geteuid()));
    if (ensurePrivateFolder(own))
        return own;
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
#else
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
#endif
}

QString SingleInstance::lockFilePath() const
{
    return m_folder + QLatin1Char('/') + QLatin1String(kLockName);
}

QString SingleInstance::serverName() const
{
    // Socket paths are limited to about 100 bytes, so the path goes in as a short hash.
    const QByteArray hash =
        QCryptographicHash::hash(m_executablePath.toUtf8(), QCryptographicHash::Sha256)
            .toHex()
            .left(24);
    const QString name = QLatin1String(kMessageName) + QLatin1Char('-') + QLatin1String(hash);
#ifdef Q_OS_UNIX
    return m_folder + QLatin1Char('/') + name;
#else
    return name;
#endif
}

QByteArray SingleInstance::message() const
{
    return QByteArray(kMessageName) + m_executablePath.toUtf8() + '\n';
}

bool SingleInstance::start()
{
    if (m_primary)
        return true;
    m_lock = std::make_unique<QLockFile>(lockFilePath());
    // The lock is held for the whole run: never count it stale by age, only when its
    // process is gone.
    m_lock->setStaleLockTime(0);
    if (!m_lock->tryLock(0)) {
        if (m_lock->error() == QLockFile::LockFailedError)
            return false;
        m_lock.reset();
    }
    m_primary = true;

    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // We hold the lock, so a socket left behind belongs to a copy that died.
    QLocalServer::removeServer(serverName());
    m_server->listen(serverName());
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::onNewConnection);
    return true;
}

void SingleInstance::onNewConnection()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!peerIsSameUser(socket)) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        if (socket->bytesAvailable() > 0)
            onReadyRead(socket);
    }
}

void SingleInstance::onReadyRead(QLocalSocket* socket)
{
    // Two lines: the executable's, then the token's.
    const QByteArray pending = socket->peek(kMaxMessage + 1);
    if (pending.count('\n') < 2) {
        if (pending.size() > kMaxMessage)
            socket->abort();
        return;
    }
    const QByteArray line = socket->readLine(kMaxMessage + 1);
    QByteArray tokenLine = socket->readLine(kMaxMessage + 1);
    tokenLine.chop(1);
    if (line == message() && tokenLine.startsWith(kTokenPrefix)) {
        const QString token = QString::fromLatin1(tokenLine.mid(kTokenPrefix.size()));
        emit reactivated(isPassableToken(token) ? token : QString());
        socket->write(kAnswer);
        socket->flush();
    }
    socket->disconnectFromServer();
}

bool SingleInstance::isPassableToken(const QString& token)
{
    if (token.size() > kMaxToken)
        return false;
    for (QChar c : token)
        if (c.unicode() <= 0x20 || c.unicode() >= 0x7f)
            return false;
    return true;
}

QString SingleInstance::startupActivationToken()
{
    const QString token = qEnvironmentVariable("XDG_ACTIVATION_TOKEN");
    return isPassableToken(token) ? token : QString();
}

SingleInstance::Reply SingleInstance::reactivate(int timeoutMs)
{
    return reactivate(startupActivationToken(), timeoutMs);
}

SingleInstance::Reply SingleInstance::reactivate(const QString& activationToken, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    QLocalSocket socket;
    socket.connectToServer(serverName());
    if (!socket.waitForConnected(deadline.remainingTime()))
        return Reply::Unreachable;
    const QString token = isPassableToken(activationToken) ? activationToken : QString();
    socket.write(message() + kTokenPrefix + token.toLatin1() + '\n');
    if (!socket.waitForBytesWritten(deadline.remainingTime()))
        return Reply::Silent;
    QByteArray answer;
    while (!answer.endsWith('\n') && answer.size() < 16) {
        if (!socket.bytesAvailable() && !socket.waitForReadyRead(deadline.remainingTime()))
            break;
        answer += socket.readAll();
    }
    return answer == kAnswer ? Reply::Answered : Reply::Silent;
}

qint64 SingleInstance::lockHolder() const
{
    qint64 pid = 0;
    QString host;
    QString application;
    if (!m_lock || !m_lock->getLockInfo(&pid, &host, &application))
        return 0;
    return pid;
}

} // namespace platform
