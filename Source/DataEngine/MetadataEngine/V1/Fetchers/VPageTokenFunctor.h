// The notification of a page-token promise: makes its fetcher post the next page of the key it carries.
#pragma once

#include "Source/DataEngine/MetadataEngine/V1/Fetchers/VListKeys.h"
#include "Source/VantuAPI/ThreadpoolFetcher/VFetcherFunctor.h"

#include <string>

namespace Orvex {
namespace Vantu {
namespace MetadataEngine {
namespace V1 {

template <typename Key>
class VPageTokenFunctor : public VFetcherFunctor
{
public:
    VPageTokenFunctor() = default;
    VPageTokenFunctor(VThreadpoolFetcher* in_fetcher, Key in_key) :
        VFetcherFunctor(in_fetcher), m_key(std::move(in_key))
    {
    }

    const Key& GetKey() const { return m_key; }

private:
    Key m_key;
};

// The tables and routines lists chain pages per dataset, the datasets list per project, the projects
// list has one chain.
typedef VPageTokenFunctor<CorvantaApi::DatasetReference> VTablesListPageTokenFunctor;
typedef VPageTokenFunctor<std::string> VDatasetsListPageTokenFunctor;
typedef VPageTokenFunctor<VNoKey> VProjectsListPageTokenFunctor;

} // namespace V1
} // namespace MetadataEngine
} // namespace Vantu
} // namespace Orvex
