// Per-connection state shared with the statements: the session id, the session switch of the
// settings and the lock that guards the session id.
#pragma once

#include "Support/CriticalSection.h"

#include <string>

namespace Orvex {
namespace Vantu {

struct VantuConnectionContext
{
    explicit VantuConnectionContext(const bool* in_enableSession) : m_enableSession(in_enableSession) {}

    std::string m_sessionId;
    const bool* m_enableSession;
    Support::CriticalSection m_criticalSection;
};

} // namespace Vantu
} // namespace Orvex
