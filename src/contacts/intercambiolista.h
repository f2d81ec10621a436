#pragma once

#include <QString>

class QWidget;

// The contact list's exchange with other address books and calendars: the steps between
// its two buttons and the files, with their dialogs and messages.

// Asks for a vCard or CSV file, shows what it holds and imports it as the user chooses.
// True when contacts were written.
bool ImportarContactos(QWidget* owner);

// Asks for the format and the file, then writes every contact or only the selected one
// (idSeleccionado 0: none is selected).
void ExportarContactos(QWidget* owner, int idSeleccionado, const QString& nombreSeleccionado);
