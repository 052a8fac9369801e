// Local credentials for the initiating side, and the accepting side of an exchange.
#ifndef ORVEX_SUPPORT_ORVEXCREDENTIALFACTORY_H
#define ORVEX_SUPPORT_ORVEXCREDENTIALFACTORY_H

#include "Support/GSSAPIWrapper.h"
#include "Support/ICredentialFactory.h"
#include "Support/OrvexLocalCredentials.h"

namespace Orvex { namespace Support {

class ILogger;

class OrvexCredentialFactory : public ICredentialFactory
{
public:
    OrvexCredentialFactory(ILogger* in_logger, GSSAPIWrapper* in_binding);
    ~OrvexCredentialFactory() override;

    AutoPtr<ICredentials> GetLocalCredentials() override;
    AutoPtr<ICredentials> GetAuthenticatedCredentials(
        AutoArrayPtr<unsigned char> in_inputToken,
        AutoArrayPtr<unsigned char>& out_outputToken) override;

private:
    ILogger* m_logger;
    GSSAPIWrapper* m_binding;
    AutoPtr<OrvexLocalCredentials> m_acceptorCredentials;
    gss_ctx_id_t m_pendingContext;
};

}} // namespace Orvex::Support

#endif
