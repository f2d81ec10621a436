#pragma once

#include <QString>
#include <QStringList>
#include <memory>

namespace platform {

// A program and its arguments, kept apart so no path is ever split or joined wrongly.
struct AutostartCommand {
    QString program;
    QStringList arguments;
    // Program and arguments separated by blanks, as a user would read it.
    QString toString() const;
};

// The entry that starts a program when the user's session starts. The state is read from the
// system on every call, never cached.
class Autostart {
public:
    virtual ~Autostart() = default;

    // True only when an entry of that name exists, is active and starts exactly this command
    // (letter case ignored).
    virtual bool isEnabled(const QString& name, const AutostartCommand& command) const = 0;
    // Writes (or overwrites) the entry. False on failure, with errorString() set.
    virtual bool enable(const QString& name, const AutostartCommand& command) = 0;
    // Removes the entry; true also when there was none.
    virtual bool disable(const QString& name) = 0;
    virtual QString errorString() const = 0;
};

// The implementation for the running system.
std::unique_ptr<Autostart> createAutostart();

} // namespace platform
