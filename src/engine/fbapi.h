#pragma once

// Internal to the engine wrapper: access to the engine's object-oriented API.
#include "engine/error.h"

#include <firebird/Interface.h>
#include <utility>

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

// Owns one engine interface from the call that made it, and gives it back at destruction:
// released when it is counted, disposed when it is a builder. Move-only. An interface ends
// through finish(), the one place that knows what the engine's closing calls do with it.
template <class T> class Owned {
public:
    Owned() = default;
    explicit Owned(T* p) noexcept : m_p(p) {}
    ~Owned() { reset(); }
    Owned(Owned&& other) noexcept : m_p(std::exchange(other.m_p, nullptr)) {}
    Owned& operator=(Owned&& other) noexcept
    {
        if (this != &other)
            reset(std::exchange(other.m_p, nullptr));
        return *this;
    }
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;

    T* get() const noexcept { return m_p; }
    T* operator->() const noexcept { return m_p; }
    explicit operator bool() const noexcept { return m_p != nullptr; }
    T* forget() noexcept { return std::exchange(m_p, nullptr); }

    // Ends the interface with one of its closing calls, call(interface, status): close,
    // commit, rollback, detach, free. In this version of the interface a closing call that
    // succeeds gives the interface back itself, so the holder only lets go of it; after a
    // failure the interface is given back here. Empty afterwards either way; the failure goes
    // on as the engine's exception.
    template <class F> void finish(F&& call) { end(std::forward<F>(call), true); }
    // The same, but a failed call leaves the interface held and usable (a commit that failed
    // leaves its transaction running).
    template <class F> void tryFinish(F&& call) { end(std::forward<F>(call), false); }

    void reset(T* p = nullptr) noexcept
    {
        if (m_p)
            giveBack(m_p);
        m_p = p;
    }

private:
    template <class F> void end(F&& call, bool giveBackOnFailure)
    {
        if (!m_p)
            return;
        try {
            Status st;
            call(m_p, &st);
        } catch (...) {
            if (giveBackOnFailure)
                reset();
            throw;
        }
        m_p = nullptr; // the successful call gave it back
    }

    static void giveBack(Firebird::IReferenceCounted* p) noexcept { p->release(); }
    static void giveBack(Firebird::IDisposable* p) noexcept { p->dispose(); }

    T* m_p = nullptr;
};

// A new parameter block builder: Firebird::IXpbBuilder::DPB, TPB, SPB_ATTACH, SPB_START.
Owned<Firebird::IXpbBuilder> newBuilder(Status& st, unsigned kind);

} // namespace data::fb
