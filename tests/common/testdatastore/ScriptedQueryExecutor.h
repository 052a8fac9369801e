#pragma once

// A query executor for the test data store that runs a script: its parameter count and
// pushed-parameter mode, what it posts or throws during Execute, the status it gives the
// parameter set and the results it hands over (owned, through GetResults()).

#include "DSI/DSIResults.h"
#include "DSI/IParameterManager.h"
#include "DSI/IParameterSetIter.h"
#include "DSI/IParameterSource.h"
#include "DSI/IParameterSetStatusSet.h"
#include "DSI/IQueryExecutor.h"
#include "DSI/IResult.h"

#include <sql.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace OrvexTest {

struct ExecutorScript
{
    std::uint16_t m_numParams = 0;
    Orvex::DSI::IQueryExecutor::PushedParamMode m_mode = Orvex::DSI::IQueryExecutor::PUSHED_PARAM_CLASSIC;
    // What GetNextPushedParamRequested answers in streaming mode.
    bool m_moreParamsRequested = false;
    // Run in order during Execute with the listener it was given; may throw.
    std::vector<std::function<void(Orvex::Support::IWarningListener&)>> m_duringExecute;
    // Given to parameter set 1 during Execute, when set.
    int m_status = -1;
    // Fills the results handed over; none means no results at all.
    std::function<void(Orvex::DSI::DSIResults&)> m_results;
    // Records calls and destructions, shared with the test.
    std::shared_ptr<std::vector<std::string>> m_events;
};

class ScriptedQueryExecutor : public Orvex::DSI::IQueryExecutor
{
public:
    explicit ScriptedQueryExecutor(ExecutorScript in_script) : m_script(std::move(in_script))
    {
        if (m_script.m_results)
        {
            m_script.m_results(m_results);
        }
    }

    ~ScriptedQueryExecutor() override { Event("~executor"); }

    void CancelExecute() override {}
    void ClearCancel() override {}
    // Describes every parameter as a VARCHAR input.
    void PopulateParameters(Orvex::DSI::IParameterManager* in_manager) override
    {
        for (std::uint16_t n = 1; (nullptr != in_manager) && (n <= m_script.m_numParams); ++n)
        {
            Orvex::DSI::IParameterSource* source = in_manager->RegisterParameter(n);
            source->SetSQLType(SQL_VARCHAR);
            source->SetLength(255);
            source->SetParameterType(Orvex::DSI::PARAMETER_TYPE_INPUT);
        }
    }
    void PushParamData(std::uint32_t, Orvex::DSI::IParameterSource*) override {}
    void FinalizePushedParamData() override { Event("finalize"); }

    void Execute(Orvex::Support::IWarningListener* in_listener, Orvex::DSI::IParameterSetIter* in_input,
        Orvex::DSI::IParameterSetIter*, Orvex::DSI::IParameterSetStatusSet* in_statuses) override
    {
        Event("execute");
        // Each execution hands over its results from the first one on.
        m_results.Reset();
        m_inputSets = 0;
        while (in_input->Next())
        {
            ++m_inputSets;
        }
        for (auto& step : m_script.m_duringExecute)
        {
            step(*in_listener);
        }
        if (m_script.m_status >= 0)
        {
            in_statuses->SetStatus(1, static_cast<Orvex::DSI::DSIParamSetStatus>(m_script.m_status));
        }
    }

    Orvex::DSI::IResults* GetResults() override { return m_script.m_results ? &m_results : nullptr; }
    using IQueryExecutor::GetResults;

    std::uint16_t GetNumParams() override { return m_script.m_numParams; }
    PushedParamMode GetPushedParamMode() override { return m_script.m_mode; }

    bool GetNextPushedParamRequested(std::uint32_t& out_paramSet, std::uint16_t& out_paramNum) override
    {
        if (PUSHED_PARAM_STREAMING != m_script.m_mode)
        {
            return IQueryExecutor::GetNextPushedParamRequested(out_paramSet, out_paramNum);
        }
        Event("next-pushed");
        return m_script.m_moreParamsRequested;
    }

    int m_inputSets = 0;

private:
    void Event(const char* in_event)
    {
        if (m_script.m_events)
        {
            m_script.m_events->push_back(in_event);
        }
    }

    ExecutorScript m_script;
    Orvex::DSI::DSIResults m_results;
};

} // namespace OrvexTest
