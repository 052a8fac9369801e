// The errors of escape rewriting render from the project's message files.

#include "EscapeTestSupport.h"

#include "DSI/DSIMessageSource.h"
#include "Source/DataEngine/VLegacyReplacer.h"
#include "Source/DataEngine/VStandardReplacer.h"
#include "Support/OrvexSettingReader.h"
#include "Support/SharedPtr.h"

#include <gtest/gtest.h>

using namespace EscapeTest;

namespace {

// Points the message source at the files beside the driver for one test.
class MessagesPath
{
public:
    MessagesPath() { Orvex::Support::OrvexSettingReader::SetSetting("ERRORMESSAGESPATH", ORVEX_MESSAGES_DIR, true); }
    ~MessagesPath() { Orvex::Support::OrvexSettingReader::SetSetting("ERRORMESSAGESPATH", "", true); }
};

std::string Render(ODBCEscaper::IReplacer& in_replacer, const std::string& in_sql)
{
    const MessagesPath path;
    Orvex::Support::SharedPtr<Orvex::DSI::DSIMessageSource> source(new Orvex::DSI::DSIMessageSource(true));
    source->RegisterMessages("OrvexCorvantaODBCMessages", 100);
    ODBCEscaper escaper;
    try
    {
        escaper.Apply(in_replacer, W(in_sql));
    }
    catch (ErrorException& e)
    {
        return e.GetMessageText(*source, "en-US").GetAsUTF8();
    }
    return "no error";
}

} // namespace

TEST(EscapeMessages, EveryRefusalHasItsText)
{
    Orvex::Vantu::VStandardReplacer standard(false, true);
    Orvex::Vantu::VLegacyReplacer legacy;
    struct MessageCase
    {
        ODBCEscaper::IReplacer* m_replacer;
        const char* m_sql;
        const char* m_text;
    };
    const MessageCase cases[] = {
        { &standard, "{call p}", "[Orvex][Corvanta] (1000101) The ODBC escape sequence is not supported in this SQL dialect." },
        { &legacy, "{fn SIGN(x)}", "[Orvex][Corvanta] (1000102) The scalar function SIGN is not supported in this SQL dialect." },
        { &standard, "{fn NOW}", "[Orvex][Corvanta] (1000103) Wrong number of arguments in the escape sequence: NOW()." },
        { &legacy, "{fn TIMESTAMPDIFF(SQL_TSI_HOUR, a, b)}",
            "[Orvex][Corvanta] (1000104) The function TIMESTAMPDIFF does not accept the interval SQL_TSI_HOUR." },
        { &standard, "CONVERT(SQL_INTEGER, x)", "[Orvex][Corvanta] (1000105) CONVERT to the type SQL_INTEGER is not supported." },
    };
    for (const MessageCase& c : cases)
    {
        EXPECT_EQ(c.m_text, Render(*c.m_replacer, c.m_sql)) << c.m_sql;
    }
}

TEST(EscapeMessages, TooDeepANestingHasItsText)
{
    Orvex::Vantu::VStandardReplacer standard(false, true);
    std::string sql;
    for (int i = 0; i <= ODBCEscaper::MAX_NESTING_DEPTH; ++i)
    {
        sql += "{fn F(";
    }
    EXPECT_EQ("[Orvex][Support] (30250) The escape sequences of the statement are nested more than 256 levels deep.",
        Render(standard, sql));
}
