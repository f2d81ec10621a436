#include "platform/secretstore.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <sodium.h>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace platform {

namespace {

const QString kPrefix = QStringLiteral("$mr1$");
constexpr size_t kKeySize = crypto_secretbox_KEYBYTES;
QString g_keyFile;

// Wipes the key when it goes out of scope.
struct Key {
    unsigned char bytes[kKeySize];
    ~Key() { sodium_memzero(bytes, sizeof bytes); }
};

void initSodium()
{
    if (sodium_init() < 0)
        throw SecretError("No se puede iniciar la biblioteca de cifrado.");
}

#ifdef Q_OS_UNIX
bool readKey(const QString& path, Key& key)
{
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT)
            return false;
        throw SecretError("No se puede leer el fichero de clave " + native.toStdString() + ".");
    }
    struct stat st {};
    const bool ok = ::fstat(fd, &st) == 0;
    if (!ok || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid() || (st.st_mode & 0077) != 0) {
        ::close(fd);
        throw SecretError("El fichero de clave " + native.toStdString() +
                          " no es privado del usuario.");
    }
    const ssize_t n = ::read(fd, key.bytes, kKeySize);
    unsigned char extra = 0;
    const ssize_t more = ::read(fd, &extra, 1);
    ::close(fd);
    if (n != ssize_t(kKeySize) || more != 0)
        throw SecretError("El fichero de clave " + native.toStdString() + " está dañado.");
    return true;
}

void createKey(const QString& path)
{
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        throw SecretError("No se puede crear la carpeta " + folder.toStdString() + ".");
    ::chmod(QFile::encodeName(folder).constData(), 0700);

    // Written under a temporary name and linked into place, so a second process racing us
    // either wins or reads our complete file.
    QByteArray temp = QFile::encodeName(path) + ".XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0)
        throw SecretError("No se puede crear el fichero de clave " + path.toStdString() + ".");
    Key key;
    randombytes_buf(key.bytes, kKeySize);
    const bool written = ::fchmod(fd, 0600) == 0 &&
                         ::write(fd, key.bytes, kKeySize) == ssize_t(kKeySize) && ::fsync(fd) == 0;
    ::close(fd);
    const bool linked = written && ::link(temp.constData(), QFile::encodeName(path)) == 0;
    const int linkError = errno;
    ::unlink(temp.constData());
    if (!linked && !(written && linkError == EEXIST))
        throw SecretError("No se puede crear el fichero de clave " + path.toStdString() + ".");
}
#else
bool readKey(const QString& path, Key& key)
{
    QFile file(path);
    if (!file.exists())
        return false;
    if (!file.open(QIODevice::ReadOnly))
        throw SecretError("No se puede leer el fichero de clave " + path.toStdString() + ".");
    const QByteArray data = file.readAll();
    if (data.size() != qsizetype(kKeySize))
        throw SecretError("El fichero de clave " + path.toStdString() + " está dañado.");
    memcpy(key.bytes, data.constData(), kKeySize);
    return true;
}

void createKey(const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return; // made meanwhile by another copy
    Key key;
    randombytes_buf(key.bytes, kKeySize);
    file.write(reinterpret_cast<const char*>(key.bytes), kKeySize);
}
#endif

void loadKey(Key& key, bool create)
{
    initSodium();
    const QString path = secretKeyFile();
    if (readKey(path, key))
        return;
    if (!create)
        throw SecretError("Falta el fichero de clave " + path.toStdString() +
                          ": no se puede leer la contraseña guardada.");
    createKey(path);
    if (!readKey(path, key))
        throw SecretError("No se puede crear el fichero de clave " + path.toStdString() + ".");
}

} // namespace

QString secretKeyFile()
{
    if (!g_keyFile.isEmpty())
        return g_keyFile;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Memorelia/secret.key");
}

void setSecretKeyFile(const QString& path)
{
    g_keyFile = path;
}

bool isProtected(const QString& stored)
{
    return stored.startsWith(kPrefix);
}

int protectedLength(int clearLength)
{
    // A UTF-16 unit takes at most three UTF-8 bytes (a surrogate pair, two units, takes four).
    const int bytes =
        int(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES) + 3 * std::max(clearLength, 0);
    return int(kPrefix.size()) + 4 * ((bytes + 2) / 3);
}

QString protectSecret(const QString& clear)
{
    if (clear.isEmpty())
        return QString();
    Key key;
    loadKey(key, true);
    const QByteArray plain = clear.toUtf8();
    QByteArray box(qsizetype(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES) +
                       plain.size(),
                   Qt::Uninitialized);
    auto* out = reinterpret_cast<unsigned char*>(box.data());
    randombytes_buf(out, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(out + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char*>(plain.constData()),
                          size_t(plain.size()), out, key.bytes);
    return kPrefix + QString::fromLatin1(box.toBase64());
}

QString unprotectSecret(const QString& stored)
{
    if (!isProtected(stored))
        return stored;
    const QByteArray encoded = stored.mid(kPrefix.size()).toLatin1();
    const auto decoded =
        QByteArray::fromBase64Encoding(encoded, QByteArray::AbortOnBase64DecodingErrors);
    const QByteArray& box = decoded.decoded;
    const qsizetype overhead = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;
    if (!decoded || box.size() < overhead || box.toBase64() != encoded)
        throw SecretError("La contraseña guardada está dañada.");
    Key key;
    loadKey(key, false);
    QByteArray plain(box.size() - overhead, Qt::Uninitialized);
    const auto* in = reinterpret_cast<const unsigned char*>(box.constData());
    if (crypto_secretbox_open_easy(
            reinterpret_cast<unsigned char*>(plain.data()), in + crypto_secretbox_NONCEBYTES,
            size_t(box.size() - crypto_secretbox_NONCEBYTES), in, key.bytes) != 0)
        throw SecretError("La contraseña guardada no se puede descifrar: está dañada o se "
                          "guardó con otra clave.");
    return QString::fromUtf8(plain);
}

} // namespace platform
