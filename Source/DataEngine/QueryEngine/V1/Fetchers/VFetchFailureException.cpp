/*
 * Carries a copied HTTP error and the retry decision from DecideRetryOrThrow to PostProcess;
 * having no base class, it passes handlers for ErrorException or std::exception.
 */
#include "Source/DataEngine/QueryEngine/V1/Fetchers/VFetchFailureException.h"

namespace Orvex {
namespace Vantu {
namespace QueryEngine {
namespace V1 {

VFetchFailureException::VFetchFailureException(const CorvantaApi::V3::VHttpErrorException& in_error,
                                               bool in_retry) :
    m_error(in_error),
    m_retry(in_retry)
{
}

void VFetchFailureException::ThrowInstigatingError() const
{
    throw CorvantaApi::V3::VHttpErrorException(m_error);
}

} // namespace V1
} // namespace QueryEngine
} // namespace Vantu
} // namespace Orvex
