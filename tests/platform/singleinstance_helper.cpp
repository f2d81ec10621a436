// A stand-in for the program's start: "singleinstance_helper FOLDER [MS]", MS how long a later
// copy waits for the answer (the program's 5 s when not given).
// First copy: prints "primary", then "reactivated" for every reactivation (and "token T" when
// the later copy passed an activation token), until killed.
// Later copy: asks the first to come forward and prints whether it answered, and if not,
// whether nobody listened or the listener stayed silent (with the lock holder's id).
#include "platform/singleinstance.h"

#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    platform::SingleInstance instance(QString::fromLocal8Bit(argv[1]),
                                      QCoreApplication::applicationFilePath());
    if (!instance.start()) {
        switch (instance.reactivate(argc > 2 ? std::atoi(argv[2]) : 5000)) {
        case platform::SingleInstance::Reply::Answered:
            std::printf("secondary answered\n");
            break;
        case platform::SingleInstance::Reply::Unreachable:
            std::printf("secondary unanswered unreachable\n");
            break;
        case platform::SingleInstance::Reply::Silent:
            std::printf("secondary unanswered silent %lld\n", qlonglong(instance.lockHolder()));
            break;
        }
        return 0;
    }
    std::printf("primary\n");
    std::fflush(stdout);
    QObject::connect(&instance, &platform::SingleInstance::reactivated, [](const QString& token) {
        std::printf("reactivated\n");
        if (!token.isEmpty())
            std::printf("token %s\n", qPrintable(token));
        std::fflush(stdout);
    });
    return app.exec();
}
