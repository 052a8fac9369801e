#include "DSI/DSIEmptyMetadataSource.h"

#include "Support/TypedDataWrapper/SqlData.h"

namespace Orvex {
namespace DSI {

DSIEmptyMetadataSource::DSIEmptyMetadataSource(const DSIMetadataRestrictions& in_restrictions) :
    DSIMetadataSource(in_restrictions)
{
}

void DSIEmptyMetadataSource::CloseCursor() {}

bool DSIEmptyMetadataSource::GetMetadata(DSIOutputMetadataColumnTag, Support::SqlData* io_data, std::int32_t, std::int32_t)
{
    if (io_data)
    {
        io_data->SetNull(true);
    }
    return false;
}

bool DSIEmptyMetadataSource::Move(DSIDirection, std::int32_t)
{
    return false;
}

} // namespace DSI
} // namespace Orvex
