// Every test of this program starts from the process state of a fresh start: no started data
// store, no platform (checked when each suite ends), no loaded settings, no driver-manager description, no log prefix and the
// default encodings. A test that leaves a driver or the platform behind fails; the lighter state
// that tests leave behind (read settings, a computed log prefix) is cleared before the next
// one, so the suite passes in any order.
#include "TestDataStore.h"

#include "DSI/DSIDriverLogPrefix.h"
#include "DSI/DSIDriverSingleton.h"
#include "Support/DMCharacteristicsSingleton.h"
#include "Support/OrvexSettingReader.h"
#include "Support/Platform.h"
#include "Support/orvex_wstring.h"

#include <gtest/gtest.h>

namespace {

class ProcessStateGuard : public ::testing::EmptyTestEventListener
{
public:
    void OnTestStart(const ::testing::TestInfo&) override { Restore(); }

    // A suite may keep the platform for all of its tests, so the check waits for its end.
    void OnTestSuiteEnd(const ::testing::TestSuite& in_suite) override
    {
        if (Orvex::DSI::DSIDriverSingleton::GetDSIDriver() || Orvex::Support::Platform::GetPlatform())
        {
            ADD_FAILURE() << in_suite.name() << " left the data store or the platform started";
        }
    }

private:
    static void Restore()
    {
        OrvexTest::TestDataStore::Reset();
        Orvex::Support::OrvexSettingReader::Finalize();
        Orvex::DSI::DSIDriverLogPrefix::SetDriverLogPrefix(Orvex::Support::orvex_wstring(""));
        if (Orvex::Support::DMCharacteristicsSingleton::IsSet())
        {
            Orvex::Support::DMCharacteristicsSingleton::DestroyInstance();
        }
        Orvex::Support::Impl::ResetProcessEncodings();
    }
};

// Registered before gtest_main runs the tests.
const bool s_registered = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new ProcessStateGuard());
    return true;
}();

} // namespace
