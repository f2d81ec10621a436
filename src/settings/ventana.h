#pragma once

class QString;
class QWidget;

// Fixed-size dialog frame with only the close icon, Tahoma 8 point, centred on the desktop.
void PrepararVentanaFija(QWidget* ventana, int ancho, int alto);
// Loads the pictures of this folder's resource file into the application.
void CargarImagenesAjustes();
// Opens a web address with the desktop's default handler.
void AbrirDireccion(const QString& direccion);
