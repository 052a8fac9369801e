#include "DriverSupport/Core/DSDataAtExecQueryExecutor.h"

#include "DSI/IParameterSet.h"
#include "DSI/IParameterSetIter.h"
#include "DSI/IParameterSource.h"

#include <cstring>

namespace Orvex {
namespace DriverSupport {

DSDataAtExecQueryExecutor::DSDataAtExecQueryExecutor() : m_numPushedParamSets(0), m_isConsolidated(false) {}

DSDataAtExecQueryExecutor::~DSDataAtExecQueryExecutor() {}

void DSDataAtExecQueryExecutor::PushParamData(std::uint32_t in_paramSet, DSI::IParameterSource* in_source)
{
    std::uint32_t count = in_paramSet;
    if (m_isConsolidated)
    {
        m_pushedParamSets.clear();
        m_numPushedParamSets = 0;
        m_isConsolidated = false;
    }
    else if (m_numPushedParamSets > count)
    {
        count = m_numPushedParamSets;
    }
    m_pushedParamSets.resize(count);
    m_numPushedParamSets = count;
    if (0 == in_paramSet || nullptr == in_source)
    {
        return;
    }

    std::unique_ptr<PushedParamSet>& set = m_pushedParamSets[in_paramSet - 1];
    if (!set)
    {
        set.reset(new PushedParamSet(GetNumParams()));
    }
    const std::uint16_t paramNumber = in_source->GetParameterNumber();
    if (0 == paramNumber)
    {
        return;
    }
    if (paramNumber > set->m_values.size())
    {
        // A parameter beyond the statement's count still keeps its value.
        set->m_values.resize(paramNumber);
    }
    std::unique_ptr<PushedParamValue>& value = set->m_values[paramNumber - 1];
    if (!value)
    {
        value.reset(new PushedParamValue(in_source->GetSqlType(), in_source->IsNull()));
        value->m_isUnsigned = in_source->IsUnsigned();
    }
    if (in_source->IsNull())
    {
        return;
    }
    std::uint32_t length = 0;
    std::unique_ptr<PushedParamValuePiece> piece = GetParameterValue(in_source, length);
    value->m_length += piece->m_length;
    value->m_pieces.push_back(std::move(piece));
}

void DSDataAtExecQueryExecutor::FinalizePushedParamData() {}

std::unique_ptr<PushedParamValuePiece> DSDataAtExecQueryExecutor::GetParameterValue(
    DSI::IParameterSource* in_source,
    std::uint32_t& out_length)
{
    out_length = 0;
    const void* data = in_source->GetInputData(out_length);
    if (nullptr == data)
    {
        out_length = 0;
    }
    return std::unique_ptr<PushedParamValuePiece>(new PushedParamValuePiece(data, out_length));
}

void DSDataAtExecQueryExecutor::ConsolidateParameters(DSI::IParameterSetIter* in_inputParamSetIter)
{
    if (nullptr != in_inputParamSetIter)
    {
        const std::uint32_t count = in_inputParamSetIter->GetParameterSetCount();
        if (0 != count && static_cast<std::uint32_t>(-1) != count)
        {
            for (std::uint32_t i = 1; i <= count; ++i)
            {
                if (!in_inputParamSetIter->Next())
                {
                    break;
                }
                DSI::IParameterSet* set = in_inputParamSetIter->GetParameterSet();
                if (nullptr == set)
                {
                    continue;
                }
                std::vector<DSI::IParameterSource*> sources;
                set->GetParamSources(sources);
                for (DSI::IParameterSource* source : sources)
                {
                    if (nullptr != source && !source->IsPushedValue())
                    {
                        PushParamData(i, source);
                    }
                }
            }
        }
    }

    for (std::unique_ptr<PushedParamSet>& set : m_pushedParamSets)
    {
        if (!set)
        {
            continue;
        }
        for (std::unique_ptr<PushedParamValue>& value : set->m_values)
        {
            // A parameter that received no value is skipped.
            if (!value || value->m_isNull)
            {
                continue;
            }
            if (value->m_buffer.IsNull() || value->m_bufferSize != value->m_length)
            {
                value->m_buffer = Support::AutoArrayPtr<unsigned char>(value->m_length);
                value->m_bufferSize = value->m_length;
            }
            std::uint32_t offset = 0;
            for (const std::unique_ptr<PushedParamValuePiece>& piece : value->m_pieces)
            {
                if (0 != piece->m_length)
                {
                    std::memcpy(value->m_buffer.Get() + offset, piece->m_data.Get(), piece->m_length);
                }
                offset += piece->m_length;
            }
        }
    }
    m_isConsolidated = true;
}

void DSDataAtExecQueryExecutor::ReleasePushedParamData()
{
    m_pushedParamSets.clear();
    m_numPushedParamSets = 0;
    m_isConsolidated = false;
}

PushedParamSet* DSDataAtExecQueryExecutor::GetParamValues(std::uint32_t in_index)
{
    return in_index < m_numPushedParamSets ? m_pushedParamSets[in_index].get() : nullptr;
}

} // namespace DriverSupport
} // namespace Orvex
