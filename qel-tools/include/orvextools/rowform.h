// Column kinds of the temporary-table rows; one value of a column is a val_s (strutil.h).
#pragma once

#include <cstdint>

#include "orvextools/strutil.h"

namespace Orvex {

enum COLTYPE : int32_t {
    COLTYPE_BYTES = 0,
    COLTYPE_INT8 = 1,
    COLTYPE_INT16 = 2,
    COLTYPE_INT32 = 3,
    COLTYPE_INT64 = 4,
    COLTYPE_DOUBLE = 5,
    COLTYPE_UINT8 = 6,
    COLTYPE_UINT16 = 7,
    COLTYPE_UINT32 = 8,
    COLTYPE_UINT64 = 9,
    COLTYPE_FLOAT = 10
};

}  // namespace Orvex
