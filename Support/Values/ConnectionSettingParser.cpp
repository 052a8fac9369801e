/*
 * Reads and writes connection strings in two forms. The plain form is scanned byte by byte into
 * two maps, one with unbraced values and one with the raw text. The browse form, whose pairs can
 * carry a "*", a label and a list of values, is matched with a regular expression and becomes
 * ConnectionSetting objects. The BuildConnectionString overloads write such maps back as text.
 * Both directions share one escape: inside braces a "}" is doubled. Malformed input ends in
 * ThrowParseError, and pairs read before the error stay in the caller's map.
 */
#include "Support/ConnectionSettingParser.h"

#include <string>
#include <vector>

#include "Support/OrvexAbort.h"
#include "Support/OrvexThrow.h"
#include "Support/SafeRegex.h"
#include "Support/StringHelpers.h"
#include "Support/SupportException.h"

namespace Orvex { namespace Support {

const orvex_wstring ConnectionSettingParser::OPTIONAL_MARKER_STR("*");
const orvex_wstring ConnectionSettingParser::LABEL_SEPARATOR_STR(":");
const orvex_wstring ConnectionSettingParser::OPEN_BRACE_STR("{");
const orvex_wstring ConnectionSettingParser::CLOSE_BRACE_STR("}");
const orvex_wstring ConnectionSettingParser::ESCAPED_CLOSE_BRACE_STR("}}");
const orvex_wstring ConnectionSettingParser::KEYVALUE_SEPARATOR_STR("=");
const orvex_wstring ConnectionSettingParser::LIST_SEPARATOR_STR(",");
const orvex_wstring ConnectionSettingParser::KEYVALUE_TERMINATOR_STR(";");
const orvex_wstring ConnectionSettingParser::REQ_INDICATOR("?");
const orvex_wstring ConnectionSettingParser::DRIVER_STR("DRIVER");
const orvex_wstring ConnectionSettingParser::DSN_STR("DSN");

namespace {

// One pair of a browse-connect string: optional "*", key, optional ":label", "=", then a braced
// list or a plain value. A key begins with neither white space nor a separator, which are passed
// over after the "*" as before it, so that a key written out without its "*" reads back the same.
const char s_browsePattern[] =
    "(?:\\s|;)*((\\*)?(?:\\s|;)*([^:=\\s;][^:=]*)(?::([^=]+))?=(?:(?:\\{((?:(?:[^}])|(?:\\}\\}))*)\\})|([^;]*)))?";

// The numbers follow the order of the opening capture parentheses in s_browsePattern, so the two
// must change together. For "*UID:User={a,b}" group 2 is "*", 3 is "UID", 4 is "User" and 5 is
// "a,b", while group 6 takes no part.
enum BrowsePatternGroup
{
    BCRP_PAIR_GROUP = 1,
    BCRP_OPTIONAL_GROUP = 2,
    BCRP_KEY_GROUP = 3,
    BCRP_LABEL_GROUP = 4,
    BCRP_LIST_GROUP = 5,
    BCRP_SINGLE_VALUE_GROUP = 6
};

// Characters that make a value need braces.
const char s_specialChars[] = "!()*,;=?@[]{}";

[[noreturn]] void ThrowParseError()
{
    // No parameters: the text may hold a password.
    ORVEX_THROW(SupportException(SupportError(OV_ERR_PARSE_CONN_STR)));
}

bool IsWhiteSpace(char in_byte)
{
    return ' ' == in_byte || ('\t' <= in_byte && in_byte <= '\r');
}

void SkipWhiteSpace(const std::string& in_text, std::size_t& io_position)
{
    while (io_position < in_text.size() && IsWhiteSpace(in_text[io_position]))
    {
        ++io_position;
    }
}

orvex_wstring FromUTF8(const char* in_data, std::size_t in_length)
{
    orvex_wstring text;
    text.SetFromUTF8(in_data, static_cast<int>(in_length));
    return text;
}

orvex_wstring FromUTF8(const std::string& in_text)
{
    return FromUTF8(in_text.data(), in_text.size());
}

// Two keys count as equal when neither orders before the other, so this agrees with what find on
// the same map treats as one key.
template <class Map>
bool KeysEqual(const Map& in_map, const orvex_wstring& in_a, const orvex_wstring& in_b)
{
    return !in_map.key_comp()(in_a, in_b) && !in_map.key_comp()(in_b, in_a);
}

// Takes the text by value because the doubling is done in place: "a}b" is appended as "{a}}b}".
void AppendBraced(std::string& io_out, std::string in_text)
{
    ReplaceAll(in_text, "}", "}}");
    io_out += '{';
    io_out += in_text;
    io_out += '}';
}

// One matched pair of a browse-connect string into the map.
void ReadBrowseSetting(SafeRegex& in_regExp, ConnectionSettingParser::SettingMap& io_settings)
{
    // A key that trimming empties (U+001C, U+3000) is none, as in a connection string.
    orvex_wstring key = in_regExp.GetGroup(BCRP_KEY_GROUP);
    orvex_wstring trimmed = key;
    trimmed.Trim();
    if (trimmed.IsEmpty())
    {
        ThrowParseError();
    }
    key.ToUpper(orvex_wstring::LOCALE_US);
    const orvex_wstring label = in_regExp.GetGroup(BCRP_LABEL_GROUP);

    std::vector<Variant> values;
    const bool isList = in_regExp.HasGroup(BCRP_LIST_GROUP);
    if (isList)
    {
        orvex_wstring list = in_regExp.GetGroup(BCRP_LIST_GROUP);
        // Undo the doubling before the split: "a}},b" becomes "a},b" and then the two values "a}"
        // and "b".
        list.Replace(ConnectionSettingParser::ESCAPED_CLOSE_BRACE_STR, ConnectionSettingParser::CLOSE_BRACE_STR);
        const std::string listText = list.GetAsAnsiString(ENC_UTF8);
        // Empty braces mean no values at all, not one empty value.
        if (!listText.empty())
        {
            std::vector<std::string> pieces;
            Split(listText, ',', pieces);
            for (const std::string& piece : pieces)
            {
                values.emplace_back(FromUTF8(piece));
            }
        }
    }
    else
    {
        ORVEX_ASSERT_THROW(in_regExp.HasGroup(BCRP_SINGLE_VALUE_GROUP));
        values.emplace_back(in_regExp.GetGroup(BCRP_SINGLE_VALUE_GROUP));
    }

    // A repeated key is an error here, while the ValueMap overload keeps the first one.
    if (io_settings.end() != io_settings.find(key))
    {
        ThrowParseError();
    }

    ConnectionSettingStatus status = in_regExp.HasGroup(BCRP_OPTIONAL_GROUP) ? SETTING_OPTIONAL : SETTING_REQUIRED;
    // A plain value other than "?" counts as an answer and overrides the "*": "UID=?" is required,
    // "*UID=?" optional, "UID=bob" and "*UID=bob" processed. A braced list keeps its first status
    // even with one value. Processed thus comes with exactly one non-null value, as SetValues
    // demands.
    if (!isList && 1 == values.size() && values[0].GetWStringValue() != ConnectionSettingParser::REQ_INDICATOR)
    {
        status = SETTING_PROCESSED;
    }
    ConnectionSetting setting(status);
    setting.SetValues(values);
    if (!label.IsNull())
    {
        setting.SetLabel(label);
    }
    io_settings.emplace(std::move(key), std::move(setting));
}

} // namespace

// Scans the UTF-8 bytes from left to right. This works bytewise because "=", ";", "{" and "}" are
// ASCII and so never occur inside a multibyte character. "DRIVER={a}};b};UID=bob" gives DRIVER the
// value "a};b" and the raw text "{a}};b}". The result is true when DRIVER comes before any DSN; an
// empty, non-null string yields false and adds nothing.
bool ConnectionSettingParser::ParseConnectionString(
    const orvex_wstring& in_connectionString,
    ValueMap& io_settings,
    ValueMap& io_rawSettings)
{
    if (in_connectionString.IsNull())
    {
        ThrowParseError();
    }
    const std::string text = in_connectionString.GetAsAnsiString(ENC_UTF8);
    const std::size_t length = text.size();
    std::string value;
    bool keySeen = false;
    bool driverFirst = false;
    std::size_t position = 0;
    while (position < length)
    {
        SkipWhiteSpace(text, position);
        // White space alone is an error, as is a pair with no key. White space after a pair is
        // skipped at the end of the loop, so "a=b; " does not fail here.
        if (position == length || '=' == text[position])
        {
            ThrowParseError();
        }
        if (';' == text[position])
        {
            ++position;
            continue;
        }

        const std::size_t separator = text.find('=', position);
        if (std::string::npos == separator)
        {
            ThrowParseError();
        }
        orvex_wstring key = FromUTF8(text.data() + position, separator - position);
        key.Trim();
        if (key.IsEmpty())
        {
            ThrowParseError();
        }
        position = separator + 1;
        SkipWhiteSpace(text, position);

        if (!keySeen)
        {
            if (KeysEqual(io_settings, key, DRIVER_STR))
            {
                keySeen = true;
                driverFirst = true;
            }
            else if (KeysEqual(io_settings, key, DSN_STR))
            {
                keySeen = true;
            }
        }

        // The raw text starts after the leading white space but before a brace, so it keeps the
        // braces and each doubled "}" as written.
        const std::size_t rawStart = position;
        value.clear();
        if (position < length && '{' == text[position])
        {
            ++position;
            for (;;)
            {
                if (position == length)
                {
                    ThrowParseError();
                }
                const char byte = text[position++];
                if ('}' == byte)
                {
                    // A doubled "}" stands for one and stays in the value; a single one ends it,
                    // even when more text follows.
                    if (position < length && '}' == text[position])
                    {
                        ++position;
                    }
                    else
                    {
                        break;
                    }
                }
                value += byte;
            }
        }
        else
        {
            std::size_t end = text.find(';', position);
            if (std::string::npos == end)
            {
                end = length;
            }
            value.assign(text, position, end - position);
            position = end;
        }

        // The first value for a key wins, over later pairs in the text and also when the caller's
        // map already held the key. The raw entry is written first because the second emplace
        // moves the key away.
        if (io_settings.end() == io_settings.find(key))
        {
            io_rawSettings.emplace(key, Variant(FromUTF8(text.data() + rawStart, position - rawStart)));
            io_settings.emplace(std::move(key), Variant(FromUTF8(value)));
        }

        SkipWhiteSpace(text, position);
        if (position < length && ';' == text[position])
        {
            ++position;
        }
        SkipWhiteSpace(text, position);
    }
    return driverFirst;
}

void ConnectionSettingParser::ParseConnectionString(const orvex_wstring& in_connectionString, SettingMap& io_settings)
{
    if (in_connectionString.IsNull())
    {
        ThrowParseError();
    }
    SafeRegex regExp(s_browsePattern, 0);
    regExp.SetText(in_connectionString);
    const int length = in_connectionString.GetLength();
    // Every pair needs an "=": text after the last one holds no pair, and passing over it one
    // code unit at a time would take time quadratic in its length.
    const int lastSeparator = in_connectionString.FindLast(KEYVALUE_SEPARATOR_STR, 0);
    int position = 0;
    while (position < length && position <= lastSeparator)
    {
        if (!regExp.Find(position))
        {
            ThrowParseError();
        }
        // The pair part of the pattern is optional, so a match can hold just separators or nothing
        // at all.
        if (regExp.HasGroup(BCRP_PAIR_GROUP))
        {
            ReadBrowseSetting(regExp, io_settings);
        }
        const int end = regExp.GetGroupEnd(0);
        ORVEX_ASSERT_THROW(end >= 0);
        // Passes over the ";" that ended the pair. After an empty match the added one is what
        // moves the search on; without it the loop would not end.
        position = end + 1;
    }
}

// Writes the pairs in map order, except that the DRIVER or DSN pair, as in_driverFirst says, is
// moved to the front. With DSN "x", UID "a;b" and in_driverFirst false the result is
// "DSN=x;UID={a;b};". When that key is missing, map order stands.
orvex_wstring ConnectionSettingParser::BuildConnectionString(const ValueMap& in_settings, bool in_driverFirst)
{
    const orvex_wstring& firstKey = in_driverFirst ? DRIVER_STR : DSN_STR;
    std::string first;
    std::string rest;
    bool firstFound = false;
    for (const ValueMap::value_type& entry : in_settings)
    {
        const bool isFirst = !firstFound && KeysEqual(in_settings, entry.first, firstKey);
        std::string& out = isFirst ? first : rest;
        firstFound = firstFound || isFirst;
        out += entry.first.GetAsAnsiString(ENC_UTF8);
        out += '=';
        out += FormatAttrValue(entry.second.GetWStringValue()).GetAsAnsiString(ENC_UTF8);
        out += ';';
    }
    return FromUTF8(first + rest);
}

orvex_wstring ConnectionSettingParser::BuildConnectionString(const SettingMap& in_settings)
{
    std::string out;
    for (const SettingMap::value_type& entry : in_settings)
    {
        const ConnectionSetting& setting = entry.second;
        if (setting.IsOptional())
        {
            out += '*';
        }
        out += entry.first.GetAsAnsiString(ENC_UTF8);
        orvex_wstring label;
        setting.GetLabel(label);
        if (!label.IsNull() && !label.IsEmpty())
        {
            out += ':';
            out += label.GetAsAnsiString(ENC_UTF8);
        }
        out += '=';
        const std::vector<Variant>& values = setting.GetValues();
        // One value can be written bare; none or several go into braces, so a setting without
        // values comes out as "{}".
        if (1 == values.size())
        {
            // A value that would end the pair early or read as a list is braced.
            const std::string value = values[0].GetStringValue();
            // A comma does not call for braces: ReadBrowseSetting splits only braced text, so a
            // bare "a,b" stays one value.
            if (std::string::npos != value.find_first_of(";}") || (!value.empty() && '{' == value[0]))
            {
                AppendBraced(out, value);
            }
            else
            {
                out += value;
            }
        }
        else
        {
            std::string list;
            for (std::size_t i = 0; i < values.size(); ++i)
            {
                if (i)
                {
                    list += ',';
                }
                list += values[i].GetStringValue();
            }
            AppendBraced(out, list);
        }
        out += ';';
    }
    return FromUTF8(out);
}

// Braces the value if it holds a special character or has white space at either end. Without them
// ParseConnectionString would pass over the leading space of " x" and return "x". "a}b" comes out
// as "{a}}b}", and an empty value stays empty.
orvex_wstring ConnectionSettingParser::FormatAttrValue(const orvex_wstring& in_value)
{
    std::string text = in_value.GetAsAnsiString(ENC_UTF8);
    const bool needsBraces = std::string::npos != text.find_first_of(s_specialChars) ||
        (!text.empty() && (IsWhiteSpace(text.front()) || IsWhiteSpace(text.back())));
    if (needsBraces)
    {
        std::string braced;
        AppendBraced(braced, text);
        return FromUTF8(braced);
    }
    return FromUTF8(text);
}

}}
