#include "listings/plantillas.h"

report::Template PlantillaAgenda()
{
    return report::loadTemplate(QStringLiteral(":/listings/frxRepAgenda.json"));
}

report::Template PlantillaCalendario()
{
    return report::loadTemplate(QStringLiteral(":/listings/frxRepCal.json"));
}
