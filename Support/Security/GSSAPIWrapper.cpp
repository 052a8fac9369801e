#include "Support/GSSAPIWrapper.h"

#include "Support/CriticalSectionLock.h"
#include "Support/OrvexThrow.h"
#include "Support/SupportError.h"
#include "Support/SupportException.h"

#include <dlfcn.h>

#include <cstring>
#include <exception>
#include <utility>

namespace Orvex { namespace Support {

namespace {

[[noreturn]] void ThrowLoadFailed(const std::string& in_fileName)
{
    std::vector<orvex_wstring> parameters;
    parameters.emplace_back(in_fileName);
    ORVEX_THROW(SupportException(SupportError(OV_ERR_GSSAPI_DELAY_LOAD_FAILED), parameters));
}

template <typename Function>
void Resolve(void* in_library, const char* in_name, Function& out_function, const std::string& in_fileName)
{
    void* address = dlsym(in_library, in_name);
    if (nullptr == address)
    {
        ThrowLoadFailed(in_fileName);
    }
    static_assert(sizeof(address) == sizeof(out_function), "a function pointer is one data pointer wide");
    std::memcpy(&out_function, &address, sizeof(out_function));
}

}

GSSAPIWrapper::GSSAPIWrapper()
    : GSSAPIWrapper(std::vector<std::string>{"libgssapi_krb5.so.2.2", "libgssapi_krb5.so.2", "libgssapi_krb5.so"})
{
}

GSSAPIWrapper::GSSAPIWrapper(std::vector<std::string> in_candidates)
    : m_loaded(false),
      m_library(nullptr),
      m_candidates(std::move(in_candidates)),
      m_acquireCred(nullptr),
      m_releaseCred(nullptr),
      m_displayStatus(nullptr),
      m_releaseBuffer(nullptr),
      m_initSecContext(nullptr),
      m_acceptSecContext(nullptr),
      m_deleteSecContext(nullptr),
      m_importName(nullptr),
      m_displayName(nullptr),
      m_releaseName(nullptr),
      m_inquireCred(nullptr),
      m_inquireContext(nullptr)
{
}

GSSAPIWrapper::~GSSAPIWrapper()
{
    Unload();
}

void GSSAPIWrapper::CheckDelayLoad()
{
    if (m_loaded.load(std::memory_order_acquire))
    {
        return;
    }
    CriticalSectionLock lock(m_loadLock);
    if (m_loaded.load(std::memory_order_acquire))
    {
        return;
    }
    for (std::size_t i = 0; i < m_candidates.size(); ++i)
    {
        const std::string& fileName = m_candidates[i];
        try
        {
            // The library keeps process-wide state (caches, thread keys with destructors) that must outlive
            // our handle: a close drops the handle but leaves the code mapped.
            m_library = dlopen(fileName.c_str(), RTLD_NOW | RTLD_NODELETE);
            if (nullptr == m_library)
            {
                ThrowLoadFailed(fileName);
            }
            LoadFunctionPointers(m_library, fileName);
            m_loaded.store(true, std::memory_order_release);
            return;
        }
        catch (...)
        {
            if (nullptr != m_library)
            {
                dlclose(m_library);
                m_library = nullptr;
            }
            if (i + 1 == m_candidates.size())
            {
                throw;
            }
        }
    }
    ThrowLoadFailed(std::string());
}

void GSSAPIWrapper::LoadFunctionPointers(void* in_library, const std::string& in_fileName)
{
    Resolve(in_library, "gss_acquire_cred", m_acquireCred, in_fileName);
    Resolve(in_library, "gss_release_cred", m_releaseCred, in_fileName);
    Resolve(in_library, "gss_display_status", m_displayStatus, in_fileName);
    Resolve(in_library, "gss_release_buffer", m_releaseBuffer, in_fileName);
    Resolve(in_library, "gss_init_sec_context", m_initSecContext, in_fileName);
    Resolve(in_library, "gss_accept_sec_context", m_acceptSecContext, in_fileName);
    Resolve(in_library, "gss_delete_sec_context", m_deleteSecContext, in_fileName);
    Resolve(in_library, "gss_import_name", m_importName, in_fileName);
    Resolve(in_library, "gss_display_name", m_displayName, in_fileName);
    Resolve(in_library, "gss_release_name", m_releaseName, in_fileName);
    Resolve(in_library, "gss_inquire_cred", m_inquireCred, in_fileName);
    Resolve(in_library, "gss_inquire_context", m_inquireContext, in_fileName);
}

void GSSAPIWrapper::Unload()
{
    if (!m_loaded.load(std::memory_order_acquire))
    {
        return;
    }
    CriticalSectionLock lock(m_loadLock);
    if (m_loaded.load(std::memory_order_acquire))
    {
        dlclose(m_library);
        m_library = nullptr;
        m_loaded.store(false, std::memory_order_release);
    }
}

orvex_wstring GSSAPIWrapper::GetErrorMessage(OM_uint32 in_major, OM_uint32 in_minor)
{
    struct Section
    {
        const char* title;
        OM_uint32 value;
        int type;
    };
    const Section sections[] = {
        {"Routine Error: ", in_major & 0xFF0000u, GSS_C_GSS_CODE},
        {"Calling Error: ", in_major & 0xFF000000u, GSS_C_GSS_CODE},
        {"Supplementary Info: ", in_major & 0xFFFFu, GSS_C_GSS_CODE},
        {"Mechanism Info: ", in_minor, GSS_C_MECH_CODE},
    };
    std::string text;
    for (const Section& section : sections)
    {
        if (0 == section.value)
        {
            continue;
        }
        if (!text.empty())
        {
            text += '\n';
        }
        text += section.title;
        OM_uint32 messageContext = 0;
        do
        {
            OM_uint32 minor = 0;
            gss_buffer_desc buffer = {0, nullptr};
            const OM_uint32 major =
                gss_display_status(&minor, section.value, section.type, nullptr, &messageContext, &buffer);
            text += '\n';
            if (GssFailed(major))
            {
                text += "Error retrieving GSS error message.";
                break;
            }
            if (nullptr != buffer.value)
            {
                text.append(static_cast<const char*>(buffer.value), buffer.length);
            }
            gss_release_buffer(&minor, &buffer);
        } while (0 != messageContext);
    }
    if (!text.empty())
    {
        text += '\n';
    }
    text += "Major: " + std::to_string(in_major) + " Minor: " + std::to_string(in_minor);
    return orvex_wstring(text);
}

namespace {

// Loads the library, then calls the entry point with the arguments unchanged.
template <typename Function, typename... Arguments>
OM_uint32 Forward(GSSAPIWrapper& io_binding, Function* const& in_function, Arguments... in_arguments)
{
    io_binding.CheckDelayLoad();
    return in_function(in_arguments...);
}

}

OM_uint32 GSSAPIWrapper::gss_acquire_cred(OM_uint32* out_minor, gss_name_t in_desiredName, OM_uint32 in_timeReq,
    gss_OID_set in_desiredMechs, gss_cred_usage_t in_usage, gss_cred_id_t* out_cred, gss_OID_set* out_actualMechs,
    OM_uint32* out_timeRec)
{
    return Forward(*this, m_acquireCred, out_minor, in_desiredName, in_timeReq, in_desiredMechs, in_usage, out_cred,
        out_actualMechs, out_timeRec);
}

OM_uint32 GSSAPIWrapper::gss_release_cred(OM_uint32* out_minor, gss_cred_id_t* io_cred)
{
    return Forward(*this, m_releaseCred, out_minor, io_cred);
}

OM_uint32 GSSAPIWrapper::gss_display_status(OM_uint32* out_minor, OM_uint32 in_status, int in_statusType,
    gss_OID in_mech, OM_uint32* io_messageContext, gss_buffer_t out_text)
{
    return Forward(*this, m_displayStatus, out_minor, in_status, in_statusType, in_mech, io_messageContext, out_text);
}

OM_uint32 GSSAPIWrapper::gss_release_buffer(OM_uint32* out_minor, gss_buffer_t io_buffer)
{
    return Forward(*this, m_releaseBuffer, out_minor, io_buffer);
}

OM_uint32 GSSAPIWrapper::gss_init_sec_context(OM_uint32* out_minor, gss_cred_id_t in_cred, gss_ctx_id_t* io_context,
    gss_name_t in_target, gss_OID in_mech, OM_uint32 in_flags, OM_uint32 in_timeReq,
    gss_channel_bindings_t in_bindings, gss_buffer_t in_token, gss_OID* out_actualMech, gss_buffer_t out_token,
    OM_uint32* out_flags, OM_uint32* out_timeRec)
{
    return Forward(*this, m_initSecContext, out_minor, in_cred, io_context, in_target, in_mech, in_flags, in_timeReq,
        in_bindings, in_token, out_actualMech, out_token, out_flags, out_timeRec);
}

OM_uint32 GSSAPIWrapper::gss_accept_sec_context(OM_uint32* out_minor, gss_ctx_id_t* io_context,
    gss_cred_id_t in_cred, gss_buffer_t in_token, gss_channel_bindings_t in_bindings, gss_name_t* out_source,
    gss_OID* out_mech, gss_buffer_t out_token, OM_uint32* out_flags, OM_uint32* out_timeRec,
    gss_cred_id_t* out_delegated)
{
    return Forward(*this, m_acceptSecContext, out_minor, io_context, in_cred, in_token, in_bindings, out_source,
        out_mech, out_token, out_flags, out_timeRec, out_delegated);
}

OM_uint32 GSSAPIWrapper::gss_delete_sec_context(OM_uint32* out_minor, gss_ctx_id_t* io_context,
    gss_buffer_t out_token)
{
    return Forward(*this, m_deleteSecContext, out_minor, io_context, out_token);
}

OM_uint32 GSSAPIWrapper::gss_import_name(OM_uint32* out_minor, gss_buffer_t in_name, gss_OID in_nameType,
    gss_name_t* out_name)
{
    return Forward(*this, m_importName, out_minor, in_name, in_nameType, out_name);
}

OM_uint32 GSSAPIWrapper::gss_display_name(OM_uint32* out_minor, gss_name_t in_name, gss_buffer_t out_text,
    gss_OID* out_nameType)
{
    return Forward(*this, m_displayName, out_minor, in_name, out_text, out_nameType);
}

OM_uint32 GSSAPIWrapper::gss_release_name(OM_uint32* out_minor, gss_name_t* io_name)
{
    return Forward(*this, m_releaseName, out_minor, io_name);
}

OM_uint32 GSSAPIWrapper::gss_inquire_cred(OM_uint32* out_minor, gss_cred_id_t in_cred, gss_name_t* out_name,
    OM_uint32* out_lifetime, gss_cred_usage_t* out_usage, gss_OID_set* out_mechs)
{
    return Forward(*this, m_inquireCred, out_minor, in_cred, out_name, out_lifetime, out_usage, out_mechs);
}

OM_uint32 GSSAPIWrapper::gss_inquire_context(OM_uint32* out_minor, gss_ctx_id_t in_context, gss_name_t* out_source,
    gss_name_t* out_target, OM_uint32* out_lifetime, gss_OID* out_mech, OM_uint32* out_flags,
    int* out_locallyInitiated, int* out_open)
{
    return Forward(*this, m_inquireContext, out_minor, in_context, out_source, out_target, out_lifetime, out_mech,
        out_flags, out_locallyInitiated, out_open);
}

}} // namespace Orvex::Support
