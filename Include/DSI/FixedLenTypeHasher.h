#pragma once

#include "DSI/DSIBinaryHasher.h"
#include "Support/OrvexAbort.h"

namespace Orvex {
namespace DSI {

// Hashes one fixed-size value structure (dates, times, intervals, GUIDs) with its own Hash.
template <class TDWTypeClass>
class FixedLenTypeHasher : public DSIBinaryHasher
{
public:
    // A non-null value of another length fails an assertion; a null one gives the seed.
    std::uint64_t Hash(const unsigned char* in_buffer, std::uint32_t in_length) override
    {
        ORVEX_ASSERT_THROW(!in_buffer || (in_length == sizeof(TDWTypeClass)));
        if (!in_buffer)
        {
            return m_seed;
        }
        return reinterpret_cast<const TDWTypeClass*>(in_buffer)->Hash(in_buffer, m_seed);
    }
};

} // namespace DSI
} // namespace Orvex
