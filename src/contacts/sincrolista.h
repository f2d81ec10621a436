#pragma once

#include <functional>

class QToolBar;
class QWidget;

// The contact list's part of sync: "Sincronizar" after "Exportar…" on its toolbar, and a status
// line ("Sincronizado a las 10:42", "Sincronizando…" with "Cancelar"). Nothing at all while
// sync is not set up: then it returns no status line and adds no button.
QWidget* PrepararSincroLista(QWidget* ventana, QToolBar* barra, std::function<void()> recargar);
// A contact was saved or deleted: the sync follows shortly.
void AvisarCambioSincro();
