#pragma once

#include "Support/orvex_wstring.h"

#include <memory>

namespace Orvex {
namespace DriverSupport {

// Carried in the TLS settings for the native certificate store; nothing here fills or reads it.
struct DSSSLWinHttpRetryInfo
{
    DSSSLWinHttpRetryInfo() : m_retry(false) {}

    Support::orvex_wstring m_text;
    std::shared_ptr<void> m_handle;
    bool m_retry;
};

} // namespace DriverSupport
} // namespace Orvex
