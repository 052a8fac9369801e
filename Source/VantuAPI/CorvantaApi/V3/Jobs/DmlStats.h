// Per-operation DML row counts as the service sends them; an empty text is an absent member.
#pragma once

#include <string>

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {
namespace V3 {

struct DmlStats
{
    std::string m_deletedRowCount;
    std::string m_insertedRowCount;
    std::string m_updatedRowCount;
};

} // namespace V3
} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
