#pragma once

class QString;

// Loads the pictures of this folder's resource file into the application.
void CargarImagenesAjustes();
// Opens a web address with the desktop's default handler.
void AbrirDireccion(const QString& direccion);
