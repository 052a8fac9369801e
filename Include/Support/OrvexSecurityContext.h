// The initiating side of one exchange with a named target service.
#ifndef ORVEX_SUPPORT_ORVEXSECURITYCONTEXT_H
#define ORVEX_SUPPORT_ORVEXSECURITYCONTEXT_H

#include "Support/GSSAPIWrapper.h"
#include "Support/ISecurityContext.h"

namespace Orvex { namespace Support {

class ILogger;

class OrvexSecurityContext : public ISecurityContext
{
public:
    // The credential handle is not owned: its credentials must outlive the context. Raises
    // OV_ERR_IS_AUTH_FAILED when the library refuses the target name.
    OrvexSecurityContext(
        ILogger* in_logger,
        GSSAPIWrapper* in_binding,
        gss_cred_id_t in_credential,
        const orvex_wstring& in_target);
    ~OrvexSecurityContext() override;

    AutoArrayPtr<unsigned char> GetToken() override;
    AutoArrayPtr<unsigned char> UpdateToken(AutoArrayPtr<unsigned char> in_token) override;
    void SetRequestMutualAuthentication(bool in_request) override;
    bool GetRequestMutualAuthentication() override { return m_requestMutualAuthentication; }
    void SetRequestDelegation(bool in_request) override;
    bool GetRequestDelegation() override { return m_requestDelegation; }

private:
    ILogger* m_logger;
    GSSAPIWrapper* m_binding;
    gss_cred_id_t m_credential;
    gss_name_t m_target;
    gss_ctx_id_t m_context;
    bool m_requestMutualAuthentication;
    bool m_requestDelegation;
};

}} // namespace Orvex::Support

#endif
