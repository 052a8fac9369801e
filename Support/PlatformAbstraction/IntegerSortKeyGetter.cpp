#include "Support/IntegerSortKeyGetter.h"

#include <limits>
#include <type_traits>

#include "Support/UIntByteBuffer.h"

namespace Orvex { namespace Support {

namespace {

// Signed values move by 2^(8w-1) in unsigned arithmetic of their width, so that the most
// negative value becomes 0; unsigned values and the bit are stored as they are.
template <typename T>
typename std::make_unsigned<T>::type Bias()
{
    typedef typename std::make_unsigned<T>::type U;
    return std::is_signed<T>::value ? static_cast<U>(U(1) << (8 * sizeof(T) - 1)) : U(0);
}

template <typename T>
void WriteKey(T in_value, unsigned char* out_key, std::uint16_t in_length)
{
    typedef typename std::make_unsigned<T>::type U;
    GetUIntByteBuffer<U>(static_cast<U>(static_cast<U>(in_value) + Bias<T>()), out_key, in_length);
}

template <typename T>
void ReadKey(T& out_value, const unsigned char* in_key, std::uint16_t in_length)
{
    typedef typename std::make_unsigned<T>::type U;
    U stored = 0;
    LoadUIntByteBuffer<U>(stored, in_key, static_cast<std::int16_t>(in_length));
    out_value = static_cast<T>(static_cast<U>(stored - Bias<T>()));
}

} // namespace

#define ORVEX_SORT_KEY_DEFINE(Name, Type) \
    void IntegerSortKeyGetter::GetSortKeyFromOrvex##Name(Type in_value, unsigned char* out_key, std::uint16_t in_length) \
    { \
        WriteKey<Type>(in_value, out_key, in_length); \
    } \
    void IntegerSortKeyGetter::GetOrvex##Name##FromSortKey(Type& out_value, const unsigned char* in_key, std::uint16_t in_length) \
    { \
        ReadKey<Type>(out_value, in_key, in_length); \
    }
ORVEX_SORT_KEY_TYPES(ORVEX_SORT_KEY_DEFINE)
#undef ORVEX_SORT_KEY_DEFINE

}} // namespace Orvex::Support
