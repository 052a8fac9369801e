// The process-wide security object. Making it loads nothing: the system's security library is
// opened only when a credential is first used.
#ifndef ORVEX_SUPPORT_ORVEXSECURITY_H
#define ORVEX_SUPPORT_ORVEXSECURITY_H

#include "Support/AutoPtr.h"

namespace Orvex { namespace Support {

class ICredentialFactory;
class ILogger;

class OrvexSecurity
{
public:
    OrvexSecurity();
    ~OrvexSecurity();

    OrvexSecurity(const OrvexSecurity&) = delete;
    OrvexSecurity& operator=(const OrvexSecurity&) = delete;

    // A new credential factory logging to the logger (may be null), owned by the caller. This
    // build has no Kerberos binding: the call raises the invalid-operation error.
    AutoPtr<ICredentialFactory> CreateCredentialFactory(ILogger* in_logger);
};

}} // namespace Orvex::Support

#endif
