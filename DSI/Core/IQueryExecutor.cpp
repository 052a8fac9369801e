/*
 * Supplies the default behaviour of a query executor and adapts an IResults to the pull-style
 * Results interface. An executor overrides the plain GetResults; the overload with a status then
 * wraps what it returns, without taking ownership. WrapIResults builds the same wrapper but hands
 * it the ownership.
 */
#include "DSI/IQueryExecutor.h"

#include "DSIErrorSites.h"
#include "DSI/IResult.h"
#include "DSI/IResults.h"
#include "Support/OrvexAbort.h"

using namespace Orvex::Support;

namespace Orvex {
namespace DSI {

namespace {

// Presents an IResults through the pull interface. The first Next returns the first result
// without advancing.
class ResultsWrapper : public IQueryExecutor::Results
{
public:
    // A null in_results is accepted and acts as an executor without results: no count, no
    // parameter set, and null from Next.
    ResultsWrapper(IResults* in_results, bool in_ownsResults) :
        m_results(in_results), m_ownsResults(in_ownsResults), m_hasStarted(false)
    {
    }

    ~ResultsWrapper() override
    {
        if (m_ownsResults)
        {
            delete m_results;
        }
    }

    bool GetResultsCount(std::uint64_t& out_count) override
    {
        if (nullptr == m_results)
        {
            return false;
        }
        out_count = m_results->GetResultsCount();
        return true;
    }

    bool GetSourceParameterSet(std::uint32_t& out_paramSet) const override
    {
        return (nullptr != m_results) && m_results->GetSourceParameterSet(out_paramSet);
    }

    IResult* Next(IWarningListener&, IParameterSetIter&, IParameterSetStatusSet&) override
    {
        if (nullptr == m_results)
        {
            return nullptr;
        }
        // The source already stands on its first result, so advancing on the first call would skip
        // it. With results A and B, the calls give A, B, then null.
        if (m_hasStarted && !m_results->Next())
        {
            return nullptr;
        }
        m_hasStarted = true;
        return m_results->GetCurrentResult();
    }

private:
    ResultsWrapper(const ResultsWrapper&) = delete;
    ResultsWrapper& operator=(const ResultsWrapper&) = delete;

    IResults* m_results;
    bool m_ownsResults;
    bool m_hasStarted;
};

} // namespace

IColumns* IQueryExecutor::GetPrepareMetadata()
{
    // Looks at the current result without advancing, so a later wrapper still starts from the same
    // one.
    IResults* results = GetResults();
    if (nullptr == results)
    {
        ORVEX_TRACE(1, "%s", "GetResults() returned NULL!");
        return nullptr;
    }
    IResult* result = results->GetCurrentResult();
    if (nullptr == result)
    {
        ORVEX_TRACE(1, "%s", "GetResults()->GetCurrentResult() returned NULL!");
        return nullptr;
    }
    // Only a result set has columns to describe; other result types give null, just as the
    // failures above do.
    return (RESULT_SET == result->GetResultType()) ? result->GetSelectColumns() : nullptr;
}

void IQueryExecutor::UpdateParameters(IParameterModifier&) {}

IResults* IQueryExecutor::GetResults()
{
    // Reached when a subclass relies on a default that needs results but overrides neither
    // overload.
    ORVEX_THROW_ASSERTION("%s", "Orvex::DSI::IQueryExecutor::GetResults() not overriden!");
}

AutoPtr<IQueryExecutor::Results> IQueryExecutor::GetResults(Result& out_result)
{
    out_result = RESULT_STATUSES_FINAL;
    // The executor keeps ownership of its results, so it must outlive the use of this wrapper.
    return AutoPtr<Results>(new ResultsWrapper(GetResults(), false));
}

IQueryExecutor::PushedParamMode IQueryExecutor::GetPushedParamMode()
{
    return PUSHED_PARAM_CLASSIC;
}

bool IQueryExecutor::GetNextPushedParamRequested(std::uint32_t&, std::uint16_t&)
{
    ErrorSites::ThrowInvalidOperation("GetNextPushedParamRequested", __FILE__, __LINE__);
}

void IQueryExecutor::Reset() {}

AutoPtr<IQueryExecutor::Results> IQueryExecutor::WrapIResults(AutoPtr<IResults> in_results)
{
    AutoPtr<Results> wrapper(new ResultsWrapper(in_results.Get(), true));
    // Detach comes after the wrapper exists. If building the wrapper throws, in_results still owns
    // the object and frees it.
    in_results.Detach();
    return wrapper;
}

} // namespace DSI
} // namespace Orvex
