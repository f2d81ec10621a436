#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// Waits, running the event loop, until the condition holds or ms have gone by; false then.
// Unlike QTRY, which counts its steps, it keeps to the time when each try itself waits.
bool HastaQue(const std::function<bool()>& condicion, int ms);

// Runs a tool to its end; its output and error output, and in codigo its exit code (-1 when
// it crashed or did not end within two minutes).
QString Herramienta(const QString& programa, const QStringList& args, int* codigo);

// Peak resident memory (VmHWM) of a running process in KiB; -1 when unknown.
qint64 MemoriaPico(qint64 pid);
