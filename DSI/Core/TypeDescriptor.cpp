#include "DSI/TypeDescriptor.h"

#include "Support/ILogger.h"
#include "Support/OrvexAbort.h"
#include "Support/OrvexThrow.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/TDWExactNumericType.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace Orvex { namespace DSI {

using Support::SqlTypeMetadata;
using Support::TDWType;

namespace {

const std::uint32_t ORVEX_UINT32_MAX = std::numeric_limits<std::uint32_t>::max();

std::uint64_t EndOf(const Field& in_field)
{
    return static_cast<std::uint64_t>(in_field.GetOffset()) + in_field.GetSize();
}

// An interval of in_wordCount unsigned 32-bit fields followed by the one-byte negative flag.
TypeDescriptor IntervalDesc(std::uint32_t in_wordCount)
{
    std::vector<Field> fields;
    for (std::uint32_t i = 0; i < in_wordCount; ++i)
    {
        fields.emplace_back(Field::FIELD_UINT32, 4 * i, 0);
    }
    fields.emplace_back(Field::FIELD_UINT8, 4 * in_wordCount, 0);
    return TypeDescriptor(std::move(fields), 4 * in_wordCount + 4, nullptr, nullptr);
}

TypeDescriptor ScalarDesc(Field::FieldType in_type, std::uint32_t in_size)
{
    return TypeDescriptor(Field(in_type, 0, 0), in_size, nullptr, nullptr);
}

}

TypeDescriptor::TypeDescriptor(
    std::vector<Field> in_fields,
    std::uint32_t in_typeSize,
    ValidateFunction in_validate,
    const void* in_defaultValue)
    : m_fields(std::move(in_fields)), m_typeSize(in_typeSize), m_validate(in_validate), m_defaultValue(in_defaultValue)
{
    if (m_fields.empty())
    {
        ORVEX_THROW(std::runtime_error("Orvex::TypeDescriptor::TypeDescriptor(): in_fields is empty."));
    }
    ORVEX_ASSERT_THROW(m_fields.size() < ORVEX_UINT32_MAX);

    std::vector<Field> sorted(m_fields);
    std::stable_sort(sorted.begin(), sorted.end(),
        [](const Field& in_left, const Field& in_right) { return in_left.GetOffset() < in_right.GetOffset(); });
    for (std::size_t i = 0; i + 1 < sorted.size(); ++i)
    {
        if (sorted[i + 1].GetOffset() < EndOf(sorted[i]))
        {
            ORVEX_THROW(std::runtime_error("Orvex::TypeDescriptor::TypeDescriptor(): Fields overlap."));
        }
        if (Field::FIELD_VAR_BYTES == sorted[i].GetType())
        {
            ORVEX_THROW(std::runtime_error(
                "Orvex::TypeDescriptor::TypeDescriptor(): Only highest-offset field may be of type FIELD_VAR_BYTES."));
        }
    }
    if ((0 != m_typeSize) && (m_typeSize < EndOf(sorted.back())))
    {
        ORVEX_THROW(std::runtime_error("Orvex::TypeDescriptor::TypeDescriptor(const std::vector<Field>&, size_t): "
                                       "in_typeSize non-zero and too small for given field(s)."));
    }
}

TypeDescriptor::TypeDescriptor(
    const Field& in_field,
    std::uint32_t in_typeSize,
    ValidateFunction in_validate,
    const void* in_defaultValue)
    : m_fields(), m_typeSize(in_typeSize), m_validate(in_validate), m_defaultValue(in_defaultValue)
{
    if ((0 != m_typeSize) && (m_typeSize < EndOf(in_field)))
    {
        ORVEX_THROW(std::runtime_error("Orvex::TypeDescriptor::TypeDescriptor(const Field&, size_t): "
                                       "in_typeSize non-zero and too small for given field."));
    }
    m_fields.push_back(in_field);
}

TypeDescriptor TypeDescriptor::InitExactNumericDesc()
{
    std::vector<Field> fields;
    for (std::uint32_t offset = 4; offset <= 56; offset += 4)
    {
        fields.emplace_back(Field::FIELD_UINT32, offset, 0);
    }
    fields.emplace_back(Field::FIELD_UINT16, 60, 0);
    fields.emplace_back(Field::FIELD_INT8, 64, 0);
    fields.emplace_back(Field::FIELD_INT8, 65, 0);
    fields.emplace_back(Field::FIELD_INT32, 0, 0);
    return TypeDescriptor(std::move(fields), 68, &Support::TDWExactNumericType::Validate, nullptr);
}

TypeDescriptor TypeDescriptor::InitYearMonthIntervalDesc() { return IntervalDesc(2); }
TypeDescriptor TypeDescriptor::InitDayHourIntervalDesc() { return IntervalDesc(2); }
TypeDescriptor TypeDescriptor::InitHourMinuteIntervalDesc() { return IntervalDesc(2); }
TypeDescriptor TypeDescriptor::InitSecondIntervalDesc() { return IntervalDesc(2); }
TypeDescriptor TypeDescriptor::InitDayMinuteIntervalDesc() { return IntervalDesc(3); }
TypeDescriptor TypeDescriptor::InitMinuteSecondIntervalDesc() { return IntervalDesc(3); }

