// The binding to the system's GSS-API library (Kerberos 5 mechanism). The library is not linked:
// it is opened by file name on the first call and its entry points are looked up by name; every
// call is then forwarded unchanged.
#ifndef ORVEX_SUPPORT_GSSAPIWRAPPER_H
#define ORVEX_SUPPORT_GSSAPIWRAPPER_H

#include "Support/CriticalSection.h"
#include "Support/orvex_wstring.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Orvex { namespace Support {

// The C bindings' types, declared here from their published form (no system header is used).
typedef std::uint32_t OM_uint32;
typedef struct gss_name_struct* gss_name_t;
typedef struct gss_cred_id_struct* gss_cred_id_t;
typedef struct gss_ctx_id_struct* gss_ctx_id_t;
typedef struct gss_channel_bindings_struct* gss_channel_bindings_t;
typedef int gss_cred_usage_t;

struct gss_buffer_desc
{
    std::size_t length;
    void* value;
};
typedef gss_buffer_desc* gss_buffer_t;

struct gss_OID_desc
{
    OM_uint32 length;
    void* elements;
};
typedef gss_OID_desc* gss_OID;

struct gss_OID_set_desc
{
    std::size_t count;
    gss_OID elements;
};
typedef gss_OID_set_desc* gss_OID_set;

const gss_cred_usage_t GSS_C_INITIATE = 1;
const gss_cred_usage_t GSS_C_ACCEPT = 2;
const int GSS_C_GSS_CODE = 1;
const int GSS_C_MECH_CODE = 2;
const OM_uint32 GSS_C_DELEG_FLAG = 1;
const OM_uint32 GSS_C_MUTUAL_FLAG = 2;
const OM_uint32 GSS_C_INDEFINITE = 0xFFFFFFFFu;
const OM_uint32 GSS_S_COMPLETE = 0;
const OM_uint32 GSS_S_BAD_NAME = 0x00020000u;
const OM_uint32 GSS_S_CONTINUE_NEEDED = 1;

// A failed major status: a calling or routine error bit is set.
inline bool GssFailed(OM_uint32 in_major)
{
    return 0 != (in_major & 0xFFFF0000u);
}

class GSSAPIWrapper
{
public:
    // Tries "libgssapi_krb5.so.2.2", "libgssapi_krb5.so.2" and "libgssapi_krb5.so" in turn.
    GSSAPIWrapper();
    // Tries the given file names in turn (the tests' stub libraries).
    explicit GSSAPIWrapper(std::vector<std::string> in_candidates);
    ~GSSAPIWrapper();

    GSSAPIWrapper(const GSSAPIWrapper&) = delete;
    GSSAPIWrapper& operator=(const GSSAPIWrapper&) = delete;

    // Opens the library unless it is open; raises OV_ERR_GSSAPI_DELAY_LOAD_FAILED naming the last
    // candidate when no candidate opens with all its entry points.
    void CheckDelayLoad();

    // Closes the library; the next forwarding call opens it again.
    void Unload();

    bool IsLoaded() const { return m_loaded.load(std::memory_order_acquire); }

    // "Routine Error: ", "Calling Error: ", "Supplementary Info: " and "Mechanism Info: " sections
    // with the library's texts, then "Major: <major> Minor: <minor>".
    orvex_wstring GetErrorMessage(OM_uint32 in_major, OM_uint32 in_minor);

