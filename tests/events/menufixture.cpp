#include "menufixture.h"

#include "common/funcion.h"
#include "data/sqlstatement.h"
#include "platform/fonts.h"
#include "platform/messagebox.h"
#include "platform/shell.h"
#include "storage/actstru.h"
#include "storage/crearbd.h"
#include "storage/datamod.h"
#include "support/testsupport.h"

#include <QLocale>
#include <QTest>

namespace menufixture {

void Preparar(const QDate& hoy)
{
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    platform::registerBundledFonts();
    platform::setNonInteractive(true);
    platform::setShellRecording(true);
    FijarHoy(hoy);
    InicializarRutas(testsupport::tempDir());
    QVERIFY(CrearBaseDatos());
    dm = new Tdm;
    // Files are brought up to date as at every start.
    if (dm->Ibdb.isConnected())
        ActualizarEstructura();
    QVERIFY(dm->Ibdb.isConnected());
}

void Terminar()
{
    delete dm;
    dm = nullptr;
    FijarHoy(QDate());
}

void FijarContactos(const QList<Contacto>& contactos)
{
    data::SqlStatement s(dm->Ibt);
    s.setSql(QStringLiteral("delete from AGENDA"));
    s.execute();
    s.setSql(QStringLiteral(
        "insert into AGENDA (ID, NOMBRE, FECHANACI, DIASANTO, MESSANTO, ANIVERSARIO) "
        "values (:ID, :NOMBRE, :FECHANACI, :DIASANTO, :MESSANTO, :ANIVERSARIO)"));
    int id = 0;
    for (const Contacto& c : contactos) {
        s.setParam(QStringLiteral("ID"), ++id);
        s.setParam(QStringLiteral("NOMBRE"), c.nombre);
        s.setParam(QStringLiteral("FECHANACI"),
                   c.fechanaci.isValid() ? QVariant(c.fechanaci) : QVariant());
        s.setParam(QStringLiteral("DIASANTO"), c.diasanto ? QVariant(c.diasanto) : QVariant());
        s.setParam(QStringLiteral("MESSANTO"), c.messanto ? QVariant(c.messanto) : QVariant());
        s.setParam(QStringLiteral("ANIVERSARIO"),
                   c.aniversario.isValid() ? QVariant(c.aniversario) : QVariant());
        s.execute();
    }
    dm->Ibt.commitRetaining();
}

std::unique_ptr<TfMenu> VentanaMostrada(bool conArgumentos)
{
    platform::clearScriptedMessages();
    auto menu = std::make_unique<TfMenu>(conArgumentos);
    menu->FormShow();
    return menu;
}

} // namespace menufixture
