#pragma once

// The program's start-up sequence and run; returns the process's exit code.
int EjecutarPrograma(int argc, char* argv[]);
