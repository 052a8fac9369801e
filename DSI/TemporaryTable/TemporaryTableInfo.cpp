/*
 * Starts a temporary table's record with bookmark size 0, bookmark column index 0xFFFF and the
 * column set passed by the caller.
 */
#include "DSI/TemporaryTable/TemporaryTableInfo.h"

#include "DSI/IColumn.h"
#include "DSI/TemporaryTable/LongDataCacheTable.h"
#include "Support/TypedDataWrapper/SqlData.h"

namespace Orvex {
namespace DSI {

TemporaryTableInfo::TemporaryTableInfo(IColumns* in_columns) :
    m_bookmarkSize(0), m_bookmarkColumnIndex(0xFFFF), m_columns(in_columns)
{
}

TemporaryTableInfo::~TemporaryTableInfo() = default;

} // namespace DSI
} // namespace Orvex
