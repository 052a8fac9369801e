/*
 * Gives column metadata its empty defaults and clones it through the implicit copy constructor,
 * which also covers fields added later.
 */
#include "VColumnMetadata.h"

namespace Orvex {
namespace Vantu {

VColumnMetadata::VColumnMetadata() : m_isNested(false), m_isRepeated(false), m_timestampPrecision(0) {}

VColumnMetadata::~VColumnMetadata() = default;

DSI::DSIColumnMetadata* VColumnMetadata::Clone() const
{
    return new VColumnMetadata(*this);
}

} // namespace Vantu
} // namespace Orvex
