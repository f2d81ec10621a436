#include "engine/fbapi.h"

#include <QTest>

namespace {

// Interfaces that count how often they were given back.
class Counted
    : public Firebird::IReferenceCountedImpl<Counted, Firebird::ThrowStatusWrapper,
                                             Firebird::Inherit<Firebird::IVersionedImpl<
                                                 Counted, Firebird::ThrowStatusWrapper,
                                                 Firebird::Inherit<Firebird::IReferenceCounted>>>> {
public:
    int released = 0;
    void addRef() override {}
    int release() override
    {
        ++released;
        return 0;
    }
};

class Disposable
    : public Firebird::IDisposableImpl<
          Disposable, Firebird::ThrowStatusWrapper,
          Firebird::Inherit<Firebird::IVersionedImpl<Disposable, Firebird::ThrowStatusWrapper,
                                                     Firebird::Inherit<Firebird::IDisposable>>>> {
public:
    int disposed = 0;
    void dispose() override { ++disposed; }
};

template <class T> using Owned = data::fb::Owned<T>;

} // namespace

// The holder that gives an engine interface back when it goes, whatever path leaves.
class TestOwned : public QObject {
    Q_OBJECT

private slots:
    void releasedOnceWhenItGoes()
    {
        Counted a;
        Counted b;
        {
            Owned<Firebird::IReferenceCounted> x(&a);
            Owned<Firebird::IReferenceCounted> y(std::move(x));
            QVERIFY(!x);
            QCOMPARE(y.get(), &a);
            QCOMPARE(a.released, 0);
            Owned<Firebird::IReferenceCounted> z(&b);
            y = std::move(z); // y's goes, z's is taken over
            QCOMPARE(a.released, 1);
            QCOMPARE(b.released, 0);
        }
        QCOMPARE(a.released, 1);
        QCOMPARE(b.released, 1);
    }

    void releasedWhenAnErrorLeaves()
    {
        Counted a;
        try {
            Owned<Firebird::IReferenceCounted> x(&a);
            throw std::runtime_error("engine error");
        } catch (const std::runtime_error&) {
        }
        QCOMPARE(a.released, 1);
    }

    void forgottenAfterTheEngineReleasedIt()
    {
        Counted a;
        {
            Owned<Firebird::IReferenceCounted> x(&a);
            QCOMPARE(x.forget(), &a);
            QVERIFY(!x);
        }
        QCOMPARE(a.released, 0);
    }

    // A closing call that succeeds gave the interface back itself; one that fails did not.
    void finishedByItsClosingCall_data()
    {
        QTest::addColumn<bool>("falla");
        QTest::addColumn<bool>("conservar"); // tryFinish: a failure keeps it held
        QTest::addColumn<int>("devueltas");  // releases by the holder, until it goes
        QTest::addColumn<bool>("retenida");  // still held right after the call
        QTest::newRow("finish, succeeds") << false << false << 0 << false;
        QTest::newRow("finish, fails") << true << false << 1 << false;
        QTest::newRow("tryFinish, succeeds") << false << true << 0 << false;
        QTest::newRow("tryFinish, fails") << true << true << 1 << true;
    }
    void finishedByItsClosingCall()
    {
        QFETCH(bool, falla);
        QFETCH(bool, conservar);
        QFETCH(int, devueltas);
        QFETCH(bool, retenida);
        Counted a;
        int llamadas = 0;
        bool lanzada = false;
        {
            Owned<Firebird::IReferenceCounted> x(&a);
            const auto cierre = [&](Firebird::IReferenceCounted* p, Firebird::ThrowStatusWrapper*) {
                QCOMPARE(p, &a);
                ++llamadas;
                if (falla)
                    throw std::runtime_error("engine error");
            };
            try {
                if (conservar)
                    x.tryFinish(cierre);
                else
                    x.finish(cierre);
            } catch (const std::runtime_error&) {
                lanzada = true;
            }
            QCOMPARE(bool(x), retenida);
            if (!retenida) {
                QCOMPARE(a.released, devueltas);
                x.finish(cierre); // an empty holder calls nothing
            }
        } // a held one goes back here
        QCOMPARE(lanzada, falla);
        QCOMPARE(a.released, devueltas);
        QCOMPARE(llamadas, 1);
    }

    void buildersAreDisposed()
    {
        Disposable d;
        {
            Owned<Firebird::IDisposable> x(&d);
            x.reset();
            QCOMPARE(d.disposed, 1);
        }
        QCOMPARE(d.disposed, 1);
    }
};

QTEST_GUILESS_MAIN(TestOwned)
#include "test_owned.moc"
