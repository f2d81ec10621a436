#pragma once

#include "report/template.h"

// The two report templates of the listings window, read from the program's resources.
report::Template PlantillaAgenda();     // alphabetical listing, data source "Agenda"
report::Template PlantillaCalendario(); // annual calendar, data source "Cds"
