// The process-wide security object: it owns the GSS-API binding and makes credential factories.
// Making it loads nothing: the library is opened only when a credential is first used.
#ifndef ORVEX_SUPPORT_ORVEXSECURITY_H
#define ORVEX_SUPPORT_ORVEXSECURITY_H

#include "Support/AutoPtr.h"

namespace Orvex { namespace Support {

class GSSAPIWrapper;
class ICredentialFactory;
class ILogger;

class OrvexSecurity
{
public:
    OrvexSecurity();
    ~OrvexSecurity();

    OrvexSecurity(const OrvexSecurity&) = delete;
    OrvexSecurity& operator=(const OrvexSecurity&) = delete;

    // A new credential factory logging to the logger (may be null), owned by the caller.
    AutoPtr<ICredentialFactory> CreateCredentialFactory(ILogger* in_logger);

    // The binding the factories share.
    GSSAPIWrapper& GetBinding() { return *m_binding; }

private:
    AutoPtr<GSSAPIWrapper> m_binding;
};

}} // namespace Orvex::Support

#endif
