// Connection strings and browse-connect strings as an application or a driver manager hands them
// over: a text is read or refused with SupportException "InvalidConnStr", and what is read
// survives being written out and read again (the same keys and values, DRIVER or DSN first as
// it was); a browse-connect string written out reads back with as many settings.
#include "Support/ConnectionSettingParser.h"
#include "Support/SupportException.h"

#include <cstdint>
#include <cstdio>
#include <string>

using namespace Orvex::Support;

namespace {

typedef ConnectionSettingParser Parser;

[[noreturn]] void Fail(const char* in_what, const orvex_wstring& in_text)
{
    std::fprintf(stderr, "fuzz target: %s: %s\n", in_what, in_text.GetAsUTF8().c_str());
    __builtin_trap();
}

bool Parse(const orvex_wstring& in_text, Parser::ValueMap& out_settings, bool& out_driverFirst)
{
    out_settings.clear();
    Parser::ValueMap raw;
    try
    {
        out_driverFirst = Parser::ParseConnectionString(in_text, out_settings, raw);
    }
    catch (const SupportException&)
    {
        return false;
    }
    // Every key read has its text as written.
    if (raw.size() != out_settings.size())
    {
        Fail("keys without their written text", in_text);
    }
    return true;
}

// A key that begins with ";" has no written form: the reader passes over the ";" that would begin
// it. A connection string's key gets one once trimmed (a separator, a control character such as
// U+001F, then ";"), a browse-connect key after the optional mark, which a setting given its value
// is written without.
template <class Map>
bool Writable(const Map& in_settings)
{
    for (const typename Map::value_type& entry : in_settings)
    {
        if (entry.first.GetAsUTF8().compare(0, 1, ";") == 0)
        {
            return false;
        }
    }
    return true;
}

// Nor has a browse-connect key whose rest, past a "*" and what trimming takes (U+000C, U+001F),
// is empty or begins with ";": written out, the "*" reads as the optional mark, and the rest as
// no key or as the ";" between settings.
bool WritableBrowse(const Parser::SettingMap& in_settings)
{
    for (const Parser::SettingMap::value_type& entry : in_settings)
    {
        const std::string key = entry.first.GetAsUTF8();
        const std::size_t mark = (key.compare(0, 1, "*") == 0) ? 1 : 0;
        orvex_wstring rest;
        rest.SetFromUTF8(key.data() + mark, static_cast<int>(key.size() - mark));
        const std::string trimmed = rest.Trim().GetAsUTF8();
        if (trimmed.empty() || (trimmed[0] == ';'))
        {
            return false;
        }
    }
    return Writable(in_settings);
}

bool Same(const Parser::ValueMap& in_a, const Parser::ValueMap& in_b)
{
    if (in_a.size() != in_b.size())
    {
        return false;
    }
    for (Parser::ValueMap::const_iterator a = in_a.begin(), b = in_b.begin(); a != in_a.end(); ++a, ++b)
    {
        if ((a->first != b->first) || (a->second.GetWStringValue() != b->second.GetWStringValue()))
        {
            return false;
        }
    }
    return true;
}

bool ParseBrowse(const orvex_wstring& in_text, Parser::SettingMap& out_settings)
{
    out_settings.clear();
    try
    {
        Parser::ParseConnectionString(in_text, out_settings);
    }
    catch (const SupportException&)
    {
        return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* in_data, std::size_t in_size)
{
    if (in_size > 4096)
    {
        return 0;
    }
    orvex_wstring text;
    text.SetFromUTF8(reinterpret_cast<const char*>(in_data), static_cast<int>(in_size));

    Parser::ValueMap settings;
    bool driverFirst = false;
    if (Parse(text, settings, driverFirst) && Writable(settings))
    {
        const orvex_wstring written = Parser::BuildConnectionString(settings, driverFirst);
        Parser::ValueMap again;
        bool driverFirstAgain = false;
        if (!Parse(written, again, driverFirstAgain) || !Same(settings, again) || (driverFirst != driverFirstAgain))
        {
            Fail("written out, the connection string reads otherwise", written);
        }
    }

    // Keys that begin with the marks of their form ("*", ";") read otherwise when written out, but
    // as many.
    Parser::SettingMap browse;
    if (ParseBrowse(text, browse) && WritableBrowse(browse))
    {
        const orvex_wstring written = Parser::BuildConnectionString(browse);
        Parser::SettingMap again;
        if (!ParseBrowse(written, again) || (again.size() != browse.size()))
        {
            Fail("written out, the browse-connect string reads otherwise", written);
        }
    }
    return 0;
}
