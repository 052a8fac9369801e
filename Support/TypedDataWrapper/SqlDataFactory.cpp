#include "Support/TypedDataWrapper/SqlDataFactory.h"

#include "Support/EncodingInfo.h"
#include "Support/OrvexAbort.h"
#include "Support/OrvexThrow.h"
#include "Support/SupportError.h"
#include "Support/SupportException.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlVarLengthAttachedType.h"
#include "Support/TypedDataWrapper/SqlVarLengthOwnedType.h"
#include "Support/TypedDataWrapper/TDWDate.h"
#include "Support/TypedDataWrapper/TDWDayHourInterval.h"
#include "Support/TypedDataWrapper/TDWDayMinuteInterval.h"
#include "Support/TypedDataWrapper/TDWDaySecondInterval.h"
#include "Support/TypedDataWrapper/TDWExactNumericType.h"
#include "Support/TypedDataWrapper/TDWGuid.h"
#include "Support/TypedDataWrapper/TDWHourMinuteInterval.h"
#include "Support/TypedDataWrapper/TDWHourSecondInterval.h"
#include "Support/TypedDataWrapper/TDWMinuteSecondInterval.h"
#include "Support/TypedDataWrapper/TDWSecondInterval.h"
#include "Support/TypedDataWrapper/TDWSingleFieldInterval.h"
#include "Support/TypedDataWrapper/TDWTime.h"
#include "Support/TypedDataWrapper/TDWTimestamp.h"
#include "Support/TypedDataWrapper/TDWYearMonthInterval.h"
#include "Support/TypedDataWrapper/WrapperSqlData.h"

#include <sql.h>
#include <sqlext.h>

#include <vector>

// The value type of the fixed-size holder of each SQL value: X(enumerator, value type).
#define ORVEX_TDW_FIXED_HOLDERS(X)                                                                \
    X(TDW_SQL_STINYINT, signed char)                                                              \
    X(TDW_SQL_BIT, unsigned char)                                                                 \
    X(TDW_SQL_UTINYINT, unsigned char)                                                            \
    X(TDW_SQL_SSMALLINT, short)                                                                   \
    X(TDW_SQL_USMALLINT, unsigned short)                                                          \
    X(TDW_SQL_SINTEGER, int)                                                                      \
    X(TDW_SQL_UINTEGER, unsigned int)                                                             \
    X(TDW_SQL_SBIGINT, long long)                                                                 \
    X(TDW_SQL_UBIGINT, unsigned long long)                                                        \
    X(TDW_SQL_REAL, float)                                                                        \
    X(TDW_SQL_FLOAT, double)                                                                      \
    X(TDW_SQL_DOUBLE, double)                                                                     \
    X(TDW_SQL_NUMERIC, TDWExactNumericType)                                                       \
    X(TDW_SQL_DECIMAL, TDWExactNumericType)                                                       \
    X(TDW_SQL_TYPE_DATE, TDWDate)                                                                 \
    X(TDW_SQL_TYPE_TIME, TDWTime)                                                                 \
    X(TDW_SQL_TYPE_TIMESTAMP, TDWTimestamp)                                                       \
    X(TDW_SQL_INTERVAL_YEAR, TDWSingleFieldInterval)                                              \
    X(TDW_SQL_INTERVAL_MONTH, TDWSingleFieldInterval)                                             \
    X(TDW_SQL_INTERVAL_DAY, TDWSingleFieldInterval)                                               \
    X(TDW_SQL_INTERVAL_HOUR, TDWSingleFieldInterval)                                              \
    X(TDW_SQL_INTERVAL_MINUTE, TDWSingleFieldInterval)                                            \
    X(TDW_SQL_INTERVAL_SECOND, TDWSecondInterval)                                                 \
    X(TDW_SQL_INTERVAL_YEAR_TO_MONTH, TDWYearMonthInterval)                                       \
    X(TDW_SQL_INTERVAL_DAY_TO_HOUR, TDWDayHourInterval)                                           \
    X(TDW_SQL_INTERVAL_DAY_TO_MINUTE, TDWDayMinuteInterval)                                       \
    X(TDW_SQL_INTERVAL_DAY_TO_SECOND, TDWDaySecondInterval)                                       \
    X(TDW_SQL_INTERVAL_HOUR_TO_MINUTE, TDWHourMinuteInterval)                                     \
    X(TDW_SQL_INTERVAL_HOUR_TO_SECOND, TDWHourSecondInterval)                                     \
    X(TDW_SQL_INTERVAL_MINUTE_TO_SECOND, TDWMinuteSecondInterval)                                 \
    X(TDW_SQL_GUID, TDWGuid)

