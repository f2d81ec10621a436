#include "backup/servicios.h"

#include <stdexcept>

// Temporary until the data module exists: the restore window must be given its connection.
std::unique_ptr<ConexionPrograma> ConexionDelModuloDeDatos()
{
    throw std::logic_error("ConexionDelModuloDeDatos: data module not available yet");
}
