// GUID in the layout of the ODBC GUID structure, followed by a validity flag.
#ifndef ORVEX_SUPPORT_TYPEDDATAWRAPPER_TDWGUID_H
#define ORVEX_SUPPORT_TYPEDDATAWRAPPER_TDWGUID_H

#include <cstdint>
#include <string>

namespace Orvex { namespace Support {

class TDWGuid
{
public:
    // All zero, not valid.
    TDWGuid() : Data1(0), Data2(0), Data3(0), Data4(), m_isValid(false) {}

    static const unsigned int TEXT_LENGTH = 36;

    // The 36 characters "XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX" in upper-case hexadecimal, the
    // numbers most significant digit first, Data4 in byte order; a zero byte after them when
    // in_terminate is set. The validity flag is not consulted.
    void ToCharArray(char* in_target, bool in_terminate) const;
    std::string ToString() const;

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
