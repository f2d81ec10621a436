#pragma once

// Internal to the data layer: access to the engine's object-oriented API.
#include "data/error.h"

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

// Releases an interface whose closing call failed (a successful close already released it).
template <class T> void releaseQuietly(T*& p)
{
    if (p)
        p->release();
    p = nullptr;
}

// Owns one engine interface and gives it back at destruction: released when it is counted,
// disposed when it is a builder. Move-only. After a call that frees the interface itself
// (close, commit, detach, free), forget() it.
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
    void reset(T* p = nullptr) noexcept
    {
        if (m_p)
            giveBack(m_p);
        m_p = p;
    }

private:
    static void giveBack(Firebird::IReferenceCounted* p) noexcept { p->release(); }
    static void giveBack(Firebird::IDisposable* p) noexcept { p->dispose(); }

    T* m_p = nullptr;
};

// A new parameter block builder: Firebird::IXpbBuilder::DPB, TPB, SPB_ATTACH, SPB_START.
Owned<Firebird::IXpbBuilder> newBuilder(Status& st, unsigned kind);

} // namespace data::fb
