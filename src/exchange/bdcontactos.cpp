#include "exchange/bdcontactos.h"

#include "data/database.h"
#include "data/query.h"
#include "data/sqlstatement.h"
#include "data/transaction.h"
#include "richtext/rtfreader.h"
#include "richtext/rtfwriter.h"

#include <QFont>
#include <QTextDocument>

namespace intercambio {

namespace {

QString Columnas()
{
    QString r = QStringLiteral("ID");
    for (const ColumnaTexto& col : ColumnasTexto)
        r += QStringLiteral(", ") + QLatin1String(col.nombre);
    return r + QStringLiteral(", FECHANACI, DIASANTO, MESSANTO, ANIVERSARIO, OBS");
}

QDate FechaLeida(const QDate& d)
{
    return EsFechaEvento(d) ? d : QDate();
}

QVariant Texto(const QString& t)
{
    return t.isEmpty() ? QVariant() : QVariant(t);
}

QVariant Fecha(const QDate& d)
{
    return d.isValid() ? QVariant(d) : QVariant();
}

QVariant Numero(int n)
{
    return n > 0 ? QVariant(n) : QVariant();
}

// Same name and the same birth date, none matching none.
QString Clave(const QString& nombre, const QDate& fechanaci)
{
    return nombre + QLatin1Char('\x1f') +
           (EsFechaEvento(fechanaci) ? fechanaci.toString(Qt::ISODate) : QString());
}

// One document for every note: building a new one per row costs more than the rest.
class Notas {
public:
    Notas()
    {
        QFont f(QStringLiteral("Arial"));
        f.setPointSize(10);
        m_doc.setDefaultFont(f);
    }
    QByteArray rtf(const QString& texto)
    {
        m_doc.setPlainText(texto);
        return richtext::writeRtf(&m_doc);
    }
    QString texto(const QByteArray& rtf)
    {
        richtext::readRtf(rtf, &m_doc);
        return m_doc.toPlainText();
    }

private:
    QTextDocument m_doc;
};

} // namespace

QList<Contacto> LeerAgenda(data::Transaction& tx, const QSet<int>& ids, CamposLeidos campos)
{
    const bool todos = campos == CamposLeidos::Todos;
    data::Query q(tx);
    q.setSql(QStringLiteral("select ") +
             (todos ? Columnas()
                    : QStringLiteral("ID, NOMBRE, FECHANACI, DIASANTO, MESSANTO, ANIVERSARIO")) +
             QStringLiteral(" from AGENDA order by NOMBRE, ID"));
    q.open();
    QList<Contacto> r;
    Notas notas;
    const int n = q.recordCount();
    r.reserve(ids.isEmpty() ? n : ids.size());
    for (int row = 0; row < n; ++row) {
        Contacto c;
        c.id = q.intValue(row, 0);
        if (!ids.isEmpty() && !ids.contains(c.id))
            continue;
        int f = 1;
        if (todos)
            for (const ColumnaTexto& col : ColumnasTexto)
                c.*col.campo = q.textValue(row, f++).trimmed();
        else
            c.nombre = q.textValue(row, f++).trimmed();
        c.fechanaci = FechaLeida(q.dateValue(row, f++));
        c.diasanto = q.intValue(row, f++);
        c.messanto = q.intValue(row, f++);
        c.aniversario = FechaLeida(q.dateValue(row, f++));
        if (todos)
            if (const QByteArray obs = q.value(row, f).toByteArray(); !obs.isEmpty())
                c.notas = notas.texto(obs);
        if (!TieneOnomastica(c))
            c.diasanto = c.messanto = 0;
        r.append(std::move(c));
    }
    return r;
}

QList<bool> Repetidos(data::Transaction& tx, const QList<Contacto>& contactos)
{
    data::Query q(tx);
    q.setSql(QStringLiteral("select NOMBRE, FECHANACI from AGENDA"));
    q.open();
    QSet<QString> existentes;
    const int n = q.recordCount();
    existentes.reserve(n);
    for (int row = 0; row < n; ++row)
        existentes.insert(Clave(q.value(row, 0).toString(), q.value(row, 1).toDate()));
    QList<bool> r;
    r.reserve(contactos.size());
    for (const Contacto& c : contactos)
        r.append(existentes.contains(Clave(c.nombre, c.fechanaci)));
    return r;
}

int Importar(data::Database& db, const QList<Contacto>& contactos, const QList<bool>& omitir)
{
    data::Transaction tx(db);
    data::SqlStatement s(tx);
    QString valores = QStringLiteral("gen_id(IDAGENDA, 1)");
    for (const ColumnaTexto& col : ColumnasTexto)
        valores += QStringLiteral(", :") + QLatin1String(col.nombre);
    s.setSql(QStringLiteral("insert into AGENDA (") + Columnas() + QStringLiteral(") values (") +
             valores + QStringLiteral(", :FECHANACI, :DIASANTO, :MESSANTO, :ANIVERSARIO, :OBS)"));
    Notas notas;
    QStringList parametros; // built once: a name per row and column costs more than its value
    for (const ColumnaTexto& col : ColumnasTexto)
        parametros.append(QLatin1String(col.nombre));
    int insertados = 0;
    for (qsizetype i = 0; i < contactos.size(); ++i) {
        if (omitir.value(i))
            continue;
        const Contacto& c = contactos[i];
        for (qsizetype k = 0; k < parametros.size(); ++k)
            s.setParam(parametros[k], Texto(c.*ColumnasTexto[k].campo));
        s.setParam(QStringLiteral("FECHANACI"), Fecha(c.fechanaci));
        s.setParam(QStringLiteral("DIASANTO"), Numero(c.diasanto));
        s.setParam(QStringLiteral("MESSANTO"), Numero(c.messanto));
        s.setParam(QStringLiteral("OBS"),
                   c.notas.isEmpty() ? QVariant() : QVariant(notas.rtf(c.notas)));
        s.setParam(QStringLiteral("ANIVERSARIO"), Fecha(c.aniversario));
        s.execute();
        ++insertados;
    }
    tx.commit();
    return insertados;
}

} // namespace intercambio
