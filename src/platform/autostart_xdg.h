#pragma once

#include "platform/autostart.h"

#include <optional>

namespace platform {

// XDG autostart: $XDG_CONFIG_HOME/autostart/<name>.desktop (~/.config when unset).
class XdgAutostart : public Autostart {
public:
    bool isEnabled(const QString& name, const AutostartCommand& command) const override;
    bool enable(const QString& name, const AutostartCommand& command) override;
    bool disable(const QString& name) override;
    QString errorString() const override { return m_error; }

    static QString entryPath(const QString& name);

    // Desktop Entry Exec quoting, including the string-value escapes of the file.
    static QString encodeExec(const AutostartCommand& command);
    // The arguments of an Exec value; nothing when its quoting is broken.
    static std::optional<QStringList> decodeExec(const QString& value);

private:
    QString m_error;
};

} // namespace platform
