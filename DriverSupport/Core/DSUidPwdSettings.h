#pragma once

#include <string>

namespace Orvex {
namespace DriverSupport {

// A user name and a password (decrypted), both UTF-8; empty when none was read.
struct DSUidPwdSettings
{
    std::string m_uid;
    std::string m_pwd;
};

} // namespace DriverSupport
} // namespace Orvex
