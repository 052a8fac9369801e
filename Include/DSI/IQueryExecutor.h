// Receives a prepared statement's parameters, executes it and hands its results over.
#pragma once

#include "Support/IWarningListener.h"
#include "Support/AutoPtr.h"

#include <cstdint>

namespace Orvex {
namespace DSI {

class IColumns;
class IParameterManager;
class IParameterModifier;
class IParameterSetIter;
class IParameterSetStatusSet;
class IParameterSource;
class IResult;
class IResults;

class IQueryExecutor
{
public:
    // How the ODBC layer reads the parameter statuses of an execution.
    enum Result
    {
        // The statuses are final when the results are handed over.
        RESULT_STATUSES_FINAL = 0,
        // The statuses become final as the results are consumed.
        RESULT_STATUSES_ON_CONSUME = 1,
        // As above, and the execution reports success with information.
        RESULT_STATUSES_ON_CONSUME_WITH_INFO = 2
    };

    enum PushedParamMode
    {
        // Every data-at-execution value is collected before Execute.
        PUSHED_PARAM_CLASSIC = 0,
        // The executor names the next value to push.
        PUSHED_PARAM_STREAMING = 1
    };

    // Pull-style access to an execution's results.
    class Results
    {
    public:
        virtual ~Results() {}

        // False when the count is not known.
        virtual bool GetResultsCount(std::uint64_t& out_count) = 0;
        virtual bool GetSourceParameterSet(std::uint32_t& out_paramSet) const = 0;
        // The next result (lent), or null when there are no more; stays null afterwards.
        virtual IResult* Next(
            Support::IWarningListener& in_listener,
            IParameterSetIter& in_paramSetIter,
            IParameterSetStatusSet& in_statusSet) = 0;
    };

    virtual ~IQueryExecutor() {}

    virtual void CancelExecute() = 0;
    virtual void ClearCancel() = 0;
    // The columns of the first result when it is a result set; null otherwise, and (traced)
    // when there are no results.
    virtual IColumns* GetPrepareMetadata();
    virtual void PopulateParameters(IParameterManager* in_parameterManager) = 0;
    // Does nothing unless overridden.
    virtual void UpdateParameters(IParameterModifier& in_modifier);
    virtual void PushParamData(std::uint32_t in_paramSet, IParameterSource* in_source) = 0;
    virtual void FinalizePushedParamData() = 0;
    virtual void Execute(
        Support::IWarningListener* in_warningListener,
        IParameterSetIter* in_inputParamSetIter,
        IParameterSetIter* in_outputParamSetIter,
        IParameterSetStatusSet* in_paramSetStatusSet) = 0;
    // Owned by the executor. An executor overrides this or the form below: the base fails an
    // assertion.
    virtual IResults* GetResults();
    // The base writes RESULT_STATUSES_FINAL and wraps GetResults() without taking it over.
    virtual Support::AutoPtr<Results> GetResults(Result& out_result);
    virtual std::uint16_t GetNumParams() = 0;
    virtual PushedParamMode GetPushedParamMode();
    // Only an executor in streaming mode may be asked: the base throws InvalidOperationException.
    virtual bool GetNextPushedParamRequested(std::uint32_t& out_paramSet, std::uint16_t& out_paramNum);
    // Does nothing unless overridden.
    virtual void Reset();

    // A wrapper that takes the collection over.
    static Support::AutoPtr<Results> WrapIResults(Support::AutoPtr<IResults> in_results);
};

} // namespace DSI
} // namespace Orvex
