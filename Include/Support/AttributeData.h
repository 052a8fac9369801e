// One value of an ODBC attribute or a data-store property, tagged with its type. "Pointer" and
// "native" values have the width of a pointer in this build.
#ifndef ORVEX_SUPPORT_ATTRIBUTEDATA_H
#define ORVEX_SUPPORT_ATTRIBUTEDATA_H

#include <cstdint>

#include "Support/AutoPtr.h"
#include "Support/orvex_wstring.h"

namespace Orvex { namespace Support {

// The type tag; 1 names no type.
enum AttributeType : std::int32_t
{
    ATTR_POINTER = 0,
    ATTR_WSTRING = 2,
    ATTR_INT32 = 3,
    ATTR_UINT32 = 4,
    ATTR_INT16 = 5,
    ATTR_UINT16 = 6,
    ATTR_INT_NATIVE = 7,
    ATTR_UINT_NATIVE = 8
};

// The type's name ("POINTER", "WSTRING", "INT32", ..., "INT NATIVE", "UINT NATIVE"); any other
// value raises the assertion exception.
orvex_wstring ToString(AttributeType in_type);

class AttributeData
{
public:
    typedef std::intptr_t IntNative;
    typedef std::uintptr_t UIntNative;
    typedef std::uintptr_t PointerValue;

    // Selects the constructor of one type.
    template <AttributeType T>
    struct TypeTag
    {
    };

    AttributeData(std::int16_t in_value, TypeTag<ATTR_INT16>);
    AttributeData(std::uint16_t in_value, TypeTag<ATTR_UINT16>);
    AttributeData(std::int32_t in_value, TypeTag<ATTR_INT32>);
    AttributeData(std::uint32_t in_value, TypeTag<ATTR_UINT32>);
    AttributeData(IntNative in_value, TypeTag<ATTR_INT_NATIVE>);
    AttributeData(UIntNative in_value, TypeTag<ATTR_UINT_NATIVE>);
    AttributeData(PointerValue in_value, TypeTag<ATTR_POINTER>);
    // Takes the string out of in_value, which must not be null.
    AttributeData(AutoPtr<orvex_wstring> in_value, TypeTag<ATTR_WSTRING>);
    // Moves the string's contents into a heap string of its own.
    AttributeData(orvex_wstring&& io_value, TypeTag<ATTR_WSTRING>);

    AttributeData(const AttributeData&) = delete;
    AttributeData& operator=(const AttributeData&) = delete;
    ~AttributeData();

    // Factories: each returns a new heap object that the caller owns.
    static AttributeData* MakeNewInt16AttributeData(std::int16_t in_value);
    static AttributeData* MakeNewUInt16AttributeData(std::uint16_t in_value);
    static AttributeData* MakeNewInt32AttributeData(std::int32_t in_value);
    static AttributeData* MakeNewUInt32AttributeData(std::uint32_t in_value);
    static AttributeData* MakeNewIntNativeAttributeData(IntNative in_value);
    static AttributeData* MakeNewUIntNativeAttributeData(UIntNative in_value);
    static AttributeData* MakeNewPointerAttributeData(PointerValue in_value);
    // Takes ownership of the heap string (not null); it is deleted if the attribute cannot be made.
    static AttributeData* MakeNewWStringAttributeData(orvex_wstring* in_value);
    static AttributeData* MakeNewWStringAttributeData(const orvex_wstring& in_value);
    // The string's contents move into the attribute; in_value is left null.
    static AttributeData* MakeNewWStringAttributeData(orvex_wstring&& io_value);
    // A value of the given type read from a packed buffer in native byte order: 2 bytes for the
    // 16-bit types, 4 for the 32-bit types, pointer width for the pointer and native types, and
    // for a wide string a signed 32-bit byte length followed by that many bytes of UTF-16.
    static AttributeData* MakeNewAttributeDataFromOrvexByte(AttributeType in_type, const void* in_buffer);

    // True for 0 and 2 to 8.
    static bool IsAttributeType(int in_type);

    AttributeType GetType() const { return m_type; }
    // Exchanges type and value (a wide string's ownership moves with it).
    void Swap(AttributeData& io_other);
    // A new heap copy (a wide string is copied).
    AttributeData* Clone() const;

    // Typed reads. Each accepts its own type and the widenings below; any other type raises
    // InvalidOperationException ("InvalidOperation").
    std::int16_t GetInt16Value() const;
    std::uint16_t GetUInt16Value() const;
    // Also ATTR_INT16 (sign-extended) and ATTR_UINT16 (zero-extended).
    std::int32_t GetInt32Value() const;
    // Also ATTR_UINT16.
    std::uint32_t GetUInt32Value() const;
    // Also ATTR_INT32.
    IntNative GetIntNativeValue() const;
    // Also ATTR_UINT32.
    UIntNative GetUIntNativeValue() const;
    const orvex_wstring& GetWStringValue() const;
    orvex_wstring& GetWStringValue();
    PointerValue GetPointerValue() const;

    // Equal types and equal values.
    bool operator==(const AttributeData& in_other) const;
    bool operator!=(const AttributeData& in_other) const { return !(*this == in_other); }
    // By type tag first, then by value (signed or unsigned as the type is).
    bool operator<(const AttributeData& in_other) const;

    // Decimal text for the integers, the string itself, and for a pointer "0x" followed by its
    // bytes in memory order, two upper-case hexadecimal digits each.
    orvex_wstring ToString() const;

private:
    void CheckType() const;
    [[noreturn]] void ThrowInvalidOperation(const char* in_getter, int in_line) const;

    AttributeType m_type;
    union
    {
        std::int16_t m_int16;
        std::uint16_t m_uint16;
        std::int32_t m_int32;
        std::uint32_t m_uint32;
        IntNative m_intNative;
        UIntNative m_uintNative;
        PointerValue m_pointer;
        orvex_wstring* m_wstring;
    } m_value;
};

}}

#endif
