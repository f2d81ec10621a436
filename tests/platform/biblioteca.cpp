// A shared library of its own for the loading tests: nothing else in the process uses it.
extern "C" int bibliotecaDePrueba()
{
    return 42;
}
