#pragma once

// A statement of the test data store as batch execution sees it: each SQL text maps to an
// executor script; texts without a script fail to prepare. It records the texts that reached
// Prepare and starts with a recording warning listener of its own.

#include "DSI/DSISimpleRowCountResult.h"
#include "DSI/IBatchStatement.h"
#include "DSI/IQueryExecutor.h"
#include "RecordingWarningListener.h"
#include "ScriptedQueryExecutor.h"
#include "Support/ILogger.h"

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace OrvexTest {

class ScriptedBatchStatement : public Orvex::DSI::IBatchStatement
{
public:
    class Engine : public DataEngine
    {
    public:
        explicit Engine(ScriptedBatchStatement& in_statement) : m_statement(in_statement) {}
        ~Engine() override { m_statement.Event("~engine"); }

        void SetDirectExecute() override { m_direct = true; }

        Orvex::Support::AutoPtr<Orvex::DSI::IQueryExecutor> Prepare(
            const Orvex::Support::orvex_wstring& in_sqlQuery, bool) override
        {
            const std::string text = in_sqlQuery.GetAsUTF8();
            m_statement.m_prepared.push_back(text + (m_direct ? "" : " (not direct)"));
            auto found = m_statement.m_scripts.find(text);
            if (m_statement.m_scripts.end() == found)
            {
                throw std::runtime_error("syntax error in " + text);
            }
            ExecutorScript script = found->second;
            script.m_events = m_statement.m_events;
            return Orvex::Support::AutoPtr<Orvex::DSI::IQueryExecutor>(new ScriptedQueryExecutor(script));
        }

    private:
        ScriptedBatchStatement& m_statement;
        bool m_direct = false;
    };

    ScriptedBatchStatement() : m_events(std::make_shared<std::vector<std::string>>()), m_listener(&m_ownListener) {}

    Orvex::Support::AutoPtr<DataEngine> CreateDataEngine() override
    {
        return Orvex::Support::AutoPtr<DataEngine>(new Engine(*this));
    }
    Orvex::Support::IWarningListener* GetWarningListener() override { return m_listener; }
    void RegisterWarningListener(Orvex::Support::IWarningListener* in_listener) override { m_listener = in_listener; }
    Orvex::Support::orvex_wstring ToNativeSQL(const Orvex::Support::orvex_wstring& in_sqlQuery) override
    {
        if (m_nativeFails)
        {
            throw std::runtime_error("native translation failed");
        }
        return Orvex::Support::orvex_wstring("NATIVE ") + in_sqlQuery;
    }
    Orvex::Support::ILogger* GetLog() override { return m_log; }
    std::uint32_t GetStopOnError() override { return m_stopOnError; }
    std::int32_t GetNativeSqlBeforePrepare() override { return m_nativeSqlBeforePrepare; }
    std::int32_t GetLogQueryAtPrepare() override { return m_logQueryAtPrepare; }

    void Event(const char* in_event) { m_events->push_back(in_event); }

    std::map<std::string, ExecutorScript> m_scripts;
    std::vector<std::string> m_prepared;
    std::shared_ptr<std::vector<std::string>> m_events;
    RecordingWarningListener m_ownListener;
    Orvex::Support::IWarningListener* m_listener;
    Orvex::Support::ILogger* m_log = nullptr;
    std::uint32_t m_stopOnError = 0;
    std::int32_t m_nativeSqlBeforePrepare = 0;
    std::int32_t m_logQueryAtPrepare = 0;
    bool m_nativeFails = false;
};

// Scripts of the usual texts.
inline ExecutorScript RowCountScript(std::uint64_t in_rowCount, bool in_hasRowCount = true)
{
    ExecutorScript script;
    script.m_results = [=](Orvex::DSI::DSIResults& io_results) {
        io_results.AddResult(new Orvex::DSI::DSISimpleRowCountResult(in_rowCount, in_hasRowCount));
    };
    return script;
}

} // namespace OrvexTest
