#include "Support/OrvexSecurityContext.h"

#include "GssSupport.h"
#include "Support/OrvexThrow.h"
#include "Support/SupportError.h"
#include "Support/SupportException.h"

namespace Orvex { namespace Support {

namespace {
const char* const CONTEXT_CLASS = "OrvexSecurityContext";

[[noreturn]] void ThrowInProgress()
{
    ORVEX_THROW(SupportException(SupportError(OV_ERR_SEC_CONTEXT_IN_PROGRESS)));
}
}

OrvexSecurityContext::OrvexSecurityContext(
    ILogger* in_logger,
    GSSAPIWrapper* in_binding,
    gss_cred_id_t in_credential,
    const orvex_wstring& in_target)
    : m_logger(in_logger),
      m_binding(in_binding),
      m_credential(in_credential),
      m_target(nullptr),
      m_context(nullptr),
      m_requestMutualAuthentication(false),
      m_requestDelegation(false)
{
    GSS_ENTRANCE(m_logger, CONTEXT_CLASS, CONTEXT_CLASS);
    OM_uint32 minor = 0;
    const OM_uint32 major = Gss::ImportName(*m_binding, &minor, in_target, &m_target);
    if (GssFailed(major))
    {
        const orvex_wstring text = m_binding->GetErrorMessage(major, minor);
        GSS_LOGGER_ERROR_LINE(m_logger, CONTEXT_CLASS, CONTEXT_CLASS, "Failed to initialize security context: %s", text);
        Gss::Throw(OV_ERR_IS_AUTH_FAILED, text);
    }
}

OrvexSecurityContext::~OrvexSecurityContext()
{
    OM_uint32 minor = 0;
    if (nullptr != m_context)
    {
        m_binding->gss_delete_sec_context(&minor, &m_context, nullptr);
    }
    if (nullptr != m_target)
    {
        m_binding->gss_release_name(&minor, &m_target);
    }
}

AutoArrayPtr<unsigned char> OrvexSecurityContext::GetToken()
{
    GSS_ENTRANCE(m_logger, CONTEXT_CLASS, "GetToken");
    return UpdateToken(AutoArrayPtr<unsigned char>());
}

AutoArrayPtr<unsigned char> OrvexSecurityContext::UpdateToken(AutoArrayPtr<unsigned char> in_token)
{
    GSS_ENTRANCE(m_logger, CONTEXT_CLASS, "UpdateToken");
    gss_buffer_desc input = {0, nullptr};
    gss_buffer_t inputBuffer = Gss::TokenBuffer(in_token, input);
    const OM_uint32 flags = (m_requestMutualAuthentication ? GSS_C_MUTUAL_FLAG : 0u) |
        (m_requestDelegation ? GSS_C_DELEG_FLAG : 0u);
    Gss::LibraryBuffer output(*m_binding);
    OM_uint32 minor = 0;
    const OM_uint32 major = m_binding->gss_init_sec_context(&minor, m_credential, &m_context, m_target, nullptr,
        flags, GSS_C_INDEFINITE, nullptr, inputBuffer, nullptr, output.Get(), nullptr, nullptr);
    if (GssFailed(major))
    {
        const orvex_wstring text = m_binding->GetErrorMessage(major, minor);
        GSS_ERROR_LINE(m_logger, CONTEXT_CLASS, "UpdateToken", "Failed to initialize security context: %s", text);
        Gss::Throw(OV_ERR_IS_AUTH_FAILED, text);
    }
    if (!output.HasBytes())
    {
        INFO_LOG(m_logger, "Orvex::Support", CONTEXT_CLASS, "UpdateToken", "Security context has been established.");
        return AutoArrayPtr<unsigned char>();
    }
    DEBUG_LOG(m_logger, "Orvex::Support", CONTEXT_CLASS, "UpdateToken", "Output token size: %zx",
        output.Get()->length);
    return output.Copy();
}

void OrvexSecurityContext::SetRequestMutualAuthentication(bool in_request)
{
    if (nullptr != m_context)
    {
        ThrowInProgress();
    }
    m_requestMutualAuthentication = in_request;
}

void OrvexSecurityContext::SetRequestDelegation(bool in_request)
{
    if (nullptr != m_context)
    {
        ThrowInProgress();
    }
    m_requestDelegation = in_request;
}

}} // namespace Orvex::Support
