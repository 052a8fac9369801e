#include "DSI/IColumn.h"

using Orvex::Support::orvex_wstring;

namespace Orvex {
namespace DSI {

orvex_wstring IColumn::GetBaseName() const
{
    orvex_wstring name;
    GetName(name);
    return name;
}

orvex_wstring IColumn::GetBaseTableName() const
{
    orvex_wstring name;
    GetTableName(name);
    return name;
}

} // namespace DSI
} // namespace Orvex
