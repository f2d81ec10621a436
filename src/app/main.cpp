#include "app/arranque.h"
#include "platform/stdinput.h"

int main(int argc, char* argv[])
{
    platform::detachStandardInput();
    return EjecutarAgenda(argc, argv);
}
