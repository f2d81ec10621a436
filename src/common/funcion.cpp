#include "common/funcion.h"

const QString NombreFichero = QStringLiteral("agenda");
const QString SaltoLinea = QStringLiteral("\n\r");
const QString SaltoDoble = SaltoLinea + SaltoLinea;
