#include "DataProcessing/OutputParamSetIter.h"
#include "DataProcessing/AppLength.h"

#include "DSI/IConnection.h"
#include "DataProcessing/OutputDataConverter.h"
#include "DataProcessing/OutputDataFixedWidthConverter.h"
#include "DataProcessing/OutputDataMultipartConverter.h"
#include "DataProcessing/OutputDataMultipartStrategy.h"
#include "DataProcessing/ParameterSetStatusSet.h"
#include "Descriptor/AppDescriptor.h"
#include "Descriptor/DescriptorContext.h"
#include "Descriptor/ExecuteParamSource.h"
#include "Descriptor/ImplParamDescriptor.h"
#include "Exceptions/DataWarningOrError.h"
#include "Include/DiagManager.h"
#include "Support/ComponentId.h"
#include "Support/ErrorException.h"
#include "Support/OrvexAbort.h"
#include "Support/TypedDataWrapper/ISqlToCConverter.h"
#include "Support/TypedDataWrapper/SqlCData.h"
#include "Support/TypedDataWrapper/SqlCTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlConverterFactory.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/TypeConversionInfo.h"

#include <sqlext.h>

using namespace Orvex::ODBC;
using namespace Orvex::Support;

namespace Orvex {
namespace ODBC {

void HandleOutputConversionResult(int in_outcome, std::int32_t in_row, std::uint16_t in_column, DiagManager& in_diagMgr)
{
    switch (in_outcome)
    {
        case 0:
            return;
        case 1:
            throw DataWarningOrError(true, DIAG_INDICATOR_VAR_NOT_SUPPLIED, "NullIndPtrNotSupplied", in_row, in_column);
        case 2:
            in_diagMgr.PostCachedTruncationWarning(in_row, in_column);
            return;
        default:
            ORVEX_THROW_ASSERTION("Invalid enum value %lld", static_cast<long long>(in_outcome));
    }
}

} // namespace ODBC
} // namespace Orvex

OutputParamSetIter::OutputParamSetIter(DescriptorContext& in_context, ParameterSetStatusSet& in_statusSet, std::uint16_t in_numParams) :
    m_context(in_context),
    m_apd(nullptr),
    m_paramSet(in_context.GetIPD(), in_numParams),
    m_diagMgr(in_context.GetDiagManager()),
    m_statusSet(in_statusSet),
    m_iterator(in_statusSet.GetParameterSets(), false),
    m_converters(in_numParams, nullptr),
    m_isMultipart(in_numParams, 0),
    m_hasCurrentSet(false),
    m_numParams(in_numParams)
{
    UpdateAPD(&in_context.GetAPD());
}

OutputParamSetIter::~OutputParamSetIter()
{
    ClearConverters();
}

void OutputParamSetIter::ClearConverters()
{
    for (OutputDataConverter*& converter : m_converters)
    {
        delete converter;
        converter = nullptr;
    }
}

void OutputParamSetIter::UpdateAPD(AppDescriptor* in_apd)
{
    ClearConverters();
    m_converters.assign(m_numParams, nullptr);
    m_isMultipart.assign(m_numParams, 0);
    m_apd = in_apd;
    m_boundOutputs.clear();
    if (nullptr == in_apd)
    {
        return;
    }
    for (ExecuteParamSource* source : m_paramSet.GetSources())
    {
        std::uint16_t param = source->GetParameterNumber();
        if (in_apd->HasRecord(param))
        {
            m_boundOutputs.emplace_back(source, in_apd->GetRecord(param));
        }
    }
}

std::uint32_t OutputParamSetIter::GetParameterSetIndex()
{
    return static_cast<std::uint32_t>(m_paramSet.GetParameterSetIndex());
}

std::uint32_t OutputParamSetIter::GetParameterSetCount()
{
    return m_iterator.GetParameterSetCount();
}

void OutputParamSetIter::SetOffsetOnAPD(std::uint32_t in_row)
{
    for (auto& bound : m_boundOutputs)
    {
        bound.second->SetOffset(in_row, m_apd->GetCurrentBindOffset(), m_apd->GetBindType());
    }
}

