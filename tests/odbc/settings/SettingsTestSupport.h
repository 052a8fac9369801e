// Helpers of the ODBC settings, attribute and diagnostics tests.
#pragma once

#include "../../dsi/MessageTestSupport.h"
#include "TestMessageSource.h"

#include "Support/IODBCStringConverter.h"
#include "Support/Platform.h"
#include "Support/SharedPtr.h"
#include "Support/orvex_wstring.h"

#include <sql.h>
#include <sqlext.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace SettingsTest {

using Orvex::Support::orvex_wstring;

inline void EnsurePlatform()
{
    if (nullptr == Orvex::Support::Platform::GetPlatform())
    {
        Orvex::Support::Platform::InitializePlatform(false, Orvex::Support::Platform::ODBC);
    }
}

inline orvex_wstring W(const std::string& in_text)
{
    orvex_wstring text;
    text.SetFromUTF8(in_text);
    return text;
}

inline Orvex::Support::IODBCStringConverter& Converter()
{
    EnsurePlatform();
    return *Orvex::Support::Platform::GetPlatform()->GetODBCStringConverter();
}

// The bytes of one ASCII character in the driver manager's wide encoding of this process.
inline int UnitSize()
{
    return Converter().GetLengthAsSQLWCHARString(orvex_wstring("a"), true);
}

// SQLWCHAR text in the driver manager's encoding, as UTF-8, up to its terminator.
inline std::string FromSQLWCHAR(const SQLWCHAR* in_text)
{
    orvex_wstring text;
    Converter().ConvertSQLWCHARCharsToWString(in_text, SQL_NTS, false, text, false);
    return text.GetAsUTF8();
}

// The text in the driver manager's encoding, terminated, with room to spare.
inline std::vector<SQLWCHAR> ToSQLWCHAR(const std::string& in_text)
{
    std::vector<SQLWCHAR> buffer(in_text.size() * 4 + 4, 0);
    bool truncated = false;
    Converter().ConvertWStringToSQLWCHARString(
        W(in_text), buffer.data(), static_cast<std::int32_t>(buffer.size() * sizeof(SQLWCHAR)), true, truncated);
    return buffer;
}

// The project's message files, read from the source tree.
class ProjectMessages
{
public:
    ProjectMessages() : m_path(std::string(ORVEX_SOURCE_DIR) + "/Messages/") {}
    Orvex::Support::SharedPtr<Orvex::DSI::IMessageSource> Get() const
    {
        return Orvex::Support::SharedPtr<Orvex::DSI::IMessageSource>(&*m_source);
    }

private:
    MessageTest::MessagesPath m_path;
    MessageTest::Source m_source;
};

// A section "Many" whose key names fill more than the first key buffers: 600 names of 22 bytes,
// then "Last" and "Final".
inline std::string ManyKeysSection()
{
    std::string section = "[Many]\n";
    for (int i = 0; i < 600; ++i)
    {
        char line[64];
        std::snprintf(line, sizeof(line), "Filler_key_number_%04d=%d\n", i, i);
        section += line;
    }
    return section + "Last=end\nFinal=stop\n";
}

// One private odbc.ini for the whole program, never rewritten: the installer libraries cache what
// they read. Points ODBCINI and ODBCSYSINI at it.
inline void UseSharedOdbcIni()
{
    static const std::string folder = [] {
        static MessageTest::TempDir dir;
        dir.Write("odbcinst.ini", "");
        dir.Write("odbc.ini",
            "[Alpha]\nDriver=/nowhere/driver.so\nServer=alpha.example\nUID=fromdsn\nPWD=DsnSecret77\n"
            "[Delta]\nDriver = /nowhere/driver.so\n  Server  =  host.example \nPort=443\n"
            "[Gamma]\nHost = gamma.example\nPort=444\n"
            "[ODBC]\nTrace=No\nPWD=OdbcSectionSecret55\n" + ManyKeysSection());
        return dir.Folder();
    }();
    setenv("ODBCINI", (folder + "/odbc.ini").c_str(), 1);
    setenv("ODBCSYSINI", folder.c_str(), 1);
    setenv("ODBCINSTINI", "odbcinst.ini", 1);
}

inline Orvex::Support::SharedPtr<Orvex::DSI::IMessageSource> TestSource()
{
    return Orvex::Support::SharedPtr<Orvex::DSI::IMessageSource>(new OrvexTest::TestMessageSource());
}

} // namespace SettingsTest
