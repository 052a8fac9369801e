// The logged form of a session id: its first characters only, since the id lets other jobs join
// the session.
#pragma once

#include <string>

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {
namespace V3 {

inline std::string SessionIdForLog(const std::string& in_sessionId)
{
    const std::string::size_type SHOWN = 6;
    return (in_sessionId.size() <= SHOWN) ? std::string(in_sessionId.size(), '*')
                                          : in_sessionId.substr(0, SHOWN) + "...";
}

} // namespace V3
} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
