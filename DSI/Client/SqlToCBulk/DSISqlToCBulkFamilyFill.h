// The definition of FillSqlToCBulkFamily, for the units that instantiate the families' builders:
// each unit names its families with ORVEX_DSI_SQLTOC_BULK_FAMILY.
#pragma once

#include "DSISqlToCBulkFamilies.h"

#include "Support/TypedDataWrapper/ConverterTables.h"
#include "Support/TypedDataWrapper/TDWTypePairSet.h"

#include <cstddef>
#include <utility>

namespace Orvex {
namespace DSI {
namespace Impl {

// The bulk cells of a family whose source type lies from in_first to in_last.
constexpr Support::TDWTypePairSet SqlToCBulkFamilyCells(
    Support::SqlToCFamily in_family, Support::TDWType in_first, Support::TDWType in_last)
{
    Support::TDWTypePairSet cells;
    for (int sql = in_first; sql <= in_last; ++sql)
    {
        for (int c = Support::TDW_C_CHAR; c < Support::TDW_C_DEFAULT; ++c)
        {
            const Support::TDWType source = static_cast<Support::TDWType>(sql);
            const Support::TDWType target = static_cast<Support::TDWType>(c);
            if (Support::SqlToCBulkConverterCells::CELLS.Contains(source, target) &&
                (Support::SqlToCFamilyOf(source, target) == in_family))
            {
                cells.Add(source, target);
            }
        }
    }
    return cells;
}

template <Support::SqlToCFamily Family, Support::TDWType First, Support::TDWType Last>
struct SqlToCBulkFamilyCellSet
{
    static constexpr Support::TDWTypePairSet CELLS = SqlToCBulkFamilyCells(Family, First, Last);
};

template <Support::TDWType S, Support::TDWType C>
struct SqlToCBulkCellBuilder
{
    static constexpr SqlToCBulkBuilderFunc Builder = &DefaultSqlToCBulkBuilderFuncGenerator::Generator<S, C>::Builder;
};

template <class Cells, Support::TDWType First, class Range, std::size_t... Rows>
void FillSqlToCBulkRows(Range& io_range, std::index_sequence<Rows...>)
{
    (Support::Impl::FillConverterTableRow<Cells, SqlToCBulkCellBuilder, First + Rows>(
         io_range, std::make_index_sequence<Support::TDW_C_DEFAULT>()),
        ...);
}

template <Support::SqlToCFamily Family, class Range>
void FillSqlToCBulkFamily(Range& io_range)
{
    typedef SqlToCBulkFamilyCellSet<Family, Range::START, Range::LAST> Cells;
    FillSqlToCBulkRows<Cells, Range::START>(io_range, std::make_index_sequence<Range::ROWS>());
}

} // namespace Impl
} // namespace DSI
} // namespace Orvex

// The family's builders for both ranges.
#define ORVEX_DSI_SQLTOC_BULK_FAMILY(family)                                                          \
    template void Orvex::DSI::Impl::FillSqlToCBulkFamily<Orvex::Support::SqlToCFamily::family>(       \
        Orvex::DSI::DSISqlToCBulkConverterFactory_CharToFloat&);                                     \
    template void Orvex::DSI::Impl::FillSqlToCBulkFamily<Orvex::Support::SqlToCFamily::family>(       \
        Orvex::DSI::DSISqlToCBulkConverterFactory_DoubleToMax&);
