#include "Support/OpenSslWrapper.h"

#include <dlfcn.h>

#include "Support/OrvexThrow.h"
#include "Support/Platform.h"
#include "Support/SupportException.h"

#include "PlatformLog.h"

namespace Orvex { namespace Support {

namespace {

const char* const NAMESPACE = "Orvex::Support";
const char* const CLASS = "OpenSslWrapper";

class WrapperFactory : public Platform::OpenSSLWrapperFactory
{
public:
    explicit WrapperFactory(ILogger* in_logger) : m_logger(in_logger) {}
    const OpenSslWrapper* Create() const override { return new OpenSslWrapper(m_logger); }

private:
    ILogger* m_logger;
};

}

const char* const OpenSslWrapper::LIBRARY_NAMES[] = { "libcrypto.so.3", "libcrypto.so.1.1", "libcrypto.so" };
const unsigned int OpenSslWrapper::LIBRARY_NAME_COUNT = sizeof(LIBRARY_NAMES) / sizeof(LIBRARY_NAMES[0]);

OpenSslWrapper::OpenSslWrapper(ILogger* in_logger) : m_logger(in_logger), m_handle(nullptr)
{
    std::string tried;
    for (unsigned int i = 0; i < LIBRARY_NAME_COUNT; ++i)
    {
        const char* name = LIBRARY_NAMES[i];
        m_handle = dlopen(name, RTLD_LAZY | RTLD_LOCAL);
        if (m_handle)
        {
            m_libraryName = name;
            PLATFORM_LOG(m_logger, LOG_DEBUG, NAMESPACE, CLASS, "OpenSslWrapper", "\"%s\" has been loaded", name);
            return;
        }
        const char* error = dlerror();
        PLATFORM_LOG(m_logger, LOG_WARNING, NAMESPACE, CLASS, "OpenSslWrapper", "Failed to load \"%s\": %s", name,
            error ? error : "");
        tried += (tried.empty() ? "\"" : ", \"") + std::string(name) + "\"";
    }
    ORVEX_THROW(SupportException(SupportError(OV_ERR_LIBS_LOAD), std::vector<orvex_wstring>{ orvex_wstring(tried) }));
}

OpenSslWrapper::~OpenSslWrapper()
{
    if (m_handle)
    {
        dlclose(m_handle);
    }
}

SharedPtr<const OpenSslWrapper> OpenSslWrapper::GetInstance(ILogger* in_logger)
{
    Platform* platform = Platform::GetPlatform();
    ORVEX_ASSERT_THROW(platform);
    const WrapperFactory factory(in_logger);
    return SharedPtr<const OpenSslWrapper>(platform->GetOrCreateOpenSSLWrapper(factory));
}

void* OpenSslWrapper::GetSymbol(const char* in_name) const
{
    return dlsym(m_handle, in_name);
}

unsigned long OpenSslWrapper::GetVersionNumber() const
{
    typedef unsigned long (*VersionNumber)();
    void* symbol = GetSymbol("OpenSSL_version_num");
    if (!symbol)
    {
        return 0;
    }
    return reinterpret_cast<VersionNumber>(symbol)();
}

void OpenSslWrapperDeleter::Free(const OpenSslWrapper* in_wrapper)
{
    if (in_wrapper)
    {
        in_wrapper->Release();
    }
}

}}
