/*
 * Maps a RapidJSON parse error number to a fixed name; the enum overload converts its code and
 * forwards to the integer one, which does the lookup.
 */
#pragma once

// The names of the JSON parser's error codes, used as texts and message parameters.

#include "Support/orvex_wstring.h"

#include <rapidjson/error/error.h>

namespace Orvex {
namespace DriverSupport {
namespace {

inline Support::orvex_wstring GetRapidJsonErrorAsWString(int in_code)
{
    // The position in this array is the numeric value of rapidjson::ParseErrorCode, so the entries
    // must keep the order of that enum.
    static const char* const s_names[] = {
        "DSkParseErrorNone",
        "DSkParseErrorDocumentEmpty",
        "DSkParseErrorDocumentRootNotSingular",
        "DSkParseErrorValueInvalid",
        "DSkParseErrorObjectMissName",
        "DSkParseErrorObjectMissColon",
        "DSkParseErrorObjectMissCommaOrCurlyBracket",
        "DSkParseErrorArrayMissCommaOrSquareBracket",
        "DSkParseErrorStringUnicodeEscapeInvalidHex",
        "DSkParseErrorStringUnicodeSurrogateInvalid",
        "DSkParseErrorStringEscapeInvalid",
        "DSkParseErrorStringMissQuotationMark",
        "DSkParseErrorStringInvalidEncoding",
        "DSkParseErrorNumberTooBig",
        "DSkParseErrorNumberMissFraction",
        "DSkParseErrorNumberMissExponent",
        "DSkParseErrorTermination",
        "DSkParseErrorUnspecificSyntaxError"};
    const int count = static_cast<int>(sizeof(s_names) / sizeof(s_names[0]));
    // Codes 1 to 17 pick their own entry, so 3 gives DSkParseErrorValueInvalid; 0, negative
    // numbers and 18 or more give entry 0, which keeps the index inside the array.
    return Support::orvex_wstring(s_names[(in_code > 0 && in_code < count) ? in_code : 0]);
}

inline Support::orvex_wstring GetRapidJsonErrorAsWString(rapidjson::ParseErrorCode in_code)
{
    return GetRapidJsonErrorAsWString(static_cast<int>(in_code));
}

} // namespace
} // namespace DriverSupport
} // namespace Orvex
