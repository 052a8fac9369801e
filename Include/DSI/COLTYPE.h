// The column kinds of the row-compression format of the swap machinery. Declared here, with
// its numbering, for the type descriptors' field mapping until that machinery is built.
#ifndef ORVEX_DSI_COLTYPE_H
#define ORVEX_DSI_COLTYPE_H

#include <cstdint>

namespace Orvex {

enum COLTYPE : std::int32_t
{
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

} // namespace Orvex

#endif
