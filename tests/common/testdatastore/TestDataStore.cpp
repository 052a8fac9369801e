#include "TestDataStore.h"

#include "DSI/DSIDriverFactory.h"
#include "FixtureDataStore.h"

#include <cstdlib>
#include "DSI/DSIException.h"
#include "Support/AttributeData.h"
#include "Support/OrvexThrow.h"
#include "Support/StringHelpers.h"

#include <unistd.h>

using namespace Orvex::DSI;
using namespace Orvex::Support;

namespace OrvexTest {
namespace TestDataStore {

RecordingDriverLog::RecordingDriverLog(LogLevel in_level) : DSILogger(in_level, "") {}

void RecordingDriverLog::LogLine(
    LogLevel in_logLevel,
    const char* in_namespace,
    const char* in_className,
    const char* in_functionName,
    const char* in_messageFormat,
    va_list& in_args)
{
    std::string line = ConvertLogLevelToString(in_logLevel) + " " + in_namespace + "::" + in_className + "::" +
        in_functionName + ": ";
    va_list args;
    va_copy(args, in_args);
    line += FormatStringV(in_messageFormat, args);
    va_end(args);
    GetState().AddLogLine(line);
}

std::uint64_t TestSemantics::GetRowLimit(IStatement*) const
{
    return GetState().m_rowLimit;
}

TestEnvironment::TestEnvironment(IDriver* in_driver) : DSIEnvironment(in_driver) {}

AutoPtr<IConnection> TestEnvironment::CreateConnection()
{
    ORVEX_THROW(DSIException(DIAG_GENERAL_ERROR, orvex_wstring("FuncNotSupported")));
}

TestDriver::TestDriver() : m_log(GetState().m_logLevel)
{
    for (const auto& entry : GetState().m_driverProperties)
    {
        SetProperty(entry.first, entry.second());
    }
    ++GetState().m_driversCreated;
}

TestDriver::~TestDriver()
{
    ++GetState().m_driversDestroyed;
}

AutoPtr<IEnvironment> TestDriver::CreateEnvironment()
{
    if (GetState().m_makeEnvironment)
    {
        return GetState().m_makeEnvironment(this);
    }
    return AutoPtr<IEnvironment>(new TestEnvironment(this));
}

ILogger* TestDriver::GetDriverLog()
{
    return &m_log;
}

DSIEventHandler TestDriver::GetEventHandler()
{
    return GetState().m_eventHandler;
}

AutoPtr<ODBCSemantics> TestDriver::CreateODBCSemantics()
{
    return AutoPtr<ODBCSemantics>(new TestSemantics());
}

void TestDriver::SetChilbertFileFolder(const orvex_wstring& in_folder)
{
    DSIDriver::SetChilbertFileFolder(in_folder);
    GetState().m_chilbertFolders.push_back(in_folder);
}

AutoPtr<IEnvironment> BaseLogDriver::CreateEnvironment()
{
    return AutoPtr<IEnvironment>(new TestEnvironment(this));
}

std::vector<std::string> State::LogLines()
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_logLines;
}

void State::AddLogLine(const std::string& in_line)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_logLines.push_back(in_line);
}

void State::ClearLogLines()
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_logLines.clear();
}

State& GetState()
{
    static State s_state;
    return s_state;
}

void Reset()
{
    State& state = GetState();
    state.m_driverProperties.clear();
    state.m_factoryReturnsNull = false;
    state.m_logLevel = LOG_OFF;
    state.m_eventHandler = nullptr;
    state.m_rowLimit = 0;
    state.m_makeEnvironment = nullptr;
    state.m_factoryCalls = 0;
    state.m_driversCreated = 0;
    state.m_driversDestroyed = 0;
    state.m_lastInstanceId = 0;
    state.m_chilbertFolders.clear();
    state.ClearLogLines();
}

} // namespace TestDataStore
} // namespace OrvexTest

namespace Orvex {
namespace DSI {

// The test data store's factory entry; kept with the state, which every test that starts the
// data store reaches, so the linker takes it before the data-store library asks for it.
IDriver* DSIDriverFactory(std::uint32_t& out_instanceId)
{
    OrvexTest::TestDataStore::State& state = OrvexTest::TestDataStore::GetState();
    ++state.m_factoryCalls;
    out_instanceId = static_cast<std::uint32_t>(getpid());
    state.m_lastInstanceId = out_instanceId;
    if (state.m_factoryReturnsNull)
    {
        return nullptr;
    }
    // The test driver library: a driver that answers from the fixture file.
    const char* fixture = std::getenv("ORVEX_TEST_FIXTURE");
    if ((nullptr != fixture) && ('\0' != *fixture))
    {
        return new OrvexTest::TestDataStore::FixtureDriver();
    }
    return new OrvexTest::TestDataStore::TestDriver();
}

} // namespace DSI
} // namespace Orvex
