#pragma once

class QLabel;
class QLineEdit;
class QString;
class QWidget;

// The settings pages' labels and text fields, placed by hand as the pages lay them out.
QLabel* Etiqueta(const QString& texto, QWidget* pagina, int x, int y);
// A text field of CONFIG: only what a Windows-1252 column stores.
QLineEdit* Campo(QWidget* pagina, int x, int y, int ancho, int largo);
