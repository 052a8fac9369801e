/*
 * Stores one attribute value as a type tag plus a value with a member for each type; the tag
 * decides which member may be read. Only the string member owns memory: it is taken over or copied
 * on creation, deep-copied by Clone and deleted by the destructor. Factory methods wrap the tagged
 * constructors, and one of them decodes a raw buffer. Getters check the tag and throw on a
 * mismatch, though some also widen a smaller integer, while comparison and text output switch on
 * the same tag.
 */
#include "Support/AttributeData.h"

#include <cstring>
#include <string>
#include <vector>

#include "Support/ComponentId.h"
#include "Support/DiagState.h"
#include "Support/ErrorException.h"
#include "Support/InvalidOperationException.h"
#include "Support/NumberConverter.h"
#include "Support/OrvexAbort.h"
#include "Support/OrvexThrow.h"

namespace Orvex { namespace Support {

namespace {

[[noreturn]] void ThrowInvalidType(AttributeType in_type)
{
    ORVEX_THROW_ASSERTION("Invalid attribute type %d", static_cast<int>(in_type));
}

// Copies the bytes because the buffer may not be aligned for T, and reading through a cast pointer
// would then be undefined. T must be trivially copyable.
template <typename T>
T ReadPacked(const void* in_buffer)
{
    T value;
    std::memcpy(&value, in_buffer, sizeof(value));
    return value;
}

} // namespace

orvex_wstring ToString(AttributeType in_type)
{
    // There is no default label, so compilers can warn about an enumerator that is not handled. A
    // value outside the enum drops out of the switch into the assertion.
    switch (in_type)
    {
        case ATTR_POINTER: return orvex_wstring("POINTER");
        case ATTR_WSTRING: return orvex_wstring("WSTRING");
        case ATTR_INT32: return orvex_wstring("INT32");
        case ATTR_UINT32: return orvex_wstring("UINT32");
        case ATTR_INT16: return orvex_wstring("INT16");
        case ATTR_UINT16: return orvex_wstring("UINT16");
        case ATTR_INT_NATIVE: return orvex_wstring("INT NATIVE");
        case ATTR_UINT_NATIVE: return orvex_wstring("UINT NATIVE");
    }
    ORVEX_THROW_ASSERTION("Invalid enum value %lld", static_cast<long long>(in_type));
}

// The tag parameter keeps the constructors apart where two attribute types share a C++ type, as
// IntNative and a fixed-width integer may on some platforms.
AttributeData::AttributeData(std::int16_t in_value, TypeTag<ATTR_INT16>) : m_type(ATTR_INT16), m_value()
{
    m_value.m_int16 = in_value;
}

AttributeData::AttributeData(std::uint16_t in_value, TypeTag<ATTR_UINT16>) : m_type(ATTR_UINT16), m_value()
{
    m_value.m_uint16 = in_value;
}

AttributeData::AttributeData(std::int32_t in_value, TypeTag<ATTR_INT32>) : m_type(ATTR_INT32), m_value()
{
    m_value.m_int32 = in_value;
}

AttributeData::AttributeData(std::uint32_t in_value, TypeTag<ATTR_UINT32>) : m_type(ATTR_UINT32), m_value()
{
    m_value.m_uint32 = in_value;
}

AttributeData::AttributeData(IntNative in_value, TypeTag<ATTR_INT_NATIVE>) : m_type(ATTR_INT_NATIVE), m_value()
{
    m_value.m_intNative = in_value;
}

AttributeData::AttributeData(UIntNative in_value, TypeTag<ATTR_UINT_NATIVE>) : m_type(ATTR_UINT_NATIVE), m_value()
{
    m_value.m_uintNative = in_value;
}

AttributeData::AttributeData(PointerValue in_value, TypeTag<ATTR_POINTER>) : m_type(ATTR_POINTER), m_value()
{
    m_value.m_pointer = in_value;
}

AttributeData::AttributeData(AutoPtr<orvex_wstring> in_value, TypeTag<ATTR_WSTRING>) : m_type(ATTR_WSTRING), m_value()
{
    // Null is refused here because Clone, the comparisons and GetWStringValue dereference
    // m_wstring without testing it.
    ORVEX_ASSERT_THROW(!in_value.IsNull());
    // Detach gives up the AutoPtr's ownership; from here on the destructor of this object deletes
    // the string.
    m_value.m_wstring = in_value.Detach();
}

AttributeData::AttributeData(orvex_wstring&& io_value, TypeTag<ATTR_WSTRING>) : m_type(ATTR_WSTRING), m_value()
{
    m_value.m_wstring = new orvex_wstring(std::move(io_value));
}

AttributeData::~AttributeData()
{
    // The other types hold plain values. What a pointer attribute points to is not owned and is
    // left alone.
    if (ATTR_WSTRING == m_type)
    {
        delete m_value.m_wstring;
    }
}

// The caller owns the returned object, as with the other MakeNew methods.
AttributeData* AttributeData::MakeNewInt16AttributeData(std::int16_t in_value)
{
    return new AttributeData(in_value, TypeTag<ATTR_INT16>());
}

AttributeData* AttributeData::MakeNewUInt16AttributeData(std::uint16_t in_value)
{
    return new AttributeData(in_value, TypeTag<ATTR_UINT16>());
}

AttributeData* AttributeData::MakeNewInt32AttributeData(std::int32_t in_value)
{
    return new AttributeData(in_value, TypeTag<ATTR_INT32>());
}

AttributeData* AttributeData::MakeNewUInt32AttributeData(std::uint32_t in_value)
{
    return new AttributeData(in_value, TypeTag<ATTR_UINT32>());
}

AttributeData* AttributeData::MakeNewIntNativeAttributeData(IntNative in_value)
{
    return new AttributeData(in_value, TypeTag<ATTR_INT_NATIVE>());
}

AttributeData* AttributeData::MakeNewUIntNativeAttributeData(UIntNative in_value)
{
    return new AttributeData(in_value, TypeTag<ATTR_UINT_NATIVE>());
}

AttributeData* AttributeData::MakeNewPointerAttributeData(PointerValue in_value)
{
    return new AttributeData(in_value, TypeTag<ATTR_POINTER>());
}

// Ownership of in_value passes to this call even if it throws, so the caller must not delete it
// afterwards.
AttributeData* AttributeData::MakeNewWStringAttributeData(orvex_wstring* in_value)
{
    // Owned from here on, so a failed allocation below deletes it.
    AutoPtr<orvex_wstring> value(in_value);
    ORVEX_ASSERT_THROW(!value.IsNull());
    return new AttributeData(std::move(value), TypeTag<ATTR_WSTRING>());
}

AttributeData* AttributeData::MakeNewWStringAttributeData(const orvex_wstring& in_value)
{
    return MakeNewWStringAttributeData(new orvex_wstring(in_value));
}

AttributeData* AttributeData::MakeNewWStringAttributeData(orvex_wstring&& io_value)
{
    return new AttributeData(std::move(io_value), TypeTag<ATTR_WSTRING>());
}

// A scalar is read from the start of the buffer in native byte order. A string is a signed 32-bit
// byte count followed by that many bytes of two-byte characters. No buffer size is passed, so the
// caller must supply as many bytes as the type, or the string's count, calls for.
AttributeData* AttributeData::MakeNewAttributeDataFromOrvexByte(AttributeType in_type, const void* in_buffer)
{
    if (!in_buffer)
    {
        ORVEX_THROW_ASSERTION("%s", "in_buffer");
    }
    switch (in_type)
    {
        case ATTR_POINTER: return MakeNewPointerAttributeData(ReadPacked<PointerValue>(in_buffer));
        case ATTR_INT32: return MakeNewInt32AttributeData(ReadPacked<std::int32_t>(in_buffer));
        case ATTR_UINT32: return MakeNewUInt32AttributeData(ReadPacked<std::uint32_t>(in_buffer));
        case ATTR_INT_NATIVE: return MakeNewIntNativeAttributeData(ReadPacked<IntNative>(in_buffer));
        case ATTR_UINT_NATIVE: return MakeNewUIntNativeAttributeData(ReadPacked<UIntNative>(in_buffer));
        case ATTR_INT16: return MakeNewInt16AttributeData(ReadPacked<std::int16_t>(in_buffer));
        case ATTR_UINT16: return MakeNewUInt16AttributeData(ReadPacked<std::uint16_t>(in_buffer));
        case ATTR_WSTRING:
        {
            const std::int32_t byteLength = ReadPacked<std::int32_t>(in_buffer);
            // Zero is refused along with negative counts, so a string declared empty raises an
            // error and does not become an empty attribute.
            if (byteLength <= 0)
            {
                ORVEX_THROW(ErrorException(DIAG_GENERAL_ERROR, ODBC_ERROR, orvex_wstring("ProblemExtractingLength")));
            }
            // Only whole two-byte units are taken: a count of 7 gives 3 units, so 6 bytes are
            // copied and the last one is dropped.
            const int units = byteLength / 2;
            AutoPtr<orvex_wstring> value(new orvex_wstring());
            char16_t* out = value->GetWritableBuffer(units * 2);
            // The characters start right after the 4-byte count.
            std::memcpy(out, static_cast<const unsigned char*>(in_buffer) + sizeof(std::int32_t), units * 2);
            value->ReleaseWritableBuffer(units * 2);
            return new AttributeData(std::move(value), TypeTag<ATTR_WSTRING>());
        }
    }
    // Reached for a type outside the enum. This raises an ErrorException, whereas an invalid tag
    // in an existing object leads to an assertion.
    ORVEX_THROW(ErrorException(DIAG_GENERAL_ERROR, ODBC_ERROR, orvex_wstring("AttrTypeNotSupported")));
}

// Each number from ATTR_WSTRING to ATTR_UINT_NATIVE counts as valid, so that range must stay free
// of gaps. A new type outside it needs its own test here, as ATTR_POINTER has, or the getters will
// reject it.
bool AttributeData::IsAttributeType(int in_type)
{
    return ATTR_POINTER == in_type || (ATTR_WSTRING <= in_type && in_type <= ATTR_UINT_NATIVE);
}

// Separates an invalid tag, which asserts, from a valid tag of the wrong type, which the getters
// report as an invalid operation.
void AttributeData::CheckType() const
{
    if (!IsAttributeType(m_type))
    {
        ThrowInvalidType(m_type);
    }
}

// Tag and value have to change places together; a string tag left over another type's value would
// make the destructor delete something that is not a string. String ownership moves with the
// pointer, so no text is copied.
void AttributeData::Swap(AttributeData& io_other)
{
    std::swap(m_type, io_other.m_type);
    std::swap(m_value, io_other.m_value);
}

// The caller owns the result. A string is copied in full, so both objects can be destroyed
// independently, while a pointer attribute copies only the address and both then refer to the same
// target.
AttributeData* AttributeData::Clone() const
{
    switch (m_type)
    {
        case ATTR_POINTER: return MakeNewPointerAttributeData(m_value.m_pointer);
        case ATTR_WSTRING: return MakeNewWStringAttributeData(*m_value.m_wstring);
        case ATTR_INT32: return MakeNewInt32AttributeData(m_value.m_int32);
        case ATTR_UINT32: return MakeNewUInt32AttributeData(m_value.m_uint32);
        case ATTR_INT16: return MakeNewInt16AttributeData(m_value.m_int16);
        case ATTR_UINT16: return MakeNewUInt16AttributeData(m_value.m_uint16);
        case ATTR_INT_NATIVE: return MakeNewIntNativeAttributeData(m_value.m_intNative);
        case ATTR_UINT_NATIVE: return MakeNewUIntNativeAttributeData(m_value.m_uintNative);
    }
    ThrowInvalidType(m_type);
}

// The line number has to come from the getter, because __LINE__ taken here would point at this
// helper. __FILE__ can be read here since the getters share this source file.
void AttributeData::ThrowInvalidOperation(const char* in_getter, int in_line) const
{
    std::vector<orvex_wstring> parameters;
    parameters.emplace_back(in_getter);
    parameters.emplace_back(Impl::SourceFileName(__FILE__));
    parameters.emplace_back(std::to_string(in_line));
    ORVEX_THROW(InvalidOperationException(SupportError(OV_ERR_INVALID_OPR), parameters));
}

// Needs an exact type match; no other integer type is converted, even if its value would fit.
std::int16_t AttributeData::GetInt16Value() const
{
    CheckType();
    if (ATTR_INT16 == m_type)
    {
        return m_value.m_int16;
    }
    ThrowInvalidOperation("GetInt16Value", __LINE__);
}

std::uint16_t AttributeData::GetUInt16Value() const
{
    CheckType();
    if (ATTR_UINT16 == m_type)
    {
        return m_value.m_uint16;
    }
    ThrowInvalidOperation("GetUInt16Value", __LINE__);
}

// Accepts the types whose whole range fits: INT16, and UINT16 with its maximum of 65535. UINT32 is
// refused whatever its value, as its range goes beyond that of a signed 32-bit integer.
std::int32_t AttributeData::GetInt32Value() const
{
    CheckType();
    switch (m_type)
    {
        case ATTR_INT32: return m_value.m_int32;
        case ATTR_INT16: return m_value.m_int16;
        case ATTR_UINT16: return m_value.m_uint16;
        default: break;
    }
    ThrowInvalidOperation("GetInt32Value", __LINE__);
}

// Widens UINT16 only. Signed types are refused even when the stored value is not negative.
std::uint32_t AttributeData::GetUInt32Value() const
{
    CheckType();
    switch (m_type)
    {
        case ATTR_UINT32: return m_value.m_uint32;
        case ATTR_UINT16: return m_value.m_uint16;
        default: break;
    }
    ThrowInvalidOperation("GetUInt32Value", __LINE__);
}

// Widens INT32 only; an INT16 attribute throws here although GetInt32Value accepts it.
AttributeData::IntNative AttributeData::GetIntNativeValue() const
{
    CheckType();
    switch (m_type)
    {
        case ATTR_INT_NATIVE: return m_value.m_intNative;
        case ATTR_INT32: return m_value.m_int32;
        default: break;
    }
    ThrowInvalidOperation("GetIntNativeValue", __LINE__);
}

// Widens UINT32 only; a UINT16 attribute throws.
AttributeData::UIntNative AttributeData::GetUIntNativeValue() const
{
    CheckType();
    switch (m_type)
    {
        case ATTR_UINT_NATIVE: return m_value.m_uintNative;
        case ATTR_UINT32: return m_value.m_uint32;
        default: break;
    }
    ThrowInvalidOperation("GetUIntNativeValue", __LINE__);
}

const orvex_wstring& AttributeData::GetWStringValue() const
{
    CheckType();
    if (ATTR_WSTRING == m_type)
    {
        return *m_value.m_wstring;
    }
    ThrowInvalidOperation("GetWStringValue", __LINE__);
}

orvex_wstring& AttributeData::GetWStringValue()
{
    // Reuses the checks of the const overload. Casting const away is valid because this object is
    // not const here, and changes made through the reference alter the attribute itself.
    return const_cast<orvex_wstring&>(static_cast<const AttributeData*>(this)->GetWStringValue());
}

AttributeData::PointerValue AttributeData::GetPointerValue() const
{
    CheckType();
    if (ATTR_POINTER == m_type)
    {
        return m_value.m_pointer;
    }
    ThrowInvalidOperation("GetPointerValue", __LINE__);
}

bool AttributeData::operator==(const AttributeData& in_other) const
{
    // Types must match exactly: INT16 5 and INT32 5 are unequal, although GetInt32Value returns 5
    // for both.
    if (m_type != in_other.m_type)
    {
        return false;
    }
    switch (m_type)
    {
        case ATTR_POINTER: return m_value.m_pointer == in_other.m_value.m_pointer;
        case ATTR_WSTRING: return *m_value.m_wstring == *in_other.m_value.m_wstring;
        case ATTR_INT32: return m_value.m_int32 == in_other.m_value.m_int32;
        case ATTR_UINT32: return m_value.m_uint32 == in_other.m_value.m_uint32;
        case ATTR_INT16: return m_value.m_int16 == in_other.m_value.m_int16;
        case ATTR_UINT16: return m_value.m_uint16 == in_other.m_value.m_uint16;
        case ATTR_INT_NATIVE: return m_value.m_intNative == in_other.m_value.m_intNative;
        case ATTR_UINT_NATIVE: return m_value.m_uintNative == in_other.m_value.m_uintNative;
    }
    ThrowInvalidType(m_type);
}

bool AttributeData::operator<(const AttributeData& in_other) const
{
    if (m_type != in_other.m_type)
    {
        // Different types are ordered by their enum number and the values are ignored, so mixed
        // attributes still sort consistently. Renumbering the enum would change that order.
        return static_cast<std::int32_t>(m_type) < static_cast<std::int32_t>(in_other.m_type);
    }
    switch (m_type)
    {
        case ATTR_POINTER: return m_value.m_pointer < in_other.m_value.m_pointer;
        case ATTR_WSTRING: return *m_value.m_wstring < *in_other.m_value.m_wstring;
        case ATTR_INT32: return m_value.m_int32 < in_other.m_value.m_int32;
        case ATTR_UINT32: return m_value.m_uint32 < in_other.m_value.m_uint32;
        case ATTR_INT16: return m_value.m_int16 < in_other.m_value.m_int16;
        case ATTR_UINT16: return m_value.m_uint16 < in_other.m_value.m_uint16;
        case ATTR_INT_NATIVE: return m_value.m_intNative < in_other.m_value.m_intNative;
        case ATTR_UINT_NATIVE: return m_value.m_uintNative < in_other.m_value.m_uintNative;
    }
    ThrowInvalidType(m_type);
}

orvex_wstring AttributeData::ToString() const
{
    switch (m_type)
    {
        case ATTR_POINTER:
        {
            static const char s_hexDigits[] = "0123456789ABCDEF";
            unsigned char bytes[sizeof(PointerValue)];
            // The bytes are printed in memory order, not as a number: on a 64-bit little-endian
            // machine the pointer 0x1234 gives 0x3412000000000000. Leading zeros are kept, so the
            // text length depends only on the pointer size.
            std::memcpy(bytes, &m_value.m_pointer, sizeof(bytes));
            std::string text("0x");
            for (unsigned char byte : bytes)
            {
                // High half first, so byte 0xAB prints as AB.
                text += s_hexDigits[byte >> 4];
                text += s_hexDigits[byte & 0xF];
            }
            return orvex_wstring(text);
        }
        case ATTR_WSTRING: return *m_value.m_wstring;
        case ATTR_INT32: return NumberConverter::ConvertInt32ToWString(m_value.m_int32);
        case ATTR_UINT32: return NumberConverter::ConvertUInt32ToWString(m_value.m_uint32);
        case ATTR_INT16: return NumberConverter::ConvertInt16ToWString(m_value.m_int16);
        case ATTR_UINT16: return NumberConverter::ConvertUInt16ToWString(m_value.m_uint16);
        case ATTR_INT_NATIVE: return NumberConverter::ConvertIntNativeToWString(m_value.m_intNative);
        case ATTR_UINT_NATIVE: return NumberConverter::ConvertUIntNativeToWString(m_value.m_uintNative);
    }
    ORVEX_THROW_ASSERTION("Invalid enum value %lld", static_cast<long long>(m_type));
}

}}
