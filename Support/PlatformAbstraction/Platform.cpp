/*
 * Keeps one reference-counted process-wide object that owns the string converters, the stream
 * converter factory and the OpenSSL wrapper holder, and answers questions about locale, user and
 * process. Callers pair each successful InitializePlatform with one UninitializePlatform; the
 * first call builds the object and the last matching one destroys it. One static mutex guards
 * creation, destruction and the lazily built ODBC converter, while the stderr trace flag is a
 * separate atomic that is read without it.
 */
#include "Support/Platform.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <pwd.h>
#include <string>
#include <sys/types.h>
#include <unistd.h>

#include <unicode/locid.h>

#include "Support/ODBCStringConverter.h"
#include "Support/OpenSslWrapperSingleton.h"
#include "Support/OrvexAbort.h"
#include "Support/OrvexThrow.h"
#include "Support/WideStreamConverterFactory.h"
#include "Support/WideStringConverter.h"
#include "orvextools/sock.h"
#include "orvextools/tools.h"
#include "orvextools/trace.h"


namespace Orvex { namespace Support {

Platform* Platform::s_platform = nullptr;
std::atomic<std::uint32_t> Platform::s_initCount(0);
std::mutex Platform::s_mutex;
std::atomic<bool> Platform::s_traceToStdErr(false);

Platform* Platform::InitializePlatform(bool in_traceToStdErr, DriverType in_driverType)
{
    if (in_traceToStdErr)
    {
        // The count is read before the lock is taken, so the printed number is only a hint; the
        // decision below loads it again under the mutex.
        std::fprintf(stderr, "Entering Orvex::Platform::InitializePlatform(%s) with s_initCount ==%u.\n", "true",
            static_cast<unsigned int>(s_initCount.load(std::memory_order_relaxed)));
        std::fflush(stderr);
    }
    std::lock_guard<std::mutex> lock(s_mutex);
    if (0 == s_initCount.load(std::memory_order_relaxed))
    {
        ORVEX_ASSERT_THROW(!s_platform);
        s_platform = new Platform(in_traceToStdErr, in_driverType);
    }
    else if (in_traceToStdErr)
    {
        // An existing instance keeps its driver type, and in_driverType is ignored here; further
        // types go through AddDriverType. A later call can switch stderr tracing on, but passing
        // false leaves it as it is.
        ORVEX_ASSERT_THROW(s_platform);
        SetLogToStdErr(true);
    }
    // Counted only after construction succeeds: if the constructor throws, the count stays 0 and
    // s_platform stays null, so the next call can try again.
    s_initCount.fetch_add(1, std::memory_order_relaxed);
    return s_platform;
}

void Platform::UninitializePlatform()
{
    if (s_traceToStdErr.load(std::memory_order_relaxed))
    {
        std::fprintf(stderr, "Entering Orvex::Platform::UninitializePlatform() with s_initCount == %u.\n",
            static_cast<unsigned int>(s_initCount.load(std::memory_order_relaxed)));
        std::fflush(stderr);
    }
    Platform* toDelete = nullptr;
    {
        std::lock_guard<std::mutex> lock(s_mutex);
        if (0 == s_initCount.load(std::memory_order_relaxed))
        {
            ORVEX_ABORT("Assertion Failed: %s", "s_initCount");
        }
        if (!s_platform)
        {
            ORVEX_ABORT("Assertion Failed: %s", "s_platform");
        }
        // fetch_sub returns the value before the subtraction, so 1 means this was the last user.
        // With two initializations the first call here sees 2 and deletes nothing.
        if (1 == s_initCount.fetch_sub(1, std::memory_order_relaxed))
        {
            // Conversions stop using the converters before they go.
            toDelete = s_platform;
            s_platform = nullptr;
            // The destructor runs with s_mutex held, and std::mutex is not recursive, so it must
            // not call GetODBCStringConverter or anything else that takes this lock.
            delete toDelete;
        }
    }
}

void Platform::SetLogToStdErr(bool in_logToStdErr)
{
    s_traceToStdErr.store(in_logToStdErr, std::memory_order_seq_cst);
}

bool Platform::GetLogToStdErr()
{
    return s_traceToStdErr.load(std::memory_order_relaxed);
}

void Platform::LogToStdErr(const std::string& in_message)
{
    // The trace macro is reached whatever the flag says; the flag governs only the copy to stderr.
    // Passing the message through "%s" keeps percent signs in it from being read as format
    // directives.
    ORVEX_TRACE(1, "%s", in_message.c_str());
    if (s_traceToStdErr.load(std::memory_order_relaxed))
    {
        std::fprintf(stderr, "%s\n", in_message.c_str());
        std::fflush(stderr);
    }
}

Platform::Platform(bool in_traceToStdErr, DriverType in_driverType) :
    m_odbcStringConverter(nullptr),
    m_wideStringConverter(nullptr),
    m_streamConverterFactory(nullptr),
    m_localeName(nullptr),
    m_openSslWrapper(nullptr),
    m_driverType(in_driverType)
{
    try
    {
        m_wideStringConverter = new WideStringConverter();
        m_streamConverterFactory = new WideStreamConverterFactory(true);
        m_localeName = new orvex_wstring(icu::Locale::getDefault().getName());
        m_openSslWrapper = new OpenSslWrapperSingleton();
    }
    catch (...)
    {
        // A throwing constructor gets no destructor call, so the members are released here. They
        // all start as null, which makes deleting the ones not yet created harmless.
        delete m_openSslWrapper;
        delete m_localeName;
        delete m_streamConverterFactory;
        delete m_wideStringConverter;
        ORVEX_RETHROW;
    }
    // Overwrites the static flag, which outlives any single instance, so a first initialization
    // with false does turn tracing off.
    SetLogToStdErr(in_traceToStdErr);
    Orvex::sock_init();
}

Platform::~Platform()
{
    Orvex::sock_exit();
    // Goes before the wide string converter it was built from; it is still null if nobody asked
    // for it.
    delete m_odbcStringConverter;
    delete m_wideStringConverter;
    delete m_streamConverterFactory;
    delete m_localeName;
    delete m_openSslWrapper;
}

orvex_wstring Platform::GetLocaleLanguage() const
{
    return orvex_wstring(icu::Locale::getDefault().getLanguage());
}

std::string Platform::GetProcessLocale() const
{
    // Asks ICU at each call, unlike m_localeName, which is fixed at construction. Language "en"
    // and country "US" give "en-US".
    const icu::Locale& locale = icu::Locale::getDefault();
    return std::string(locale.getLanguage()) + "-" + locale.getCountry();
}

IWStringConverter* Platform::GetWStringConverter() const
{
    return m_wideStringConverter;
}

IWStreamConverterFactory* Platform::GetWStreamConverterFactory() const
{
    return m_streamConverterFactory;
}

IODBCStringConverter* Platform::GetODBCStringConverter()
{
    std::lock_guard<std::mutex> lock(s_mutex);
    if (!m_odbcStringConverter)
    {
        // Built on first request, under the lock so that two threads cannot both create it. The
        // platform keeps ownership.
        m_odbcStringConverter = new ODBCStringConverter(*m_wideStringConverter);
    }
    return m_odbcStringConverter;
}

orvex_wstring Platform::GetInitialValue() const
{
    return orvex_wstring(std::getenv("HOME"));
}

orvex_wstring Platform::GetApplicationName() const
{
    return orvex_wstring(Orvex::getprogname());
}

orvex_wstring Platform::GetCurrentUserName() const
{
    struct passwd entry;
    struct passwd* found = nullptr;
    char buffer[1024];
    // getpwuid_r returns the error number itself, and reports a user without an entry as 0 with
    // found left null, hence the two checks. A record that does not fit the buffer counts as an
    // error and gives the empty string.
    const int error = getpwuid_r(getuid(), &entry, buffer, sizeof(buffer), &found);
    if (0 != error)
    {
        ORVEX_TRACE(1, "Failed to retrieve username (Error code %d); using empty string instead", error);
        return orvex_wstring::Empty();
    }
    if (!found)
    {
        return orvex_wstring::Empty();
    }
    // pw_name points into the local buffer, so the string has to be built before returning.
    return orvex_wstring(entry.pw_name, ORVEX_NTS, orvex_wstring::s_appCharEncoding);
}

orvex_wstring Platform::GetDriverProcessId() const
{
    return orvex_wstring(std::to_string(static_cast<long long>(getpid())));
}

const OpenSslWrapper* Platform::GetOrCreateOpenSSLWrapper(const OpenSSLWrapperFactory& in_factory)
{
    return m_openSslWrapper->GetInstance(&in_factory);
}

// Driver types are bits that accumulate, except SERVER, which stands alone: adding SERVER to
// SERVER changes nothing, and mixing it with another type in either order throws.
void Platform::AddDriverType(DriverType in_driverType)
{
    if (SERVER == m_driverType)
    {
        if (SERVER != in_driverType)
        {
            ORVEX_THROW_ASSERTION("%s", "Platform DriverType is already set to SERVER");
        }
        return;
    }
    if (0 != (in_driverType & SERVER))
    {
        ORVEX_THROW_ASSERTION("%s", "Platform DriverType::SERVER can't be combined with other driver types.");
    }
    m_driverType = static_cast<DriverType>(m_driverType | in_driverType);
}

bool Platform::IsDriverType(DriverType in_driverType) const
{
    // Every requested bit must be set: with 1 and 2 combined to 3, asking for 1 or 3 is true,
    // while asking for 6 gives 2 and is false.
    return in_driverType == (m_driverType & in_driverType);
}

}}