// Built in this order at load time.
const TypeDescriptor TypeDescriptor::s_exactNumericTypeDesc = TypeDescriptor::InitExactNumericDesc();
const TypeDescriptor TypeDescriptor::s_i8TypeDesc = ScalarDesc(Field::FIELD_INT8, 1);
const TypeDescriptor TypeDescriptor::s_u8TypeDesc = ScalarDesc(Field::FIELD_UINT8, 1);
const TypeDescriptor TypeDescriptor::s_i16TypeDesc = ScalarDesc(Field::FIELD_INT16, 2);
const TypeDescriptor TypeDescriptor::s_u16TypeDesc = ScalarDesc(Field::FIELD_UINT16, 2);
const TypeDescriptor TypeDescriptor::s_i32TypeDesc = ScalarDesc(Field::FIELD_INT32, 4);
const TypeDescriptor TypeDescriptor::s_u32TypeDesc = ScalarDesc(Field::FIELD_UINT32, 4);
const TypeDescriptor TypeDescriptor::s_i64TypeDesc = ScalarDesc(Field::FIELD_INT64, 8);
const TypeDescriptor TypeDescriptor::s_u64TypeDesc = ScalarDesc(Field::FIELD_UINT64, 8);
const TypeDescriptor TypeDescriptor::s_floatTypeDesc = ScalarDesc(Field::FIELD_FLOAT, 4);
const TypeDescriptor TypeDescriptor::s_doubleTypeDesc = ScalarDesc(Field::FIELD_DOUBLE, 8);
const TypeDescriptor TypeDescriptor::s_timeTypeDesc(
    { Field(Field::FIELD_UINT16, 0, 0), Field(Field::FIELD_UINT16, 2, 0), Field(Field::FIELD_UINT16, 4, 0),
      Field(Field::FIELD_UINT32, 8, 0) },
    12, nullptr, nullptr);
const TypeDescriptor TypeDescriptor::s_dateTypeDesc(
    { Field(Field::FIELD_INT16, 0, 0), Field(Field::FIELD_UINT16, 2, 0), Field(Field::FIELD_UINT16, 4, 0) },
    6, nullptr, nullptr);
const TypeDescriptor TypeDescriptor::s_timestampTypeDesc(
    { Field(Field::FIELD_INT16, 0, 0), Field(Field::FIELD_UINT16, 2, 0), Field(Field::FIELD_UINT16, 4, 0),
      Field(Field::FIELD_UINT16, 6, 0), Field(Field::FIELD_UINT16, 8, 0), Field(Field::FIELD_UINT16, 10, 0),
      Field(Field::FIELD_UINT32, 12, 0) },
    16, nullptr, nullptr);
const TypeDescriptor TypeDescriptor::s_guidTypeDesc(
    { Field(Field::FIELD_UINT32, 0, 0), Field(Field::FIELD_UINT16, 4, 0), Field(Field::FIELD_UINT16, 6, 0),
      Field(Field::FIELD_FIXED_BYTES, 8, 8), Field(Field::FIELD_UINT8, 16, 0) },
    20, nullptr, nullptr);
const TypeDescriptor TypeDescriptor::s_singleFieldIntervalTypeDesc = IntervalDesc(1);
const TypeDescriptor TypeDescriptor::s_yearMonthIntervalTypeDesc = TypeDescriptor::InitYearMonthIntervalDesc();
const TypeDescriptor TypeDescriptor::s_dayHourIntervalTypeDesc = TypeDescriptor::InitDayHourIntervalDesc();
const TypeDescriptor TypeDescriptor::s_dayMinuteIntervalTypeDesc = TypeDescriptor::InitDayMinuteIntervalDesc();
const TypeDescriptor TypeDescriptor::s_daySecondIntervalTypeDesc = IntervalDesc(5);
const TypeDescriptor TypeDescriptor::s_hourMinuteIntervalTypeDesc = TypeDescriptor::InitHourMinuteIntervalDesc();
const TypeDescriptor TypeDescriptor::s_hourSecondIntervalTypeDesc = IntervalDesc(4);
const TypeDescriptor TypeDescriptor::s_minuteSecondIntervalTypeDesc = TypeDescriptor::InitMinuteSecondIntervalDesc();
const TypeDescriptor TypeDescriptor::s_secondIntervalTypeDesc = TypeDescriptor::InitSecondIntervalDesc();

