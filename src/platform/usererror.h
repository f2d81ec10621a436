#pragma once

#include <QString>
#include <exception>

namespace platform {

// An error that can tell the user, in Spanish, what went wrong; the general error report
// shows this text rather than the exception's own.
class UserError {
public:
    virtual QString userText() const = 0;

protected:
    ~UserError() = default;
};

// What the user is told of an exception: its Spanish text when it has one, else its own.
inline QString userText(const std::exception& e)
{
    const auto* explained = dynamic_cast<const UserError*>(&e);
    return explained ? explained->userText() : QString::fromUtf8(e.what());
}

} // namespace platform
