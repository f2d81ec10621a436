#pragma once

// The columns as the engine wrapper describes them, and what a dataset adds over them.
#include "engine/fieldinfo.h"

#include <QFlags>

namespace data {

enum class State { Inactive, Browse, Edit, Insert };

enum class LocateOption { CaseInsensitive = 0x1, PartialKey = 0x2 };
Q_DECLARE_FLAGS(LocateOptions, LocateOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(LocateOptions)

} // namespace data
