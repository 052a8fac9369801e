#include "Support/DMCharacteristics.h"

#include <dlfcn.h>

#include <cctype>
#include <cstring>
#include <mutex>
#include <set>

#include "DMCharacteristicsPlatform.h"
#include "Support/EncodingInfo.h"
#include "Support/OrvexAbort.h"
#include "Support/OrvexSettingReader.h"
#include "Support/SharedLibrary.h"
#include "Support/StringHelpers.h"
#include "orvextools/trace.h"

namespace Orvex { namespace Support {

namespace {

const char* const IODBC_ODBCINSTLIBS[2] = { "libiodbcinst.so", "libiodbcinst.so.2" };
const char* const UNIXODBC_ODBCINSTLIBS[2] = { "libodbcinst.so", "libodbcinst.so.2" };
const char* const ORVEXDM_ODBCINSTLIBS[2] = { "libodbcinst.so", "libodbcinst.so.2" };
const char* const DDDM_ODBCINSTLIBS[2] = { "libodbcinst.so", "libodbcinst.so.2" };

const std::vector<std::string> g_emptyVec;

struct FamilyEntry
{
    const std::string* m_name;
    const std::vector<std::string>* m_odbcInstLibs;
    EncodingType m_encoding;
};

// Indexed by DMFamily.
const FamilyEntry s_families[] = {
    { &DRIVERMANAGER_UNKNOWN, &g_emptyVec, ENC_INVALID },
    { &IODBC_NAME, &IODBC_ODBCINSTLIB_VECTOR, ENC_UTF32_LE },
    { &UNIXODBC_NAME, &UNIXODBC_ODBCINSTLIB_VECTOR, ENC_UTF16_LE },
    { &ORVEXDM_NAME, &ORVEXDM_ODBCINSTLIB_VECTOR, ENC_UTF8 },
    { &DDDM_NAME, &DDDM_ODBCINSTLIB_VECTOR, ENC_UTF8 },
};

const FamilyEntry& GetFamily(DMFamily in_family)
{
    if (in_family < DM_UNKNOWN || in_family > DM_DDDM)
    {
        ORVEX_THROW_ASSERTION("Invalid enum value %lld", static_cast<long long>(in_family));
    }
    return s_families[in_family];
}

const char* EncodingNameForTrace(EncodingType in_encoding)
{
    return (0 <= in_encoding && in_encoding <= ENC_MAX) ? EncodingInfo::GetEncodingName(in_encoding) : "<invalid>";
}

std::string InstallerLibsForTrace(const std::vector<std::string>& in_libs)
{
    if (in_libs.empty())
    {
        return "<Unknown>";
    }
    if (1 == in_libs.size())
    {
        return in_libs.front();
    }
    std::string text = "{ ";
    for (std::size_t i = 0; i < in_libs.size(); ++i)
    {
        text += (i ? ", " : "") + in_libs[i];
    }
    return text + " }";
}

// A version text of a manager, copied to storage that lives as long as the process: the probed
// library may be closed (and unloaded) right after the probe.
const char* InternVersion(const char* in_version)
{
    static std::mutex s_lock;
    static std::set<std::string>* s_versions = new std::set<std::string>();
    std::lock_guard<std::mutex> lock(s_lock);
    return s_versions->insert(in_version).first->c_str();
}

// "so", "dylib" or "a" at in_at, followed by the end of the name or ".".
bool MatchLibrarySuffix(const std::string& in_name, std::size_t in_at)
{
    static const char* const s_suffixes[] = { "so", "dylib", "a" };
    for (const char* suffix : s_suffixes)
    {
        const std::size_t length = std::strlen(suffix);
        if (0 == in_name.compare(in_at, length, suffix) &&
            (in_at + length == in_name.size() || '.' == in_name[in_at + length]))
        {
            return true;
        }
    }
    return false;
}

} // namespace

const std::string DRIVERMANAGER_UNKNOWN("Unknown");
const std::string DRIVERMANAGER_NONE("None");
const std::string IODBC_NAME("iODBC");
const std::string UNIXODBC_NAME("unixODBC");
const std::string ORVEXDM_NAME("OrvexDM");
const std::string DDDM_NAME("DataDirect Driver Manager");
const std::vector<std::string> IODBC_ODBCINSTLIB_VECTOR(std::begin(IODBC_ODBCINSTLIBS), std::end(IODBC_ODBCINSTLIBS));
const std::vector<std::string> UNIXODBC_ODBCINSTLIB_VECTOR(std::begin(UNIXODBC_ODBCINSTLIBS), std::end(UNIXODBC_ODBCINSTLIBS));
const std::vector<std::string> ORVEXDM_ODBCINSTLIB_VECTOR(std::begin(ORVEXDM_ODBCINSTLIBS), std::end(ORVEXDM_ODBCINSTLIBS));
const std::vector<std::string> DDDM_ODBCINSTLIB_VECTOR(std::begin(DDDM_ODBCINSTLIBS), std::end(DDDM_ODBCINSTLIBS));
const std::string UNIXODBC_VERSION_OLD("2.2.12 or earlier");
const std::string UNIXODBC_VERSION_NEW("2.2.14 or 2.3.x branch");
const std::string VERSION_UNKNOWN("Unknown");

bool DMCharacteristics::s_SQLDriverLoadCalled = false;

const std::string& DMCharacteristics::DMInfo::GetFamilyStr() const
{
    return *GetFamily(family).m_name;
}

EncodingType DMCharacteristics::GetDMEncodingType(const DMInfo& in_dmInfo)
{
    return GetFamily(in_dmInfo.family).m_encoding;
}

const std::vector<std::string>& DMCharacteristics::GetDmOdbcInstLib(const DMInfo& in_dmInfo)
{
    return *GetFamily(in_dmInfo.family).m_odbcInstLibs;
}

std::optional<DMCharacteristics::DMInfo> DMCharacteristics::GetOverrideDM()
{
    static const struct
    {
        const char* m_value;
        DMFamily m_family;
        const std::string* m_version;
    } s_overrides[] = {
        { "iODBC", DM_IODBC, &VERSION_UNKNOWN },
        { "UnixODBC", DM_UNIXODBC, &UNIXODBC_VERSION_NEW },
        { "UnixODBC-Old", DM_UNIXODBC, &UNIXODBC_VERSION_OLD },
        { "Orvex", DM_ORVEXDM, &VERSION_UNKNOWN },
        { "DDDM", DM_DDDM, &VERSION_UNKNOWN },
    };
    const std::string value = OrvexSettingReader::GetOverrideDM();
    if (value.empty())
    {
        return std::nullopt;
    }
    for (const auto& entry : s_overrides)
    {
        if (IsEqualCI(value, std::string(entry.m_value)))
        {
            const DMInfo info = { entry.m_family, entry.m_version->c_str() };
            ORVEX_TRACE(1, "DM Override: %s; Version: %s.", info.GetFamilyStr().c_str(), info.version);
            return info;
        }
    }
    ORVEX_TRACE(1, "Ignoring invalid value for OverrideDM: %s.", value.c_str());
    return std::nullopt;
}

std::optional<DMCharacteristics::DMInfo> DMCharacteristics::GetDMInfo(void* in_handle)
{
    ORVEX_ASSERT(in_handle);
    if (void* versionVariable = dlsym(in_handle, "iodbc_version"))
    {
        const char* version = *static_cast<const char* const*>(versionVariable);
        if (!version)
        {
            // The manager's own variable; an odd one must not end the host.
            ORVEX_TRACE(1, "%s", "iodbc_version holds no text");
            version = VERSION_UNKNOWN.c_str();
        }
        const DMInfo info = { DM_IODBC, InternVersion(version) };
        ORVEX_TRACE(2, "DM: %s Ver:%s; iodbc_version is present.", info.GetFamilyStr().c_str(), info.version);
        return info;
    }
    if (dlsym(in_handle, "uodbc_get_stats"))
    {
        const DMInfo info = { DM_UNIXODBC,
            (dlsym(in_handle, "ODBCGetTryWaitValue") ? UNIXODBC_VERSION_NEW : UNIXODBC_VERSION_OLD).c_str() };
        ORVEX_TRACE(2, "DM: %s Ver:%s; uodbc_get_stats is present.", info.GetFamilyStr().c_str(), info.version);
        return info;
    }
    if (dlsym(in_handle, "DMCallbackGetInfo"))
    {
        const DMInfo info = { DM_ORVEXDM, VERSION_UNKNOWN.c_str() };
        ORVEX_TRACE(2, "DM: %s; DMCallbackGetInfo is present.", info.GetFamilyStr().c_str());
        return info;
    }
    if (void* function = dlsym(in_handle, "getFileVersionString"))
    {
        typedef const char* (*GetFileVersionString)();
        const char* version = reinterpret_cast<GetFileVersionString>(function)();
        if (!version)
        {
            ORVEX_TRACE(1, "%s", "getFileVersionString() returned NULL");
            version = VERSION_UNKNOWN.c_str();
        }
        const DMInfo info = { DM_DDDM, InternVersion(version) };
        ORVEX_TRACE(2, "DM: %s Ver:%s; getFileVersionString is present.", info.GetFamilyStr().c_str(), info.version);
        return info;
    }
    if (dlsym(in_handle, "odbcapi_symtab"))
    {
        const DMInfo info = { DM_IODBC, VERSION_UNKNOWN.c_str() };
        ORVEX_TRACE(2, "DM: %s; odbcapi_symtab is present.", info.GetFamilyStr().c_str());
        return info;
    }
    ORVEX_TRACE(3, "%s", "No relevant symbols found.");
    return std::nullopt;
}

std::optional<DMCharacteristics::DMInfo> DMCharacteristics::GetOverrideOrDetectedDM()
{
    std::optional<DMInfo> info = GetOverrideDM();
    return info ? info : DetectDriverManager();
}

std::optional<DMCharacteristics::DMInfo> DMCharacteristics::CheckLibrary(const char* in_libName, int in_flags)
{
    ORVEX_ASSERT(in_libName);
    void* handle = SharedLibrary::dlopen(in_libName, in_flags, nullptr);
    ORVEX_TRACE(3, "Checking library: %s, handle: %p", in_libName, handle);
    if (!handle)
    {
        return std::nullopt;
    }
    std::optional<DMInfo> info = GetDMInfo(handle);
    dlclose(handle);
    return info;
}

bool DMCharacteristics::MatchDMLib(const char* in_libName)
{
    ORVEX_TRACE(2, "%s", in_libName ? in_libName : "");
    if (!in_libName)
    {
        return false;
    }
    std::string name(in_libName);
    if (name.size() < 6)
    {
        return false;
    }
    for (char& c : name)
    {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    static const std::string s_stem("odbc.");
    for (std::size_t found = name.find(s_stem); std::string::npos != found; found = name.find(s_stem, found + s_stem.size()))
    {
        std::size_t at = found + s_stem.size();
        // Groups of digits, each followed by ".".
        for (;;)
        {
            std::size_t end = at;
            while (end < name.size() && std::isdigit(static_cast<unsigned char>(name[end])))
            {
                ++end;
            }
            if (end == at || end >= name.size() || '.' != name[end])
            {
                break;
            }
            at = end + 1;
        }
        if (MatchLibrarySuffix(name, at))
        {
            return true;
        }
    }
    return false;
}

int DMCharacteristics::DoNeedsDiagMessageTruncWorkaround(const char* in_symbolName)
{
    if (!in_symbolName || 0 != std::strncmp(in_symbolName, "SQL", 3))
    {
        return 2;
    }
    const char* rest = in_symbolName + 3;
    static const char* const s_diagnostics[] = { "GetDiagField", "GetDiagRec", "Error" };
    for (const char* prefix : s_diagnostics)
    {
        if (0 == std::strncmp(rest, prefix, std::strlen(prefix)))
        {
            return 1;
        }
    }
    return 0;
}

DMCharacteristics::DMCharacteristics() : DMCharacteristics(GetOverrideOrDetectedDM())
{
}

DMCharacteristics::DMCharacteristics(const std::optional<DMInfo>& in_dmInfo) :
    m_name(in_dmInfo ? in_dmInfo->GetFamilyStr() : (s_SQLDriverLoadCalled ? UNIXODBC_NAME : DRIVERMANAGER_UNKNOWN)),
    m_version(in_dmInfo ? in_dmInfo->version : (s_SQLDriverLoadCalled ? UNIXODBC_VERSION_NEW : VERSION_UNKNOWN).c_str()),
    m_odbcInstLibs(in_dmInfo ? GetDmOdbcInstLib(*in_dmInfo)
                             : (s_SQLDriverLoadCalled ? UNIXODBC_ODBCINSTLIB_VECTOR : IODBC_ODBCINSTLIB_VECTOR)),
    m_encoding(in_dmInfo ? GetDMEncodingType(*in_dmInfo) : (s_SQLDriverLoadCalled ? ENC_UTF16_LE : ENC_UTF32_LE))
{
    ORVEX_TRACE(1, "Driver manager name: %s", m_name.c_str());
    ORVEX_TRACE(1, "Driver manager version: %s", m_version.c_str());
    ORVEX_TRACE(1, "Driver manager ODBCInstLib%s: %s", (m_odbcInstLibs.size() >= 2) ? "s" : "",
        InstallerLibsForTrace(m_odbcInstLibs).c_str());
    ORVEX_TRACE(1, "Driver manager encoding %s", EncodingNameForTrace(m_encoding));
    if (s_SQLDriverLoadCalled)
    {
        return;
    }
    if (!in_dmInfo)
    {
        const std::optional<bool> exported = Impl::ThisModuleExportsSQLDriverLoad();
        if (!exported)
        {
            ORVEX_TRACE(2, "%s", "Warning: SQLDriverLoad might not be exported!");
        }
        else if (!*exported)
        {
            ORVEX_TRACE(1, "%s", "Warning: SQLDriverLoad not exported!");
        }
    }
    else if (DM_UNIXODBC == in_dmInfo->family)
    {
        const std::optional<bool> exported = Impl::ThisModuleExportsSQLDriverLoad();
        ORVEX_TRACE(1, "DM was resolved as UnixODBC, but SQLDriverLoad was not called%s",
            !exported ? " (Unknown if exported)" : (*exported ? "" : " (Not exported!)"));
    }
}

bool DMCharacteristics::NeedsDiagMessageTruncWorkaround() const
{
    return DMCallNeedsDiagMessageTruncWorkaround();
}

}}
