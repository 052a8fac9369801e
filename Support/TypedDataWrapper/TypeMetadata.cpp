/*
 * Gives type metadata its starting state, with no type, zero sizes and cleared kind flags. Field
 * access throws, while asking for the custom fields yields an empty collection.
 */
#include "Support/TypedDataWrapper/TypeMetadata.h"

#include "TDWErrors.h"

namespace Orvex { namespace Support {

namespace {
// Shared by all objects, so GetCustomFields can return a reference that stays valid.
const TypeMetadata::CustomFields g_emptyCustomFields;
}

TypeMetadata::TypeMetadata()
    : m_tdwType(TDW_C_NOTYPE),
      m_numPrecRadix(0),
      m_length(0),
      m_intervalPrecision(0),
      m_encoding(ENC_INVALID)
{
    ClearTypeFlags();
}

TypeMetadata::~TypeMetadata() {}

void TypeMetadata::SetField(std::int16_t, AutoPtr<AttributeData>)
{
    ORVEX_TDW_THROW_INVALID_OPERATION("TypeMetadata::SetField");
}

AttributeData* TypeMetadata::GetField(std::int16_t)
{
    ORVEX_TDW_THROW_INVALID_OPERATION("TypeMetadata::GetField");
}

const TypeMetadata::CustomFields& TypeMetadata::GetCustomFields() const
{
    return g_emptyCustomFields;
}

void TypeMetadata::ClearTypeFlags()
{
#define ORVEX_TDW_CLEAR_KIND_FLAG(name) m_is##name##Type = false;
    // Expands to one assignment per listed kind.
    ORVEX_TDW_KIND_FLAGS(ORVEX_TDW_CLEAR_KIND_FLAG)
#undef ORVEX_TDW_CLEAR_KIND_FLAG
}

}} // namespace Orvex::Support
