// Trims in place for encodings whose blank and tab are one fixed code unit of type T; the values
// are those of a unit read as a little-endian number. Stateless.
#ifndef ORVEX_SUPPORT_INPLACERIGHTTRIMMER_H
#define ORVEX_SUPPORT_INPLACERIGHTTRIMMER_H

#include <cstddef>

#include "Support/RightTrimmer.h"

namespace Orvex { namespace Support {

template <class T, T Space, T Tab>
class InplaceRightTrimmer : public RightTrimmer
{
public:
    // Only whole code units count; bytes of a partial unit at the end are left out.
    TrimResult RightTrim(const unsigned char* in_bytes, std::uint32_t in_length) override
    {
        if (!in_bytes)
        {
            return TrimResult(nullptr, 0);
        }
        std::uint32_t units = in_length / sizeof(T);
        while (units > 0)
        {
            const T unit = ReadUnit(in_bytes + static_cast<std::size_t>(units - 1) * sizeof(T));
            if (unit != Space && unit != Tab)
            {
                break;
            }
            --units;
        }
        return TrimResult(in_bytes, static_cast<std::uint32_t>(units * sizeof(T)));
    }

private:
    static T ReadUnit(const unsigned char* in_unit)
    {
        T value = 0;
        for (std::size_t i = sizeof(T); i > 0; --i)
        {
            value = static_cast<T>((value << 8) | in_unit[i - 1]);
        }
        return value;
    }
};

}}

#endif
