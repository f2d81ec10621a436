#include "storage/datamod.h"

#include "common/funcion.h"
#include "engine/error.h"
#include "platform/secretstore.h"
#include "storage/funcionbd.h"

Tdm* dm = nullptr;

namespace {
QString lineas(std::initializer_list<const char*> l)
{
    QStringList out;
    for (const char* s : l)
        out.append(QString::fromLatin1(s));
    return out.join(u'\n');
}
} // namespace

Tdm::Tdm(QObject* parent) : QObject(parent)
{
    IbdConfig.setSelectSql(QStringLiteral("select * from CONFIG"));
    IbdConfig.setInsertSql(
        lineas({"insert into CONFIG",
                "  (EMAILORIGEN, EMAILPUERTO, EMAILPWD, EMAILSMTP, EMAILUSUARIO, ID, SMSPWD, ",
                "   SMSUSU, AVISODIAS, AVISOCAMBIODIA)", "values",
                "  (:EMAILORIGEN, :EMAILPUERTO, :EMAILPWD, :EMAILSMTP, :EMAILUSUARIO, :ID, ",
                "   :SMSPWD, :SMSUSU, :AVISODIAS, :AVISOCAMBIODIA)"}));
    IbdConfig.setModifySql(lineas(
        {"update CONFIG", "set", "  EMAILORIGEN = :EMAILORIGEN,", "  EMAILPUERTO = :EMAILPUERTO,",
         "  EMAILPWD = :EMAILPWD,", "  EMAILSMTP = :EMAILSMTP,", "  EMAILUSUARIO = :EMAILUSUARIO,",
         "  ID = :ID,", "  SMSPWD = :SMSPWD,", "  SMSUSU = :SMSUSU,", "  AVISODIAS = :AVISODIAS,",
         "  AVISOCAMBIODIA = :AVISOCAMBIODIA", "where", "  ID = :OLD_ID"}));
    IbdConfig.setDeleteSql(lineas({"delete from CONFIG", "where", "  ID = :OLD_ID"}));
    IbdConfig.setRefreshSql(
        lineas({"Select ", "  ID,", "  EMAILORIGEN,", "  EMAILSMTP,", "  EMAILPUERTO,",
                "  EMAILUSUARIO,", "  EMAILPWD,", "  SMSUSU,", "  SMSPWD,", "  AVISODIAS,",
                "  AVISOCAMBIODIA", "from CONFIG ", "where", "  ID = :ID"}));
    IbqAgenda.setSql(QStringLiteral("select * from AGENDA"));

    try {
        Ibdb.attach(RutaBd, UsuarioAdmin(), PasswordAdmin());
    } catch (const data::Error& e) {
        FalloConexion = e; // the start-up tells the user why and ends
        return;
    }
    try {
        Ibt.start();
    } catch (const data::Error&) {
        // The first dataset that opens starts it.
    }
    Cds.addField(QStringLiteral("NOMBRE"), data::FieldType::Text, 50);
    Cds.addField(QStringLiteral("TIPO"), data::FieldType::Text, 1);
    Cds.addField(QStringLiteral("FECHA"), data::FieldType::Date);
    Cds.addField(QStringLiteral("DIASRESTANTES"), data::FieldType::Integer);
    Cds.addField(QStringLiteral("ANOS"), data::FieldType::Integer);
    Cds.setIndex(QStringLiteral("CdsIndexDias"), QStringLiteral("DIASRESTANTES"));
    Cds.open();
}

Tdm::~Tdm()
{
    if (Ibt.isActive()) {
        try {
            Ibt.commit();
        } catch (const data::Error&) {
            // Nothing can be told at this point; the engine undoes it on detach.
        }
    }
    Cds.close();
}

void CargarConfig(Tdm& modulo)
{
    if (AbrirDataSet(modulo.IbdConfig, QStringLiteral("select * from config where id=1"))) {
        SmsUsuario = modulo.IbdConfig.field(QStringLiteral("SMSUSU")).asString();
        const QString guardada = modulo.IbdConfig.field(QStringLiteral("SMSPWD")).asString();
        try {
            SmsPassword = platform::unprotectSecret(guardada);
        } catch (const platform::SecretError&) {
            // Protected with a key that is gone: the account must be typed again.
            SmsPassword.clear();
        }
        RecordatorioDias = modulo.IbdConfig.field(QStringLiteral("AVISODIAS")).asInt();
        RecordatorioCambioDia =
            modulo.IbdConfig.field(QStringLiteral("AVISOCAMBIODIA")).asInt() != 0;
    } else {
        modulo.IbdConfig.append();
        modulo.IbdConfig.setValue(QStringLiteral("ID"), 1);
        modulo.IbdConfig.post();
        modulo.Ibt.commitRetaining();
    }
}

void ConfirmarTransaccion(Tdm& modulo)
{
    if (modulo.Ibt.isActive())
        modulo.Ibt.commit();
}
