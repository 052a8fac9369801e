#include "DataProcessing/InputParamSetIter.h"
#include "DataProcessing/AppLength.h"

#include "DataProcessing/ParameterSetStatusSet.h"
#include "DataProcessing/PreConvertedPushedParameterData.h"
#include "Descriptor/AppDescriptor.h"
#include "Descriptor/DescriptorContext.h"
#include "Descriptor/ExecuteParamSource.h"
#include "Descriptor/ImplParamDescriptor.h"
#include "Support/OrvexAbort.h"
#include "Support/OrvexThrow.h"
#include "Support/TypedDataWrapper/SqlCData.h"
#include "Support/TypedDataWrapper/SqlData.h"

#include <sqlext.h>

using namespace Orvex::ODBC;
using namespace Orvex::Support;

namespace {

bool IsDataAtExecLength(const SQLLEN* in_length)
{
    if (nullptr == in_length)
    {
        return false;
    }
    const SQLLEN length = ReadAppLength(in_length);
    return (SQL_DATA_AT_EXEC == length) || (length < -99);
}

} // namespace

InputParamSetIter::InputParamSetIter(
    DescriptorContext& in_context,
    std::uint16_t in_numParams,
    const ParameterSets& in_sets,
    ParamValueConverter& io_converter,
    PreConvertedPushedParameterData* in_cache,
    ParameterSetStatusSet* in_statuses) :
    m_apd(in_context.GetAPD()),
    m_paramSet(in_context.GetIPD(), in_numParams),
    m_iterator(in_sets, false),
    m_cache(in_cache),
    m_converter(io_converter),
    m_statuses(in_statuses)
{
}

InputParamSetIter::~InputParamSetIter()
{
}

bool InputParamSetIter::Next()
{
    if (!m_iterator.GetNextParameterSet())
    {
        return false;
    }
    m_paramSet.Next();
    PullInput(m_iterator.GetApplicationRow());
    return true;
}

std::uint32_t InputParamSetIter::GetParameterSetIndex()
{
    return static_cast<std::uint32_t>(m_paramSet.GetParameterSetIndex());
}

std::uint32_t InputParamSetIter::GetParameterSetCount()
{
    return m_iterator.GetParameterSetCount();
}

void InputParamSetIter::PullInput(std::uint32_t in_row)
{
    const std::vector<ExecuteParamSource*>& sources = m_paramSet.GetSources();
    std::size_t current = 0;
    bool warned = false;
    try
    {
        for (current = 0; current < sources.size(); ++current)
        {
            ExecuteParamSource& source = *sources[current];
            std::uint16_t param = source.GetParameterNumber();
            AppDescriptorRecord* record = m_apd.GetRecord(param);
            record->SetOffset(in_row, m_apd.GetCurrentBindOffset(), m_apd.GetBindType());
            warned = ConvertOne(source, *record, param) || warned;
        }
        if (warned && (nullptr != m_statuses))
        {
            m_statuses->SetStatus(static_cast<std::uint32_t>(m_paramSet.GetParameterSetIndex()),
                DSI::DSI_PARAMSET_SUCCESS_WITH_INFO);
        }
    }
    catch (...)
    {
        ORVEX_TRACE(2, "Input parameter set %u failed at parameter %zu", static_cast<unsigned>(in_row), current + 1);
        for (std::size_t i = current; i < sources.size(); ++i)
        {
            std::uint16_t param = sources[i]->GetParameterNumber();
            ORVEX_ASSERT_THROW(m_apd.HasRecord(param));
            AppDescriptorRecord* record = m_apd.GetRecord(param);
            record->SetOffset(in_row, m_apd.GetCurrentBindOffset(), m_apd.GetBindType());
            const SQLLEN* indicator = record->GetIndicatorPtrAtOffset();
            if ((nullptr != indicator) && (SQL_NULL_DATA == ReadAppLength(indicator)))
            {
                continue;
            }
            if (IsDataAtExecLength(record->GetOctetLengthPtrAtOffset()) && (nullptr != m_cache) &&
                m_cache->IsPreConvertedPushedParam(param))
            {
                m_cache->SkipNextConvertedValue(param);
            }
        }
        ORVEX_RETHROW;
    }
}

bool InputParamSetIter::ConvertOne(ExecuteParamSource& io_source, AppDescriptorRecord& in_record, std::uint16_t in_paramNumber)
{
    io_source.GetSqlData()->SetNull(false);
    io_source.SetPushed(false);
    io_source.SetInputDefault(false);

    SQLLEN* indicator = in_record.GetIndicatorPtrAtOffset();
    if ((nullptr != indicator) && (nullptr == in_record.GetDataPtr()) &&
        ((ReadAppLength(indicator) >= 0) || (SQL_NTS == ReadAppLength(indicator))))
    {
        ParamValueConverter::ThrowInvalidUseOfNullPointerException(m_paramSet.GetParameterSetIndex(), in_paramNumber);
    }
    if (m_converter.ConvertInputParamValue(in_record.GetOctetLengthPtrAtOffset(), indicator, in_record.GetSqlCData(),
            m_paramSet.GetParameterSetIndex(), in_paramNumber, io_source))
    {
        return m_converter.PostedWarning();
    }
    if ((nullptr == m_cache) || !m_cache->IsPreConvertedPushedParam(in_paramNumber))
    {
        io_source.SetPushed(true);
        return false;
    }
    if (!m_cache->GetNextConvertedValue(in_paramNumber, *io_source.GetInputSqlData()))
    {
        io_source.SetInputDefault(true);
    }
    return false;
}
