#include "DSI/IResult.h"
#include "DSI/IRowBlockResult.h"

#include "../Core/DSIErrorSites.h"
#include "DSI/ExecutedSQLInfo.h"
#include "Support/NumberCast.h"
#include "Support/OrvexAbort.h"
#include "Support/TypedDataWrapper/SqlData.h"

#include <string>
#include <typeinfo>

using namespace Orvex::Support;

namespace Orvex {
namespace DSI {

namespace {

// The failed check names the maximum bound when the offset's low 32 bits read as a negative
// number, else the plain bound.
[[noreturn]] __attribute__((noinline, cold)) void ThrowOffsetTooLarge(std::uint64_t in_offset)
{
    const char* check = (0 != (in_offset & 0x80000000u))
        ? "due to being outside the maximum bound of the new type."
        : "due to being outside the bound of the new type.";
    Impl::ThrowNumberCastException(
        "RetrieveData",
        __LINE__,
        std::to_string(in_offset).c_str(),
        Impl::NumberCastTypeName(typeid(std::uint64_t)),
        Impl::NumberCastTypeName(typeid(std::int32_t)),
        __FILE__,
        check);
}

// Offsets above the largest signed 32-bit value fail the cast (inline: a call per cell read).
inline std::int32_t NarrowOffset(std::uint64_t in_offset)
{
    if (in_offset > 0x7FFFFFFFu)
    {
        ThrowOffsetTooLarge(in_offset);
    }
    return static_cast<std::int32_t>(in_offset);
}

// The total of a cell read through in_read(offset): DSI_RETRIEVE_NO_TOTAL when more remains, 0
// for NULL, else the holder's length.
template <typename Read>
std::int64_t RetrieveTotal(Read in_read, const SqlData& in_data, std::uint64_t in_offset)
{
    if (in_read(NarrowOffset(in_offset)))
    {
        return DSI_RETRIEVE_NO_TOTAL;
    }
    if (in_data.IsNull())
    {
        return 0;
    }
    return static_cast<std::int64_t>(in_data.GetLength());
}

} // namespace

bool IResult::RetrieveData(std::uint16_t, SqlData*, std::int32_t, std::int32_t)
{
    ORVEX_THROW_ASSERTION("%s", "Not implemented!");
}

std::int64_t IResult::RetrieveData(
    std::uint16_t in_column,
    SqlData& io_data,
    std::uint64_t in_offset,
    std::int32_t in_maxSize)
{
    return RetrieveTotal(
        [&](std::int32_t in_narrow) { return RetrieveData(in_column, &io_data, in_narrow, in_maxSize); }, io_data,
        in_offset);
}

std::int64_t IRowBlockResult::RetrieveBlockData(
    std::uint32_t in_lane,
    std::uint32_t in_row,
    std::uint16_t in_column,
    SqlData& io_data,
    std::uint64_t in_offset,
    std::int32_t in_maxSize)
{
    return RetrieveTotal(
        [&](std::int32_t in_narrow) {
            return RetrieveBlockData(in_lane, in_row, in_column, &io_data, in_narrow, in_maxSize);
        },
        io_data, in_offset);
}

std::uint32_t IResult::GetRowCount()
{
    ErrorSites::ThrowInvalidOperation("GetRowCount", __FILE__, __LINE__);
}

bool IResult::GetRowCount(std::uint64_t& out_rowCount)
{
    if (!HasRowCount())
    {
        return false;
    }
    const std::uint32_t rowCount = GetRowCount();
    if (DSI_NO_ROW_COUNT == rowCount)
    {
        return false;
    }
    out_rowCount = rowCount;
    return true;
}

const ExecutedSQLInfo& IResult::GetExecutedSQLInfo() const
{
    return ExecutedSQLInfo::UNKNOWN_STATEMENT;
}

} // namespace DSI
} // namespace Orvex
