#include "settings/datosconfig.h"

#include "data/dataset.h"
#include "engine/sqlstatement.h"
#include "settings/claves.h"
#include "settings/clavesync.h"
#include "storage/datamod.h"
#include "storage/funcionbd.h"

namespace {

const QString SelectConfig = QStringLiteral("select * from config where id=1");

QVariant Texto(const QString& t)
{
    return t.isEmpty() ? QVariant() : QVariant(t);
}

// The protected form of the password, or the stored value that could not be read.
QVariant Clave(const QString& protegida, const QString& ilegible)
{
    return Texto(protegida.isEmpty() ? ilegible : protegida);
}

// Statements prepared before a change of CONFIG's columns still describe the old widths.
void PrepararDeNuevo(data::DataSet& ds)
{
    const QString insert = ds.insertSql();
    const QString modify = ds.modifySql();
    const QString refresh = ds.refreshSql();
    const QString remove = ds.deleteSql();
    ds.close();
    ds.setSelectSql(QString());
    ds.setInsertSql(QString());
    ds.setModifySql(QString());
    ds.setRefreshSql(QString());
    ds.setDeleteSql(QString());
    ds.setInsertSql(insert);
    ds.setModifySql(modify);
    ds.setRefreshSql(refresh);
    ds.setDeleteSql(remove);
}

// The sync settings that changed, by column: with sync never set up the row stays as it
// was. The password goes to the keyring, or protected into SYNCPWD where none answers.
QVariantHash CambiosSync(const data::DataSet& ds, DatosConfig& datos)
{
    QVariantHash r;
    const auto poner = [&](const char* columna, const QVariant& valor) {
        const QString c = QLatin1String(columna);
        if (ds.value(c) != valor)
            r.insert(c, valor);
    };
    const QString url = ds.value(QStringLiteral("SYNCURL")).toString();
    const QString usuario = ds.value(QStringLiteral("SYNCUSUARIO")).toString();
    if (url.isEmpty() && datos.SyncUrl.isEmpty())
        return r;
    poner("SYNCURL", Texto(datos.SyncUrl));
    poner("SYNCUSUARIO", Texto(datos.SyncUsuario));
    const QVariant minutos = ds.value(QStringLiteral("SYNCMINUTOS"));
    if ((minutos.isNull() ? 15 : minutos.toInt()) != datos.SyncMinutos)
        r.insert(QStringLiteral("SYNCMINUTOS"), datos.SyncMinutos);
    // Another server or user: its address book's token starts anew.
    if (url != datos.SyncUrl || usuario != datos.SyncUsuario)
        poner("SYNCTOKEN", QVariant());
    poner("SYNCLIBRETA", Texto(datos.SyncLibreta));
    poner("SYNCHUELLA", Texto(datos.SyncHuella));
    if (!url.isEmpty() && (url != datos.SyncUrl || usuario != datos.SyncUsuario))
        GuardarEnLlavero(CuentaSync(url, usuario), QString());
    const bool enLlavero =
        datos.SyncUrl.isEmpty() ||
        GuardarEnLlavero(CuentaSync(datos.SyncUrl, datos.SyncUsuario), datos.SyncPwd);
    datos.SyncPwdSinLlavero = !enLlavero;
    if (!enLlavero || !ds.value(QStringLiteral("SYNCPWD")).isNull())
        r.insert(QStringLiteral("SYNCPWD"),
                 enLlavero ? QVariant() : Texto(ProtegerClave(datos.SyncPwd)));
    return r;
}

// Written in the settings' own transaction, beside the row's post.
void EscribirSync(Tdm& modulo, const QVariantHash& cambios)
{
    if (cambios.isEmpty())
        return;
    data::SqlStatement s(modulo.Ibt);
    QStringList asignar;
    for (auto it = cambios.begin(); it != cambios.end(); ++it) {
        asignar << it.key() + QStringLiteral(" = :") + it.key();
        s.setParam(it.key(), it.value());
    }
    s.setSql(QStringLiteral("update CONFIG set ") + asignar.join(QStringLiteral(", ")) +
             QStringLiteral(" where ID = 1"));
    s.execute();
}

} // namespace

