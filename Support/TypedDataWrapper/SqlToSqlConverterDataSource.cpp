#include "Support/TypedDataWrapper/SqlToSqlConverterDataSource.h"

#include "Support/OrvexAbort.h"
#include "Support/TypedDataWrapper/ConversionResult.h"
#include "Support/TypedDataWrapper/ConversionUtilities.h"
#include "Support/TypedDataWrapper/SqlConverterFactory.h"
#include "Support/TypedDataWrapper/SqlDataFactory.h"

namespace Orvex { namespace Support {

namespace {

AutoPtr<ISqlToSqlConverter> MakeConverter(
    SqlData& in_sourceSqlData,
    const SqlTypeMetadata& in_targetMetadata,
    SqlDataFactory& in_dataFactory,
    SqlConverterFactory& in_converterFactory,
    IWarningListener& in_warningListener)
{
    // The converter copies what it needs: the target holder serves only to choose it.
    AutoPtr<SqlData> target = in_dataFactory.CreateNewSqlData(in_targetMetadata);
    AutoPtr<ISqlToSqlConverter> result =
        in_converterFactory.CreateNewSqlToSqlConverter(in_sourceSqlData, *target, &in_warningListener);
    ORVEX_ASSERT_THROW(!result.IsNull());
    return result;
}

}

SqlToSqlConverterDataSource::SqlToSqlConverterDataSource(
    DataSource& in_source,
    const std::uint64_t& in_rowCounter,
    const SqlTypeMetadata& in_sourceMetadata,
    const SqlTypeMetadata& in_targetMetadata,
    SqlDataFactory& in_dataFactory,
    SqlConverterFactory& in_converterFactory,
    IWarningListener& in_warningListener)
    : BaseConvertingDataSource(in_source, in_rowCounter, in_sourceMetadata, in_dataFactory),
      m_warningListener(in_warningListener),
      m_converter(MakeConverter(
          *m_sourceSqlData, in_targetMetadata, in_dataFactory, in_converterFactory, in_warningListener))
{
}

SqlToSqlConverterDataSource::~SqlToSqlConverterDataSource() {}

void SqlToSqlConverterDataSource::ConvertInto(SqlData& io_target)
{
    AutoPtr<ConversionResult> result = m_converter->Convert(*m_sourceSqlData, io_target);
    if (!result.IsNull())
    {
        ConversionUtilities::CheckConversionResultUnsafe(&m_warningListener, result.Get(), 0, 0);
    }
}

}} // namespace Orvex::Support
