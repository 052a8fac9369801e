#include "Support/OrvexCredentialFactory.h"

#include "GssSupport.h"
#include "Support/OrvexAuthenticatedCredentials.h"

#include <utility>

namespace Orvex { namespace Support {

namespace {
const char* const FACTORY_CLASS = "OrvexCredentialFactory";
}

OrvexCredentialFactory::OrvexCredentialFactory(ILogger* in_logger, GSSAPIWrapper* in_binding)
    : m_logger(in_logger), m_binding(in_binding), m_pendingContext(nullptr)
{
    GSS_ENTRANCE(m_logger, FACTORY_CLASS, FACTORY_CLASS);
}

OrvexCredentialFactory::~OrvexCredentialFactory()
{
    if (nullptr != m_pendingContext)
    {
        OM_uint32 minor = 0;
        m_binding->gss_delete_sec_context(&minor, &m_pendingContext, nullptr);
    }
    m_acceptorCredentials.Reset();
}

AutoPtr<ICredentials> OrvexCredentialFactory::GetLocalCredentials()
{
    GSS_ENTRANCE(m_logger, FACTORY_CLASS, "GetLocalCredentials");
    return AutoPtr<ICredentials>(new OrvexLocalCredentials(m_logger, m_binding, false));
}

AutoPtr<ICredentials> OrvexCredentialFactory::GetAuthenticatedCredentials(
    AutoArrayPtr<unsigned char> in_inputToken,
    AutoArrayPtr<unsigned char>& out_outputToken)
{
    GSS_ENTRANCE(m_logger, FACTORY_CLASS, "GetAuthenticatedCredentials");
    if (!m_acceptorCredentials)
    {
        m_acceptorCredentials.Reset(new OrvexLocalCredentials(m_logger, m_binding, true));
    }
    DEBUG_LOG(m_logger, "Orvex::Support", FACTORY_CLASS, "GetAuthenticatedCredentials",
        "The size of received security token from client is : %zx bytes",
        static_cast<std::size_t>(in_inputToken.GetLength()));
    gss_buffer_desc input = {0, nullptr};
    gss_buffer_t inputBuffer = Gss::TokenBuffer(in_inputToken, input);
    const gss_cred_id_t credential = m_acceptorCredentials->GetCredentialHandle();
    Gss::LibraryBuffer output(*m_binding);
    OM_uint32 minor = 0;
    const OM_uint32 major = m_binding->gss_accept_sec_context(&minor, &m_pendingContext, credential, inputBuffer,
        nullptr, nullptr, nullptr, output.Get(), nullptr, nullptr, nullptr);
    if (GssFailed(major))
    {
        const orvex_wstring text = m_binding->GetErrorMessage(major, minor);
        GSS_ERROR_LINE(m_logger, FACTORY_CLASS, "GetAuthenticatedCredentials",
            "Failed to initialize security context: %s", text);
        Gss::Throw(OV_ERR_IS_AUTH_FAILED, text);
    }
    if (output.HasBytes())
    {
        DEBUG_LOG(m_logger, "Orvex::Support", FACTORY_CLASS, "GetAuthenticatedCredentials", "Output token size: %zx",
            output.Get()->length);
    }
    AutoArrayPtr<unsigned char> answer;
    try
    {
        answer = output.Copy();
    }
    catch (...)
    {
        // The exchange cannot go on without its answer: the next step starts a new one.
        OM_uint32 deleteMinor = 0;
        m_binding->gss_delete_sec_context(&deleteMinor, &m_pendingContext, nullptr);
        m_pendingContext = nullptr;
        throw;
    }
    out_outputToken = std::move(answer);
    if (0 != (major & GSS_S_CONTINUE_NEEDED))
    {
        return AutoPtr<ICredentials>();
    }
    INFO_LOG(m_logger, "Orvex::Support", FACTORY_CLASS, "GetAuthenticatedCredentials",
        "Security context has been established.");
    AutoPtr<ICredentials> credentials(new OrvexAuthenticatedCredentials(m_logger, m_binding, m_pendingContext));
    m_pendingContext = nullptr;
    return credentials;
}

}} // namespace Orvex::Support
