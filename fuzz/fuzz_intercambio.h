#pragma once

// The set-up and the check both address-book fuzzers make: any bytes are read without a fault, and
// once read, the contacts survive being written and read again unchanged.
#include "exchange/contacto.h"

#include <QByteArray>
#include <QCoreApplication>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return 0;
}

using LeerFn = std::function<exchange::Lectura(const QByteArray&)>;
using EscribirFn = std::function<QByteArray(const QList<exchange::Contacto>&)>;

inline int ProbarIdaYVuelta(const uint8_t* data, size_t size, const LeerFn& leer,
                            const EscribirFn& escribir)
{
    const QByteArray input =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    exchange::Lectura l;
    try {
        l = leer(input);
    } catch (const exchange::ErrorFichero&) {
        return 0;
    }
    if (l.contactos.isEmpty())
        return 0;
    // The first writing puts what the writer cannot say (a date it takes as none, a carriage
    // return) into its own form; from then on nothing may change.
    try {
        const QList<exchange::Contacto> una = leer(escribir(l.contactos)).contactos;
        const QList<exchange::Contacto> dos = leer(escribir(una)).contactos;
        if (una != dos) {
            fprintf(stderr, "contacts changed on a second writing\n");
            abort();
        }
    } catch (const exchange::ErrorFichero& e) {
        fprintf(stderr, "the writer's own file was refused: %s\n", e.what());
        abort();
    }
    return 0;
}
