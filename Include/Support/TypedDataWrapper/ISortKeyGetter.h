// Objects that turn a value into a byte-comparable sort key, and the zero-free key encoding.
#ifndef ORVEX_SUPPORT_TYPEDDATAWRAPPER_ISORTKEYGETTER_H
#define ORVEX_SUPPORT_TYPEDDATAWRAPPER_ISORTKEYGETTER_H

#include <cstdint>

namespace Orvex { namespace Support {

class SqlData;

// A fixed type: a value outside the list stays one the getters can refuse.
enum SortKeyProperties : int
{
    SORT_KEY_PROPERTY_0 = 0,
    // The getter can give the value back from its key (RetrieveData).
    SORT_KEY_PROPERTY_RETRIEVABLE = 1
};

class ISortKeyGetter
{
public:
    virtual ~ISortKeyGetter();

    virtual std::uint32_t GetSortKey(const void* in_value, std::uint32_t in_valueLength, unsigned char* out_buffer,
        std::uint32_t in_bufferLength) = 0;
    virtual std::uint32_t GetSortKeyLength(const void* in_value, std::uint32_t in_valueLength) = 0;
    // False for every property.
    virtual bool GetSortKeyProperty(SortKeyProperties in_property);
    // Raises "NotImplYet".
    virtual bool RetrieveData(const unsigned char* in_key, std::uint32_t in_keyLength, SqlData* out_target,
        std::int32_t in_offset, std::int32_t in_maxLength);

    // ceil(8n / 7).
    static std::uint32_t GetEncodeNullsBufferLength(
        const unsigned char* in_variableSortKeyBuffer, std::uint32_t in_length);
    // Seven bits per output byte, the top bit set: no zero byte; order and prefix order kept.
    static std::uint32_t EncodeNulls(const unsigned char* in_variableSortKeyBuffer, std::uint32_t in_length,
        unsigned char* out_nonNullSortKeyBuffer, std::uint32_t in_nonNullSortKeyBufferLength);
    // floor(7m / 8).
    static std::uint32_t GetDecodeNullsBufferLength(
        const unsigned char* in_nonNullSortKeyBuffer, std::uint32_t in_nonNullSortKeyBufferLength);
    // The inverse; non-zero filling bits raise "InvalidArgument".
    static std::uint32_t DecodeNulls(const unsigned char* in_nonNullSortKeyBuffer,
        std::uint32_t in_nonNullSortKeyBufferLength, unsigned char* out_variableSortKeyBuffer, std::uint32_t in_length);
};

}} // namespace Orvex::Support

#endif
