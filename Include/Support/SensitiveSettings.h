// Which settings hold secrets. Their values never reach a trace line or a log record in clear:
// writers show SensitiveSettings::MASK in their place.
#ifndef ORVEX_SUPPORT_SENSITIVESETTINGS_H
#define ORVEX_SUPPORT_SENSITIVESETTINGS_H

#include <string>

#include "Support/orvex_wstring.h"

namespace Orvex { namespace Support {

class SensitiveSettings
{
public:
    // "***".
    static const char* const MASK;

    // True when the key, ignoring ASCII case, contains "PWD", "PASSWORD", "SECRET", "TOKEN" or
    // "KEY", or equals a key marked with MarkSensitive.
    static bool IsSensitive(const std::string& in_key);
    static bool IsSensitive(const orvex_wstring& in_key);

    // Marks one more key (compared whole, ignoring ASCII case) as secret. Thread-safe.
    static void MarkSensitive(const std::string& in_key);

    // The value as it may be written next to its key: MASK for a secret key, else the value.
    static const std::string& ForDisplay(const std::string& in_key, const std::string& in_value);
};

}}

#endif
