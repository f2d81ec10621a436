#pragma once

#include <QString>

// The program's start-with-the-session entry "Memorelia". Its state is read afresh on every
// call, never cached.

// The command the entry must hold: DirPrograma + "agenda /autorun".
QString ComandoAutorun();
// On only when the entry exists and its command equals ComandoAutorun(), ignoring case.
bool EstaAutorun();
// Write the entry with ComandoAutorun(), replacing any other command; false on failure.
bool ActivarAutorun();
// Remove the entry; false on failure.
bool DesactivarAutorun();
