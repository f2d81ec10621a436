#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>
#include <memory>

class QLocalServer;
class QLocalSocket;

namespace platform {

// One running copy per user. The first copy holds the lock "MemoreliaMutexReactivacion" and
// listens on a local socket whose name comes from the executable's full path; a later start
// finds the lock taken, asks the running copy to come forward and ends. A copy installed in
// another folder finds the lock taken too, but its socket name differs, so it reaches nobody.
// The request carries the activation token the later copy was started with
// (XDG_ACTIVATION_TOKEN, set by launchers on Wayland): only the copy that has it may take the
// focus there, and it hands it on.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    // The user's runtime folder and the running executable.
    explicit SingleInstance(QObject* parent = nullptr);
    // A given folder for the lock and the socket, and a given executable path (tests).
    SingleInstance(const QString& folder, const QString& executablePath, QObject* parent = nullptr);
    ~SingleInstance() override;

    // Takes the lock, taking over one left by a process that no longer runs. True when this
    // is the first copy: it then listens for reactivations. A lock that cannot be made at all
    // (unwritable folder) does not stop the program: it runs as the first copy.
    bool start();
    bool isPrimary() const { return m_primary; }

    enum class Reply {
        Answered,
        Unreachable, // nobody listens under this executable's name (another folder's copy)
        Silent,      // the running copy took the message but gave no answer in time
    };
    // For a later copy: asks the running copy to come forward and waits, timeoutMs at most
    // in all, for its answer. The token goes with the request (by default the one this process
    // was started with).
    Reply reactivate(int timeoutMs = 5000);
    Reply reactivate(const QString& activationToken, int timeoutMs);
    // The activation token this process was started with, when it is one that can be passed
    // on (printable ASCII, not too long); empty otherwise.
    static QString startupActivationToken();
    // Whether a token can go over the channel and to the compositor as it is.
    static bool isPassableToken(const QString& token);
    // True only when a running copy of this same executable answered.
    bool sendReactivation(int timeoutMs = 5000) { return reactivate(timeoutMs) == Reply::Answered; }
    // The process id the lock names: the running copy, for a later one; 0 when unknown.
    qint64 lockHolder() const;

    QString lockFilePath() const;
    // Full socket path (on Unix inside the private folder): "MemoreliaPlataformaDeMensajes"
    // plus a hash of the executable's full path.
    QString serverName() const;

    // The user's runtime folder, or a private folder of the user under the temp folder.
    static QString defaultFolder();

signals:
    // A later start of this executable asked this copy to come forward; activationToken is
    // the token it was started with (empty when it had none).
    void reactivated(const QString& activationToken);

private:
    void onNewConnection();
    void onReadyRead(QLocalSocket* socket);
    QByteArray message() const;

    QString m_folder;
    QString m_executablePath;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer* m_server = nullptr;
    bool m_primary = false;
};

} // namespace platform
