#include "DSI/BasicFilteredMetadataResult.h"

#include "../Core/DSIErrorSites.h"

namespace Orvex {
namespace DSI {

bool BasicFilteredMetadataResult::GetDerivedMetadata(DSIDerivedMetadataColumnID, Support::SqlData*, std::int32_t, std::int32_t)
{
    ErrorSites::Raise("CannotGetDerivedDataOnBasicResult");
}

} // namespace DSI
} // namespace Orvex
