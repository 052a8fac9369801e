// Environment variables that choose files (the configuration file, the home directory): in a
// set-user-id or set-group-id host they are not taken from the caller's environment (internal).
#ifndef ORVEX_SUPPORT_SECUREENVIRONMENT_H
#define ORVEX_SUPPORT_SECUREENVIRONMENT_H

#include <cstdlib>
#include <string>

namespace Orvex { namespace Support { namespace Impl {

// False when the variable is unset (or withheld from a privileged process).
inline bool ReadSecureEnvironment(const char* in_name, std::string& out_value)
{
    const char* value = secure_getenv(in_name);
    if (!value)
    {
        return false;
    }
    out_value.assign(value);
    return true;
}

}}}

#endif
