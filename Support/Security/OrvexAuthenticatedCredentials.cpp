#include "Support/OrvexAuthenticatedCredentials.h"
#include "Support/OrvexAbort.h"

#include "GssSupport.h"
#include "Support/ISecurityContext.h"
#include "Support/InvalidOperationException.h"
#include "Support/OrvexThrow.h"
#include "Support/SupportError.h"

#include <string>
#include <vector>

namespace Orvex { namespace Support {

namespace {

const char* const AUTHENTICATED_CLASS = "OrvexAuthenticatedCredentials";

[[noreturn]] void Refuse(const char* in_operation, int in_line)
{
    std::vector<orvex_wstring> parameters;
    parameters.emplace_back(std::string("OrvexAuthenticatedCredentials::") + in_operation);
    parameters.emplace_back(Impl::SourceFileName(__FILE__));
    parameters.emplace_back(std::to_string(in_line));
    ORVEX_THROW(InvalidOperationException(SupportError(OV_ERR_INVALID_OPR), parameters));
}

}

OrvexAuthenticatedCredentials::OrvexAuthenticatedCredentials(
    ILogger* in_logger,
    GSSAPIWrapper* in_binding,
    gss_ctx_id_t in_context)
    : OrvexCredentials(in_logger, in_binding), m_context(in_context)
{
    GSS_ENTRANCE(m_logger, AUTHENTICATED_CLASS, AUTHENTICATED_CLASS);
}

OrvexAuthenticatedCredentials::~OrvexAuthenticatedCredentials()
{
    if (nullptr != m_context)
    {
        OM_uint32 minor = 0;
        m_binding->gss_delete_sec_context(&minor, &m_context, nullptr);
    }
}

AutoPtr<ISecurityContext> OrvexAuthenticatedCredentials::GetSecurityContext(const orvex_wstring&)
{
    GSS_ENTRANCE(m_logger, AUTHENTICATED_CLASS, "GetSecurityContext(Default)");
    Refuse("GetSecurityContext", __LINE__);
}

AutoPtr<ISecurityContext> OrvexAuthenticatedCredentials::GetSecurityContext(const orvex_wstring&, const orvex_wstring&)
{
    GSS_ENTRANCE(m_logger, AUTHENTICATED_CLASS, "GetSecurityContext");
    Refuse("GetSecurityContext", __LINE__);
}

orvex_wstring OrvexAuthenticatedCredentials::GetName()
{
    GSS_ENTRANCE(m_logger, AUTHENTICATED_CLASS, "GetName");
    OM_uint32 minor = 0;
    gss_name_t source = nullptr;
    OM_uint32 major = m_binding->gss_inquire_context(
        &minor, m_context, &source, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    if (GssFailed(major))
    {
        const orvex_wstring text = m_binding->GetErrorMessage(major, minor);
        GSS_ERROR_LINE(m_logger, AUTHENTICATED_CLASS, "GetName", "Failed to inquire context for name: %s", text);
        Gss::Throw(OV_ERR_IS_ACQUIRE_CRED_FAILED, text);
    }
    Gss::LibraryBuffer buffer(*m_binding);
    major = m_binding->gss_display_name(&minor, source, buffer.Get(), nullptr);
    OM_uint32 releaseMinor = 0;
    if (GssFailed(major))
    {
        m_binding->gss_release_name(&releaseMinor, &source);
        const orvex_wstring text = m_binding->GetErrorMessage(major, minor);
        GSS_ERROR_LINE(m_logger, AUTHENTICATED_CLASS, "GetName", "Failed to get display name: %s", text);
        Gss::Throw(OV_ERR_IS_ACQUIRE_CRED_FAILED, text);
    }
    m_binding->gss_release_name(&releaseMinor, &source);
    return buffer.Latin1(OV_ERR_IS_ACQUIRE_CRED_FAILED);
}

void* OrvexAuthenticatedCredentials::ExecuteAs(PrivilegedAction&)
{
    GSS_ENTRANCE(m_logger, AUTHENTICATED_CLASS, "ExecuteAs");
    Refuse("ExecuteAs", __LINE__);
}

gss_cred_id_t OrvexAuthenticatedCredentials::GetCredentialHandle()
{
    GSS_ENTRANCE(m_logger, AUTHENTICATED_CLASS, "GetCredentialHandle(Default)");
    Refuse("GetCredentialHandle", __LINE__);
}

gss_cred_id_t OrvexAuthenticatedCredentials::GetCredentialHandle(const orvex_wstring&)
{
    GSS_ENTRANCE(m_logger, AUTHENTICATED_CLASS, "GetCredentialHandle");
    Refuse("GetCredentialHandle", __LINE__);
}

}} // namespace Orvex::Support
