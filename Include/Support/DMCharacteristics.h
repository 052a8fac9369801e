// The driver manager that loaded the driver: its family, version, wide-character encoding and
// installer-library names. Taken from the "OverrideDM" setting when that names a manager, else
// found by probing the process for symbols that only one manager exports, else by walking the
// call stack to a manager library among the callers.
#ifndef ORVEX_SUPPORT_DMCHARACTERISTICS_H
#define ORVEX_SUPPORT_DMCHARACTERISTICS_H

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Support/EncodingType.h"

namespace Orvex { namespace Support {

// Values index the family tables.
enum DMFamily : std::int32_t
{
    DM_UNKNOWN = 0,
    DM_IODBC = 1,
    DM_UNIXODBC = 2,
    DM_ORVEXDM = 3,
    DM_DDDM = 4
};

extern const std::string DRIVERMANAGER_UNKNOWN;
// Carried by no family; compared with the detected name by the derived settings.
extern const std::string DRIVERMANAGER_NONE;
extern const std::string IODBC_NAME;
extern const std::string UNIXODBC_NAME;
extern const std::string ORVEXDM_NAME;
extern const std::string DDDM_NAME;
// Installer libraries in the order they are tried.
extern const std::vector<std::string> IODBC_ODBCINSTLIB_VECTOR;
extern const std::vector<std::string> UNIXODBC_ODBCINSTLIB_VECTOR;
extern const std::vector<std::string> ORVEXDM_ODBCINSTLIB_VECTOR;
extern const std::vector<std::string> DDDM_ODBCINSTLIB_VECTOR;
extern const std::string UNIXODBC_VERSION_OLD;
extern const std::string UNIXODBC_VERSION_NEW;
extern const std::string VERSION_UNKNOWN;

class DMCharacteristics
{
public:
    struct DMInfo
    {
        DMFamily family;
        // Not owned: a version constant or text owned by the driver manager. Never null.
        const char* version;

        const std::string& GetFamilyStr() const;
    };

    // State of one stack walk.
    struct CheckAddressContext
    {
        std::optional<DMInfo> dmInfo;
        // The file name of the last library examined (the loader's, not owned).
        const char* lastLibName = nullptr;
    };

    // Probes one loader handle (not null) for the managers' own symbols.
    static std::optional<DMInfo> GetDMInfo(void* in_handle);
    static EncodingType GetDMEncodingType(const DMInfo& in_dmInfo);
    static const std::vector<std::string>& GetDmOdbcInstLib(const DMInfo& in_dmInfo);
    // The manager named by "OverrideDM"; nothing when the setting is empty or names none.
    static std::optional<DMInfo> GetOverrideDM();
    // The process's global symbols, then the call stack.
    static std::optional<DMInfo> DetectDriverManager();
    static std::optional<DMInfo> GetOverrideOrDetectedDM();
    // Opens the library with the flags, probes it and closes it again.
    static std::optional<DMInfo> CheckLibrary(const char* in_libName, int in_flags);
    // One frame of the stack walk; non-zero stops the walk. The signal number is ignored.
    static int CheckAddress(std::uintptr_t in_address, int in_signal, CheckAddressContext* in_usrarg);
    // Whether a library file name looks like a driver-manager library ("libodbc.so.2").
    static bool MatchDMLib(const char* in_libName);
    // 2: not an ODBC function; 1: a diagnostics function (SQLGetDiagField, SQLGetDiagRec,
    // SQLError and their forms); 0: another ODBC function.
    static int DoNeedsDiagMessageTruncWorkaround(const char* in_symbolName);
    // False only when the nearest manager frame named SQL... is one of its diagnostics functions.
    static bool DMCallNeedsDiagMessageTruncWorkaround();

    explicit DMCharacteristics(const std::optional<DMInfo>& in_dmInfo);
    // As above with GetOverrideOrDetectedDM().
    DMCharacteristics();

    DMCharacteristics(const DMCharacteristics&) = delete;
    DMCharacteristics& operator=(const DMCharacteristics&) = delete;

    // Recomputed for the current call chain on every call.
    bool NeedsDiagMessageTruncWorkaround() const;

    const std::string& GetName() const { return m_name; }
    const std::string& GetVersion() const { return m_version; }
    const std::vector<std::string>& GetODBCInstLibs() const { return m_odbcInstLibs; }
    EncodingType GetEncoding() const { return m_encoding; }

    // Set only by SQLDriverLoad, taken as a sign of unixODBC.
    static bool s_SQLDriverLoadCalled;

private:
    const std::string& m_name;
    std::string m_version;
    const std::vector<std::string>& m_odbcInstLibs;
    EncodingType m_encoding;
};

}}

#endif
