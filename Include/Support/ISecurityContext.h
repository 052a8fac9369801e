// The initiating side of one security-context exchange with a named service.
#ifndef ORVEX_SUPPORT_ISECURITYCONTEXT_H
#define ORVEX_SUPPORT_ISECURITYCONTEXT_H

#include "Support/AutoArrayPtr.h"

namespace Orvex { namespace Support {

class ISecurityContext
{
public:
    virtual ~ISecurityContext() {}

    // The first token for the peer.
    virtual AutoArrayPtr<unsigned char> GetToken() = 0;

    // One step with the peer's token: the next token for the peer, empty once the exchange is
    // complete.
    virtual AutoArrayPtr<unsigned char> UpdateToken(AutoArrayPtr<unsigned char> in_token) = 0;

    // The request flags; refused once a step has made the context.
    virtual void SetRequestMutualAuthentication(bool in_request) = 0;
    virtual bool GetRequestMutualAuthentication() = 0;
    virtual void SetRequestDelegation(bool in_request) = 0;
    virtual bool GetRequestDelegation() = 0;
};

}} // namespace Orvex::Support

#endif
