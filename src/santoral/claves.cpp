#include "santoral/claves.h"

#include <algorithm>

namespace santoral {

namespace {

// A character in capitals, the ordinal letters as their letter.
QChar Mayuscula(QChar c)
{
    if (c == u'ª')
        return u'A';
    if (c == u'º')
        return u'O';
    return c.toUpper();
}

// The base letter of a character, in capitals; Ñ keeps its tilde.
QChar Base(QChar c)
{
    if (c.unicode() < 0x80)
        return c.toUpper();
    if (c == u'ñ' || c == u'Ñ')
        return u'Ñ';
    const QString d = c.decomposition();
    if (!d.isEmpty() && c.decompositionTag() == QChar::Canonical)
        return d.at(0).toUpper();
    return Mayuscula(c);
}

bool Separa(QChar c)
{
    return c.isSpace() || c == u'-' || c == u'‐' || c == u'–' || c == u'_' || c == u'/';
}

// Characters dropped from a word wherever they are.
bool Sobra(QChar c)
{
    switch (c.unicode()) {
    case u'.':
    case u'·':
    case u'\'':
    case u'’':
    case u'"':
    case u'«':
    case u'»':
    case u'(':
    case u')':
    case u'[':
    case u']':
    case u';':
    case u':':
    case u',':
    case u'!':
    case u'?':
    case u'¡':
    case u'¿':
        return true;
    default:
        return false;
    }
}

// Text written with combining marks (a vCard from some phones: "N" then a combining tilde) in
// its composed form, so that it folds like the same text typed with Ñ; kept in compuesto.
QStringView Compuesto(QStringView texto, QString& compuesto)
{
    if (std::none_of(texto.begin(), texto.end(), [](QChar c) { return c.isMark(); }))
        return texto;
    compuesto = texto.toString().normalized(QString::NormalizationForm_C);
    return compuesto;
}

} // namespace

QString Plegar(QStringView texto)
{
    QString compuesto;
    texto = Compuesto(texto, compuesto);
    QString r;
    r.reserve(texto.size());
    for (QChar c : texto) {
        if (c == u'·')
            continue;
        r.append(Base(c));
    }
    return r;
}

QString Suelta(QString plegada)
{
    return plegada.replace(u'Ñ', u'N');
}

QList<Palabra> Palabras(QStringView texto)
{
    QString compuesto;
    texto = Compuesto(texto, compuesto);
    QList<Palabra> r;
    Palabra actual;
    const auto cerrar = [&] {
        if (!actual.clave.isEmpty()) {
            QString& e = actual.escrita;
            while (Sobra(e.back()))
                e.chop(1);
            qsizetype i = 0;
            while (Sobra(e.at(i)))
                ++i;
            e.remove(0, i);
            r.append(actual);
        }
        actual = {};
    };
    for (QChar c : texto) {
        if (Separa(c)) {
            cerrar();
            continue;
        }
        actual.escrita.append(c);
        if (!Sobra(c)) {
            actual.exacta.append(Mayuscula(c));
            actual.clave.append(Base(c));
        }
    }
    cerrar();
    return r;
}

} // namespace santoral
