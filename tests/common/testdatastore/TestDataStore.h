// A small data store used only by the tests: a driver, an environment and semantics hooks over
// the data-store base classes, with the factory entry DSIDriverFactory. What the next driver is
// made with is set in the state below; what the drivers did is recorded there too.
#pragma once

#include "DSI/DSIDriver.h"
#include "DSI/DSIEnvironment.h"
#include "DSI/DSILogger.h"
#include "DSI/ODBCSemantics.h"

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace OrvexTest {
namespace TestDataStore {

// Keeps every line it is handed as "TAG namespace::class::function: message".
class RecordingDriverLog : public Orvex::DSI::DSILogger
{
public:
    explicit RecordingDriverLog(Orvex::Support::LogLevel in_level);

    void LogLine(
        Orvex::Support::LogLevel in_logLevel,
        const char* in_namespace,
        const char* in_className,
        const char* in_functionName,
        const char* in_messageFormat,
        va_list& in_args) override;
};

// Hooks with a settable row limit; everything else keeps the base answers.
class TestSemantics : public Orvex::DSI::ODBCSemantics
{
public:
    std::uint64_t GetRowLimit(Orvex::DSI::IStatement* in_statement) const override;
};

class TestEnvironment : public Orvex::DSI::DSIEnvironment
{
public:
    explicit TestEnvironment(Orvex::DSI::IDriver* in_driver);

    using Orvex::DSI::DSIEnvironment::CreateConnection;

    // There is no connection layer yet: "FuncNotSupported".
    Orvex::Support::AutoPtr<Orvex::DSI::IConnection> CreateConnection() override;
};

class TestDriver : public Orvex::DSI::DSIDriver
{
public:
    // Applies the configured driver properties over the defaults.
    TestDriver();
    ~TestDriver() override;

    Orvex::Support::AutoPtr<Orvex::DSI::IEnvironment> CreateEnvironment() override;

    // A recording log at the configured level.
    Orvex::Support::ILogger* GetDriverLog() override;

    Orvex::DSI::DSIEventHandler GetEventHandler() override;

    Orvex::Support::AutoPtr<Orvex::DSI::ODBCSemantics> CreateODBCSemantics() override;

    void SetChilbertFileFolder(const Orvex::Support::orvex_wstring& in_folder) override;

    // The protected set-up steps, for the tests of the base.
    using Orvex::DSI::DSIDriver::SetDefaultDriverVersion;

private:
    RecordingDriverLog m_log;
};

// A driver that keeps every base operation but CreateEnvironment, the base log included.
class BaseLogDriver : public Orvex::DSI::DSIDriver
{
public:
    Orvex::Support::AutoPtr<Orvex::DSI::IEnvironment> CreateEnvironment() override;
};

// Makes a new value for a configured property.
typedef std::function<Orvex::Support::AttributeData*()> ValueMaker;

struct State
{
    // Configuration of the next driver that the factory makes.
    std::map<Orvex::DSI::DSIDriverPropertyKey, ValueMaker> m_driverProperties;
    bool m_factoryReturnsNull = false;
    Orvex::Support::LogLevel m_logLevel = Orvex::Support::LOG_OFF;
    Orvex::DSI::DSIEventHandler m_eventHandler = nullptr;
    std::uint64_t m_rowLimit = 0;
    // When set, makes the environments of the next drivers (for example one that makes connections).
    std::function<Orvex::Support::AutoPtr<Orvex::DSI::IEnvironment>(Orvex::DSI::IDriver*)> m_makeEnvironment;

    // What happened.
    int m_factoryCalls = 0;
    int m_driversCreated = 0;
    int m_driversDestroyed = 0;
    std::uint32_t m_lastInstanceId = 0;
    std::vector<Orvex::Support::orvex_wstring> m_chilbertFolders;

    // Every line of every recording log, in order.
    std::vector<std::string> LogLines();
    void AddLogLine(const std::string& in_line);
    void ClearLogLines();

private:
    std::mutex m_lock;
    std::vector<std::string> m_logLines;
};

// The process's state; Reset brings it back to its defaults.
State& GetState();
void Reset();

} // namespace TestDataStore
} // namespace OrvexTest
