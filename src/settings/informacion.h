#pragma once

#include <QStringList>

// The facts a user is asked for when reporting a problem, one line each, empty lines
// included: version, program folder, database, system, computer and user.
QStringList LineasInformacion();
