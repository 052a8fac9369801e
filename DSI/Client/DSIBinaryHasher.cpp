#include "DSI/DSIBinaryHasher.h"

#include "Support/TypedDataWrapper/TDWHash.h"

namespace Orvex {
namespace DSI {

std::uint64_t DSIBinaryHasher::Hash(const unsigned char* in_buffer, std::uint32_t in_length)
{
    if (!in_buffer)
    {
        return m_seed;
    }
    return Support::TDWHash::Murmur3Low64(in_buffer, in_length, m_seed);
}

} // namespace DSI
} // namespace Orvex
