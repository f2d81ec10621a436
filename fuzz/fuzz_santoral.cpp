// libFuzzer entry for the calendar's reader (the user's own santoral.txt) and the matching of
// names: whatever the bytes, reading ends, every name kept has its dates, and a line told as a
// problem is a line of the text.
#include "santoral/calendario.h"

#include <QString>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString texto = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    santoral::Calendario c;
    QList<santoral::Problema> problemas;
    c.leer(texto, &problemas);
    const qsizetype lineas = texto.count(u'\n') + 1;
    for (const santoral::Problema& p : problemas)
        if (p.linea < 1 || p.linea > lineas || p.texto.isEmpty())
            std::abort();
    // The text itself as a contact's name, and its lines as names.
    for (const QString& nombre : texto.split(u'\n').mid(0, 50)) {
        const santoral::Encuentro e = c.buscar(nombre);
        for (const santoral::Fecha& f : e.fechas)
            if (f.santo.isEmpty() || (!f.movil() && (f.mes < 1 || f.mes > 12 || f.dia < 1)))
                std::abort();
    }
    return 0;
}
