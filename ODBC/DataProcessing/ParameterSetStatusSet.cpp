#include "DataProcessing/ParameterSetStatusSet.h"

#include "DSI/CallbackException.h"
#include "DSI/ODBCSemantics.h"
#include "DataProcessing/ParameterSets.h"
#include "Descriptor/AppDescriptor.h"
#include "Descriptor/DescriptorContext.h"
#include "Descriptor/ImplParamDescriptor.h"
#include "Support/ComponentId.h"
#include "Support/OrvexAbort.h"

#include <sqlext.h>

#include <algorithm>

using namespace Orvex::ODBC;
using namespace Orvex::Support;

namespace {

void InitializeStatusSet(std::uint16_t* io_statusArray, std::uint32_t in_count)
{
    ORVEX_ASSERT_THROW(io_statusArray);
    for (std::uint32_t i = 0; i < in_count; ++i)
    {
        io_statusArray[i] = SQL_PARAM_UNUSED;
    }
}

std::uint16_t ToOdbcStatus(Orvex::DSI::DSIParamSetStatus in_status)
{
    switch (in_status)
    {
        case Orvex::DSI::DSI_PARAMSET_SUCCESS: return SQL_PARAM_SUCCESS;
        case Orvex::DSI::DSI_PARAMSET_SUCCESS_WITH_INFO: return SQL_PARAM_SUCCESS_WITH_INFO;
        case Orvex::DSI::DSI_PARAMSET_UNUSED: return SQL_PARAM_UNUSED;
        case Orvex::DSI::DSI_PARAMSET_DIAG_UNAVAILABLE: return SQL_PARAM_DIAG_UNAVAILABLE;
        case Orvex::DSI::DSI_PARAMSET_ERROR: return SQL_PARAM_ERROR;
        default: throw Orvex::DSI::CallbackException(ODBC_ERROR, "InvalidExecStatusCode");
    }
}

bool IsSuccessful(std::uint16_t in_entry)
{
    return (SQL_PARAM_SUCCESS == in_entry) || (SQL_PARAM_SUCCESS_WITH_INFO == in_entry) ||
        (SQL_PARAM_DIAG_UNAVAILABLE == in_entry);
}

} // namespace

ParameterSetStatusSet::ParameterSetStatusSet(DescriptorContext& in_context, DSI::IQueryExecutor* in_executor, ParameterSets& in_sets) :
    m_privateCapacity(0),
    m_statusArray(nullptr),
    m_paramSets(in_sets),
    m_highestSetSet(0),
    m_numSuccessfulSets(0),
    m_numUnusedSets(in_sets.GetNumParameterSets())
{
    ImplParamDescriptor& ipd = in_context.GetIPD();
    AppDescriptor& apd = in_context.GetAPD();
    bool takenOver = false;
    DSI::ODBCSemantics* semantics = in_context.GetODBCSemantics();
    if (nullptr != semantics)
    {
        takenOver = semantics->HandleParameterSetStatuses(
            in_executor, ipd.GetArrayStatusPtr(), apd.GetArrayStatusPtr(), in_sets.GetTotalNumParameterSets());
    }
    if (takenOver || (nullptr == ipd.GetArrayStatusPtr()))
    {
        UsePrivateArray(true);
    }
    else
    {
        m_statusArray = ipd.GetArrayStatusPtr();
    }
    if (m_paramSets.GetTotalNumParameterSets() > 0)
    {
        InitializeStatusSet(m_statusArray, m_paramSets.GetTotalNumParameterSets());
    }
}

ParameterSetStatusSet::~ParameterSetStatusSet()
{
}

void ParameterSetStatusSet::UsePrivateArray(bool in_reset)
{
    std::uint32_t count = m_paramSets.GetTotalNumParameterSets();
    if (!m_privateArray || (m_privateCapacity != count))
    {
        m_privateArray.reset(new std::uint16_t[(0 == count) ? 1 : count]);
        m_privateCapacity = count;
        in_reset = true;
    }
    m_statusArray = m_privateArray.get();
    if (in_reset && (count > 0))
    {
        InitializeStatusSet(m_statusArray, count);
    }
}

void ParameterSetStatusSet::UpdateStatusArrayPtr(ImplParamDescriptor& in_ipd)
{
    if (nullptr != in_ipd.GetArrayStatusPtr())
    {
        m_statusArray = in_ipd.GetArrayStatusPtr();
    }
    else
    {
        UsePrivateArray(false);
    }
}

Orvex::DSI::DSIParamSetStatus ParameterSetStatusSet::GetStatus(std::uint32_t in_statusIndex)
{
    if (0 == in_statusIndex)
    {
        ORVEX_THROW_ASSERTION("in_statusIndex is 1-based, and must be non-zero");
    }
    if (in_statusIndex > m_paramSets.GetNumParameterSets())
    {
        ORVEX_THROW_ASSERTION("Invalid row %zu passed in (must be in [1, %zu])",
            static_cast<std::size_t>(in_statusIndex), static_cast<std::size_t>(m_paramSets.GetNumParameterSets()));
    }
    std::uint16_t entry = m_statusArray[m_paramSets.LookupApplicationIndex(in_statusIndex - 1)];
    switch (entry)
    {
        case SQL_PARAM_SUCCESS: return DSI::DSI_PARAMSET_SUCCESS;
        case SQL_PARAM_SUCCESS_WITH_INFO: return DSI::DSI_PARAMSET_SUCCESS_WITH_INFO;
        case SQL_PARAM_UNUSED: return DSI::DSI_PARAMSET_UNUSED;
        case SQL_PARAM_DIAG_UNAVAILABLE: return DSI::DSI_PARAMSET_DIAG_UNAVAILABLE;
        case SQL_PARAM_ERROR: return DSI::DSI_PARAMSET_ERROR;
        default: throw DSI::CallbackException(ODBC_ERROR, "InvalidExecStatusCode");
    }
}

