#include "DSI/DSIRowCountResult.h"

#include "../Core/DSIErrorSites.h"

namespace Orvex {
namespace DSI {

namespace {

const char ROW_COUNT_REFUSAL[] = "CannotPerformCursorOrDataRetrievalOperationOnRowCountResult";

} // namespace

std::uint32_t DSIRowCountResult::BulkFetch(std::uint32_t, const std::vector<IBulkProcessor*>&)
{
    ErrorSites::ThrowDSIException("FuncNotSupported");
}

void DSIRowCountResult::CloseCursor()
{
    ErrorSites::ThrowDSIException(ROW_COUNT_REFUSAL);
}

void DSIRowCountResult::SetDataNeeded(std::uint16_t, bool)
{
    ErrorSites::ThrowDSIException(ROW_COUNT_REFUSAL);
}

bool DSIRowCountResult::GetDataNeeded(std::uint16_t)
{
    ErrorSites::ThrowDSIException(ROW_COUNT_REFUSAL);
}

bool DSIRowCountResult::RetrieveData(std::uint16_t, Support::SqlData*, std::int32_t, std::int32_t)
{
    ErrorSites::ThrowDSIException(ROW_COUNT_REFUSAL);
}

void DSIRowCountResult::SetCursorType(DSICursorType)
{
    ErrorSites::ThrowDSIException(ROW_COUNT_REFUSAL);
}

void DSIRowCountResult::SetFetchRowsetSize(std::uint32_t)
{
    ErrorSites::ThrowDSIException(ROW_COUNT_REFUSAL);
}

bool DSIRowCountResult::Move(DSIDirection, std::int32_t)
{
    ErrorSites::ThrowDSIException(ROW_COUNT_REFUSAL);
}

void DSIRowCountResult::MarkCell(std::uint16_t)
{
    ErrorSites::ThrowDSIException("CellmarkingNotSupported");
}

DSIResultType DSIRowCountResult::GetResultType()
{
    return ROW_COUNT;
}

IColumns* DSIRowCountResult::GetSelectColumns()
{
    return nullptr;
}

bool DSIRowCountResult::IsBulkFetchSupported(std::set<std::uint32_t>&)
{
    return false;
}

} // namespace DSI
} // namespace Orvex
