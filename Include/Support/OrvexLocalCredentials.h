// Credentials of the process user (the library's default principal) or of named principals,
// each acquired on first use and kept until destruction.
#ifndef ORVEX_SUPPORT_ORVEXLOCALCREDENTIALS_H
#define ORVEX_SUPPORT_ORVEXLOCALCREDENTIALS_H

#include "Support/OrvexCredentials.h"

#include <map>

namespace Orvex { namespace Support {

class OrvexLocalCredentials : public OrvexCredentials
{
public:
    // In acceptor mode the credentials accept, otherwise they initiate. Acquires nothing.
    OrvexLocalCredentials(ILogger* in_logger, GSSAPIWrapper* in_binding, bool in_acceptor);
    ~OrvexLocalCredentials() override;

    AutoPtr<ISecurityContext> GetSecurityContext(const orvex_wstring& in_target) override;
    AutoPtr<ISecurityContext> GetSecurityContext(const orvex_wstring& in_user, const orvex_wstring& in_target) override;
    orvex_wstring GetName() override;
    void* ExecuteAs(PrivilegedAction& in_action) override;
    gss_cred_id_t GetCredentialHandle() override;
    // A null name acquires the default principal's credentials again on every call.
    gss_cred_id_t GetCredentialHandle(const orvex_wstring& in_user) override;

    // The display name of the credential's principal.
    virtual orvex_wstring GetName(gss_cred_id_t in_credential);

private:
    gss_cred_id_t DelayAcquireCredentials(const orvex_wstring& in_principal);

    bool m_acceptor;
    gss_cred_id_t m_defaultCredentialHandle;
    std::map<orvex_wstring, gss_cred_id_t, orvex_wstring::CaseInsensitiveComparator> m_handles;
};

}} // namespace Orvex::Support

#endif
