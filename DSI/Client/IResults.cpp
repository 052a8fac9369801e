#include "DSI/IResults.h"

namespace Orvex {
namespace DSI {

bool IResults::GetSourceParameterSet(std::uint32_t&) const
{
    return false;
}

} // namespace DSI
} // namespace Orvex
