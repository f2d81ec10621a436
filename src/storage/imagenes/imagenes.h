#pragma once

#include <QImage>
#include <QPixmap>

// The data module's image lists and the splash window's built-in picture,
// all drawn for this program and kept as Qt resources.

// 16 x 16: tab pictures, event types, button pictures.
inline constexpr int NumImagenesDm = 27;
// 32 x 32: toolbar pictures of the main window and the contact list.
inline constexpr int NumImagenes32 = 13;
// 16 x 16: the two frames of the tray icon, shown alternately while blinking.
inline constexpr int NumImagenesTray = 2;

// Indices the windows use.
namespace IndiceDm {
inline constexpr int Guardar = 0;
inline constexpr int InicioAutomatico = 1;
inline constexpr int Salir = 2;
inline constexpr int Imprimir = 3;
inline constexpr int Ver = 4;
inline constexpr int Email = 5;
inline constexpr int Copiar = 6;
inline constexpr int Carpeta = 7;
inline constexpr int CopiaSeguridad = 8;
inline constexpr int Contacto = 9;
inline constexpr int Restaurar = 10;
inline constexpr int Sms = 11;
inline constexpr int Telefono = 12;
inline constexpr int Web = 13;
inline constexpr int Clave = 14;
inline constexpr int Calendario = 15;
inline constexpr int Aceptar = 16;
inline constexpr int Cancelar = 17;
inline constexpr int Anadir = 18;
inline constexpr int Editar = 19;
inline constexpr int Informacion = 20;
inline constexpr int Reloj = 21;
inline constexpr int Estrella = 22;
inline constexpr int Onomastica = 23;
inline constexpr int Cumpleanos = 24;
inline constexpr int Observaciones = 25;
inline constexpr int Aniversario = 26;
} // namespace IndiceDm

namespace Indice32 {
inline constexpr int Guardar = 0;
inline constexpr int Buscar = 1;
inline constexpr int Configuracion = 2;
inline constexpr int AcercaDe = 3;
inline constexpr int Editar = 4;
inline constexpr int Nuevo = 5;
inline constexpr int Listado = 6;
inline constexpr int Salir = 7;
inline constexpr int Borrar = 8;
inline constexpr int Agenda = 9;
inline constexpr int Observaciones = 10;
inline constexpr int Importar = 11;
inline constexpr int Exportar = 12;
} // namespace Indice32

// A null pixmap for an index outside the list. Need a QGuiApplication.
QPixmap ImagenDm(int indice);
QPixmap Imagen32(int indice);
QPixmap ImagenTray(int indice);

// The 380 x 282 picture shown when no "splash.jpg" lies beside the program.
QImage SplashIncorporado();