    OM_uint32 gss_acquire_cred(OM_uint32* out_minor, gss_name_t in_desiredName, OM_uint32 in_timeReq,
        gss_OID_set in_desiredMechs, gss_cred_usage_t in_usage, gss_cred_id_t* out_cred,
        gss_OID_set* out_actualMechs, OM_uint32* out_timeRec);
    OM_uint32 gss_release_cred(OM_uint32* out_minor, gss_cred_id_t* io_cred);
    OM_uint32 gss_display_status(OM_uint32* out_minor, OM_uint32 in_status, int in_statusType,
        gss_OID in_mech, OM_uint32* io_messageContext, gss_buffer_t out_text);
    OM_uint32 gss_release_buffer(OM_uint32* out_minor, gss_buffer_t io_buffer);
    OM_uint32 gss_init_sec_context(OM_uint32* out_minor, gss_cred_id_t in_cred, gss_ctx_id_t* io_context,
        gss_name_t in_target, gss_OID in_mech, OM_uint32 in_flags, OM_uint32 in_timeReq,
        gss_channel_bindings_t in_bindings, gss_buffer_t in_token, gss_OID* out_actualMech,
        gss_buffer_t out_token, OM_uint32* out_flags, OM_uint32* out_timeRec);
    OM_uint32 gss_accept_sec_context(OM_uint32* out_minor, gss_ctx_id_t* io_context, gss_cred_id_t in_cred,
        gss_buffer_t in_token, gss_channel_bindings_t in_bindings, gss_name_t* out_source,
        gss_OID* out_mech, gss_buffer_t out_token, OM_uint32* out_flags, OM_uint32* out_timeRec,
        gss_cred_id_t* out_delegated);
    OM_uint32 gss_delete_sec_context(OM_uint32* out_minor, gss_ctx_id_t* io_context, gss_buffer_t out_token);
    OM_uint32 gss_import_name(OM_uint32* out_minor, gss_buffer_t in_name, gss_OID in_nameType,
        gss_name_t* out_name);
    OM_uint32 gss_display_name(OM_uint32* out_minor, gss_name_t in_name, gss_buffer_t out_text,
        gss_OID* out_nameType);
    OM_uint32 gss_release_name(OM_uint32* out_minor, gss_name_t* io_name);
    OM_uint32 gss_inquire_cred(OM_uint32* out_minor, gss_cred_id_t in_cred, gss_name_t* out_name,
        OM_uint32* out_lifetime, gss_cred_usage_t* out_usage, gss_OID_set* out_mechs);
    OM_uint32 gss_inquire_context(OM_uint32* out_minor, gss_ctx_id_t in_context, gss_name_t* out_source,
        gss_name_t* out_target, OM_uint32* out_lifetime, gss_OID* out_mech, OM_uint32* out_flags,
        int* out_locallyInitiated, int* out_open);

private:
    void LoadFunctionPointers(void* in_library, const std::string& in_fileName);

    std::atomic<bool> m_loaded;
    void* m_library;
    CriticalSection m_loadLock;
    std::vector<std::string> m_candidates;

    OM_uint32 (*m_acquireCred)(OM_uint32*, gss_name_t, OM_uint32, gss_OID_set, gss_cred_usage_t,
        gss_cred_id_t*, gss_OID_set*, OM_uint32*);
    OM_uint32 (*m_releaseCred)(OM_uint32*, gss_cred_id_t*);
    OM_uint32 (*m_displayStatus)(OM_uint32*, OM_uint32, int, gss_OID, OM_uint32*, gss_buffer_t);
    OM_uint32 (*m_releaseBuffer)(OM_uint32*, gss_buffer_t);
    OM_uint32 (*m_initSecContext)(OM_uint32*, gss_cred_id_t, gss_ctx_id_t*, gss_name_t, gss_OID, OM_uint32,
        OM_uint32, gss_channel_bindings_t, gss_buffer_t, gss_OID*, gss_buffer_t, OM_uint32*, OM_uint32*);
    OM_uint32 (*m_acceptSecContext)(OM_uint32*, gss_ctx_id_t*, gss_cred_id_t, gss_buffer_t,
        gss_channel_bindings_t, gss_name_t*, gss_OID*, gss_buffer_t, OM_uint32*, OM_uint32*, gss_cred_id_t*);
    OM_uint32 (*m_deleteSecContext)(OM_uint32*, gss_ctx_id_t*, gss_buffer_t);
    OM_uint32 (*m_importName)(OM_uint32*, gss_buffer_t, gss_OID, gss_name_t*);
    OM_uint32 (*m_displayName)(OM_uint32*, gss_name_t, gss_buffer_t, gss_OID*);
    OM_uint32 (*m_releaseName)(OM_uint32*, gss_name_t*);
    OM_uint32 (*m_inquireCred)(OM_uint32*, gss_cred_id_t, gss_name_t*, OM_uint32*, gss_cred_usage_t*,
        gss_OID_set*);
    OM_uint32 (*m_inquireContext)(OM_uint32*, gss_ctx_id_t, gss_name_t*, gss_name_t*, OM_uint32*, gss_OID*,
        OM_uint32*, int*, int*);
};

}} // namespace Orvex::Support

#endif
