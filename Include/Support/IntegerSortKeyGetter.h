// Byte-comparable sort keys of the integer and bit types: keys compared byte by byte as unsigned
// bytes (as memcmp does) order exactly as the values do. A key is the value's width, big-endian;
// signed values have their top bit inverted first. Keys carry no type tag or length.
#ifndef ORVEX_SUPPORT_INTEGERSORTKEYGETTER_H
#define ORVEX_SUPPORT_INTEGERSORTKEYGETTER_H

#include <cstdint>

namespace Orvex { namespace Support {

// X(Name, value type)
#define ORVEX_SORT_KEY_TYPES(X) \
    X(Int8, signed char) \
    X(Int16, short) \
    X(Int32, int) \
    X(Int64, long long) \
    X(UInt8, unsigned char) \
    X(Bit, unsigned char) \
    X(UInt16, unsigned short) \
    X(UInt32, unsigned int) \
    X(UInt64, unsigned long long)

class IntegerSortKeyGetter
{
public:
    // Writers write exactly the width's bytes at out_key; readers read exactly the width's bytes.
    // The length is the caller's space for this key and is not examined.
#define ORVEX_SORT_KEY_DECLARE(Name, Type) \
    static void GetSortKeyFromOrvex##Name(Type in_value, unsigned char* out_key, std::uint16_t in_length); \
    static void GetOrvex##Name##FromSortKey(Type& out_value, const unsigned char* in_key, std::uint16_t in_length);
    ORVEX_SORT_KEY_TYPES(ORVEX_SORT_KEY_DECLARE)
#undef ORVEX_SORT_KEY_DECLARE
};

}} // namespace Orvex::Support

#endif
