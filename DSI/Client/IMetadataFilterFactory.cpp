#include "DSI/IMetadataFilterFactory.h"

#include "DSI/IsNullOrEmptyMetadataFilter.h"

using namespace Orvex::Support;

namespace Orvex {
namespace DSI {

AutoPtr<DSIMetadataFilter> IMetadataFilterFactory::CreateIsNullOrEmptyFilter(
    IConnection* in_connection,
    DSIMetadataTableID,
    DSIOutputMetadataColumnTag in_tag,
    bool in_isWide)
{
    return AutoPtr<DSIMetadataFilter>(new IsNullOrEmptyMetadataFilter(in_connection, in_tag, in_isWide));
}

} // namespace DSI
} // namespace Orvex
