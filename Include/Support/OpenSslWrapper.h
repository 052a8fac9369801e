// The system's cryptography library, loaded by name at run time and shared by reference count.
// One wrapper exists per platform object (Platform::GetOrCreateOpenSSLWrapper).
#ifndef ORVEX_SUPPORT_OPENSSLWRAPPER_H
#define ORVEX_SUPPORT_OPENSSLWRAPPER_H

#include <string>

#include "Support/SharedPtr.h"
#include "Support/ThreadSafeSharedObject.h"

namespace Orvex { namespace Support {

class ILogger;

class OpenSslWrapper : public ThreadSafeSharedObject
{
public:
    // Library names tried in order.
    static const char* const LIBRARY_NAMES[];
    static const unsigned int LIBRARY_NAME_COUNT;

    // Loads the first library of LIBRARY_NAMES that the loader finds; none raises
    // OV_ERR_LIBS_LOAD naming every name tried.
    explicit OpenSslWrapper(ILogger* in_logger);

    ~OpenSslWrapper() override;

    // The platform's wrapper, created for in_logger on first use; one more reference. The platform
    // object must exist.
    static SharedPtr<const OpenSslWrapper> GetInstance(ILogger* in_logger);

    // The name under which the library was loaded.
    const std::string& GetLibraryName() const { return m_libraryName; }

    // A symbol of the library, or null.
    void* GetSymbol(const char* in_name) const;

    // The library's own version number (OpenSSL_version_num), 0 when it has none.
    unsigned long GetVersionNumber() const;

    OpenSslWrapper(const OpenSslWrapper&) = delete;
    OpenSslWrapper& operator=(const OpenSslWrapper&) = delete;

private:
    ILogger* m_logger;
    void* m_handle;
    std::string m_libraryName;
};

// Gives back the holder's reference; the last reference deletes the wrapper.
struct OpenSslWrapperDeleter
{
    static void Free(const OpenSslWrapper* in_wrapper);
    void operator()(const OpenSslWrapper* in_wrapper) const { Free(in_wrapper); }
};

}}

#endif
