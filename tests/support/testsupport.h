#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class QAbstractItemModel;

// Shared helpers for the test executables: keep this small.
namespace testsupport {

// A fresh temporary folder, removed when the test process ends.
QString tempDir();

// SHA-256 of a file's bytes, in hexadecimal; empty when the file cannot be read.
QByteArray fileDigest(const QString& path);

// The permission bits of a file or folder (st_mode & 07777); 0 when it cannot be read.
unsigned fileMode(const QString& path);

// The texts one column of a model shows, top to bottom.
QStringList columnTexts(const QAbstractItemModel* model, int column);

} // namespace testsupport
