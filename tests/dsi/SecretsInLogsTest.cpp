// Secret property values stay out of every log and trace line the data-store layer writes.
#include "DSICoreTestSupport.h"

#include "DSI/IEnvironment.h"

#include "orvextools/trace.h"

#include <cstdio>

using namespace Orvex::DSI;
using namespace Orvex::Support;
using namespace DSICoreTest;
namespace TDS = OrvexTest::TestDataStore;

namespace {

// TEST_F takes its suite name from the fixture class, so the alias puts these tests in a suite of
// their own on the shared fixture.
typedef DataStoreFixture SecretsInLogsTest;

const char* const SECRET = "s3cr3t-application-key";

// The whole trace at its most detailed level goes to a file for the life of the object.
class FullTrace
{
public:
    explicit FullTrace(const std::string& in_file)
    {
        // The old value is copied into a string before setenv runs, because the pointer from
        // getenv may not survive a change of the variable.
        const char* old = std::getenv("TR4CE");
        m_hadOld = (nullptr != old);
        if (old)
        {
            m_old = old;
        }
        setenv("TR4CE", ("6:" + in_file).c_str(), 1);
        // The reset follows the change of the variable, here and in the destructor, so that
        // tracing starts afresh under the new setting.
        Orvex::_orvex_trace_reset();
    }

    ~FullTrace()
    {
        // A variable that was set to an empty text and one that was not set at all are told apart,
        // so each is put back as it was.
        if (m_hadOld)
        {
            setenv("TR4CE", m_old.c_str(), 1);
        }
        else
        {
            unsetenv("TR4CE");
        }
        Orvex::_orvex_trace_reset();
    }

    static void Flush()
    {
        // The stream pointer is null while no trace file is open, and then there is nothing to
        // flush.
        if (FILE* stream = Orvex::orvex_trace_file.load())
        {
            std::fflush(stream);
        }
    }

private:
    bool m_hadOld = false;
    std::string m_old;
};

} // namespace

TEST_F(SecretsInLogsTest, ApplicationKeyNeverReachesTheLogOrTheTrace)
{
    const std::string traceFile = m_configuration.Dir() / "trace";
    TDS::GetState().m_logLevel = LOG_TRACE;
    {
        FullTrace trace(traceFile);
        {
            StartedDataStore started;
            AutoPtr<IEnvironment> environment = started.Driver().CreateEnvironment();
            environment->SetProperty(DSI_ENV_APPLICATION_KEY, AttributeData::MakeNewWStringAttributeData(orvex_wstring(SECRET)));
            // The second call replaces a value that is already there, so both the first setting
            // and the overwriting are traced.
            environment->SetProperty(DSI_ENV_APPLICATION_KEY, AttributeData::MakeNewWStringAttributeData(orvex_wstring(SECRET)));
            // Proves that the secret really was stored; otherwise its absence from the logs would
            // mean nothing.
            EXPECT_EQ(SECRET, environment->GetProperty(DSI_ENV_APPLICATION_KEY)->GetWStringValue().GetAsUTF8());
            // The failure paths of the property maps.
            EXPECT_TRUE(CatchError([&] { environment->GetProperty(DSI_ENV_DATA_ACCESS_API); }).m_raised);
            EXPECT_TRUE(CatchError([&] {
                environment->SetProperty(DSI_ENV_OUTPUT_NTS, AttributeData::MakeNewUInt32AttributeData(0));
            }).m_raised);
            EXPECT_TRUE(CatchError([&] { started.Driver().GetProperty(static_cast<DSIDriverPropertyKey>(99)); }).m_raised);
        }
        // Runs after the inner scope has shut the data store down, so lines written during
        // shutdown are in the file as well.
        FullTrace::Flush();
    }

    const std::string traced = DSILogHelpers::ReadAll(traceFile + ".log");
    // An empty or missing trace would pass the search for the secret, so a line known to come from
    // a failure path must be found first.
    EXPECT_NE(std::string::npos, traced.find("DSIEnvPropNotFound")) << "the trace was not written";
    EXPECT_EQ(std::string::npos, traced.find(SECRET));
    const std::vector<std::string> lines = TDS::GetState().LogLines();
    EXPECT_FALSE(lines.empty());
    for (const std::string& line : lines)
    {
        EXPECT_EQ(std::string::npos, line.find(SECRET)) << line;
    }
}