TypeDescriptor TypeDescriptor::GetDescriptorForStandardType(const SqlTypeMetadata& in_metadata)
{
    if ((0 != in_metadata.GetUserDataType()) || (1 != in_metadata.GetDataTypeVersion()))
    {
        ORVEX_THROW(std::runtime_error("Orvex::TypeDescriptor::GetDescriptorForStandardType(): Non-standard type given."));
    }
    const TDWType type = in_metadata.GetTDWType();
    if ((type < Support::TDW_SQL_CHAR) || (type > Support::TDW_SQL_GUID))
    {
        ERROR_LOG(Support::ILogger::GetGlobalLogger(), "Orvex::Tolvar", "TypeDescriptor",
            "GetDescriptorForStandardType", "Invalid TDWType %d (SQL type is: %d)", static_cast<int>(type),
            static_cast<int>(in_metadata.GetSqlType()));
        ORVEX_THROW(std::runtime_error("Orvex::TypeDescriptor::GetDescriptorForStandardType(): Invalid TDWType."));
    }

    switch (type)
    {
        case Support::TDW_SQL_CHAR:
        case Support::TDW_SQL_VARCHAR:
        case Support::TDW_SQL_LONGVARCHAR:
        case Support::TDW_SQL_WCHAR:
        case Support::TDW_SQL_WVARCHAR:
        case Support::TDW_SQL_WLONGVARCHAR:
        case Support::TDW_SQL_BINARY:
        case Support::TDW_SQL_VARBINARY:
        case Support::TDW_SQL_LONGVARBINARY:
        {
            const std::int64_t octetLength = in_metadata.GetOctetLength();
            const std::uint32_t size = (octetLength <= 0)
                ? 0
                : static_cast<std::uint32_t>(std::min<std::int64_t>(octetLength, ORVEX_UINT32_MAX));
            return TypeDescriptor(Field(Field::FIELD_VAR_BYTES, 0, size), 0, nullptr, nullptr);
        }
        case Support::TDW_SQL_BIT:
        case Support::TDW_SQL_UTINYINT:
            return s_u8TypeDesc;
        case Support::TDW_SQL_STINYINT:
            return s_i8TypeDesc;
        case Support::TDW_SQL_SSMALLINT:
            return s_i16TypeDesc;
        case Support::TDW_SQL_USMALLINT:
            return s_u16TypeDesc;
        case Support::TDW_SQL_SINTEGER:
            return s_i32TypeDesc;
        case Support::TDW_SQL_UINTEGER:
            return s_u32TypeDesc;
        case Support::TDW_SQL_SBIGINT:
            return s_i64TypeDesc;
        case Support::TDW_SQL_UBIGINT:
            return s_u64TypeDesc;
        case Support::TDW_SQL_REAL:
            return s_floatTypeDesc;
        case Support::TDW_SQL_FLOAT:
        case Support::TDW_SQL_DOUBLE:
            return s_doubleTypeDesc;
        case Support::TDW_SQL_NUMERIC:
        case Support::TDW_SQL_DECIMAL:
            return s_exactNumericTypeDesc;
        case Support::TDW_SQL_TYPE_DATE:
            return s_dateTypeDesc;
        case Support::TDW_SQL_TYPE_TIME:
            return s_timeTypeDesc;
        case Support::TDW_SQL_TYPE_TIMESTAMP:
            return s_timestampTypeDesc;
        case Support::TDW_SQL_INTERVAL_YEAR:
        case Support::TDW_SQL_INTERVAL_MONTH:
        case Support::TDW_SQL_INTERVAL_DAY:
        case Support::TDW_SQL_INTERVAL_HOUR:
        case Support::TDW_SQL_INTERVAL_MINUTE:
            return s_singleFieldIntervalTypeDesc;
        case Support::TDW_SQL_INTERVAL_YEAR_TO_MONTH:
            return s_yearMonthIntervalTypeDesc;
        case Support::TDW_SQL_INTERVAL_DAY_TO_HOUR:
            return s_dayHourIntervalTypeDesc;
        case Support::TDW_SQL_INTERVAL_DAY_TO_MINUTE:
            return s_dayMinuteIntervalTypeDesc;
        case Support::TDW_SQL_INTERVAL_DAY_TO_SECOND:
            return s_daySecondIntervalTypeDesc;
        case Support::TDW_SQL_INTERVAL_HOUR_TO_MINUTE:
            return s_hourMinuteIntervalTypeDesc;
        case Support::TDW_SQL_INTERVAL_HOUR_TO_SECOND:
            return s_hourSecondIntervalTypeDesc;
        case Support::TDW_SQL_INTERVAL_MINUTE_TO_SECOND:
            return s_minuteSecondIntervalTypeDesc;
        case Support::TDW_SQL_INTERVAL_SECOND:
            return s_secondIntervalTypeDesc;
        case Support::TDW_SQL_GUID:
            return s_guidTypeDesc;
        default:
            // Every value of the checked range has a case.
            ORVEX_THROW(std::runtime_error("Orvex::TypeDescriptor::GetDescriptorForStandardType(): Invalid TDWType."));
    }
}

}} // namespace Orvex::DSI
