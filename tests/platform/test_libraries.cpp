#include "platform/libraries.h"

#include <QFile>
#include <QTest>

#include <dlfcn.h>

class TestLibraries : public QObject {
    Q_OBJECT

private slots:
    void keptWhenNamed_data()
    {
        QTest::addColumn<QString>("library");
        QTest::addColumn<QByteArray>("fragment");
        QTest::addColumn<bool>("kept");
        QTest::newRow("named") << QStringLiteral(BIBLIOTECA_A) << QByteArray("bibliotecaa") << true;
        QTest::newRow("another name")
            << QStringLiteral(BIBLIOTECA_B) << QByteArray("no-such-library") << false;
    }

    // A library named is still mapped after its last user closes it; any other goes.
    void keptWhenNamed()
    {
        QFETCH(QString, library);
        QFETCH(QByteArray, fragment);
        QFETCH(bool, kept);
        const QByteArray path = QFile::encodeName(library);
        void* handle = dlopen(path.constData(), RTLD_NOW | RTLD_LOCAL);
        QVERIFY2(handle, dlerror());
        QVERIFY(dlsym(handle, "bibliotecaDePrueba"));
        platform::keepLoaded(fragment.constData());
        QCOMPARE(dlclose(handle), 0);
        void* again = dlopen(path.constData(), RTLD_NOW | RTLD_NOLOAD);
        QCOMPARE(again != nullptr, kept);
        if (again)
            dlclose(again);
    }
};

QTEST_GUILESS_MAIN(TestLibraries)
#include "test_libraries.moc"
