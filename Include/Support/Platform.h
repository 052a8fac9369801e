// The process-wide platform object: created by the first InitializePlatform, destroyed by the
// last UninitializePlatform. It owns the process's text converters and the lazy holder of the
// cryptography-library wrapper, and knows the locale, the driver kinds, the user and the process.
#ifndef ORVEX_SUPPORT_PLATFORM_H
#define ORVEX_SUPPORT_PLATFORM_H

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

#include "Support/EncodingType.h"
#include "Support/orvex_wstring.h"

namespace Orvex { namespace Support {

class IODBCStringConverter;
class IWStreamConverterFactory;
class IWStringConverter;
class ODBCStringConverter;
class OpenSslWrapper;
class OpenSslWrapperSingleton;
class WideStreamConverterFactory;
class WideStringConverter;

class Platform
{
public:
    // A bit set of the kinds of driver that use the platform. SERVER cannot be combined.
    enum DriverType : std::uint32_t
    {
        SERVER = 1,
        ODBC = 2
    };

    // Builds the cryptography-library wrapper the first time it is needed.
    class OpenSSLWrapperFactory
    {
    public:
        virtual ~OpenSSLWrapperFactory() {}
        // A new wrapper holding one reference, which the platform's holder keeps.
        virtual const OpenSslWrapper* Create() const = 0;
    };

    // The instance; null while the platform is not initialised.
    static Platform* s_platform;

    static Platform* GetPlatform() { return s_platform; }

    // Counted: the first call creates the instance, later ones only count (and switch the
    // standard-error copy on when in_traceToStdErr is set).
    static Platform* InitializePlatform(bool in_traceToStdErr, DriverType in_driverType);

    // Releases one count; the last one destroys the instance.
    static void UninitializePlatform();

    static void SetLogToStdErr(bool in_logToStdErr);
    static bool GetLogToStdErr();

    // Traces the message at level 1 and, when switched on, writes it and a line feed to stderr.
    static void LogToStdErr(const std::string& in_message);

    // The full name of the default locale when the platform was created.
    const orvex_wstring& GetLocaleName() const { return *m_localeName; }

    // The language code of the current default locale.
    orvex_wstring GetLocaleLanguage() const;

    // Language and country of the current default locale ("en-US").
    std::string GetProcessLocale() const;

    // The encoding of orvex_wstring: UTF-16LE.
    EncodingType GetWStringEncoding() const { return ENC_UTF16_LE; }

    // The pooled wide-string converter that every wide-string conversion uses while the platform
    // exists, and the factory of stream converters.
    IWStringConverter* GetWStringConverter() const;
    IWStreamConverterFactory* GetWStreamConverterFactory() const;

    // Created under the platform's mutex on the first call; owned by the platform.
    IODBCStringConverter* GetODBCStringConverter();

    // HOME (a null string when unset).
    orvex_wstring GetInitialValue() const;

    // The file name of the running executable.
    orvex_wstring GetApplicationName() const;

    // The login name of the real user; empty when it cannot be found.
    orvex_wstring GetCurrentUserName() const;

    // The process id in decimal.
    orvex_wstring GetDriverProcessId() const;

    // The process-wide wrapper, created with in_factory on first use.
    const OpenSslWrapper* GetOrCreateOpenSSLWrapper(const OpenSSLWrapperFactory& in_factory);

    void AddDriverType(DriverType in_driverType);
    DriverType GetDriverType() const { return m_driverType; }
    // True when every bit of in_driverType is set.
    bool IsDriverType(DriverType in_driverType) const;

    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

private:
    Platform(bool in_traceToStdErr, DriverType in_driverType);
    ~Platform();

    static std::atomic<std::uint32_t> s_initCount;
    static std::mutex s_mutex;
    static std::atomic<bool> s_traceToStdErr;

    ODBCStringConverter* m_odbcStringConverter;
    WideStringConverter* m_wideStringConverter;
    WideStreamConverterFactory* m_streamConverterFactory;
    orvex_wstring* m_localeName;
    OpenSslWrapperSingleton* m_openSslWrapper;
    DriverType m_driverType;
};

}}

#endif
