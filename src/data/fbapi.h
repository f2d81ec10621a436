#pragma once

// Internal to the data layer: access to the engine's object-oriented API.
#include "data/error.h"

#include <firebird/Interface.h>

namespace data::fb {

Firebird::IMaster* master(); // sets the lock folder first
Firebird::IUtil* util();
Firebird::IProvider* provider();

// A status object for one sequence of calls; engine errors throw Firebird::FbException.
class Status {
public:
    Status() : m_wrapper(master()->getStatus()) {}
    ~Status() { m_wrapper.dispose(); }
    Status(const Status&) = delete;
    Status& operator=(const Status&) = delete;
    Firebird::ThrowStatusWrapper* operator&() { return &m_wrapper; }

private:
    Firebird::ThrowStatusWrapper m_wrapper;
};

Error toError(const Firebird::FbException& e);

// Runs f, turning engine exceptions into data::Error.
template <class F> decltype(auto) guarded(F&& f)
{
    try {
        return f();
    } catch (const Firebird::FbException& e) {
        throw toError(e);
    }
}

// Releases an interface whose closing call failed (a successful close already released it).
template <class T> void releaseQuietly(T*& p)
{
    if (p)
        p->release();
    p = nullptr;
}

} // namespace data::fb
