#include "Support/TypedDataWrapper/SqlCTypeMetadataFactory.h"

#include "Support/SingletonWrapperT.h"
#include "Support/TypedDataWrapper/SqlCDataTypeUtilities.h"
#include "Support/orvex_wstring.h"

#include "TDWErrors.h"
#include "TDWKindFlags.h"

#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

namespace Orvex { namespace Support {

namespace {

using namespace TDWKindFlags;

enum Shape
{
    PLAIN,
    INTERVAL,
    INTERVAL_SECONDS
};

struct CDefaults
{
    std::int16_t code;
    TDWType type;
    // 0 for the types whose capacity is the application's buffer length.
    std::int32_t fixedCapacity;
    std::int16_t precision;
    std::int16_t scale;
    std::uint64_t length;
    std::int32_t radix;
    unsigned flags;
    Shape shape;
};

// The fixed capacities are the sizes of the ODBC buffer structures.
static_assert(sizeof(SQL_NUMERIC_STRUCT) == 19, "numeric structure");
static_assert(sizeof(DATE_STRUCT) == 6 && sizeof(TIME_STRUCT) == 6, "date and time structures");
static_assert(sizeof(TIMESTAMP_STRUCT) == 16 && sizeof(SQLGUID) == 16, "timestamp and GUID structures");
static_assert(sizeof(SQL_INTERVAL_STRUCT) == 28, "interval structure");

#define ORVEX_TDW_C_INTERVAL_ROW(name, shape) {SQL_C_##name, TDW_C_##name, 0, 0, 0, 0, 0, K_NONE, shape},

const CDefaults s_cDefaults[] = {
    {SQL_C_CHAR, TDW_C_CHAR, 0, 1, 0, 1, 0, K_CHAR, PLAIN},
    {SQL_C_WCHAR, TDW_C_WCHAR, 0, 0, 0, 0, 0, K_WCHAR, PLAIN},
    {SQL_C_BINARY, TDW_C_BINARY, 0, 1, 0, 1, 0, K_BINARY, PLAIN},
    {SQL_C_BIT, TDW_C_BIT, 1, 0, 0, 0, 0, K_NONE, PLAIN},
    {SQL_C_NUMERIC, TDW_C_NUMERIC, sizeof(SQL_NUMERIC_STRUCT), 38, 0, 38, 10, K_EXACT, PLAIN},
    {SQL_C_STINYINT, TDW_C_STINYINT, 1, 0, 0, 0, 0, K_INTEGER, PLAIN},
    {SQL_C_TINYINT, TDW_C_STINYINT, 1, 0, 0, 0, 0, K_INTEGER, PLAIN},
    {SQL_C_UTINYINT, TDW_C_UTINYINT, 1, 0, 0, 0, 0, K_INTEGER, PLAIN},
    {SQL_C_SSHORT, TDW_C_SSHORT, 2, 0, 0, 0, 0, K_INTEGER, PLAIN},
    {SQL_C_SHORT, TDW_C_SSHORT, 2, 0, 0, 0, 0, K_INTEGER, PLAIN},
    {SQL_C_USHORT, TDW_C_USHORT, 2, 0, 0, 0, 0, K_INTEGER, PLAIN},
    {SQL_C_SLONG, TDW_C_SLONG, 4, 0, 0, 0, 0, K_INTEGER, PLAIN},
    {SQL_C_LONG, TDW_C_SLONG, 4, 0, 0, 0, 0, K_INTEGER, PLAIN},
    {SQL_C_ULONG, TDW_C_ULONG, 4, 0, 0, 0, 0, K_INTEGER, PLAIN},
    {SQL_C_SBIGINT, TDW_C_SBIGINT, 8, 0, 0, 0, 0, K_INTEGER, PLAIN},
    {SQL_C_UBIGINT, TDW_C_UBIGINT, 8, 0, 0, 0, 0, K_INTEGER, PLAIN},
    {SQL_C_FLOAT, TDW_C_FLOAT, 4, 24, 0, 24, 2, K_APPROX, PLAIN},
    {SQL_C_DOUBLE, TDW_C_DOUBLE, 8, 53, 0, 53, 2, K_APPROX, PLAIN},
    {SQL_C_TYPE_DATE, TDW_C_TYPE_DATE, sizeof(DATE_STRUCT), 0, 0, 0, 0, K_DATETIME, PLAIN},
    {SQL_C_DATE, TDW_C_TYPE_DATE, sizeof(DATE_STRUCT), 0, 0, 0, 0, K_DATETIME, PLAIN},
    {SQL_C_TYPE_TIME, TDW_C_TYPE_TIME, sizeof(TIME_STRUCT), 0, 0, 0, 0, K_DATETIME | K_TIME, PLAIN},
    {SQL_C_TIME, TDW_C_TYPE_TIME, sizeof(TIME_STRUCT), 0, 0, 0, 0, K_DATETIME | K_TIME, PLAIN},
    {SQL_C_TYPE_TIMESTAMP, TDW_C_TYPE_TIMESTAMP, sizeof(TIMESTAMP_STRUCT), 6, 6, 0, 0, K_DATETIME | K_TIME,
     PLAIN},
    {SQL_C_TIMESTAMP, TDW_C_TYPE_TIMESTAMP, sizeof(TIMESTAMP_STRUCT), 6, 6, 0, 0, K_DATETIME | K_TIME, PLAIN},
    ORVEX_TDW_C_INTERVAL_ROW(INTERVAL_YEAR, INTERVAL)
    ORVEX_TDW_C_INTERVAL_ROW(INTERVAL_MONTH, INTERVAL)
    ORVEX_TDW_C_INTERVAL_ROW(INTERVAL_DAY, INTERVAL)
    ORVEX_TDW_C_INTERVAL_ROW(INTERVAL_HOUR, INTERVAL)
    ORVEX_TDW_C_INTERVAL_ROW(INTERVAL_MINUTE, INTERVAL)
    ORVEX_TDW_C_INTERVAL_ROW(INTERVAL_SECOND, INTERVAL_SECONDS)
    ORVEX_TDW_C_INTERVAL_ROW(INTERVAL_YEAR_TO_MONTH, INTERVAL)
    ORVEX_TDW_C_INTERVAL_ROW(INTERVAL_DAY_TO_HOUR, INTERVAL)
    ORVEX_TDW_C_INTERVAL_ROW(INTERVAL_DAY_TO_MINUTE, INTERVAL)
    ORVEX_TDW_C_INTERVAL_ROW(INTERVAL_DAY_TO_SECOND, INTERVAL_SECONDS)
    ORVEX_TDW_C_INTERVAL_ROW(INTERVAL_HOUR_TO_MINUTE, INTERVAL)
    ORVEX_TDW_C_INTERVAL_ROW(INTERVAL_HOUR_TO_SECOND, INTERVAL_SECONDS)
    ORVEX_TDW_C_INTERVAL_ROW(INTERVAL_MINUTE_TO_SECOND, INTERVAL_SECONDS)
    {SQL_C_GUID, TDW_C_GUID, sizeof(SQLGUID), 16, 0, 16, 0, K_NONE, PLAIN},
    {SQL_C_DEFAULT, TDW_C_DEFAULT, 0, 0, 0, 0, 0, K_NONE, PLAIN},
};
#undef ORVEX_TDW_C_INTERVAL_ROW

const CDefaults* FindDefaults(std::int16_t in_cType)
{
    for (const CDefaults& row : s_cDefaults)
    {
        if (row.code == in_cType)
        {
            return &row;
        }
    }
    return nullptr;
}

void ApplyPlainRow(SqlCTypeMetadata& io_metadata, const CDefaults& in_row)
{
    if (0 == in_row.fixedCapacity)
    {
        io_metadata.ClearFixedCapacity();
    }
    else
    {
        io_metadata.SetFixedCapacity(in_row.fixedCapacity);
    }
    io_metadata.SetPrecision(in_row.precision);
    io_metadata.SetScale(in_row.scale);
    io_metadata.SetLength(in_row.length);
    io_metadata.SetIntervalPrecision(0);
    io_metadata.SetNumPrecRadix(in_row.radix);
    SetKindFlags(io_metadata, in_row.flags);
}

}

SqlCTypeMetadataFactory::SqlCTypeMetadataFactory() : SqlCTypeMetadataFactory(nullptr) {}

SqlCTypeMetadataFactory::SqlCTypeMetadataFactory(SqlCDataTypeUtilities* in_cTypeUtils)
    : m_cCharEncoding(orvex_wstring::s_appCharEncoding), m_cTypeUtils(in_cTypeUtils)
{
}

SqlCTypeMetadataFactory::~SqlCTypeMetadataFactory() {}

bool SqlCTypeMetadataFactory::ShouldCallCreateNewCustomSqlCTypeMetadata(std::int16_t in_cType) const
{
    const SqlCDataTypeUtilities& utilities =
        (nullptr != m_cTypeUtils) ? *m_cTypeUtils : SingletonWrapperT<SqlCDataTypeUtilities>::GetInstance();
    return (in_cType >= SQL_DRIVER_C_TYPE_BASE) && utilities.IsSupportedCustomType(in_cType);
}

bool SqlCTypeMetadataFactory::ResetCustomTypeDefaults(SqlCTypeMetadata&)
{
    return false;
}

AutoPtr<SqlCTypeMetadata> SqlCTypeMetadataFactory::CreateNewCustomSqlCTypeMetadata(std::int16_t)
{
    ORVEX_TDW_THROW_INVALID_OPERATION("SqlCTypeMetadataFactory::CreateNewCustomSqlCTypeMetadata");
}

AutoPtr<SqlCTypeMetadata> SqlCTypeMetadataFactory::CreateNewSqlCTypeMetadata(std::int16_t in_cType)
{
    if (ShouldCallCreateNewCustomSqlCTypeMetadata(in_cType))
    {
        return CreateNewCustomSqlCTypeMetadata(in_cType);
    }
    AutoPtr<SqlCTypeMetadata> metadata(new SqlCTypeMetadata(in_cType));
    ResetTypeDefaults(*metadata);
    return metadata;
}

void SqlCTypeMetadataFactory::ResetTypeDefaults(SqlCTypeMetadata& io_typeMetadata)
{
    io_typeMetadata.ClearTypeFlags();
    if (!ResetCustomTypeDefaults(io_typeMetadata))
    {
        SetupStandardTypeDefaults(io_typeMetadata);
    }
}

void SqlCTypeMetadataFactory::SetupStandardTypeDefaults(SqlCTypeMetadata& io_typeMetadata)
{
    const std::int16_t cType = io_typeMetadata.GetCType();
    if (SQL_C_CHAR == cType)
    {
        io_typeMetadata.SetEncoding(m_cCharEncoding);
        io_typeMetadata.SetTDWType(TDW_C_CHAR);
        ApplyPlainRow(io_typeMetadata, *FindDefaults(SQL_C_CHAR));
        return;
    }
    io_typeMetadata.SetEncoding(orvex_wstring::s_driverManagerEncoding);
    const CDefaults* const row = FindDefaults(cType);
    if (nullptr == row)
    {
        ORVEX_TDW_THROW_INVALID_ARGUMENT_PARAM("io_typeMetadata");
    }
    io_typeMetadata.SetTDWType(row->type);
    switch (row->shape)
    {
        case INTERVAL:
            SetupIntervalMetadata(io_typeMetadata);
            break;
        case INTERVAL_SECONDS:
            SetupIntervalSecondsMetadata(io_typeMetadata);
            break;
        case PLAIN:
            ApplyPlainRow(io_typeMetadata, *row);
            break;
    }
}

void SqlCTypeMetadataFactory::SetupIntervalMetadata(SqlCTypeMetadata& io_typeMetadata)
{
    io_typeMetadata.SetFixedCapacity(sizeof(SQL_INTERVAL_STRUCT));
    io_typeMetadata.SetPrecision(0);
    io_typeMetadata.SetScale(0);
    io_typeMetadata.SetLength(0);
    io_typeMetadata.SetIntervalPrecision(2);
    io_typeMetadata.SetNumPrecRadix(0);
    io_typeMetadata.SetIsIntervalType(true);
}

void SqlCTypeMetadataFactory::SetupIntervalSecondsMetadata(SqlCTypeMetadata& io_typeMetadata)
{
    SetupIntervalMetadata(io_typeMetadata);
    io_typeMetadata.SetPrecision(6);
    io_typeMetadata.SetScale(6);
    io_typeMetadata.SetEncoding(orvex_wstring::s_driverManagerEncoding);
}

}} // namespace Orvex::Support
