#include "DSI/DSIHasherFactory.h"

#include "DSI/ExactNumericHasher.h"
#include "DSI/FixedLenTypeHasher.h"
#include "DSI/ICollation.h"
#include "DSI/IColumn.h"
#include "DSI/IntegerTypeHasher.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/TDWDate.h"
#include "Support/TypedDataWrapper/TDWDayHourInterval.h"
#include "Support/TypedDataWrapper/TDWDayMinuteInterval.h"
#include "Support/TypedDataWrapper/TDWDaySecondInterval.h"
#include "Support/TypedDataWrapper/TDWGuid.h"
#include "Support/TypedDataWrapper/TDWHourMinuteInterval.h"
#include "Support/TypedDataWrapper/TDWHourSecondInterval.h"
#include "Support/TypedDataWrapper/TDWMinuteSecondInterval.h"
#include "Support/TypedDataWrapper/TDWSecondInterval.h"
#include "Support/TypedDataWrapper/TDWSingleFieldInterval.h"
#include "Support/TypedDataWrapper/TDWTime.h"
#include "Support/TypedDataWrapper/TDWTimestamp.h"
#include "Support/TypedDataWrapper/TDWYearMonthInterval.h"

using namespace Orvex::Support;

namespace Orvex {
namespace DSI {

namespace {

// X(TDW type, hasher class) of every type whose hasher does not depend on the column.
#define ORVEX_TYPE_HASHERS(X) \
    X(TDW_SQL_BIT, IntegerTypeHasher<1>) \
    X(TDW_SQL_STINYINT, IntegerTypeHasher<1>) \
    X(TDW_SQL_UTINYINT, IntegerTypeHasher<1>) \
    X(TDW_SQL_BINARY, DSIBinaryHasher) \
    X(TDW_SQL_VARBINARY, DSIBinaryHasher) \
    X(TDW_SQL_LONGVARBINARY, DSIBinaryHasher) \
    X(TDW_SQL_NUMERIC, ExactNumericHasher) \
    X(TDW_SQL_DECIMAL, ExactNumericHasher) \
    X(TDW_SQL_SSMALLINT, IntegerTypeHasher<2>) \
    X(TDW_SQL_USMALLINT, IntegerTypeHasher<2>) \
    X(TDW_SQL_SINTEGER, IntegerTypeHasher<4>) \
    X(TDW_SQL_UINTEGER, IntegerTypeHasher<4>) \
    X(TDW_SQL_SBIGINT, IntegerTypeHasher<8>) \
    X(TDW_SQL_UBIGINT, IntegerTypeHasher<8>) \
    X(TDW_SQL_TYPE_DATE, FixedLenTypeHasher<TDWDate>) \
    X(TDW_SQL_TYPE_TIME, FixedLenTypeHasher<TDWTime>) \
    X(TDW_SQL_TYPE_TIMESTAMP, FixedLenTypeHasher<TDWTimestamp>) \
    X(TDW_SQL_INTERVAL_YEAR, FixedLenTypeHasher<TDWSingleFieldInterval>) \
    X(TDW_SQL_INTERVAL_MONTH, FixedLenTypeHasher<TDWSingleFieldInterval>) \
    X(TDW_SQL_INTERVAL_DAY, FixedLenTypeHasher<TDWSingleFieldInterval>) \
    X(TDW_SQL_INTERVAL_HOUR, FixedLenTypeHasher<TDWSingleFieldInterval>) \
    X(TDW_SQL_INTERVAL_MINUTE, FixedLenTypeHasher<TDWSingleFieldInterval>) \
    X(TDW_SQL_INTERVAL_SECOND, FixedLenTypeHasher<TDWSecondInterval>) \
    X(TDW_SQL_INTERVAL_YEAR_TO_MONTH, FixedLenTypeHasher<TDWYearMonthInterval>) \
    X(TDW_SQL_INTERVAL_DAY_TO_HOUR, FixedLenTypeHasher<TDWDayHourInterval>) \
    X(TDW_SQL_INTERVAL_DAY_TO_MINUTE, FixedLenTypeHasher<TDWDayMinuteInterval>) \
    X(TDW_SQL_INTERVAL_DAY_TO_SECOND, FixedLenTypeHasher<TDWDaySecondInterval>) \
    X(TDW_SQL_INTERVAL_HOUR_TO_MINUTE, FixedLenTypeHasher<TDWHourMinuteInterval>) \
    X(TDW_SQL_INTERVAL_HOUR_TO_SECOND, FixedLenTypeHasher<TDWHourSecondInterval>) \
    X(TDW_SQL_INTERVAL_MINUTE_TO_SECOND, FixedLenTypeHasher<TDWMinuteSecondInterval>) \
    X(TDW_SQL_GUID, FixedLenTypeHasher<TDWGuid>)

AutoPtr<IHasher> HasherOfType(IColumn& in_column, const SqlTypeMetadata& in_metadata)
{
    switch (in_metadata.GetTDWType())
    {
        case TDW_SQL_CHAR:
        case TDW_SQL_VARCHAR:
        case TDW_SQL_LONGVARCHAR:
        case TDW_SQL_WCHAR:
        case TDW_SQL_WVARCHAR:
        case TDW_SQL_WLONGVARCHAR:
            return in_column.GetCollation()->CreateHasher(in_metadata.GetEncoding());
#define ORVEX_TYPE_HASHER_CASE(Type, Hasher) \
        case Type: \
            return AutoPtr<IHasher>(new Hasher());
        ORVEX_TYPE_HASHERS(ORVEX_TYPE_HASHER_CASE)
#undef ORVEX_TYPE_HASHER_CASE
        default:
            return AutoPtr<IHasher>();
    }
}

#undef ORVEX_TYPE_HASHERS

} // namespace

AutoPtr<IHasher> DSIHasherFactory::CreateHasher(IColumn& in_column, std::uint32_t in_seed)
{
    const SqlTypeMetadata* metadata = in_column.GetMetadata();
    if (0 != metadata->GetUserDataType())
    {
        return AutoPtr<IHasher>();
    }
    AutoPtr<IHasher> hasher = HasherOfType(in_column, *metadata);
    if (hasher.Get())
    {
        hasher->Seed(in_seed);
    }
    return hasher;
}

} // namespace DSI
} // namespace Orvex
