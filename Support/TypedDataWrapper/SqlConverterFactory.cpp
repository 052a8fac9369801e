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
    ORVEX_ASSERT_THROW(in_warningListener);
    AutoPtr<ISqlToCConverter> custom = CreateNewCustomSqlToCConverter(in_source, in_target, in_warningListener);
    if (!custom.IsNull())
    {
        return custom;
    }
    const SqlTypeMetadata* sourceMeta = in_source.GetMetadata();
    ORVEX_ASSERT_THROW(sourceMeta);
    const SqlCTypeMetadata* targetMeta = in_target.GetMetadata();
    ORVEX_ASSERT_THROW(targetMeta);

    const TDWType row = sourceMeta->GetTDWType();
    TDWType column = targetMeta->GetTDWType();
    if (TDW_C_DEFAULT == column)
    {
        column = GetTypeConversionInfo().GetCDefaultType(row);
    }
    const SqlToCBuilderFunc builder = Cell(m_sqlToCTable, row, column);
    if (nullptr == builder)
    {
        ThrowUnsupportedConversionException(*sourceMeta, *targetMeta);
    }
    // The builder gets the C description as given, DEFAULT included.
    return builder(*sourceMeta, *targetMeta, m_conversionFlagsSource);
}

AutoPtr<ICToSqlConverter> SqlConverterFactory::CreateNewCToSqlConverter(
    SqlCData& in_source,
    SqlData& in_target,
    IWarningListener* in_warningListener)
{
    ORVEX_ASSERT_THROW(in_warningListener);
    AutoPtr<ICToSqlConverter> custom = CreateNewCustomCToSqlConverter(in_source, in_target, in_warningListener);
    if (!custom.IsNull())
    {
        return custom;
    }
    const SqlCTypeMetadata* sourceMeta = in_source.GetMetadata();
    ORVEX_ASSERT_THROW(sourceMeta);
    const SqlTypeMetadata* targetMeta = in_target.GetMetadata();
    ORVEX_ASSERT_THROW(targetMeta);

    TDWType row = sourceMeta->GetTDWType();
    const TDWType column = targetMeta->GetTDWType();
    if (TDW_C_DEFAULT == row)
    {
        row = GetTypeConversionInfo().GetCDefaultType(column);
    }
    const CToSqlBuilderFunc builder = Cell(m_cToSqlTable, row, column);
    if (nullptr == builder)
    {
        ThrowUnsupportedConversionException(*sourceMeta, *targetMeta);
    }
    return builder(*sourceMeta, *targetMeta, m_conversionFlagsSource);
}

AutoPtr<ISqlToSqlConverter> SqlConverterFactory::CreateNewSqlToSqlConverter(
    SqlData& in_source,
    SqlData& in_target,
    IWarningListener* in_warningListener)
{
    ORVEX_ASSERT_THROW(in_warningListener);
    AutoPtr<ISqlToSqlConverter> custom = CreateNewCustomSqlToSqlConverter(in_source, in_target, in_warningListener);
    if (!custom.IsNull())
    {
        return custom;
    }
    const SqlTypeMetadata* sourceMeta = in_source.GetMetadata();
    ORVEX_ASSERT_THROW(sourceMeta);
    const SqlTypeMetadata* targetMeta = in_target.GetMetadata();
    ORVEX_ASSERT_THROW(targetMeta);

    const SqlToSqlBuilderFunc builder = Cell(m_sqlToSqlTable, sourceMeta->GetTDWType(), targetMeta->GetTDWType());
    if (nullptr == builder)
    {
        ThrowUnsupportedConversionException(*sourceMeta, *targetMeta);
    }
    return builder(*sourceMeta, *targetMeta, m_conversionFlagsSource);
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