namespace Orvex { namespace Support {

namespace {

[[noreturn]] void ThrowUnsupportedTDWType(const char* in_name)
{
    std::vector<orvex_wstring> parameters(1, orvex_wstring(in_name));
    ORVEX_THROW(SupportException(SupportError(OV_ERR_INVALID_SQL_TDW_TYPE), parameters));
}

bool IsExactNumericCode(std::int16_t in_sqlType)
{
    return (SQL_NUMERIC == in_sqlType) || (SQL_DECIMAL == in_sqlType);
}

bool IsFloatOrDoubleCode(std::int16_t in_sqlType)
{
    return (SQL_FLOAT == in_sqlType) || (SQL_DOUBLE == in_sqlType);
}

// Whether text in the source encoding reads the same in the target encoding.
bool AreCompatibleEncodings(EncodingType in_source, EncodingType in_target)
{
    if (in_source == in_target)
    {
        return true;
    }
    if (((ENC_CP1252 == in_source) && (ENC_IBM_5348 == in_target)) ||
        ((ENC_IBM_5348 == in_source) && (ENC_CP1252 == in_target)))
    {
        return true;
    }
    return (ENC_US_ASCII == in_source) && (in_target >= 0) && (in_target < ENC_COUNT) &&
        Impl::s_isAsciiCompatible[in_target];
}

template <class Wrapper>
SqlDataFactory::WrappedSqlDataSetter* MakeWrapper(const SqlTypeMetadata& in_metadata, AutoPtr<SqlData>& out_wrapper)
{
    Wrapper* const wrapper = new Wrapper(in_metadata);
    out_wrapper.Attach(wrapper);
    return wrapper;
}

}

SqlDataFactory::SqlDataFactory() {}

SqlDataFactory::~SqlDataFactory() {}

bool SqlDataFactory::OverridesStandardType(const SqlTypeMetadata& in_metadata)
{
    return !CreateNewCustomSqlData(in_metadata).IsNull();
}

AutoPtr<SqlData> SqlDataFactory::CreateNewCustomSqlData(const SqlTypeMetadata&)
{
    return AutoPtr<SqlData>();
}

AutoPtr<SqlData> SqlDataFactory::CreateNewSqlData(const SqlTypeMetadata& in_metadata)
{
    AutoPtr<SqlData> custom = CreateNewCustomSqlData(in_metadata);
    if (custom)
    {
        return custom;
    }
    const TDWType type = in_metadata.GetTDWType();
    switch (type)
    {
#define ORVEX_TDW_FIXED_CASE(e, T)                                                                \
    case e:                                                                                       \
        return AutoPtr<SqlData>(new SqlFixedLengthType<T>(in_metadata));
        ORVEX_TDW_FIXED_HOLDERS(ORVEX_TDW_FIXED_CASE)
#undef ORVEX_TDW_FIXED_CASE
        case TDW_SQL_CHAR:
        case TDW_SQL_VARCHAR:
        case TDW_SQL_LONGVARCHAR:
        case TDW_SQL_WCHAR:
        case TDW_SQL_WVARCHAR:
        case TDW_SQL_WLONGVARCHAR:
        case TDW_SQL_BINARY:
        case TDW_SQL_VARBINARY:
        case TDW_SQL_LONGVARBINARY:
            switch (in_metadata.GetBufferOwnership())
            {
                case TDW_BUFFER_OWNED:
                    return AutoPtr<SqlData>(new SqlVarLengthOwnedType(in_metadata));
                case TDW_BUFFER_ATTACHED:
                    return AutoPtr<SqlData>(new SqlVarLengthAttachedType(in_metadata));
            }
            ORVEX_THROW_ASSERTION(
                "Invalid enum value %lld", static_cast<long long>(in_metadata.GetBufferOwnership()));
        case TDW_SQL_NOTYPE:
            ThrowUnsupportedTDWType("TDW_SQL_NOTYPE");
        case TDW_SQL_CUSTOM:
            ThrowUnsupportedTDWType("TDW_SQL_CUSTOM");
        default:
            ORVEX_THROW_ASSERTION("Invalid enum value %lld", static_cast<long long>(type));
    }
}

SqlDataFactory::WrappedSqlDataSetter* SqlDataFactory::CreateWrapperForStandardEquivalentTypes(
    const SqlTypeMetadata& in_sourceMetadata,
    const SqlTypeMetadata& in_targetMetadata,
    AutoPtr<SqlData>& out_wrapper)
{
    out_wrapper.Reset();
    if ((0 != in_sourceMetadata.GetUserDataType()) || (0 != in_targetMetadata.GetUserDataType()) ||
        OverridesStandardType(in_sourceMetadata) || OverridesStandardType(in_targetMetadata))
    {
        return nullptr;
    }

    const std::int16_t source = in_sourceMetadata.GetSqlType();
    const std::int16_t target = in_targetMetadata.GetSqlType();
    if (IsExactNumericCode(source))
    {
        if (IsExactNumericCode(target) && (in_sourceMetadata.GetScale() == in_targetMetadata.GetScale()) &&
            (in_targetMetadata.GetPrecision() >= in_sourceMetadata.GetPrecision()))
        {
            typedef SqlFixedLengthType<TDWExactNumericType> Holder;
            return MakeWrapper<WrapperSqlData<Holder, Holder> >(in_sourceMetadata, out_wrapper);
        }
        return nullptr;
    }
    if (IsFloatOrDoubleCode(source) && IsFloatOrDoubleCode(target))
    {
        typedef SqlFixedLengthType<double> Holder;
        return MakeWrapper<WrapperSqlData<Holder, Holder> >(in_sourceMetadata, out_wrapper);
    }
    if (SQL_BIT == target)
    {
        // Only a BIT passes through: a TINYINT byte may be neither 0 nor 1.
        if (TDW_SQL_BIT == in_sourceMetadata.GetTDWType())
        {
            typedef SqlFixedLengthType<unsigned char> Holder;
            return MakeWrapper<WrapperSqlData<Holder, Holder> >(in_sourceMetadata, out_wrapper);
        }
        return nullptr;
    }

    const TDWBufferOwnership ownership = in_sourceMetadata.GetBufferOwnership();
    if (ownership != in_targetMetadata.GetBufferOwnership())
    {
        return nullptr;
    }
    const bool bothBinary = in_sourceMetadata.IsBinaryType() && in_targetMetadata.IsBinaryType();
    if (!bothBinary &&
        !(in_sourceMetadata.IsAnyCharacterType() && in_targetMetadata.IsAnyCharacterType() &&
          AreCompatibleEncodings(in_sourceMetadata.GetEncoding(), in_targetMetadata.GetEncoding())))
    {
        return nullptr;
    }
    switch (ownership)
    {
        case TDW_BUFFER_OWNED:
            return MakeWrapper<WrapperSqlData<SqlVarLengthOwnedType, SqlVarLengthOwnedType> >(
                in_sourceMetadata, out_wrapper);
        case TDW_BUFFER_ATTACHED:
            return nullptr;
    }
    ORVEX_THROW_ASSERTION("Invalid enum value %lld", static_cast<long long>(ownership));
}

AutoArrayPtr<unsigned char>& SqlDataFactory::GetOwnedBuffer(SqlVarLengthOwnedType& io_holder)
{
    return io_holder.GetOwnedBuffer();
}

void SqlDataFactory::UpdateBufferInUse(SqlVarLengthOwnedType& io_holder)
{
    io_holder.UpdateBufferInUse();
}

}} // namespace Orvex::Support
