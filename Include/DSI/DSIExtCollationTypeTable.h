#pragma once

#include <string>

namespace Orvex {
namespace DSI {

// The collation types of the locale-aware collation.
enum DSICollationType
{
    DSI_COLLATION_STANDARD = 0,
    DSI_COLLATION_BIG5HAN = 1,
    DSI_COLLATION_DICTIONARY = 2,
    DSI_COLLATION_DIRECT = 3,
    DSI_COLLATION_GB2312HAN = 4,
    DSI_COLLATION_PHONEBOOK = 5,
    DSI_COLLATION_PHONETIC = 6,
    DSI_COLLATION_PINYIN = 7,
    DSI_COLLATION_REFORMED = 8,
    DSI_COLLATION_SEARCH = 9,
    DSI_COLLATION_STROKE = 10,
    DSI_COLLATION_TRADITIONAL = 11,
    DSI_COLLATION_UNIHAN = 12,
    DSI_COLLATION_COMPAT = 13,
    DSI_COLLATION_EOR = 14,
    DSI_COLLATION_SEARCHJL = 15,
    DSI_COLLATION_ZHUYIN = 16,
    DSI_COLLATION_TYPE_MAX = DSI_COLLATION_ZHUYIN
};

// The collation keyword of each type, as locale strings name it.
class DSIExtCollationTypeTable
{
public:
    // The type is not checked: 0 to 16 only.
    static const std::string& GetValue(DSICollationType in_type);

private:
    static const std::string s_lookupTable[DSI_COLLATION_TYPE_MAX + 1];
};

} // namespace DSI
} // namespace Orvex
