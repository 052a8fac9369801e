// GUID in the layout of the ODBC GUID structure, followed by a validity flag.
#ifndef ORVEX_SUPPORT_TYPEDDATAWRAPPER_TDWGUID_H
#define ORVEX_SUPPORT_TYPEDDATAWRAPPER_TDWGUID_H

#include <cstdint>
#include <string>

#include "Support/orvex_wstring.h"

namespace Orvex { namespace Support {

class TDWGuid
{
public:
    static const unsigned int TEXT_LENGTH = 36;
    static const std::uint32_t SORTKEY_LENGTH = 16;

    // All zero, not valid.
    TDWGuid() : Data1(0), Data2(0), Data3(0), Data4(), m_isValid(false) {}
    // Copies the bytes and the validity flag.
    TDWGuid(const TDWGuid& in_other) = default;
    TDWGuid& operator=(const TDWGuid& in_other) = default;
    // Valid.
    TDWGuid(std::uint32_t in_data1, std::uint16_t in_data2, std::uint16_t in_data3, const std::uint8_t* in_data4);
    // From a key of GetSortKey; valid.
    TDWGuid(const unsigned char* in_sortkeyBuffer, std::uint32_t in_length, bool in_unused);
    // Text: blanks trimmed, optional braces, 36 characters with dashes at 8, 13, 18 and 23.
    TDWGuid(const char* in_text, bool in_throwOnError);
    TDWGuid(const char* in_text, std::uint32_t in_length, bool in_throwOnError);
    TDWGuid(const std::string& in_text, bool in_throwOnError);
    TDWGuid(const orvex_wstring& in_text, bool in_throwOnError);

    // Bad text raises OV_ERR_INVALID_GUID_VALUE with the flag set, else clears the validity flag.
    void Set(const char* in_text, std::uint32_t in_length, bool in_throwOnError);
    void Set(const char* in_text, bool in_throwOnError);
    void Set(const std::string& in_text, bool in_throwOnError);
    void Set(const orvex_wstring& in_text, bool in_throwOnError);

    bool IsValid() const { return m_isValid; }

    // The 36 characters "XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX" in upper-case hexadecimal, the
    // numbers most significant digit first, Data4 in byte order; a zero byte after them when
    // in_terminate is set. The validity flag is not consulted.
    void ToCharArray(char* in_target, bool in_terminate) const;
    void ToCharArray(char* in_target, std::uint32_t& out_length) const;
    // A new array of 37 characters owned by the caller (delete[]).
    char* ToCharArray(std::uint32_t& out_length) const;
    std::string ToString() const;

    // Equal: the sixteen bytes and the flag.
    bool operator==(const TDWGuid& in_other) const;
    bool operator!=(const TDWGuid& in_other) const { return !(*this == in_other); }
    bool operator<(const TDWGuid& in_other) const;
    bool operator>(const TDWGuid& in_other) const { return in_other < *this; }
    bool operator<=(const TDWGuid& in_other) const { return (*this == in_other) || (*this < in_other); }
    bool operator>=(const TDWGuid& in_other) const { return (*this == in_other) || (*this > in_other); }

    std::uint32_t GetSortKey(unsigned char* io_buffer, std::uint32_t in_length) const;
    // Over the sixteen GUID bytes at in_data; a null address gives the seed.
    std::uint64_t Hash(const unsigned char* in_data, std::uint32_t in_seed) const;

    std::uint32_t Data1;
    std::uint16_t Data2;
    std::uint16_t Data3;
    std::uint8_t Data4[8];

private:
    bool m_isValid;
};

static_assert(sizeof(TDWGuid) == 20, "16 GUID bytes, the flag and padding");

}} // namespace Orvex::Support

#endif
