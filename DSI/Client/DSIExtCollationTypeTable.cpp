#include "DSI/DSIExtCollationTypeTable.h"

namespace Orvex {
namespace DSI {

const std::string DSIExtCollationTypeTable::s_lookupTable[DSI_COLLATION_TYPE_MAX + 1] = {
    "standard", "big5han", "dictionary", "direct", "gb2312han", "phonebook", "phonetic", "pinyin", "reformed",
    "search", "stroke", "traditional", "unihan", "compat", "eor", "searchjl", "zhuyin",
};

const std::string& DSIExtCollationTypeTable::GetValue(DSICollationType in_type)
{
    return s_lookupTable[in_type];
}

} // namespace DSI
} // namespace Orvex
