#include "Support/ICUUtils.h"

#include <map>
#include <vector>
#include <new>

#include <unicode/ucnv.h>
#include <unicode/utypes.h>

#include "Support/ComponentId.h"
#include "Support/DiagState.h"
#include "Support/EncodingInfo.h"
#include "Support/ErrorException.h"
#include "Support/OrvexAbort.h"
#include "Support/OrvexThrow.h"
#include "Support/SupportException.h"
#include "Support/SupportError.h"
#include "orvextools/trace.h"

namespace Orvex { namespace Support {

const char* const ICUUtils::s_encodings[ENC_COUNT] = {
#define ORVEX_ENCODING_NAME(num, name, icu, units, ascii) icu,
    ORVEX_ENCODING_LIST(ORVEX_ENCODING_NAME)
#undef ORVEX_ENCODING_NAME
};

namespace {

#define ORVEX_ENCODING_CHECK(num, name, icu, units, ascii) static_assert(num == name, "encoding list out of order");
ORVEX_ENCODING_LIST(ORVEX_ENCODING_CHECK)
#undef ORVEX_ENCODING_CHECK

char AsciiLower(char in_c)
{
    return ('A' <= in_c && in_c <= 'Z') ? static_cast<char>(in_c - 'A' + 'a') : in_c;
}

struct AsciiCaseInsensitiveLess
{
    bool operator()(const std::string& in_a, const std::string& in_b) const
    {
        const std::size_t n = std::min(in_a.size(), in_b.size());
        for (std::size_t i = 0; i < n; ++i)
        {
            const unsigned char a = static_cast<unsigned char>(AsciiLower(in_a[i]));
            const unsigned char b = static_cast<unsigned char>(AsciiLower(in_b[i]));
            if (a != b)
            {
                return a < b;
            }
        }
        return in_a.size() < in_b.size();
    }
};

typedef std::map<std::string, EncodingType, AsciiCaseInsensitiveLess> NameMap;

const NameMap& GetNameMap()
{
    static const NameMap s_map = [] {
        NameMap map;
        for (int i = 0; i < ENC_COUNT; ++i)
        {
            map.emplace(ICUUtils::s_encodings[i], static_cast<EncodingType>(i));
        }
        static const struct { const char* m_alias; EncodingType m_encoding; } s_aliases[] = {
            { "ISO-2022-JP-1", ENC_ISO_2022_JP_1 },
            { "JIS_Encoding", ENC_ISO_2022_JP_1 },
            { "SHIFT-JIS", ENC_SJIS },
            { "ISO-646-IRV", ENC_ISO_646_IRV },
            { "ISO-2022-KR", ENC_ISO_2022_KR },
            { "ISO-2022-JP", ENC_ISO_2022_JP },
            { "ISO-2022-JP-2", ENC_ISO_2022_JP_2 },
            { "TIS-620", ENC_WINDOWS_874 },
            { "WINDOWS-949", ENC_WINDOWS_949_2000 },
            { "IBM-1363", ENC_IBM_1363_P11B_1998 },
            { "WINDOWS-936", ENC_WINDOWS_936_2000 },
            { "WINDOWS-950", ENC_WINDOWS_950_2000 },
        };
        for (const auto& alias : s_aliases)
        {
            map.emplace(alias.m_alias, alias.m_encoding);
        }
        return map;
    }();
    return s_map;
}

bool LookUp(const std::string& in_name, EncodingType& out_encoding)
{
    const NameMap& map = GetNameMap();
    NameMap::const_iterator it = map.find(in_name);
    if (it == map.end())
    {
        ORVEX_TRACE(1, "Unrecognized converter name '%s'", in_name.c_str());
        return false;
    }
    out_encoding = it->second;
    return true;
}

}

const char* ICUUtils::GetEncoding(EncodingType in_encType)
{
    ORVEX_ASSERT_THROW(ENC_MAX >= in_encType);
    ORVEX_ASSERT_THROW(0 <= in_encType);
    return s_encodings[in_encType];
}

EncodingType ICUUtils::GetEncodingEnum(const std::string& in_name)
{
    EncodingType encoding = ENC_INVALID;
    if (LookUp(in_name, encoding))
    {
        return encoding;
    }

    UErrorCode status = U_ZERO_ERROR;
    const uint16_t count = ucnv_countAliases(in_name.c_str(), &status);
    if (U_SUCCESS(status))
    {
        for (uint16_t i = 0; i < count; ++i)
        {
            status = U_ZERO_ERROR;
            const char* alias = ucnv_getAlias(in_name.c_str(), i, &status);
            if (U_FAILURE(status) || !alias)
            {
                ORVEX_TRACE(1, "ucnv_getAlias(\"%s\", %u) failed: %s", in_name.c_str(), static_cast<unsigned>(i),
                    u_errorName(status));
                ORVEX_THROW(ErrorException(DIAG_GENERAL_ERROR, SUPPORT_ERROR, orvex_wstring("EncodingNotRecog")));
            }
            if (LookUp(alias, encoding))
            {
                ORVEX_TRACE(1, "Found alias \"%s\"/%s", alias, s_encodings[encoding]);
                return encoding;
            }
        }
    }
    ORVEX_TRACE(1, "'%s' not recognized", in_name.c_str());
    ORVEX_THROW(ErrorException(DIAG_GENERAL_ERROR, SUPPORT_ERROR, orvex_wstring("EncodingNotRecog")));
}

EncodingType ICUUtils::GetDefaultAnsiEncoding()
{
    const char* name = ucnv_getDefaultName();
    ORVEX_TRACE(1, "ucnv_getDefaultName()=%s", name ? name : "");
    return GetEncodingEnum(name ? name : "");
}

void ICUUtils::CheckStatus(const char* in_function, UErrorCode in_status)
{
    if (U_ZERO_ERROR == in_status)
    {
        return;
    }
    if (U_MEMORY_ALLOCATION_ERROR == in_status)
    {
        ORVEX_THROW(std::bad_alloc());
    }
    if (U_FAILURE(in_status))
    {
        ThrowError(in_function, u_errorName(in_status));
    }
    ORVEX_TRACE(3, "%s() => %s", in_function, u_errorName(in_status));
}

void ICUUtils::ThrowError(const char* in_function, const char* in_text)
{
    std::vector<orvex_wstring> parameters;
    parameters.emplace_back(in_function);
    parameters.emplace_back(in_text);
    ORVEX_THROW(SupportException(SupportError(OV_ERR_ICU), parameters));
}

}}
