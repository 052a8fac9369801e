// The errors that the driver-support core raises render through the project's message file
// (Messages/en-US/DSMessages.xml) with every parameter in its place.
#include "CommonConnectionTestSupport.h"

#include "DriverSupport/Core/DSConnectionUtils.h"
#include "DSI/DSIMessageSource.h"
#include "Support/OrvexSettingReader.h"
#include "Support/SharedPtr.h"

#include <gtest/gtest.h>

using namespace DsCoreTest;
using Orvex::DriverSupport::DSConnectionSettingProperties;
using Orvex::DriverSupport::DSConnectionUtils;

namespace {

struct MessagesPath
{
    MessagesPath() { Orvex::Support::OrvexSettingReader::SetSetting("ERRORMESSAGESPATH", ORVEX_SOURCE_DIR "/Messages", true); }
    ~MessagesPath() { Orvex::Support::OrvexSettingReader::SetSetting("ERRORMESSAGESPATH", "", true); }
};

template <class Callable>
std::string Rendered(Orvex::DSI::DSIMessageSource& io_source, Callable in_callable)
{
    try
    {
        in_callable();
    }
    catch (Orvex::Support::ErrorException& e)
    {
        return e.GetMessageText(&io_source, "en-US").GetAsUTF8();
    }
    return "<nothing raised>";
}

TEST(DSMessageTextsTest, RaisedErrorsRenderWithTheirParameters)
{
    MessagesPath path;
    Orvex::Support::SharedPtr<Orvex::DSI::DSIMessageSource> source(new Orvex::DSI::DSIMessageSource(true));
    source->RegisterMessages("DSMessages", 110);

    std::uint16_t port = 0;
    const std::string portText = Rendered(*source, [&] {
        DSConnectionUtils::ReadPort(Settings({{"ProxyPort", "99999"}}), port, false, nullptr, DSConnectionSettingProperties(),
                                    W("ProxyPort"));
    });
    EXPECT_NE(std::string::npos, portText.find("ProxyPort")) << portText;

    struct HookCase
    {
        std::vector<std::pair<std::string, std::string>> m_settings;
        std::vector<std::string> m_shown;
    };
    const std::vector<HookCase> hooks = {
        {{{"ConfigValToTest", "Timeout"}, {"Timeout", "30"}}, {"Timeout", "30"}},
        {{{"ConfigValToTest", "Timeout"}}, {"Timeout"}},
        {{{"ConfigValToTest", "PWD"}, {"PWD", "s3cret"}}, {"PWD"}},
    };
    for (const HookCase& c : hooks)
    {
        Connection connection;
        Request request(Settings({}));
        for (const auto& entry : c.m_settings)
        {
            request.AddOrUpdateConnectionSetting(W(entry.first), Orvex::Support::Variant(W(entry.second)));
        }
        const std::string text = Rendered(*source, [&] { connection.m_connection.Connect(request); });
        for (const std::string& shown : c.m_shown)
        {
            EXPECT_NE(std::string::npos, text.find(shown)) << text;
        }
        EXPECT_EQ(std::string::npos, text.find("s3cret")) << text;
        EXPECT_EQ(std::string::npos, text.find("%1%")) << text;
        EXPECT_EQ(std::string::npos, text.find("%2%")) << text;
        EXPECT_NE(std::string::npos, text.find("(11000")) << text;
    }

    for (const char* entry : {"/1", "A@/1", "A/", "A/1 0", "A (x", "A (a)b"})
    {
        const std::string text = Rendered(*source, [&] { DSConnectionUtils::ValidateUserAgentEntry(entry); });
        EXPECT_NE(std::string::npos, text.find("user agent")) << entry << ": " << text;
        EXPECT_EQ(std::string::npos, text.find("%1%")) << text;
    }
}

} // namespace