bool OutputParamSetIter::Next()
{
    if (nullptr == m_apd)
    {
        ORVEX_THROW_ASSERTION("APD not set!");
    }
    if (m_hasCurrentSet)
    {
        try
        {
            SetOffsetOnAPD(m_iterator.GetApplicationRow());
            PushOutput();
        }
        catch (...)
        {
            std::int32_t failedSet = m_paramSet.GetParameterSetIndex();
            if (failedSet > 0)
            {
                m_statusSet.SetStatus(static_cast<std::uint32_t>(failedSet), DSI::DSI_PARAMSET_ERROR);
            }
            m_paramSet.Next();
            m_hasCurrentSet = m_iterator.GetNextParameterSet();
            throw;
        }
    }
    m_paramSet.Next();
    m_hasCurrentSet = m_iterator.GetNextParameterSet();
    return m_hasCurrentSet;
}

void OutputParamSetIter::PushOutput()
{
    DSI::IConnection& connection = m_context.GetDSIConnection();
    std::int32_t row = m_paramSet.GetParameterSetIndex();
    if (row < 0)
    {
        row = -2;
    }
    for (auto& bound : m_boundOutputs)
    {
        ExecuteParamSource& source = *bound.first;
        AppDescriptorRecord& record = *bound.second;
        std::uint16_t column = source.GetParameterNumber();
        SQLLEN* indicator = record.GetIndicatorPtrAtOffset();
        SQLLEN* length = record.GetOctetLengthPtrAtOffset();

        if (nullptr == record.GetDataPtr())
        {
            if ((nullptr != indicator) && (SQL_NULL_DATA == ReadAppLength(indicator)))
            {
                continue;
            }
            throw ErrorException(DIAG_INVALID_STR_OR_BUFFER_LENGTH, ODBC_ERROR, "InvalidStrOrBuffLen", row, column);
        }
        if ((SQL_PARAM_INPUT_OUTPUT == source.GetIpdRecord().GetParameterType()) && (nullptr == indicator) &&
            !source.WasSqlDataForOutputRequested())
        {
            continue;
        }

        SqlData* value = source.GetSqlData();
        std::int16_t cType = record.GetConciseType();
        OutputDataConverter*& slot = m_converters[column - 1];
        if (nullptr != slot)
        {
            slot->ResetSqlData(*value);
            if (m_isMultipart[column - 1])
            {
                static_cast<OutputDataMultipartConverter*>(slot)->ResetForNewValue();
            }
        }
        else
        {
            bool multipart = OutputDataMultipartConverter::RequiresMultipartConverter(
                connection, value->GetMetadata()->GetSqlType(), cType);
            m_isMultipart[column - 1] = multipart ? 1 : 0;
            if (multipart)
            {
                slot = OutputDataMultipartConverter::MakeNewOutputParameterMultipartConverter(
                    connection, &m_diagMgr, column, value, m_context.GetODBCSemantics()).Detach();
            }
            else
            {
                slot = OutputDataFixedWidthConverter::MakeNewOutputParameterFixedWidthConverter(
                    connection, &m_diagMgr, column, value).Detach();
            }
        }

        int outcome = 0;
        if (m_isMultipart[column - 1])
        {
            OutputDataMultipartConverter& converter = *static_cast<OutputDataMultipartConverter*>(slot);
            std::int16_t target = cType;
            if (SQL_C_DEFAULT == target)
            {
                target = TypeConversionInfo::GetSqlTypeForTDWType(
                    connection.GetTypeConversionInfo()->GetCDefaultType(value->GetMetadata()->GetTDWType()));
            }
            if ((nullptr == converter.GetStrategy()) || (converter.GetStrategy()->GetTargetType() != target))
            {
                converter.InitializeStrategy(target);
            }
            converter.GetStrategy()->SetTarget(&record.GetSqlCData());
            converter.SetRow(static_cast<std::uint32_t>(row));
            outcome = converter.GetStrategy()->Convert(length, indicator);
        }
        else
        {
            OutputDataFixedWidthConverter& converter = *static_cast<OutputDataFixedWidthConverter*>(slot);
            converter.SetTarget(&record.GetSqlCData());
            if ((nullptr == converter.GetConverter()) || (converter.GetCType() != record.GetSqlCData().GetMetadata()->GetCType()))
            {
                converter.SetConverter(
                    connection.GetSqlConverterFactory()->CreateNewSqlToCConverter(*value, record.GetSqlCData(), &m_diagMgr),
                    record.GetSqlCData().GetMetadata()->GetCType());
            }
            outcome = converter.ConvertFixedWidthType(length, indicator, row);
        }
        HandleOutputConversionResult(outcome, row, column, m_diagMgr);
    }
}
