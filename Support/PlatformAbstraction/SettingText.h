// Readings of setting texts shared by the setting reader's files (internal).
#ifndef ORVEX_SUPPORT_SETTINGTEXT_H
#define ORVEX_SUPPORT_SETTINGTEXT_H

#include <string>
#include <strings.h>

namespace Orvex { namespace Support { namespace Impl {

// The boolean reading of a setting text, the rule of Variant::StringToBool: false for the empty
// text, "false" and "no" in any letter case and the single characters 0, N, n, F and f; true for
// every other text. (Kept here until the value layer's Variant is available.)
inline bool SettingTextToBool(const std::string& in_text)
{
    if (in_text.empty() || 0 == strcasecmp(in_text.c_str(), "false") || 0 == strcasecmp(in_text.c_str(), "no"))
    {
        return false;
    }
    if (1 == in_text.size())
    {
        switch (in_text[0])
        {
            case '0':
            case 'N':
            case 'n':
            case 'F':
            case 'f':
                return false;
            default:
                break;
        }
    }
    return true;
}

}}}

#endif
