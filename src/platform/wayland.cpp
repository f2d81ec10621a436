#include "platform/wayland.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QGuiApplication>
#include <QLocalSocket>

#include <cstring>

namespace platform {

namespace {

// The wire protocol: each message is the object's id, then the size in bytes (upper 16
// bits) and the opcode (lower 16), both 32-bit words in the host's order, then the arguments.
constexpr quint32 DisplayId = 1;
constexpr quint32 RegistryId = 2;
constexpr quint32 CallbackId = 3;
constexpr quint16 DisplaySync = 0;
constexpr quint16 DisplayGetRegistry = 1;
constexpr quint16 RegistryGlobal = 0;
constexpr quint16 CallbackDone = 0;
constexpr quint16 DisplayError = 0;

QByteArray request(quint32 object, quint16 opcode, quint32 argument)
{
    const quint32 words[3] = {object, (quint32(12) << 16) | opcode, argument};
    return QByteArray(reinterpret_cast<const char*>(words), sizeof words);
}

quint32 word(const QByteArray& data, qsizetype at)
{
    const char bytes[4] = {data.at(at), data.at(at + 1), data.at(at + 2), data.at(at + 3)};
    quint32 w = 0;
    std::memcpy(&w, bytes, sizeof w);
    return w;
}

} // namespace

bool isWayland()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

QString waylandSocketPath()
{
    const QString display = qEnvironmentVariable("WAYLAND_DISPLAY", QStringLiteral("wayland-0"));
    if (QDir::isAbsolutePath(display))
        return display;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return runtime.isEmpty() ? QString() : runtime + QLatin1Char('/') + display;
}

QStringList waylandGlobals(const QString& socketPath, int timeoutMs)
{
    if (socketPath.isEmpty())
        return {};
    const QDeadlineTimer deadline(timeoutMs);
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    if (!socket.waitForConnected(deadline.remainingTime()))
        return {};
    // The registry lists every global at once; the sync's answer marks the end of the list.
    socket.write(request(DisplayId, DisplayGetRegistry, RegistryId) +
                 request(DisplayId, DisplaySync, CallbackId));
    QByteArray data;
    QStringList seen;
    while (true) {
        while (data.size() >= 8) {
            const quint32 object = word(data, 0);
            const quint32 sizeOpcode = word(data, 4);
            const qsizetype size = sizeOpcode >> 16;
            const quint16 opcode = sizeOpcode & 0xffff;
            if (size < 8 || size % 4 != 0)
                return {};
            if (data.size() < size)
                break;
            if (object == CallbackId && opcode == CallbackDone)
                return seen;
            if (object == DisplayId && opcode == DisplayError)
                return {};
            // global(name: uint, interface: string, version: uint); a string is its length
            // with the closing zero, then its bytes padded to a whole word.
            if (object == RegistryId && opcode == RegistryGlobal && size >= 16) {
                const quint32 length = word(data, 12);
                if (length > 0 && 16 + qsizetype(length) <= size)
                    seen.append(QString::fromLatin1(data.mid(16, length - 1)));
            }
            data.remove(0, size);
        }
        if (deadline.hasExpired() ||
            (!socket.bytesAvailable() && !socket.waitForReadyRead(deadline.remainingTime())))
            return {};
        data += socket.readAll();
    }
}

bool compositorOffersActivation()
{
    static const bool offers =
        isWayland() &&
        waylandGlobals(waylandSocketPath()).contains(QLatin1String("xdg_activation_v1"));
    return offers;
}

} // namespace platform
