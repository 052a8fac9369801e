// The three converter tables of the converter factory (SQL to C, SQL to SQL, C to SQL), their
// builder functions, and the filling of a table from the cell set of a family of converters.
//
// A family states its cells once, as a TDWTypePairSet in the cell list of its direction
// (SqlToCConverterCells.h, SqlToSqlConverterCells.h, CToSqlConverterCells.h), and gives the
// builder of each cell as a template CellBuilder<source, target> with a static member Builder
// of the direction's builder type. The direction's filler writes exactly the listed cells with
// FillConverterTable; the factory, the supported-pair queries and their tests all read the
// tables that come out of it.
#ifndef ORVEX_SUPPORT_TYPEDDATAWRAPPER_CONVERTERTABLES_H
#define ORVEX_SUPPORT_TYPEDDATAWRAPPER_CONVERTERTABLES_H

#include <array>
#include <cstddef>
#include <utility>

#include "Support/AutoPtr.h"
#include "Support/TypedDataWrapper/ICToSqlConverter.h"
#include "Support/TypedDataWrapper/ISqlToCConverter.h"
#include "Support/TypedDataWrapper/ISqlToSqlConverter.h"
#include "Support/TypedDataWrapper/TDWTypePairSet.h"
#include "Support/TypedDataWrapper/TypedDataWrapperDefns.h"

namespace Orvex { namespace Support {

class IConversionFlagsSource;
class SqlCTypeMetadata;
class SqlTypeMetadata;

// A builder copies what its converter needs from the two descriptions and returns a new
// converter that the caller owns. The flags source may be null.
typedef AutoPtr<ISqlToCConverter> (*SqlToCBuilderFunc)(
    const SqlTypeMetadata& in_source,
    const SqlCTypeMetadata& in_target,
    IConversionFlagsSource* in_flagsSource);
typedef AutoPtr<ISqlToSqlConverter> (*SqlToSqlBuilderFunc)(
    const SqlTypeMetadata& in_source,
    const SqlTypeMetadata& in_target,
    IConversionFlagsSource* in_flagsSource);
typedef AutoPtr<ICToSqlConverter> (*CToSqlBuilderFunc)(
    const SqlCTypeMetadata& in_source,
    const SqlTypeMetadata& in_target,
    IConversionFlagsSource* in_flagsSource);

// [source type value][target type value]; a null cell is an unsupported pair.
template <typename BuilderFunc>
using ConverterTable = std::array<std::array<BuilderFunc, TDW_TYPE_COUNT>, TDW_TYPE_COUNT>;

typedef ConverterTable<SqlToCBuilderFunc> SqlToCConverterTable;
typedef ConverterTable<SqlToSqlBuilderFunc> SqlToSqlConverterTable;
typedef ConverterTable<CToSqlBuilderFunc> CToSqlConverterTable;

// The fillers of the three tables: each writes the cells of its direction's families and
// nothing else, into a table that the factory has cleared. The flags source is not used to
// choose cells (the factory passes null).
void InitializeSqlToCConverterTable(IConversionFlagsSource* in_flagsSource, SqlToCConverterTable& io_table);
void InitializeSqlToSqlConverterTable(IConversionFlagsSource* in_flagsSource, SqlToSqlConverterTable& io_table);
void InitializeCToSqlConverterTable(IConversionFlagsSource* in_flagsSource, CToSqlConverterTable& io_table);

namespace Impl {

template <typename Cells, template <TDWType, TDWType> class CellBuilder, std::size_t Source, typename Table,
          std::size_t... Targets>
void FillConverterTableRow(Table& io_table, std::index_sequence<Targets...>)
{
    // Only the listed cells instantiate their builder.
    auto fill = [&io_table](auto in_target) {
        constexpr TDWType source = static_cast<TDWType>(Source);
        constexpr TDWType target = static_cast<TDWType>(decltype(in_target)::value);
        if constexpr (Cells::CELLS.Contains(source, target))
        {
            io_table[Source][decltype(in_target)::value] = CellBuilder<source, target>::Builder;
        }
    };
    (void)fill;
    (fill(std::integral_constant<std::size_t, Targets>()), ...);
}

template <typename Cells, template <TDWType, TDWType> class CellBuilder, typename Table, std::size_t... Sources>
void FillConverterTableRows(Table& io_table, std::index_sequence<Sources...>)
{
    (FillConverterTableRow<Cells, CellBuilder, Sources>(io_table, std::make_index_sequence<TDW_TYPE_COUNT>()), ...);
}

} // namespace Impl

// Writes CellBuilder<source, target>::Builder into every cell of Cells::CELLS (a constexpr
// TDWTypePairSet) and leaves every other cell as it is.
template <typename Cells, template <TDWType, TDWType> class CellBuilder, typename Table>
void FillConverterTable(Table& io_table)
{
    Impl::FillConverterTableRows<Cells, CellBuilder>(io_table, std::make_index_sequence<TDW_TYPE_COUNT>());
}

}} // namespace Orvex::Support

#endif
