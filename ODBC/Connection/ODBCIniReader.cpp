/*
 * Reads all keys and values of one section of .odbc.ini or .odbcinst.ini through
 * SQLGetPrivateProfileString of the ODBC installer library. The library is loaded on first use,
 * shared by the process through s_odbcInstLib, and released by UnloadODBCInstLib; a later read
 * loads it again. GetKeyValuePairs first fetches the list of key names, then asks for each value
 * and stores it in the caller's map, retrying with a larger buffer until the result is known to
 * fit. UnloadODBCInstLib must not run during a read, which uses the library without holding the
 * lock.
 */
#include "Connection/ODBCIniReader.h"

#include "Exceptions/ODBCInternalException.h"
#include "Support/ComponentId.h"
#include "Support/CriticalSection.h"
#include "Support/CriticalSectionLock.h"
#include "Support/ErrorException.h"
#include "Support/ILogger.h"
#include "Support/LocalizableDiagnostic.h"
#include "Support/OrvexAbort.h"
#include "Support/OrvexSettingReader.h"
#include "Support/OrvexThrow.h"
#include "Support/SharedLibrary.h"
#include "Support/Variant.h"

#include <dlfcn.h>

#include <atomic>
#include <climits>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace Orvex::Support;

namespace Orvex {
namespace ODBC {

const char* const g_odbcini = ".odbc.ini";
const char* const g_odbcinstinit = ".odbcinst.ini";

namespace {

const char* const LOG_NAMESPACE = "Orvex::ODBC";
const char* const LOG_CLASS = "ODBCIniReader";

typedef int (*GetPrivateProfileStringFn)(
    const char* in_section,
    const char* in_entry,
    const char* in_default,
    char* out_buffer,
    int in_bufferSize,
    const char* in_fileName);
typedef void (*ClearIniCacheFn)();

const int INITIAL_BUFFER_SIZE = 4096;
const int MAX_BUFFER_SIZE = INT_MAX;

// Accepts a library that exports SQLGetPrivateProfileString and keeps its address.
class ODBCInstLibPredicate : public SharedLibrary::Predicate
{
public:
    bool IsAcceptable(const SharedLibrary& in_library) const override
    {
        m_function = in_library.GetSymbol("SQLGetPrivateProfileString", false);
        return nullptr != m_function;
    }

    // Mutable because IsAcceptable is const; Load takes the address from here after the search,
    // which spares a second lookup.
    mutable void* m_function = nullptr;
};

struct ODBCInstLib
{
    // The member order matters: m_library is initialized first because the lookup of
    // __clear_ini_cache goes through it. That symbol is optional; a null address just skips the
    // clearing on destruction.
    ODBCInstLib(std::unique_ptr<SharedLibrary> in_library, GetPrivateProfileStringFn in_getFn) :
        m_library(std::move(in_library)),
        m_getPrivateProfileString(in_getFn),
        m_clearIniCache(reinterpret_cast<ClearIniCacheFn>(m_library->GetSymbol("__clear_ini_cache", false)))
    {
        ORVEX_ASSERT_THROW(nullptr != m_getPrivateProfileString);
    }

    ~ODBCInstLib()
    {
        if (nullptr != m_clearIniCache)
        {
            // Runs before m_library is destroyed, while the function's code is still mapped.
            m_clearIniCache();
        }
    }

    std::unique_ptr<SharedLibrary> m_library;
    GetPrivateProfileStringFn m_getPrivateProfileString;
    ClearIniCacheFn m_clearIniCache;
};

// At most one loaded installer library for the process.
class ODBCInstLibSingleton
{
public:
    ~ODBCInstLibSingleton() { delete m_instance.exchange(nullptr); }

    ODBCInstLib& Get()
    {
        ODBCInstLib* instance = m_instance.load(std::memory_order_acquire);
        if (nullptr != instance)
        {
            return *instance;
        }
        // The acquire load above pairs with the release store below, so a thread that sees the
        // pointer also sees the finished object. Loading again under the lock stops two threads
        // from both creating an instance. If Load throws, nothing is stored and the next call
        // tries again.
        CriticalSectionLock lock(m_lock);
        instance = m_instance.load(std::memory_order_acquire);
        if (nullptr == instance)
        {
            instance = Load();
            m_instance.store(instance, std::memory_order_release);
        }
        return *instance;
    }

