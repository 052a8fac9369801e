#include "Support/OpenSslWrapperSingleton.h"

#include "Support/OrvexAbort.h"

namespace Orvex { namespace Support {

const OpenSslWrapper* OpenSslWrapperSingleton::DoCreateInstance(
    const Platform::OpenSSLWrapperFactory* in_openSSLWrapperFactory)
{
    ORVEX_ASSERT_THROW(in_openSSLWrapperFactory);
    const OpenSslWrapper* result = in_openSSLWrapperFactory->Create();
    ORVEX_ASSERT_THROW(result);
    result->Retain();
    return result;
}

}}
