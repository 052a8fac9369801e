#include "Support/OrvexLocalCredentials.h"

#include "GssSupport.h"
#include "Support/OrvexAbort.h"
#include "Support/OrvexSecurityContext.h"

namespace Orvex { namespace Support {

namespace {
const char* const LOCAL_CLASS = "OrvexLocalCredentials";
}

OrvexLocalCredentials::OrvexLocalCredentials(ILogger* in_logger, GSSAPIWrapper* in_binding, bool in_acceptor)
    : OrvexCredentials(in_logger, in_binding), m_acceptor(in_acceptor), m_defaultCredentialHandle(nullptr)
{
    GSS_ENTRANCE(m_logger, LOCAL_CLASS, LOCAL_CLASS);
}

OrvexLocalCredentials::~OrvexLocalCredentials()
{
    for (auto& entry : m_handles)
    {
        OM_uint32 minor = 0;
        m_binding->gss_release_cred(&minor, &entry.second);
    }
    m_handles.clear();
}

AutoPtr<ISecurityContext> OrvexLocalCredentials::GetSecurityContext(const orvex_wstring& in_target)
{
    GSS_ENTRANCE(m_logger, LOCAL_CLASS, "GetSecurityContext(Default)");
    return AutoPtr<ISecurityContext>(new OrvexSecurityContext(m_logger, m_binding, GetCredentialHandle(), in_target));
}

AutoPtr<ISecurityContext> OrvexLocalCredentials::GetSecurityContext(
    const orvex_wstring& in_user,
    const orvex_wstring& in_target)
{
    GSS_ENTRANCE(m_logger, LOCAL_CLASS, "GetSecurityContext");
    return AutoPtr<ISecurityContext>(
        new OrvexSecurityContext(m_logger, m_binding, GetCredentialHandle(in_user), in_target));
}

orvex_wstring OrvexLocalCredentials::GetName()
{
    return GetName(GetCredentialHandle());
}

void* OrvexLocalCredentials::ExecuteAs(PrivilegedAction& in_action)
{
    GSS_ENTRANCE(m_logger, LOCAL_CLASS, "ExecuteAs");
    return in_action.Run();
}

gss_cred_id_t OrvexLocalCredentials::GetCredentialHandle()
{
    GSS_ENTRANCE(m_logger, LOCAL_CLASS, "GetCredentialHandle(Default)");
    if (nullptr == m_defaultCredentialHandle)
    {
        DelayAcquireCredentials(orvex_wstring());
    }
    ORVEX_ASSERT_THROW(m_defaultCredentialHandle);
    return m_defaultCredentialHandle;
}

gss_cred_id_t OrvexLocalCredentials::GetCredentialHandle(const orvex_wstring& in_user)
{
    GSS_ENTRANCE(m_logger, LOCAL_CLASS, "GetCredentialHandle");
    gss_cred_id_t credHandle = nullptr;
    auto found = in_user.IsNull() ? m_handles.end() : m_handles.find(in_user);
    if (m_handles.end() != found)
    {
        credHandle = found->second;
    }
    else
    {
        credHandle = DelayAcquireCredentials(in_user);
    }
    ORVEX_ASSERT_THROW(credHandle);
    return credHandle;
}

orvex_wstring OrvexLocalCredentials::GetName(gss_cred_id_t in_credential)
{
    GSS_ENTRANCE(m_logger, LOCAL_CLASS, "GetName");
    OM_uint32 minor = 0;
    gss_name_t name = nullptr;
    OM_uint32 major = m_binding->gss_inquire_cred(&minor, in_credential, &name, nullptr, nullptr, nullptr);
    if (GssFailed(major))
    {
        const orvex_wstring text = m_binding->GetErrorMessage(major, minor);
        GSS_ERROR_LINE(m_logger, LOCAL_CLASS, "GetName", "Failed to inquire credentials for name: %s", text);
        Gss::Throw(OV_ERR_FAILED_GET_USERNAME, text);
    }
    Gss::LibraryBuffer buffer(*m_binding);
    major = m_binding->gss_display_name(&minor, name, buffer.Get(), nullptr);
    OM_uint32 releaseMinor = 0;
    m_binding->gss_release_name(&releaseMinor, &name);
    if (GssFailed(major))
    {
        const orvex_wstring text = m_binding->GetErrorMessage(major, minor);
        GSS_ERROR_LINE(m_logger, LOCAL_CLASS, "GetName", "Failed to get display name: %s", text);
        Gss::Throw(OV_ERR_FAILED_GET_USERNAME, text);
    }
    return buffer.Latin1(OV_ERR_FAILED_GET_USERNAME);
}

gss_cred_id_t OrvexLocalCredentials::DelayAcquireCredentials(const orvex_wstring& in_principal)
{
    GSS_ENTRANCE(m_logger, LOCAL_CLASS, "DelayAcquireCredentials");
    const bool present = !in_principal.IsNull();
    const gss_cred_usage_t usage = m_acceptor ? GSS_C_ACCEPT : GSS_C_INITIATE;
    OM_uint32 minor = 0;
    OM_uint32 major = 0;
    gss_cred_id_t handle = nullptr;
    if (present)
    {
        gss_name_t name = nullptr;
        major = Gss::ImportName(*m_binding, &minor, in_principal, &name);
        if (GssFailed(major))
        {
            GSS_LOGGER_ERROR_LINE(m_logger, LOCAL_CLASS, "DelayAcquireCredentials", "Failed to import name: %s",
                in_principal);
            Gss::Throw(OV_ERR_IS_ACQUIRE_CRED_FAILED, m_binding->GetErrorMessage(major, minor));
        }
        OM_uint32 lifetime = 0;
        major = m_binding->gss_acquire_cred(
            &minor, name, GSS_C_INDEFINITE, nullptr, usage, &handle, nullptr, &lifetime);
        OM_uint32 releaseMinor = 0;
        m_binding->gss_release_name(&releaseMinor, &name);
    }
    else
    {
        OM_uint32 lifetime = 0;
        major = m_binding->gss_acquire_cred(
            &minor, nullptr, GSS_C_INDEFINITE, nullptr, usage, &handle, nullptr, &lifetime);
    }
    if (GssFailed(major))
    {
        const orvex_wstring text = m_binding->GetErrorMessage(major, minor);
        GSS_LOGGER_ERROR_LINE(m_logger, LOCAL_CLASS, "DelayAcquireCredentials", "Failed to acquire credentials: %s",
            text);
        Gss::Throw(OV_ERR_IS_ACQUIRE_CRED_FAILED, text);
    }
    INFO_LOG(m_logger, "Orvex::Support", LOCAL_CLASS, "DelayAcquireCredentials",
        "Successfully acquired credentials for current user.");
    if (present)
    {
        m_handles.emplace(in_principal, handle);
        return handle;
    }
    orvex_wstring name;
    try
    {
        name = GetName(handle);
    }
    catch (...)
    {
        OM_uint32 releaseMinor = 0;
        m_binding->gss_release_cred(&releaseMinor, &handle);
        throw;
    }
    auto found = m_handles.find(name);
    if (m_handles.end() == found)
    {
        m_handles.emplace(name, handle);
        m_defaultCredentialHandle = handle;
        return handle;
    }
    OM_uint32 releaseMinor = 0;
    m_binding->gss_release_cred(&releaseMinor, &handle);
    m_defaultCredentialHandle = found->second;
    return m_defaultCredentialHandle;
}

}} // namespace Orvex::Support
