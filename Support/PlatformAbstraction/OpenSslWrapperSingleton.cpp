/*
 * Obtains an OpenSSL wrapper from the factory the caller passes in, and throws if either the
 * factory or the wrapper it creates is null.
 */
#include "Support/OpenSslWrapperSingleton.h"

#include "Support/OrvexAbort.h"

namespace Orvex { namespace Support {

const OpenSslWrapper* OpenSslWrapperSingleton::DoCreateInstance(
    const Platform::OpenSSLWrapperFactory* in_openSSLWrapperFactory)
{
    ORVEX_ASSERT_THROW(in_openSSLWrapperFactory);
    // The new wrapper carries the holder's reference.
    const OpenSslWrapper* result = in_openSSLWrapperFactory->Create();
    ORVEX_ASSERT_THROW(result);
    return result;
}

}}
