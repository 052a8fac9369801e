/*
 * Binds a functor to a fetcher through a plain pointer that it never deletes, so the fetcher must
 * outlive the functor's calls.
 */
#include "Source/VantuAPI/ThreadpoolFetcher/VFetcherFunctor.h"

#include "Source/VantuAPI/ThreadpoolFetcher/VThreadpoolFetcher.h"

#include <utility>

namespace Orvex {
namespace Vantu {

VFetcherFunctor& VFetcherFunctor::operator=(VFetcherFunctor in_other)
{
    std::swap(m_fetcher, in_other.m_fetcher);
    return *this;
}

void VFetcherFunctor::operator()()
{
    if (nullptr != m_fetcher)
    {
        m_fetcher->PostTaskFromFunctor(*this);
    }
}

} // namespace Vantu
} // namespace Orvex
