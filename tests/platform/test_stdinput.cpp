#include "platform/stdinput.h"

#include <QTest>
#include <unistd.h>

class TestStdinput : public QObject {
    Q_OBJECT
private slots:
    // A pipe nobody writes to would block a read forever; after the detach it ends at once.
    void readEndsAtOnce()
    {
        int fds[2];
        QCOMPARE(::pipe(fds), 0);
        QVERIFY(::dup2(fds[0], STDIN_FILENO) >= 0);
        platform::detachStandardInput();
        char c;
        QCOMPARE(::read(STDIN_FILENO, &c, 1), ssize_t(0));
        ::close(fds[0]);
        ::close(fds[1]);
    }
};

QTEST_GUILESS_MAIN(TestStdinput)
#include "test_stdinput.moc"
