/*
 * Finds the bulk converter for a pair of SQL source type and C target type. The multi-part factory
 * splits the source types at TDW_SQL_FLOAT and hands each request to one of two range factories. A
 * range factory looks up a builder function in a two-dimensional table and calls it, or returns a
 * null pointer when the pair has no converter.
 */
#include "DSI/Client/DSISqlToCBulkConverterFactory.h"

#include "Support/OrvexAbort.h"
#include "Support/TypedDataWrapper/SqlCTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/TypeConversionInfo.h"

namespace Orvex {
namespace DSI {

template <class Gen, Support::TDWType StartSqlType, Support::TDWType LastSqlType>
Support::AutoPtr<Support::ISqlToCBulkConverter> DSISqlToCBulkConverterFactoryForSqlRange<Gen, StartSqlType,
    LastSqlType>::Create(const Support::SqlTypeMetadata& in_sqlMetadata, const Support::SqlCTypeMetadata& in_cMetadata,
    Support::IWarningListener&) const
{
    const Support::TDWType source = in_sqlMetadata.GetTDWType();
    Support::TDWType target = in_cMetadata.GetTDWType();
    if (Support::TDW_C_DEFAULT == target)
    {
        // The default C type depends on the source type, so it is resolved before the table is
        // indexed. The builder still receives in_cMetadata unchanged.
        target = m_connection.GetTypeConversionInfo()->GetCDefaultType(source);
    }
    // A source below the range would give a negative row index and counts as a caller error. One
    // above the range merely yields a null result.
    if (source < StartSqlType)
    {
        Support::Impl::throw_assertion_exception(
            "Create", "Include/DSI/Client/DSISqlToCBulkConverterFactory", 159, "%s", "sourceType >= StartSqlType");
    }
    if ((source > LastSqlType) || (target < 0) || (target >= Support::TDW_TYPE_COUNT))
    {
        return Support::AutoPtr<Support::ISqlToCBulkConverter>();
    }
    // Rows start at StartSqlType, so that type is row 0; columns use the target type directly.
    const Impl::SqlToCBulkBuilderFunc builder = m_builders[source - StartSqlType][target];
    if (nullptr == builder)
    {
        return Support::AutoPtr<Support::ISqlToCBulkConverter>();
    }
    return builder(m_connection, in_sqlMetadata, in_cMetadata);
}

template <class Gen>
DSIMultiPartDefaultSqlToCBulkConverterFactory<Gen>::DSIMultiPartDefaultSqlToCBulkConverterFactory(
    IConnection& in_connection)
{
    m_charToFloat = InitializeDSIDefaultSqlToCBulkConverterFactory_CharToFloat(in_connection);
    m_doubleToMax = InitializeDSIDefaultSqlToCBulkConverterFactory_DoubleToMax(in_connection);
}

template <class Gen>
Support::AutoPtr<Support::ISqlToCBulkConverter> DSIMultiPartDefaultSqlToCBulkConverterFactory<Gen>::Create(
    const Support::SqlTypeMetadata& in_sqlMetadata, const Support::SqlCTypeMetadata& in_cMetadata,
    Support::IWarningListener& in_listener) const
{
    // The split must match the ranges instantiated below: TDW_SQL_FLOAT itself goes to the first
    // part, TDW_SQL_DOUBLE to the second.
    if (in_sqlMetadata.GetTDWType() > Support::TDW_SQL_FLOAT)
    {
        return m_doubleToMax->Create(in_sqlMetadata, in_cMetadata, in_listener);
    }
    return m_charToFloat->Create(in_sqlMetadata, in_cMetadata, in_listener);
}

template class DSISqlToCBulkConverterFactoryForSqlRange<Impl::DefaultSqlToCBulkBuilderFuncGenerator,
    Support::TDW_SQL_CHAR, Support::TDW_SQL_FLOAT>;
template class DSISqlToCBulkConverterFactoryForSqlRange<Impl::DefaultSqlToCBulkBuilderFuncGenerator,
    Support::TDW_SQL_DOUBLE, Support::TDW_SQL_CUSTOM>;
template class DSIMultiPartDefaultSqlToCBulkConverterFactory<Impl::DefaultSqlToCBulkBuilderFuncGenerator>;

} // namespace DSI
} // namespace Orvex
