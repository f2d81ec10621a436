#include "settings/datosconfig.h"

#include "data/dataset.h"
#include "settings/claves.h"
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
    d.AvisoDias = ds.value(QStringLiteral("AVISODIAS")).toInt();
    d.AvisoCambioDia = ds.value(QStringLiteral("AVISOCAMBIODIA")).toInt() != 0;
    return d;
}

void GuardarConfig(Tdm& modulo, const DatosConfig& datos)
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
    if (ds.value(QStringLiteral("AVISODIAS")).toInt() != datos.AvisoDias)
        ds.setValue(QStringLiteral("AVISODIAS"), datos.AvisoDias);
    if ((ds.value(QStringLiteral("AVISOCAMBIODIA")).toInt() != 0) != datos.AvisoCambioDia)
        ds.setValue(QStringLiteral("AVISOCAMBIODIA"), datos.AvisoCambioDia ? 1 : 0);
    ds.post();
}
