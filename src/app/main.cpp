#include "app/arranque.h"

int main(int argc, char* argv[])
{
    return EjecutarAgenda(argc, argv);
}
