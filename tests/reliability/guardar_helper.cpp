// Saves contacts the way the contact list does, for ever, printing the ID of each one once
// its commit has returned. The reliability tests kill it at random moments.
//   guardar_helper FOLDER [NOTE_BYTES]
#include "common/funcion.h"
#include "contacts/filacontacto.h"
#include "data/dataset.h"
#include "platform/messagebox.h"
#include "storage/actstru.h"
#include "storage/crearbd.h"
#include "storage/datamod.h"
#include "storage/funcionbd.h"

#include <QApplication>
#include <QDate>

#include <cstdio>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    platform::setNonInteractive(true);
    InicializarRutas(QString::fromLocal8Bit(argv[1]));
    if (!CrearBaseDatos())
        return 3;
    dm = new Tdm;
    // Files are brought up to date as at every start.
    if (dm->Ibdb.isConnected())
        ActualizarEstructura(dm->Ibdb);
    if (!dm->Ibdb.isConnected())
        return 4;
    const int nota = argc > 2 ? atoi(argv[2]) : 0;

    // The list's own row buffer.
    data::DataSet ibdCli;
    PrepararFilaContacto(ibdCli, dm->Ibt);
    AbrirDataSet(ibdCli, QStringLiteral("select * from agenda order by nombre"));

    std::printf("ready\n");
    std::fflush(stdout);
    for (int n = 1;; ++n) {
        ibdCli.append();
        ibdCli.setValue(QStringLiteral("NOMBRE"), QStringLiteral("Contacto %1").arg(n));
        ibdCli.setValue(QStringLiteral("FECHANACI"), QDate(1970, 1, 1).addDays(n % 10000));
        if (nota > 0)
            ibdCli.setValue(QStringLiteral("OBS"), QByteArray(nota, char('a' + n % 26)));
        ibdCli.post();
        std::printf("%d %d\n", ibdCli.value(QStringLiteral("ID")).toInt(), n);
        std::fflush(stdout);
    }
}
