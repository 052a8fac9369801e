// The filling of the bulk converter tables, one SQL-to-C functor family at a time. The builders
// of a family are instantiated in one unit of this folder only (DSISqlToCBulkFamilyFill.h), so
// that no unit compiles more than a few families' converters.
#pragma once

#include "DSI/Client/DSISqlToCBulkConverterFactory.h"

#include <utility>

namespace Orvex {
namespace DSI {
namespace Impl {

// Writes the builder of every cell of the family that lies in the range's rows.
template <Support::SqlToCFamily Family, class Range>
void FillSqlToCBulkFamily(Range& io_range);

// Every family in turn.
template <class Range, int... Families>
void FillSqlToCBulkFamilies(Range& io_range, std::integer_sequence<int, Families...>)
{
    (FillSqlToCBulkFamily<static_cast<Support::SqlToCFamily>(Families + 1)>(io_range), ...);
}

template <class Range>
void FillSqlToCBulkTable(Range& io_range)
{
    FillSqlToCBulkFamilies(
        io_range, std::make_integer_sequence<int, static_cast<int>(Support::SqlToCFamily::COUNT) - 1>());
}

} // namespace Impl
} // namespace DSI
} // namespace Orvex
