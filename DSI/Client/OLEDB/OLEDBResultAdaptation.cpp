#include "DSI/OLEDB/OLEDBResultAdaptation.h"

using namespace Orvex::Support;

namespace Orvex {
namespace DSI {

AutoPtr<IResult> OLEDBResultAdaptation::Adapt(DSIMetadataTableID, const std::vector<Variant>&, AutoPtr<IResult> in_result)
{
    return in_result;
}

} // namespace DSI
} // namespace Orvex
