// A stand-in for the program's start: "singleinstance_helper FOLDER".
// First copy: prints "primary", then "reactivated" for every reactivation, until killed.
// Later copy: asks the first to come forward and prints whether it answered.
#include "platform/singleinstance.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    platform::SingleInstance instance(QString::fromLocal8Bit(argv[1]),
                                      QCoreApplication::applicationFilePath());
    if (!instance.start()) {
        const bool answered = instance.sendReactivation(5000);
        std::printf("secondary %s\n", answered ? "answered" : "unanswered");
        return 0;
    }
    std::printf("primary\n");
    std::fflush(stdout);
    QObject::connect(&instance, &platform::SingleInstance::reactivated, [] {
        std::printf("reactivated\n");
        std::fflush(stdout);
    });
    return app.exec();
}
