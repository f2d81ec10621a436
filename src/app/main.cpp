#include "app/arranque.h"
#include "platform/endsignals.h"
#include "platform/stdinput.h"

int main(int argc, char* argv[])
{
    // Before any thread exists, so that every thread inherits the blocked signals.
    platform::takeEndSignals();
    platform::detachStandardInput();
    return EjecutarPrograma(argc, argv);
}
