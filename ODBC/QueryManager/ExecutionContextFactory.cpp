/*
 * Settles how many parameters to send, finds the data-at-execution values that must be converted
 * before the query runs, and then assembles the objects the execution needs.
 * MoveToNextPushedParamToCache is the driver: each call stops at the next such value and aims the
 * pushed-parameter converter at it, and the call that finds none left builds the context. The
 * parameter count, the parameter sets and the cache are created on first use and then kept, so
 * each step works from the same figures. The position in the walk, a parameter number and a row,
 * is kept between calls.
 */
#include "QueryManager/ExecutionContextFactory.h"

#include "DataProcessing/InputParamSetIter.h"
#include "DataProcessing/OutputParamSetIter.h"
#include "DataProcessing/ParamValueConverter.h"
#include "DataProcessing/ParameterSetStatusSet.h"
#include "DataProcessing/ParameterSets.h"
#include "DataProcessing/PreConvertedPushedParameterData.h"
#include "DataProcessing/OutputDataSettings.h"
#include "Connection/Connection.h"
#include "Descriptor/AppDescriptor.h"
#include "Descriptor/DescriptorContext.h"
#include "Descriptor/ImplParamDescriptor.h"
#include "Descriptor/ImplParamDescriptorRecord.h"
#include "QueryManager/ExecutionContext.h"
#include "QueryManager/PushedParamConverter.h"
#include "Statement/Statement.h"

#include "DSI/DSIConnPropertyKey.h"
#include "DSI/IQueryExecutor.h"

#include "Support/ComponentId.h"
#include "Support/ErrorException.h"
#include "Support/ILogger.h"
#include "Support/OrvexAbort.h"

#include <algorithm>

