#include "DSI/DSIRowCountResult.h"

#include "../Core/DSIErrorSites.h"

namespace Orvex {
namespace DSI {

namespace {

[[noreturn]] void RefuseOnRowCount()
{
    ErrorSites::Raise("CannotPerformCursorOrDataRetrievalOperationOnRowCountResult");
}

} // namespace

std::uint32_t DSIRowCountResult::BulkFetch(std::uint32_t, const std::vector<IBulkProcessor*>&)
{
    ErrorSites::Raise("FuncNotSupported");
}

void DSIRowCountResult::CloseCursor()
{
    RefuseOnRowCount();
}

void DSIRowCountResult::SetDataNeeded(std::uint16_t, bool)
{
    RefuseOnRowCount();
}

bool DSIRowCountResult::GetDataNeeded(std::uint16_t)
{
    RefuseOnRowCount();
}

bool DSIRowCountResult::RetrieveData(std::uint16_t, Support::SqlData*, std::int32_t, std::int32_t)
{
    RefuseOnRowCount();
}

void DSIRowCountResult::SetCursorType(DSICursorType)
{
    RefuseOnRowCount();
}

void DSIRowCountResult::SetFetchRowsetSize(std::uint32_t)
{
    RefuseOnRowCount();
}

bool DSIRowCountResult::Move(DSIDirection, std::int32_t)
{
    RefuseOnRowCount();
}

void DSIRowCountResult::MarkCell(std::uint16_t)
{
    ErrorSites::Raise("CellmarkingNotSupported");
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