std::optional<DatosConfig> LeerConfig(Tdm& modulo)
{
    data::DataSet& ds = modulo.IbdConfig;
    if (!AbrirDataSet(ds, SelectConfig))
        return std::nullopt;
    DatosConfig d;
    d.EmailOrigen = ds.value(QStringLiteral("EMAILORIGEN")).toString();
    d.EmailSmtp = ds.value(QStringLiteral("EMAILSMTP")).toString();
    d.EmailPuerto = ds.value(QStringLiteral("EMAILPUERTO")).toInt();
    d.EmailUsuario = ds.value(QStringLiteral("EMAILUSUARIO")).toString();
    const ClaveLeida email = LeerClaveGuardada(ds.value(QStringLiteral("EMAILPWD")).toString());
    d.EmailPwd = email.clara;
    d.EmailPwdIlegible = email.ilegible;
    d.SmsUsu = ds.value(QStringLiteral("SMSUSU")).toString();
    const ClaveLeida sms = LeerClaveGuardada(ds.value(QStringLiteral("SMSPWD")).toString());
    d.SmsPwd = sms.clara;
    d.SmsPwdIlegible = sms.ilegible;
    d.MotivoIlegible = email.motivo.isEmpty() ? sms.motivo : email.motivo;
    d.RecordatorioDias = ds.value(QStringLiteral("AVISODIAS")).toInt();
    d.RecordatorioCambioDia = ds.value(QStringLiteral("AVISOCAMBIODIA")).toInt() != 0;
    d.SyncUrl = ds.value(QStringLiteral("SYNCURL")).toString();
    d.SyncUsuario = ds.value(QStringLiteral("SYNCUSUARIO")).toString();
    const QVariant minutos = ds.value(QStringLiteral("SYNCMINUTOS"));
    d.SyncMinutos = minutos.isNull() ? 15 : minutos.toInt();
    d.SyncLibreta = ds.value(QStringLiteral("SYNCLIBRETA")).toString();
    d.SyncHuella = ds.value(QStringLiteral("SYNCHUELLA")).toString();
    // Not set up: the keyring is not asked.
    if (const QString guardada = ds.value(QStringLiteral("SYNCPWD")).toString();
        !guardada.isEmpty())
        d.SyncPwd = LeerClave(guardada);
    else if (!d.SyncUrl.isEmpty())
        LeerDeLlavero(CuentaSync(d.SyncUrl, d.SyncUsuario), d.SyncPwd);
    return d;
}

void GuardarConfig(Tdm& modulo, DatosConfig& datos)
{
    data::DataSet& ds = modulo.IbdConfig;
    // The protected form is longer than the columns of earlier versions.
    if (AmpliarColumnasClave(modulo.Ibdb))
        PrepararDeNuevo(ds);
    // Protect before touching the row, so a failure leaves it as it was.
    const QString emailPwd = ProtegerClave(datos.EmailPwd);
    const QString smsPwd = ProtegerClave(datos.SmsPwd);
    if (AbrirDataSet(ds, SelectConfig)) {
        ds.edit();
    } else {
        ds.append();
        ds.setValue(QStringLiteral("ID"), 1);
    }
    ds.setValue(QStringLiteral("EMAILORIGEN"), Texto(datos.EmailOrigen));
    ds.setValue(QStringLiteral("EMAILSMTP"), Texto(datos.EmailSmtp));
    ds.setValue(QStringLiteral("EMAILPUERTO"), datos.EmailPuerto);
    ds.setValue(QStringLiteral("EMAILUSUARIO"), Texto(datos.EmailUsuario));
    ds.setValue(QStringLiteral("EMAILPWD"), Clave(emailPwd, datos.EmailPwdIlegible));
    ds.setValue(QStringLiteral("SMSUSU"), Texto(datos.SmsUsu));
    ds.setValue(QStringLiteral("SMSPWD"), Clave(smsPwd, datos.SmsPwdIlegible));
    // Only a change is written: a NULL left alone stays NULL.
    if (ds.value(QStringLiteral("AVISODIAS")).toInt() != datos.RecordatorioDias)
        ds.setValue(QStringLiteral("AVISODIAS"), datos.RecordatorioDias);
    if ((ds.value(QStringLiteral("AVISOCAMBIODIA")).toInt() != 0) != datos.RecordatorioCambioDia)
        ds.setValue(QStringLiteral("AVISOCAMBIODIA"), datos.RecordatorioCambioDia ? 1 : 0);
    const QVariantHash sync = CambiosSync(ds, datos);
    ds.post();
    EscribirSync(modulo, sync);
}
