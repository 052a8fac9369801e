#include "DSI/DSIBinaryCollation.h"

namespace Orvex {
namespace DSI {

bool DSIBinaryCollation::IsEqual(const ICollation& in_other) const
{
    return nullptr != dynamic_cast<const DSIBinaryCollation*>(&in_other);
}

const Support::orvex_wstring& DSIBinaryCollation::GetCollationName() const
{
    static const Support::orvex_wstring s_name("BINARY");
    return s_name;
}

} // namespace DSI
} // namespace Orvex