namespace Orvex {
namespace ODBC {

// The walk starts at parameter 1 because descriptor records for parameters are numbered from 1. No
// iterator exists until a pre-converted parameter is found.
ExecutionContextFactory::ExecutionContextFactory(Statement& in_statement, DSI::IQueryExecutor& in_dsiExecutor,
    ParamValueConverter& io_converter, PushedParamConverter& io_pushedConverter) :
    m_statement(in_statement),
    m_dsiExecutor(in_dsiExecutor),
    m_converter(io_converter),
    m_pushedConverter(io_pushedConverter),
    m_numParams(0),
    m_numParamsComputed(false),
    m_currentParam(1),
    m_currentRow(0),
    m_walkValid(false),
    m_collecting(false)
{
}

ExecutionContextFactory::~ExecutionContextFactory()
{
    // The context goes first, since its input iterator was built over the cache and the parameter
    // sets released after it.
    m_context = nullptr;
    m_preConverted = nullptr;
    m_parameterSets = nullptr;
}

// Starts from the count the executor reports and lets the connection property override it. Bit 1
// permits sending fewer parameters than reported, bit 2 permits sending more. With 3 reported and
// 2 bound, the result is 2 if bit 1 is set and 3 otherwise.
std::uint16_t ExecutionContextFactory::GetNumParams()
{
    if (m_numParamsComputed)
    {
        return m_numParams;
    }
    const std::uint32_t validate = OutputDataSettings::GetUInt32ConnProperty(
        *m_statement.GetParentConnection()->GetDSIConnection(), DSI::DSI_CONN_ODBC_VALIDATE_PARAMETER_COUNT, 0);
    const std::uint16_t reported = m_dsiExecutor.GetNumParams();
    std::uint16_t count = reported;
    ImplParamDescriptor* ipd = m_statement.GetIPD();
    if (ipd->HasRecord(1))
    {
        std::uint16_t described = 0;
        // Counts the records that run without a gap from number 1. The bound on the counter keeps
        // the 16-bit cast of the next number from wrapping to 0.
        while ((described < 0xFFFF) && ipd->HasRecord(static_cast<std::uint16_t>(described + 1)))
        {
            ++described;
        }
        // A bound parameter counts only as far as the implementation descriptor describes it: 5
        // bound and 3 described give 3.
        const std::uint16_t bound =
            std::min<std::uint16_t>(m_statement.GetCurrentAPD()->GetNumContiguousBoundRecords(), described);
        if (((bound < reported) && (0 != (validate & 1))) || ((bound > reported) && (0 != (validate & 2))))
        {
            count = bound;
        }
    }
    else if ((reported > 0) && (0 != (validate & 1)))
    {
        // No parameter is described at all, so with bit 1 set none is sent.
        count = 0;
    }
    if (count != reported)
    {
        INFO_LOG_SWALLOW_EXCEPTIONS(m_statement.GetLog(), "Orvex::ODBC", "ExecutionContextFactory", "GetNumParams",
            "Sending %u params despite query demanding %u due to DSI_CONN_ODBC_VALIDATE_PARAMETER_COUNT",
            static_cast<unsigned>(count), static_cast<unsigned>(reported));
    }
    m_numParams = count;
    m_numParamsComputed = true;
    return m_numParams;
}

ParameterSets& ExecutionContextFactory::GetParameterSets()
{
    if (m_parameterSets.IsNull())
    {
        // The parameter count is settled here as a side effect, because the sets need to know
        // whether there are parameters.
        m_parameterSets.Attach(new ParameterSets(*m_statement.GetCurrentAPD(), GetNumParams() > 0));
    }
    return *m_parameterSets;
}

bool ExecutionContextFactory::HasUnignoredParameterSets()
{
    return GetParameterSets().GetNumParameterSets() > 0;
}

void ExecutionContextFactory::EnsurePreConvertedData()
{
    if (m_preConverted.IsNull())
    {
        m_preConverted.Attach(new PreConvertedPushedParameterData(m_statement.GetIPD()->GetContext(), GetNumParams()));
    }
}

// Returns true with the converter aimed at a value whose data is now awaited, or false once the
// context is built. Parameters form the outer loop and rows the inner one, so all rows of
// parameter 1 come before the first row of parameter 2.
bool ExecutionContextFactory::MoveToNextPushedParamToCache(bool in_advance, ParamValueConverter&)
{
    m_collecting = false;
    const std::uint16_t numParams = GetNumParams();
    if ((numParams > 0) && HasUnignoredParameterSets())
    {
        EnsurePreConvertedData();
        ParameterSets& sets = GetParameterSets();
        AppDescriptor* apd = m_statement.GetCurrentAPD();
        // GetNextParameterSet moves the walk as it tests it. When the rows of this parameter run
        // out, the search goes on with the next parameter and a new walk.
        if (in_advance && m_walkValid && !m_walk->GetNextParameterSet())
        {
            ++m_currentParam;
            m_walkValid = false;
        }
        while (m_currentParam <= numParams)
        {
            // With 65535 parameters the 16-bit increment wraps to 0, which still passes the loop
            // condition; this check stops the search from starting over.
            if (0 == m_currentParam)
            {
                ORVEX_THROW_ASSERTION("%s", "in_param");
            }
            if (m_preConverted->IsPreConvertedPushedParam(m_currentParam))
            {
                if (!m_walkValid)
                {
                    m_walk.emplace(sets, true);
                    m_walkValid = true;
                }
                if (apd->FindNextDataAtExecParam(*m_walk, m_currentParam))
                {
                    m_currentRow = m_walk->GetApplicationRow();
                    PushedParamCoord coord;
                    // Rows count from 1 while the mapping takes an index from 0, so row 3 is
                    // looked up as 2.
                    coord.m_paramSet =
                        static_cast<std::uint32_t>(sets.MapApplicationParameterSetToDSIIParameterSet(m_currentRow - 1));
                    coord.m_paramNum = m_currentParam;
                    m_pushedConverter.OnNewPushedParam(coord, sets, false);
                    m_collecting = true;
                    return true;
                }
            }
            ++m_currentParam;
            // Dropping the walk makes the next parameter begin again at the first row.
            m_walkValid = false;
        }
    }
    m_collecting = false;
    // Also reached when there are no parameters or no sets to send. The cache may then not exist,
    // and the input iterator receives a null pointer for it.
    BuildContext();
    return false;
}

std::uint32_t ExecutionContextFactory::GetCurrentApplicationRow() const
{
    return m_currentRow;
}

void ExecutionContextFactory::BuildContext()
{
    DescriptorContext& descriptorContext = m_statement.GetIPD()->GetContext();
    const std::uint16_t numParams = GetNumParams();
    ParameterSets& sets = GetParameterSets();
    // The status set is created first because both iterators refer to it. Moving the owning
    // pointers into the context leaves the object where it is, so those references stay valid.
    Support::AutoPtr<ParameterSetStatusSet> statusSet(new ParameterSetStatusSet(descriptorContext, &m_dsiExecutor, sets));
    Support::AutoPtr<InputParamSetIter> input(
        new InputParamSetIter(descriptorContext, numParams, sets, m_converter, m_preConverted.Get(), statusSet.Get()));
    Support::AutoPtr<OutputParamSetIter> output(new OutputParamSetIter(descriptorContext, *statusSet, numParams));
    m_context.Attach(new ExecutionContext(std::move(statusSet), std::move(input), std::move(output)));
}

} // namespace ODBC
} // namespace Orvex
