// The functor that makes its fetcher post the next task when a page token is known.
#pragma once

#include "Source/VantuAPI/ThreadpoolFetcher/IVFunctor.h"

namespace Orvex {
namespace Vantu {

class VThreadpoolFetcher;

class VFetcherFunctor : public IVFunctor
{
public:
    VFetcherFunctor() : m_fetcher(nullptr) {}
    explicit VFetcherFunctor(VThreadpoolFetcher* in_fetcher) : m_fetcher(in_fetcher) {}
    VFetcherFunctor(const VFetcherFunctor& in_other) : IVFunctor(), m_fetcher(in_other.m_fetcher) {}

    ~VFetcherFunctor() override {}

    void SetFetcher(VThreadpoolFetcher* in_fetcher) { m_fetcher = in_fetcher; }
    VThreadpoolFetcher* GetFetcher() const { return m_fetcher; }

    // Copy and swap: the argument leaves with this functor's former fetcher.
    VFetcherFunctor& operator=(VFetcherFunctor in_other);

    // Calls the bound fetcher's PostTaskFromFunctor; an unbound functor does nothing.
    void operator()() override;

private:
    VThreadpoolFetcher* m_fetcher;
};

} // namespace Vantu
} // namespace Orvex