void ParameterSetStatusSet::SetStatus(std::uint32_t in_statusIndex, DSI::DSIParamSetStatus in_status)
{
    if (0 == in_statusIndex)
    {
        ORVEX_THROW_ASSERTION("in_statusIndex is 1-based, and must be non-zero");
    }
    if (static_cast<std::uint32_t>(in_status) > DSI::DSI_PARAMSET_ERROR)
    {
        throw DSI::CallbackException(ODBC_ERROR, "InvalidExecStatusCode");
    }
    if (in_statusIndex > m_paramSets.GetNumParameterSets())
    {
        ORVEX_THROW_ASSERTION("Invalid row %zu passed in (must be in [1, %zu])",
            static_cast<std::size_t>(in_statusIndex), static_cast<std::size_t>(m_paramSets.GetNumParameterSets()));
    }
    std::uint32_t index = m_paramSets.LookupApplicationIndex(in_statusIndex - 1);
    std::uint16_t& entry = m_statusArray[index];
    std::uint16_t wanted = ToOdbcStatus(in_status);
    std::uint16_t old = entry;

    if ((SQL_PARAM_SUCCESS != old) && (SQL_PARAM_DIAG_UNAVAILABLE != old) && (SQL_PARAM_ERROR != old) &&
        (SQL_PARAM_SUCCESS_WITH_INFO != old) && (SQL_PARAM_UNUSED != old))
    {
        ORVEX_THROW_ASSERTION("Should never happen.");
    }
    if (SQL_PARAM_ERROR == old)
    {
        return;
    }

    std::uint16_t next = old;
    switch (wanted)
    {
        case SQL_PARAM_SUCCESS:
            next = (SQL_PARAM_SUCCESS_WITH_INFO == old) ? old : SQL_PARAM_SUCCESS;
            break;
        case SQL_PARAM_SUCCESS_WITH_INFO:
            next = (SQL_PARAM_SUCCESS_WITH_INFO == old) ? old : SQL_PARAM_SUCCESS_WITH_INFO;
            break;
        default:
            next = wanted;
            break;
    }
    if (next == old)
    {
        return;
    }

    bool wasSuccessful = IsSuccessful(old);
    bool isSuccessful = IsSuccessful(next);
    if (SQL_PARAM_UNUSED == old)
    {
        if (0 == m_numUnusedSets)
        {
            ORVEX_THROW_ASSERTION("m_numUnusedSets");
        }
        --m_numUnusedSets;
    }
    if (wasSuccessful && !isSuccessful)
    {
        if (0 == m_numSuccessfulSets)
        {
            ORVEX_THROW_ASSERTION("m_numSuccessfulSets");
        }
        --m_numSuccessfulSets;
    }
    if (!wasSuccessful && isSuccessful)
    {
        ++m_numSuccessfulSets;
    }
    if (SQL_PARAM_UNUSED == next)
    {
        ++m_numUnusedSets;
    }
    ORVEX_ASSERT_THROW(m_numUnusedSets + m_numSuccessfulSets <= m_paramSets.GetNumParameterSets());
    entry = next;

    std::uint32_t paramSetIndexBaseZero = index;
    if ((SQL_PARAM_UNUSED == old) && (SQL_PARAM_UNUSED != next))
    {
        m_highestSetSet = std::max(m_highestSetSet, paramSetIndexBaseZero);
    }
    else if ((SQL_PARAM_UNUSED != old) && (SQL_PARAM_UNUSED == next))
    {
        ORVEX_ASSERT_THROW(paramSetIndexBaseZero <= m_highestSetSet);
        if ((paramSetIndexBaseZero == m_highestSetSet) && (m_highestSetSet > 0))
        {
            std::uint32_t i = m_highestSetSet;
            m_highestSetSet = 0;
            while (i > 0)
            {
                --i;
                if (SQL_PARAM_UNUSED != m_statusArray[i])
                {
                    m_highestSetSet = i;
                    break;
                }
            }
        }
    }
}

std::uint32_t ParameterSetStatusSet::GetStatusSetCount()
{
    return m_paramSets.GetNumParameterSets();
}

bool ParameterSetStatusSet::IsEmpty()
{
    return 0 == m_paramSets.GetNumParameterSets();
}

std::uint32_t ParameterSetStatusSet::GetParamsProcessed() const
{
    const ParameterSets::ChunkList& chunks = m_paramSets.GetChunks();
    if (chunks.empty())
    {
        return m_paramSets.GetTotalNumParameterSets();
    }
    std::uint32_t last = chunks.back().StartOffset + chunks.back().Length - 1;
    if (m_highestSetSet != last)
    {
        return m_highestSetSet + 1;
    }
    return (SQL_PARAM_ERROR == m_statusArray[m_highestSetSet]) ? m_highestSetSet + 1
                                                                : m_paramSets.GetTotalNumParameterSets();
}

bool ParameterSetStatusSet::AnyFailed() const
{
    return m_numSuccessfulSets + m_numUnusedSets < m_paramSets.GetNumParameterSets();
}
