#pragma once

#include "support/agendaprueba.h"

// The contact book's fixture is testsupport::AgendaPrueba; this name stays only for the tests
// of other rooms that still include it.
struct AgendaFixture {
    testsupport::AgendaPrueba agenda;
    data::Database& db = agenda.db();
};
