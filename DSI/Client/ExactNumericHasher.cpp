#include "DSI/ExactNumericHasher.h"

#include "Support/OrvexAbort.h"
#include "Support/TypedDataWrapper/TDWExactNumericType.h"

namespace Orvex {
namespace DSI {

std::uint64_t ExactNumericHasher::Hash(const unsigned char* in_buffer, std::uint32_t in_length)
{
    ORVEX_ASSERT_THROW(!in_buffer || (in_length == sizeof(Support::TDWExactNumericType)));
    if (!in_buffer)
    {
        return m_seed;
    }
    return reinterpret_cast<const Support::TDWExactNumericType*>(in_buffer)->Hash(m_seed);
}

} // namespace DSI
} // namespace Orvex
