// How one value of a SQL type lies in memory as a fixed record of fields, with an optional
// validation function and default value; one standard descriptor per standard SQL type.
#ifndef ORVEX_DSI_TYPEDESCRIPTOR_H
#define ORVEX_DSI_TYPEDESCRIPTOR_H

#include <cstdint>
#include <vector>

#include "DSI/Field.h"

namespace Orvex {
namespace Support {
class SqlTypeMetadata;
}
namespace DSI {

class TypeDescriptor
{
public:
    // Checks a raw value: (ignored, value, length in bytes); throws when it is malformed.
    typedef void (*ValidateFunction)(const void* in_metadata, const void* in_data, unsigned int in_length);

    // The fields stay in the given order. std::runtime_error for an empty list, overlapping
    // fields, a FIELD_VAR_BYTES field that is not the highest-offset one, or a non-zero type size
    // below the end of the highest-offset field. A type size of 0: no fixed size.
    TypeDescriptor(
        std::vector<Field> in_fields,
        std::uint32_t in_typeSize,
        ValidateFunction in_validate,
        const void* in_defaultValue);
    // One field; std::runtime_error for a non-zero type size below the field's end.
    TypeDescriptor(
        const Field& in_field,
        std::uint32_t in_typeSize,
        ValidateFunction in_validate,
        const void* in_defaultValue);

    // The descriptor of a standard type (user data type 0, data type version 1): character and
    // binary types get one FIELD_VAR_BYTES field of the octet length (at most 4294967295) and no
    // fixed size, the others a copy of their standard descriptor. std::runtime_error for a
    // non-standard type or a type value outside TDW_SQL_CHAR to TDW_SQL_GUID (logged first).
    static TypeDescriptor GetDescriptorForStandardType(const Support::SqlTypeMetadata& in_metadata);

    // Builders of the standard layouts that are not a single number.
    static TypeDescriptor InitExactNumericDesc();
    static TypeDescriptor InitYearMonthIntervalDesc();
    static TypeDescriptor InitDayHourIntervalDesc();
    static TypeDescriptor InitHourMinuteIntervalDesc();
    static TypeDescriptor InitSecondIntervalDesc();
    static TypeDescriptor InitDayMinuteIntervalDesc();
    static TypeDescriptor InitMinuteSecondIntervalDesc();

    const std::vector<Field>& GetFields() const { return m_fields; }
    std::uint32_t GetTypeSize() const { return m_typeSize; }
    ValidateFunction GetValidateFunction() const { return m_validate; }
    const void* GetDefaultValue() const { return m_defaultValue; }

    // The standard descriptors, built at load time and never changed afterwards.
    static const TypeDescriptor s_exactNumericTypeDesc;
    static const TypeDescriptor s_i8TypeDesc;
    static const TypeDescriptor s_u8TypeDesc;
    static const TypeDescriptor s_i16TypeDesc;
    static const TypeDescriptor s_u16TypeDesc;
    static const TypeDescriptor s_i32TypeDesc;
    static const TypeDescriptor s_u32TypeDesc;
    static const TypeDescriptor s_i64TypeDesc;
    static const TypeDescriptor s_u64TypeDesc;
    static const TypeDescriptor s_floatTypeDesc;
    static const TypeDescriptor s_doubleTypeDesc;
    static const TypeDescriptor s_timeTypeDesc;
    static const TypeDescriptor s_dateTypeDesc;
    static const TypeDescriptor s_timestampTypeDesc;
    static const TypeDescriptor s_guidTypeDesc;
    static const TypeDescriptor s_singleFieldIntervalTypeDesc;
    static const TypeDescriptor s_yearMonthIntervalTypeDesc;
    static const TypeDescriptor s_dayHourIntervalTypeDesc;
    static const TypeDescriptor s_dayMinuteIntervalTypeDesc;
    static const TypeDescriptor s_daySecondIntervalTypeDesc;
    static const TypeDescriptor s_hourMinuteIntervalTypeDesc;
    static const TypeDescriptor s_hourSecondIntervalTypeDesc;
    static const TypeDescriptor s_minuteSecondIntervalTypeDesc;
    static const TypeDescriptor s_secondIntervalTypeDesc;

private:
    std::vector<Field> m_fields;
    std::uint32_t m_typeSize;
    // Shared by copies, like the default value.
    ValidateFunction m_validate;
    const void* m_defaultValue;
};

}} // namespace Orvex::DSI

#endif
