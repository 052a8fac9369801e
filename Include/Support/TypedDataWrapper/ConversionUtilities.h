// Helpers around conversions: posting a converter's result, and writing a wide string into a
// character holder.
#ifndef ORVEX_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONUTILITIES_H
#define ORVEX_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONUTILITIES_H

#include <cstdint>

#include "Support/orvex_wstring.h"

namespace Orvex { namespace Support {

class ConversionResult;
class IWarningListener;
class SqlData;

class ConversionUtilities
{
public:
    ConversionUtilities() = delete;

    // Check with throwing on: a warning goes to the listener, an error is thrown. Both pointers
    // must be present (assertion).
    static bool CheckConversionResultUnsafe(
        IWarningListener* in_warningListener,
        const ConversionResult* in_conversionResult,
        std::int16_t in_column,
        std::int32_t in_row);

    // Writes the text into a character or wide-character holder with an owned buffer, in the
    // holder's encoding; a null string makes the holder NULL.
    static void ConvertWStringToSqlData(const orvex_wstring& in_text, SqlData& io_data);

    // Process-wide switches of the value conversions, written once by the ODBC driver's
    // start-up before any handle exists and read without locks afterwards.
    static bool s_keepNumstringLeadingZero;
    static bool s_numstringTruncateZero;
    static bool s_padIntervalLeadingField;
    static bool s_keepZeroTimestampFraction;
    static bool s_keepZeroTimeFraction;
};

}} // namespace Orvex::Support

#endif
