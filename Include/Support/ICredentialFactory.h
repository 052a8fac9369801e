// Hands out Kerberos credentials: the process user's own, or those a peer proves in a token
// exchange.
#ifndef ORVEX_SUPPORT_ICREDENTIALFACTORY_H
#define ORVEX_SUPPORT_ICREDENTIALFACTORY_H

#include "Support/AutoArrayPtr.h"
#include "Support/AutoPtr.h"

namespace Orvex { namespace Support {

class ICredentials;

class ICredentialFactory
{
public:
    virtual ~ICredentialFactory() {}

    // New credentials of the process user for the initiating side, owned by the caller.
    virtual AutoPtr<ICredentials> GetLocalCredentials() = 0;

    // One accepting step: null while the exchange needs more tokens, the peer's credentials once
    // it is complete; the output token holds the answer for the peer or is empty.
    virtual AutoPtr<ICredentials> GetAuthenticatedCredentials(
        AutoArrayPtr<unsigned char> in_inputToken,
        AutoArrayPtr<unsigned char>& out_outputToken) = 0;
};

}} // namespace Orvex::Support

#endif
