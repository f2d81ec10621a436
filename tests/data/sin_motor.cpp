// Built with the tests: the headers code above the data layer includes must not bring in the
// engine's own (they are the layer's private business).
#include "data/clients.h"
#include "data/cp1252.h"
#include "data/database.h"
#include "data/dataset.h"
#include "data/datasetmodel.h"
#include "data/error.h"
#include "data/fields.h"
#include "data/generator.h"
#include "data/lockfolder.h"
#include "data/memtable.h"
#include "data/query.h"
#include "data/rowsource.h"
#include "data/services.h"
#include "data/sqlparams.h"
#include "data/sqlstatement.h"
#include "data/transaction.h"

#if defined(FB_INTERFACE_H) || defined(JRD_IBASE_H)
#error "a public header of the data layer includes the engine's headers"
#endif
