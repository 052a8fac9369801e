// Kerberos credentials: the process user's own (initiating side) or a peer's proven identity.
#ifndef ORVEX_SUPPORT_ICREDENTIALS_H
#define ORVEX_SUPPORT_ICREDENTIALS_H

#include "Support/AutoPtr.h"
#include "Support/GSSAPIWrapper.h"
#include "Support/orvex_wstring.h"

namespace Orvex { namespace Support {

class ISecurityContext;

class ICredentials
{
public:
    // An action run under the credentials' identity.
    class PrivilegedAction
    {
    public:
        virtual ~PrivilegedAction() {}
        virtual void* Run() = 0;
    };

    virtual ~ICredentials() {}

    // The initiating side of an exchange with the target service (its whole principal name).
    virtual AutoPtr<ISecurityContext> GetSecurityContext(const orvex_wstring& in_target) = 0;
    virtual AutoPtr<ISecurityContext> GetSecurityContext(
        const orvex_wstring& in_user,
        const orvex_wstring& in_target) = 0;

    // The principal's name.
    virtual orvex_wstring GetName() = 0;

    // Runs the action and returns what it returns.
    virtual void* ExecuteAs(PrivilegedAction& in_action) = 0;

    // The library's credential handle of the default principal, or of the named one.
    virtual gss_cred_id_t GetCredentialHandle() = 0;
    virtual gss_cred_id_t GetCredentialHandle(const orvex_wstring& in_user) = 0;
};

}} // namespace Orvex::Support

#endif