    void Unload()
    {
        ODBCInstLib* instance = nullptr;
        {
            CriticalSectionLock lock(m_lock);
            instance = m_instance.exchange(nullptr);
        }
        // Deleted outside the lock: the pointer is already gone from m_instance, so clearing the
        // cache and closing the library need not block other callers.
        delete instance;
    }

private:
    static ODBCInstLib* Load()
    {
        try
        {
            std::vector<orvex_wstring> candidates;
            candidates.emplace_back();
            for (const std::string& name : OrvexSettingReader::GetODBCInstLibs())
            {
                candidates.emplace_back(name);
            }
            ODBCInstLibPredicate predicate;
            std::unique_ptr<SharedLibrary> library(new SharedLibrary(candidates, predicate, nullptr));
            if (!library->GetPath().IsNull())
            {
                // The installer library belongs to the driver manager and keeps state of its own
                // (its file cache, exit handlers): closing our handle must never unmap it.
                const std::string path = library->GetPath().GetAsAnsiString(orvex_wstring::s_appCharEncoding);
                // RTLD_NOLOAD makes this load nothing new; it reaches the copy already in memory
                // and adds RTLD_NODELETE to it.
                dlopen(path.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
            }
            return new ODBCInstLib(
                std::move(library), reinterpret_cast<GetPrivateProfileStringFn>(predicate.m_function));
        }
        catch (...)
        {
            // Whatever went wrong, the caller sees one error type, with the original diagnostic as
            // its parameter.
            std::vector<LocalizableString> params;
            params.push_back(ErrorException::GetCurrentExceptionLocalizableDiagnostic());
            ORVEX_THROW(ODBCInternalException(
                LocalizableDiagnostic(ODBC_ERROR, orvex_wstring("NoSQLGetPrivateProfileString"), std::move(params))));
        }
    }

    CriticalSection m_lock;
    std::atomic<ODBCInstLib*> m_instance{nullptr};
};

ODBCInstLibSingleton s_odbcInstLib;

// The next buffer size, or 0 when the size cannot grow.
int NextSize(int in_size)
{
    if (MAX_BUFFER_SIZE == in_size)
    {
        return 0;
    }
    // Testing against half the limit avoids signed overflow in the doubling: 4096 gives 8192,
    // while 1073741824 gives INT_MAX, after which 0 ends the growth.
    return (in_size > MAX_BUFFER_SIZE / 2) ? MAX_BUFFER_SIZE : in_size * 2;
}

// The length of the key list in the buffer up to its empty name, when that ends before the buffer's
// last byte; npos otherwise (a list cut at a name's end and terminated in the last byte looks
// complete).
std::size_t ListLength(const std::vector<char>& in_buffer)
{
    // For the names ab and cde the buffer holds ab, NUL, cde, NUL, NUL and the result is 6, the
    // index of the first closing NUL. A buffer of NULs gives 0, an empty list.
    for (std::size_t i = 0; i + 2 < in_buffer.size(); ++i)
    {
        if ('\0' == in_buffer[i] && '\0' == in_buffer[i + 1])
        {
            return i;
        }
    }
    return std::string::npos;
}

[[noreturn]] void ThrowReadFailed(const char* in_key, std::vector<orvex_wstring> in_params)
{
    ORVEX_THROW(ODBCInternalException(orvex_wstring(in_key), in_params));
}

void LogTooLarge(ILogger* in_logger)
{
    ERROR_LOG(in_logger, LOG_NAMESPACE, LOG_CLASS, "GetKeyValuePairs", "%s", "SQLGetPrivateProfileString result too large.");
}

} // namespace

void ODBCIniReader::GetKeyValuePairs(
    Source in_source,
    const orvex_wstring& in_section,
    DSI::DSIConnSettingRequestMap& io_settings,
    ILogger* in_logger)
{
    const char* fileName = nullptr;
    switch (in_source)
    {
        case ODBC_INI:
            fileName = g_odbcini;
            break;
        case ODBCINST_INI:
            fileName = g_odbcinstinit;
            break;
        default:
            ORVEX_THROW_ASSERTION("Invalid enum value %lld", static_cast<long long>(in_source));
    }
    const std::string section = in_section.GetAsAnsiString(orvex_wstring::s_appCharEncoding);
    ODBCInstLib& library = s_odbcInstLib.Get();

    // The key list.
    std::vector<char> keys(INITIAL_BUFFER_SIZE, '\0');
    std::size_t smallerListLength = std::string::npos;
    for (;;)
    {
        std::fill(keys.begin(), keys.end(), '\0');
        int size = static_cast<int>(keys.size());
        // A null entry name asks for the section's key names, each ended by a NUL, instead of a
        // value.
        int result = library.m_getPrivateProfileString(section.c_str(), nullptr, "", keys.data(), size, fileName);
        if (result < 0)
        {
            ThrowReadFailed("SQLGetPrivateProfileStringGetKeysFailed", {in_section, orvex_wstring(fileName)});
        }
        // Some installer libraries report only the first name's length, and unixODBC leaves out the
        // names that do not fit whole, reporting a shorter list: the list is complete once a larger
        // buffer gives the same one.
        const std::size_t listLength = ListLength(keys);
        if (result < size - 1 && std::string::npos != listLength)
        {
            // The first pass cannot match, as smallerListLength starts at npos, so at least two
            // reads are made. A short list read at 4096 bytes is confirmed at 8192; if it grew,
            // the new length is compared with the read at 16384.
            if (listLength == smallerListLength)
            {
                break;
            }
            smallerListLength = listLength;
        }
        int next = NextSize(size);
        if (0 == next)
        {
            LogTooLarge(in_logger);
            ThrowReadFailed("SQLGetPrivateProfileStringGetKeysFailed", {in_section, orvex_wstring(fileName)});
        }
        keys.assign(static_cast<std::size_t>(next), '\0');
    }

    // The values, one buffer for all keys.
    std::vector<char> value(INITIAL_BUFFER_SIZE, '\0');
    std::size_t position = 0;
    while (position < keys.size() && '\0' != keys[position])
    {
        const std::size_t length = std::strlen(keys.data() + position);
        orvex_wstring key(keys.data() + position, static_cast<int>(length));
        // Advances by the untrimmed length, so the walk stays aligned with the buffer and ends at
        // the empty name.
        position += length + 1;
        key.Trim();
        const std::string narrowKey = key.GetAsAnsiString(orvex_wstring::s_appCharEncoding);
        int result = 0;
        for (;;)
        {
            int size = static_cast<int>(value.size());
            result = library.m_getPrivateProfileString(section.c_str(), narrowKey.c_str(), "", value.data(), size, fileName);
            if (result < 0)
            {
                ThrowReadFailed(
                    "SQLGetPrivateProfileStringGetValueFailed", {key, in_section, orvex_wstring(fileName)});
            }
            // A result of size - 1 may be a cut value, so it is read again: 4095 characters in a
            // 4096-byte buffer lead to a retry with 8192. The larger buffer is kept for the
            // following keys.
            if (result < size - 1)
            {
                break;
            }
            int next = NextSize(size);
            if (0 == next)
            {
                LogTooLarge(in_logger);
                ThrowReadFailed(
                    "SQLGetPrivateProfileStringGetValueFailed", {key, in_section, orvex_wstring(fileName)});
            }
            value.assign(static_cast<std::size_t>(next), '\0');
        }
        Variant text(orvex_wstring(value.data(), result));
        // A key already in the map gets the value from the file; other entries stay. Since keys
        // are stored one at a time, a failure part way leaves the earlier ones in place.
        auto found = io_settings.find(key);
        if (found == io_settings.end())
        {
            io_settings.emplace(key, text);
        }
        else
        {
            found->second = text;
        }
    }
}

void ODBCIniReader::UnloadODBCInstLib()
{
    s_odbcInstLib.Unload();
}

} // namespace ODBC
} // namespace Orvex
