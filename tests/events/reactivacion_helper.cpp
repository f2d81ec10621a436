// A later start of a program whose running copy listens in FOLDER:
// "reactivacion_helper FOLDER EXECUTABLE". Exits 0 when the running copy answered.
#include "platform/singleinstance.h"

#include <QCoreApplication>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 3)
        return 2;
    platform::SingleInstance instancia(QString::fromLocal8Bit(argv[1]),
                                       QString::fromLocal8Bit(argv[2]));
    if (instancia.start())
        return 3; // nobody was running
    return instancia.sendReactivation(5000) ? 0 : 1;
}
