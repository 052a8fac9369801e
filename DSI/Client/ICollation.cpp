#include "DSI/ICollation.h"

using namespace Orvex::Support;

namespace Orvex {
namespace DSI {

AutoPtr<ISortKeyGetter> ICollation::CreateSortKeyGetter(EncodingType) const
{
    return AutoPtr<ISortKeyGetter>();
}

bool ICollation::CanConstructOriginalKey(IConnection&, IColumn&) const
{
    return false;
}

} // namespace DSI
} // namespace Orvex
