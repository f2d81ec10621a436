#pragma once

#include <QSize>

// Half of n, rounded to the nearest integer with halves going to the even neighbour
// (5 gives 2, 7 gives 4).
int MitadPar(int n);

// The size the splash picture is shown at on a screen: its own size when it fits, else
// width and height halved together until it does.
QSize TamanoSplash(QSize imagen, QSize pantalla);
