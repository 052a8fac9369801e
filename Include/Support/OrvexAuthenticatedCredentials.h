// The identity of a peer that the accepting side has authenticated: it tells the peer's name and
// refuses everything else.
#ifndef ORVEX_SUPPORT_ORVEXAUTHENTICATEDCREDENTIALS_H
#define ORVEX_SUPPORT_ORVEXAUTHENTICATEDCREDENTIALS_H

#include "Support/OrvexCredentials.h"

namespace Orvex { namespace Support {

class OrvexAuthenticatedCredentials : public OrvexCredentials
{
public:
    // Takes ownership of the established context.
    OrvexAuthenticatedCredentials(ILogger* in_logger, GSSAPIWrapper* in_binding, gss_ctx_id_t in_context);
    ~OrvexAuthenticatedCredentials() override;

    AutoPtr<ISecurityContext> GetSecurityContext(const orvex_wstring& in_target) override;
    AutoPtr<ISecurityContext> GetSecurityContext(const orvex_wstring& in_user, const orvex_wstring& in_target) override;
    // The initiator's name.
    orvex_wstring GetName() override;
    void* ExecuteAs(PrivilegedAction& in_action) override;
    gss_cred_id_t GetCredentialHandle() override;
    gss_cred_id_t GetCredentialHandle(const orvex_wstring& in_user) override;

private:
    gss_ctx_id_t m_context;
};

}} // namespace Orvex::Support

#endif
