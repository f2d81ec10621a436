#pragma once

#include "events/eventos.h"
#include "storage/recordatoriosbd.h"

#include <QDate>
#include <QList>

// Reminders ahead of the day: which coming events are announced, in what words, and which
// were already announced today.

// "Hoy: Cumpleaños ANA", "Mañana: Onomástica LUIS", "Dentro de 3 días: Aniversario PEPE".
QString LineaRecordatorio(const Evento& evento);
// The lines of the events, joined by salto.
QString TextoRecordatorios(const QList<Evento>& eventos, const QString& salto);

// What tells one event of one day from every other.
QString ClaveRecordatorio(const Evento& evento);

// The events not yet announced on hoy, given what was kept.
QList<Evento> EventosPorAnunciar(const QList<Evento>& proximos,
                                 const RecordatoriosMostrados& mostrados, const QDate& hoy);
// What is kept after announcing nuevos on hoy.
RecordatoriosMostrados AnotarAnunciados(const RecordatoriosMostrados& mostrados,
                                        const QList<Evento>& nuevos, const QDate& hoy);
