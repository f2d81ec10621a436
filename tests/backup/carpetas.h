#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

// The backup tests' look at the generation folders, and a folder that refuses writing.
namespace carpetas {

// Digest of every file of every generation under raiz, by "CopiaN/name" ("<dir>" for a folder).
QMap<QString, QByteArray> Generaciones(const QString& raiz);

// Makes a folder one that nobody can write into, root included (as root, with the immutable
// attribute), until it goes out of scope.
class SinEscritura {
public:
    explicit SinEscritura(QString carpeta);
    ~SinEscritura();
    SinEscritura(const SinEscritura&) = delete;
    SinEscritura& operator=(const SinEscritura&) = delete;
    bool hecho() const { return m_hecho; }

private:
    QString m_carpeta;
    bool m_hecho = false;
};

} // namespace carpetas
