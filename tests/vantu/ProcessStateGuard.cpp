// Every test of this program starts from the process state of a fresh start: no loaded settings,
// no log prefix and the default encodings; a test that leaves a data-store driver or the platform
// behind fails when its suite ends.
#include "DSI/DSIDriverLogPrefix.h"
#include "DSI/DSIDriverSingleton.h"
#include "Support/OrvexSettingReader.h"
#include "Support/Platform.h"
#include "Support/orvex_wstring.h"

#include <gtest/gtest.h>

namespace {

class ProcessStateGuard : public ::testing::EmptyTestEventListener
{
public:
    void OnTestStart(const ::testing::TestInfo&) override
    {
        Orvex::Support::OrvexSettingReader::Finalize();
        Orvex::DSI::DSIDriverLogPrefix::SetDriverLogPrefix(Orvex::Support::orvex_wstring(""));
        Orvex::Support::Impl::ResetProcessEncodings();
    }

    void OnTestSuiteEnd(const ::testing::TestSuite& in_suite) override
    {
        if (Orvex::DSI::DSIDriverSingleton::GetDSIDriver() || Orvex::Support::Platform::GetPlatform())
        {
            ADD_FAILURE() << in_suite.name() << " left a data-store driver or the platform started";
        }
    }
};

const bool s_registered = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new ProcessStateGuard());
    return true;
}();

} // namespace
