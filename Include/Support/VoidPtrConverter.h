// Integers and handles that ODBC passes in pointer-sized arguments (the value argument of the
// attribute setters). The value is never dereferenced; the integer readers keep its low bits,
// whatever the build's pointer width.
#ifndef ORVEX_SUPPORT_VOIDPTRCONVERTER_H
#define ORVEX_SUPPORT_VOIDPTRCONVERTER_H

#include <cstdint>

namespace Orvex { namespace Support {

class VoidPtrConverter
{
public:
    VoidPtrConverter() {}

    static std::int32_t GetInt32FromVoidPtr(const void* in_value)
    {
        return static_cast<std::int32_t>(GetUInt32FromVoidPtr(in_value));
    }
    static std::uint32_t GetUInt32FromVoidPtr(const void* in_value)
    {
        return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(in_value));
    }
    static std::int16_t GetInt16FromVoidPtr(const void* in_value)
    {
        return static_cast<std::int16_t>(GetUInt16FromVoidPtr(in_value));
    }
    static std::uint16_t GetUInt16FromVoidPtr(const void* in_value)
    {
        return static_cast<std::uint16_t>(reinterpret_cast<std::uintptr_t>(in_value));
    }
    // The value unchanged.
    static void* GetHandleFromVoidPtr(void* in_value) { return in_value; }
};

}} // namespace Orvex::Support

#endif
