// A converting source that converts its source holder into the caller's holders with one
// SQL-to-SQL converter, made once for the pair of types.
#ifndef ORVEX_SUPPORT_TYPEDDATAWRAPPER_SQLTOSQLCONVERTERDATASOURCE_H
#define ORVEX_SUPPORT_TYPEDDATAWRAPPER_SQLTOSQLCONVERTERDATASOURCE_H

#include "Support/AutoPtr.h"
#include "Support/TypedDataWrapper/BaseConvertingDataSource.h"
#include "Support/TypedDataWrapper/ISqlToSqlConverter.h"

namespace Orvex { namespace Support {

class IWarningListener;
class SqlConverterFactory;

class SqlToSqlConverterDataSource : public BaseConvertingDataSource
{
public:
    ~SqlToSqlConverterDataSource() override;

protected:
    SqlToSqlConverterDataSource(
        DataSource& in_source,
        const std::uint64_t& in_rowCounter,
        const SqlTypeMetadata& in_sourceMetadata,
        const SqlTypeMetadata& in_targetMetadata,
        SqlDataFactory& in_dataFactory,
        SqlConverterFactory& in_converterFactory,
        IWarningListener& in_warningListener);

    // Converts the source holder into io_target; a warning goes to the listener, an error is
    // thrown.
    void ConvertInto(SqlData& io_target);

    IWarningListener& m_warningListener;
    AutoPtr<ISqlToSqlConverter> m_converter;
};

}} // namespace Orvex::Support

#endif
