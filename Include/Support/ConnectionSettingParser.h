// Reading and writing ODBC connection strings ("KEY=value;..." with braced values in which "}}"
// stands for "}") and browse-connect strings ("[*]KEY[:Label]=value-or-{list};...").
//
// Connection strings carry passwords: nothing here puts their text into exceptions or the trace.
#ifndef ORVEX_SUPPORT_CONNECTIONSETTINGPARSER_H
#define ORVEX_SUPPORT_CONNECTIONSETTINGPARSER_H

#include <map>

#include "Support/ConnectionSetting.h"
#include "Support/Variant.h"
#include "Support/orvex_wstring.h"

namespace Orvex { namespace Support {

class ConnectionSettingParser
{
public:
    // Keys match without regard to case, by locale-independent rules.
    typedef std::map<orvex_wstring, Variant, orvex_wstring::CaseInsensitiveComparator> ValueMap;
    typedef std::map<orvex_wstring, ConnectionSetting, orvex_wstring::CaseInsensitiveComparator> SettingMap;

    static const orvex_wstring OPTIONAL_MARKER_STR;      // "*"
    static const orvex_wstring LABEL_SEPARATOR_STR;      // ":"
    static const orvex_wstring OPEN_BRACE_STR;           // "{"
    static const orvex_wstring CLOSE_BRACE_STR;          // "}"
    static const orvex_wstring ESCAPED_CLOSE_BRACE_STR;  // "}}"
    static const orvex_wstring KEYVALUE_SEPARATOR_STR;   // "="
    static const orvex_wstring LIST_SEPARATOR_STR;       // ","
    static const orvex_wstring KEYVALUE_TERMINATOR_STR;  // ";"
    static const orvex_wstring REQ_INDICATOR;            // "?": a value to be asked for
    static const orvex_wstring DRIVER_STR;               // "DRIVER"
    static const orvex_wstring DSN_STR;                  // "DSN"

    // Reads a connection string. For each key not yet in io_settings, io_settings gets the value
    // without braces and with "}}" undone, io_rawSettings the value exactly as written; the first
    // occurrence of a key wins. True when the first of "DRIVER" and "DSN" met is "DRIVER".
    // Malformed text raises SupportException "InvalidConnStr"; the pairs read before it stay.
    static bool ParseConnectionString(
        const orvex_wstring& in_connectionString,
        ValueMap& io_settings,
        ValueMap& io_rawSettings);

    // Reads a browse-connect string into setting records (keys upper-cased). A key given twice
    // raises "InvalidConnStr".
    static void ParseConnectionString(const orvex_wstring& in_connectionString, SettingMap& io_settings);

    // Writes "KEY=value;" for every entry in map order, the "DRIVER" (in_driverFirst) or the "DSN"
    // entry first. Every value goes through FormatAttrValue, so the map must hold plain values
    // (as the settings map of ParseConnectionString does), never braced text.
    static orvex_wstring BuildConnectionString(const ValueMap& in_settings, bool in_driverFirst);

    // Writes a browse-connect string: "[*]KEY[:Label]=value;" or "...={a,b};" for every entry.
    static orvex_wstring BuildConnectionString(const SettingMap& in_settings);

    // The value made safe for a connection string: "}" doubled, and the whole value braced when it
    // holds any of ! ( ) * , ; = ? @ [ ] { } or begins or ends with white space.
    static orvex_wstring FormatAttrValue(const orvex_wstring& in_value);
};

}}

#endif
