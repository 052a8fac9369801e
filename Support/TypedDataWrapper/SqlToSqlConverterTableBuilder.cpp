// The filler of the SQL-to-SQL converter table, and the builder of its text-to-text cells.
#include "Support/TypedDataWrapper/ConverterTables.h"
#include "Support/TypedDataWrapper/Conversions/CharToCharCvt.h"
#include "Support/TypedDataWrapper/Conversions/IdentFixedLenCvt.h"
#include "Support/TypedDataWrapper/Conversions/SqlToSqlConverterSupport.h"
#include "Support/TypedDataWrapper/SqlToSqlConverterCells.h"

namespace Orvex { namespace Support {

namespace {

// Text into text: a copy of the bytes when both sides have one encoding, else a re-encoder
// chosen by the source's kind alone.
AutoPtr<ISqlToSqlConverter> SqlToSqlIdentCharCvtBuilder(
    const SqlTypeMetadata& in_source,
    const SqlTypeMetadata& in_target,
    IConversionFlagsSource* in_flagsSource)
{
    if (in_source.GetEncoding() == in_target.GetEncoding())
    {
        return SqlToSqlBuilder<IdentVarLenCvt>(in_source, in_target, in_flagsSource);
    }
    if (in_source.IsWideCharacterType())
    {
        return SqlToSqlBuilder<WCharToWCharCvt<wchar_t*>>(in_source, in_target, in_flagsSource);
    }
    return SqlToSqlBuilder<CharToCharCvt<unsigned char*>>(in_source, in_target, in_flagsSource);
}

template <TDWType Source, TDWType Target>
struct TextToTextCellBuilder
{
    static constexpr SqlToSqlBuilderFunc Builder = &SqlToSqlIdentCharCvtBuilder;
};

}

namespace Impl {

void FillSqlToSqlTextToTextCells(SqlToSqlConverterTable& io_table)
{
    FillConverterTable<SqlToSqlFamilyCellSet<SqlToSqlFamily::TEXT_TO_TEXT>, TextToTextCellBuilder>(io_table);
}

}

void InitializeSqlToSqlConverterTable(IConversionFlagsSource*, SqlToSqlConverterTable& io_table)
{
    Impl::FillSqlToSqlTextToTextCells(io_table);
    Impl::FillSqlToSqlNumericCells(io_table);
    Impl::FillSqlToSqlBitCells(io_table);
    Impl::FillSqlToSqlExactCells(io_table);
    Impl::FillSqlToSqlNumberToTextCells(io_table);
    Impl::FillSqlToSqlTextToNumberCells(io_table);
    Impl::FillSqlToSqlBytesCells(io_table);
    Impl::FillSqlToSqlDatetimeCells(io_table);
    Impl::FillSqlToSqlTextToIntervalCells(io_table);
    Impl::FillSqlToSqlNumberToIntervalCells(io_table);
    Impl::FillSqlToSqlIntervalToTextCells(io_table);
    Impl::FillSqlToSqlIntervalToIntervalCells(io_table);
}

}} // namespace Orvex::Support
