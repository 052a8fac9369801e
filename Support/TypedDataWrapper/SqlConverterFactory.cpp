#include "Support/TypedDataWrapper/SqlConverterFactory.h"

#include "Support/InvalidTypeConversionException.h"
#include "Support/OrvexAbort.h"
#include "Support/OrvexThrow.h"
#include "Support/SupportError.h"
#include "Support/TypedDataWrapper/BinaryToBinaryDataSource.h"
#include "Support/TypedDataWrapper/BinaryToHexDataSource.h"
#include "Support/TypedDataWrapper/EncodingConvertingDataSource.h"
#include "Support/TypedDataWrapper/HexToBinaryDataSource.h"
#include "Support/TypedDataWrapper/PassthroughDataSource.h"
#include "Support/TypedDataWrapper/SingleShotConvertingDataSource.h"
#include "Support/TypedDataWrapper/SqlCData.h"
#include "Support/TypedDataWrapper/SqlCTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlDataFactory.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/TypeConversionInfo.h"

#include <utility>
#include <vector>

namespace Orvex { namespace Support {

namespace {

template <typename BuilderFunc>
BuilderFunc Cell(const ConverterTable<BuilderFunc>& in_table, TDWType in_row, TDWType in_column)
{
    return ((0 <= in_row) && (in_row < TDW_TYPE_COUNT) && (0 <= in_column) && (in_column < TDW_TYPE_COUNT))
        ? in_table[in_row][in_column]
        : nullptr;
}

// The side of a pair that is an application (C) type, whose DEFAULT stands for the default C
// type of the SQL side when the cell is chosen.
enum class CSide
{
    NONE,
    SOURCE,
    TARGET
};

// The hook's converter when it gives one, else the table's; the builder gets both descriptions
// as given, DEFAULT included.
template <typename Converter, typename Source, typename Target, typename BuilderFunc>
AutoPtr<Converter> CreateConverter(
    SqlConverterFactory& io_factory,
    AutoPtr<Converter> (SqlConverterFactory::*in_hook)(Source&, Target&, IWarningListener*),
    const ConverterTable<BuilderFunc>& in_table,
    CSide in_cSide,
    Source& in_source,
    Target& in_target,
    IWarningListener* in_warningListener)
{
    ORVEX_ASSERT_THROW(in_warningListener);
    AutoPtr<Converter> custom = (io_factory.*in_hook)(in_source, in_target, in_warningListener);
    if (!custom.IsNull())
    {
        return custom;
    }
    const auto* sourceMeta = in_source.GetMetadata();
    ORVEX_ASSERT_THROW(sourceMeta);
    const auto* targetMeta = in_target.GetMetadata();
    ORVEX_ASSERT_THROW(targetMeta);

    TDWType row = sourceMeta->GetTDWType();
    TDWType column = targetMeta->GetTDWType();
    if ((CSide::TARGET == in_cSide) && (TDW_C_DEFAULT == column))
    {
        column = io_factory.GetTypeConversionInfo().GetCDefaultType(row);
    }
    else if ((CSide::SOURCE == in_cSide) && (TDW_C_DEFAULT == row))
    {
        row = io_factory.GetTypeConversionInfo().GetCDefaultType(column);
    }
    const BuilderFunc builder = Cell(in_table, row, column);
    if (nullptr == builder)
    {
        io_factory.ThrowUnsupportedConversionException(*sourceMeta, *targetMeta);
    }
    return builder(*sourceMeta, *targetMeta, io_factory.GetConversionFlagsSource());
}

template <typename BuilderFunc>
void Clear(ConverterTable<BuilderFunc>& io_table)
{
    for (auto& row : io_table)
    {
        row.fill(nullptr);
    }
}

}

SqlConverterFactory::SqlConverterFactory()
    : SqlConverterFactory(
          TableFillers{&InitializeSqlToCConverterTable, &InitializeSqlToSqlConverterTable, &InitializeCToSqlConverterTable})
{
}

SqlConverterFactory::SqlConverterFactory(const TableFillers& in_fillers)
    : m_typeConversionInfo(nullptr), m_conversionFlagsSource(nullptr)
{
    Clear(m_sqlToCTable);
    Clear(m_sqlToSqlTable);
    Clear(m_cToSqlTable);
    in_fillers.sqlToC(nullptr, m_sqlToCTable);
    // The flags source is still null here: converters see the one associated when they are made.
    in_fillers.sqlToSql(m_conversionFlagsSource, m_sqlToSqlTable);
    in_fillers.cToSql(m_conversionFlagsSource, m_cToSqlTable);
}

SqlConverterFactory::~SqlConverterFactory() {}

const TypeConversionInfo& SqlConverterFactory::GetTypeConversionInfo() const
{
    return (nullptr != m_typeConversionInfo) ? *m_typeConversionInfo : TypeConversionInfo::s_instance;
}

bool SqlConverterFactory::CanConvertCustomCTypeToSql(std::int16_t, TDWType)
{
    return false;
}

bool SqlConverterFactory::CanConvertSqlToCustomCType(TDWType, std::int16_t)
{
    return false;
}

AutoPtr<ISqlToCConverter> SqlConverterFactory::CreateNewCustomSqlToCConverter(SqlData&, SqlCData&, IWarningListener*)
{
    return AutoPtr<ISqlToCConverter>();
}

AutoPtr<ICToSqlConverter> SqlConverterFactory::CreateNewCustomCToSqlConverter(SqlCData&, SqlData&, IWarningListener*)
{
    return AutoPtr<ICToSqlConverter>();
}

AutoPtr<ISqlToSqlConverter> SqlConverterFactory::CreateNewCustomSqlToSqlConverter(
    SqlData&,
    SqlData&,
    IWarningListener*)
{
    return AutoPtr<ISqlToSqlConverter>();
}

AutoPtr<ISqlToCConverter> SqlConverterFactory::CreateNewSqlToCConverter(
    SqlData& in_source,
    SqlCData& in_target,
    IWarningListener* in_warningListener)
{
    return CreateConverter(
        *this, &SqlConverterFactory::CreateNewCustomSqlToCConverter, m_sqlToCTable, CSide::TARGET, in_source, in_target,
        in_warningListener);
}

AutoPtr<ICToSqlConverter> SqlConverterFactory::CreateNewCToSqlConverter(
    SqlCData& in_source,
    SqlData& in_target,
    IWarningListener* in_warningListener)
{
    return CreateConverter(
        *this, &SqlConverterFactory::CreateNewCustomCToSqlConverter, m_cToSqlTable, CSide::SOURCE, in_source, in_target,
        in_warningListener);
}

AutoPtr<ISqlToSqlConverter> SqlConverterFactory::CreateNewSqlToSqlConverter(
    SqlData& in_source,
    SqlData& in_target,
    IWarningListener* in_warningListener)
{
    return CreateConverter(
        *this, &SqlConverterFactory::CreateNewCustomSqlToSqlConverter, m_sqlToSqlTable, CSide::NONE, in_source,
        in_target, in_warningListener);
}

void SqlConverterFactory::ThrowUnsupportedConversionException(
    const TypeMetadata& in_source,
    const TypeMetadata& in_target) const
{
    const TypeConversionInfo& info = GetTypeConversionInfo();
    std::vector<orvex_wstring> parameters;
    parameters.reserve(2);
    parameters.push_back(info.GetNameStringForTypeMetadata(&in_source));
    parameters.push_back(info.GetNameStringForTypeMetadata(&in_target));
    ORVEX_THROW(InvalidTypeConversionException(SupportError(OV_ERR_DATA_CONV_ALG_NOT_SUPPORTED), parameters));
}

bool SqlConverterFactory::CanConvert(TDWType in_source, TDWType in_target) const
{
    return (nullptr != Cell(m_sqlToCTable, in_source, in_target)) ||
        (nullptr != Cell(m_cToSqlTable, in_source, in_target)) ||
        (nullptr != Cell(m_sqlToSqlTable, in_source, in_target));
}

AutoPtr<DataSource> SqlConverterFactory::CreateConvertingDataSource(
    DataSource& in_source,
    const std::uint64_t& in_rowCounter,
    const SqlTypeMetadata& in_sourceMetadata,
    const SqlTypeMetadata& in_targetMetadata,
    SqlDataFactory& in_dataFactory,
    IWarningListener& in_warningListener)
{
    AutoPtr<SqlData> wrapper;
    SqlDataFactory::WrappedSqlDataSetter* const setter =
        in_dataFactory.CreateWrapperForStandardEquivalentTypes(in_sourceMetadata, in_targetMetadata, wrapper);
    if (nullptr != setter)
    {
        return AutoPtr<DataSource>(new PassthroughDataSource(in_source, std::move(wrapper), *setter));
    }
    return CreateGenericConvertingDataSource(
        in_source, in_rowCounter, in_sourceMetadata, in_targetMetadata, in_dataFactory, in_warningListener);
}

AutoPtr<DataSource> SqlConverterFactory::CreateGenericConvertingDataSource(
    DataSource& in_source,
    const std::uint64_t& in_rowCounter,
    const SqlTypeMetadata& in_sourceMetadata,
    const SqlTypeMetadata& in_targetMetadata,
    SqlDataFactory& in_dataFactory,
    IWarningListener& in_warningListener)
{
    const bool sourceIsCharacter = in_sourceMetadata.IsAnyCharacterType();
    const bool targetIsCharacter = in_targetMetadata.IsAnyCharacterType();
    const bool sourceIsBinary = in_sourceMetadata.IsBinaryType();
    const bool targetIsBinary = in_targetMetadata.IsBinaryType();

    if (sourceIsCharacter && targetIsCharacter)
    {
        return AutoPtr<DataSource>(new EncodingConvertingDataSource(
            in_source, in_rowCounter, in_sourceMetadata, in_targetMetadata, in_dataFactory));
    }
    if (sourceIsCharacter && targetIsBinary)
    {
        ORVEX_ASSERT_THROW(TDW_BUFFER_OWNED == in_targetMetadata.GetBufferOwnership());
        return AutoPtr<DataSource>(new HexToBinaryDataSource(
            in_source, in_rowCounter, in_sourceMetadata, in_targetMetadata, in_dataFactory, *this, in_warningListener));
    }
    if (sourceIsBinary && targetIsCharacter)
    {
        return AutoPtr<DataSource>(new BinaryToHexDataSource(
            in_source, in_rowCounter, in_sourceMetadata, in_targetMetadata, in_dataFactory, *this, in_warningListener));
    }
    if (sourceIsBinary && targetIsBinary)
    {
        return AutoPtr<DataSource>(new BinaryToBinaryDataSource(
            in_source, in_rowCounter, in_sourceMetadata, in_targetMetadata, in_dataFactory, *this, in_warningListener));
    }
    return AutoPtr<DataSource>(new SingleShotConvertingDataSource(
        in_source, in_rowCounter, in_sourceMetadata, in_targetMetadata, in_dataFactory, *this, in_warningListener));
}

}} // namespace Orvex::Support
