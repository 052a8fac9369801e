// The whole program runs with the wide encoding of the unixODBC headers it is built with (UTF-16),
// whichever test creates the platform's converter first.

#include "SettingsTestSupport.h"

#include "Support/OrvexSettingReader.h"

#include <gtest/gtest.h>

namespace {

class WideEncoding : public ::testing::Environment
{
public:
    void SetUp() override
    {
        Orvex::Support::OrvexSettingReader::SetSetting("DRIVERMANAGERENCODING", "UTF-16", true);
        Orvex::Support::orvex_wstring::SetDriverManagerEncoding(Orvex::Support::ENC_UTF16_LE);
        SettingsTest::Converter();
    }
};

::testing::Environment* const s_wideEncoding = ::testing::AddGlobalTestEnvironment(new WideEncoding);

} // namespace
