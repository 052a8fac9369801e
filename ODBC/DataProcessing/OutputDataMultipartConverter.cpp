#include "DataProcessing/OutputDataMultipartConverter.h"

#include "DataProcessing/OutputDataAnsiBinaryStrategy.h"
#include "DataProcessing/OutputDataCopyStrategy.h"
#include "DataProcessing/OutputDataSettings.h"
#include "DataProcessing/OutputDataWStreamStrategy.h"
#include "DataProcessing/OutputParamAdaptor.h"
#include "DataProcessing/ResultSetAdaptor.h"

#include "DSI/DSIConnPropertyKey.h"
#include "DSI/IColumn.h"
#include "DSI/IColumns.h"
#include "DSI/IConnection.h"
#include "DSI/IResult.h"
#include "DSI/ODBCSemantics.h"

#include "Support/TypedDataWrapper/SqlCDataTypeUtilities.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlDataFactory.h"
#include "Support/TypedDataWrapper/SqlDataTypeUtilities.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

#include <sqlext.h>

namespace Orvex {
namespace ODBC {

OutputDataMultipartConverter::OutputDataMultipartConverter(DSI::IConnection& in_connection,
    Support::AutoPtr<OutputDataSourceAdaptor> in_adaptor, DiagManager* in_diagMgr, std::uint16_t in_column,
    bool in_fetchExtraDataForLength) :
    OutputDataConverter(in_connection, std::move(in_adaptor), in_diagMgr, in_column),
    m_fetchExtraDataForLength(in_fetchExtraDataForLength)
{
}

OutputDataMultipartConverter::~OutputDataMultipartConverter() {}

bool OutputDataMultipartConverter::RequiresMultipartConverter(DSI::IConnection& in_connection, std::int16_t in_sqlType,
    std::int16_t in_cType)
{
    return in_connection.GetSqlDataTypeUtilities()->IsCharacterOrBinaryType(in_sqlType) &&
        in_connection.GetSqlCDataTypeUtilities()->IsCharacterOrBinaryType(in_cType);
}

Support::AutoPtr<OutputDataMultipartConverter> OutputDataMultipartConverter::MakeNewResultSetMultipartConverter(
    DSI::IConnection& in_connection, DiagManager* in_diagMgr, std::uint16_t in_column, DSI::IResult* in_result,
    bool in_isBoundColumn, DSI::ODBCSemantics* in_semantics)
{
    Support::SqlTypeMetadata* metadata =
        in_result->GetSelectColumns()->GetColumn(static_cast<std::uint16_t>(in_column - 1))->GetMetadata();
    Support::AutoPtr<Support::SqlData> data = in_connection.GetSqlDataFactory()->CreateNewSqlData(*metadata);
    Support::AutoPtr<OutputDataSourceAdaptor> adaptor(new ResultSetAdaptor(*in_result, in_column, std::move(data)));
    const bool fetchExtra = in_isBoundColumn &&
        OutputDataSettings::GetSemantics(in_semantics)
            .FetchAndConvertExtraDataToComputeConvertedLength(DSI::FETCH_AND_CONVERT_RESULT_COLUMN, metadata);
    return Support::AutoPtr<OutputDataMultipartConverter>(
        new OutputDataMultipartConverter(in_connection, std::move(adaptor), in_diagMgr, in_column, fetchExtra));
}

Support::AutoPtr<OutputDataMultipartConverter> OutputDataMultipartConverter::MakeNewOutputParameterMultipartConverter(
    DSI::IConnection& in_connection, DiagManager* in_diagMgr, std::uint16_t in_parameter, Support::SqlData* in_value,
    DSI::ODBCSemantics* in_semantics)
{
    Support::AutoPtr<OutputDataSourceAdaptor> adaptor(new OutputParamAdaptor(in_parameter, in_value));
    Support::SqlTypeMetadata* metadata =
        (nullptr == in_value) ? nullptr : const_cast<Support::SqlTypeMetadata*>(in_value->GetMetadata());
    const bool fetchExtra = OutputDataSettings::GetSemantics(in_semantics)
                                .FetchAndConvertExtraDataToComputeConvertedLength(
                                    DSI::FETCH_AND_CONVERT_OUTPUT_PARAMETER, metadata);
    return Support::AutoPtr<OutputDataMultipartConverter>(
        new OutputDataMultipartConverter(in_connection, std::move(adaptor), in_diagMgr, in_parameter, fetchExtra));
}

void OutputDataMultipartConverter::InitializeStrategy(std::int16_t in_cType)
{
    m_strategy = nullptr;
    const Support::SqlTypeMetadata* source = m_adaptor->GetMetadata();
    const bool isChar = source->IsCharacterType();
    const bool isWide = source->IsWideCharacterType();
    const bool isBinary = source->IsBinaryType();
    if (SQL_C_BINARY == in_cType)
    {
        if (isChar || isWide)
        {
            const std::uint32_t enable = OutputDataSettings::GetUInt32ConnProperty(
                *m_connection, DSI::DSI_CONN_ENABLE_DEFAULT_ENCODING_FOR_BINARY_CONVERSION, 0);
            const Support::EncodingType dataEncoding =
                static_cast<Support::EncodingType>(OutputDataSettings::GetInt16ConnProperty(*m_connection,
                    isWide ? DSI::DSI_CONN_WIDE_STRING_DATA_ENCODING : DSI::DSI_CONN_STRING_DATA_ENCODING,
                    static_cast<std::int16_t>(source->GetEncoding())));
            if ((1 == enable) && (dataEncoding != source->GetEncoding()))
            {
                m_strategy.Attach(new OutputDataWStreamStrategy(
                    *this, *m_adaptor, in_cType, m_fetchExtraDataForLength, dataEncoding));
                return;
            }
        }
        m_strategy.Attach(new OutputDataAnsiBinaryStrategy(*this, *m_adaptor, in_cType, m_fetchExtraDataForLength));
        return;
    }
    if (isBinary)
    {
        m_strategy.Attach(new OutputDataAnsiBinaryStrategy(*this, *m_adaptor, in_cType, m_fetchExtraDataForLength));
        return;
    }
    if ((isChar || isWide) && ((SQL_C_CHAR == in_cType) || (SQL_C_WCHAR == in_cType)) &&
        CanCopy(*m_adaptor, in_cType, *m_connection))
    {
        m_strategy = CreateNewOutputDataCopyStrategy(*this, *m_adaptor, in_cType, m_fetchExtraDataForLength);
        return;
    }
    const Support::EncodingType target = (SQL_C_CHAR == in_cType) ? OutputDataSettings::GetAppCharEncoding(*m_connection)
                                                                   : OutputDataSettings::GetWideEncoding();
    m_strategy.Attach(new OutputDataWStreamStrategy(*this, *m_adaptor, in_cType, m_fetchExtraDataForLength, target));
}

void OutputDataMultipartConverter::ResetForNewValue()
{
    m_adaptor->Reset();
    if (!m_strategy.IsNull())
    {
        m_strategy->Reset();
    }
}

} // namespace ODBC
} // namespace Orvex
