#pragma once

// The program's start-up sequence and run; returns the process's exit code.
int EjecutarAgenda(int argc, char* argv[]);
