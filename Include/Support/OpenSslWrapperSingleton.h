// The platform's lazy holder of the cryptography-library wrapper.
#ifndef ORVEX_SUPPORT_OPENSSLWRAPPERSINGLETON_H
#define ORVEX_SUPPORT_OPENSSLWRAPPERSINGLETON_H

#include "Support/OpenSslWrapper.h"
#include "Support/Platform.h"
#include "Support/ThreadSafeLazy.h"

namespace Orvex { namespace Support {

class OpenSslWrapperSingleton final : public ThreadSafeLazy<
                                    const OpenSslWrapper,
                                    OpenSslWrapperSingleton,
                                    OpenSslWrapperDeleter,
                                    Platform::OpenSSLWrapperFactory>
{
public:
    OpenSslWrapperSingleton() = default;
    ~OpenSslWrapperSingleton() = default;

protected:
    using ThreadSafeLazy::DoCreateInstance;

    // The factory's wrapper, with the holder's reference taken.
    const OpenSslWrapper* DoCreateInstance(const Platform::OpenSSLWrapperFactory* in_openSSLWrapperFactory) override;
};

}}

#endif
