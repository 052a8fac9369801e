#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"

#include "Support/EncodingInfo.h"
#include "Support/NumberConverter.h"
#include "Support/OrvexThrow.h"
#include "Support/SingletonWrapperT.h"
#include "Support/SupportError.h"
#include "Support/SupportException.h"
#include "Support/TypedDataWrapper/SqlDataTypeUtilities.h"
#include "Support/TypedDataWrapper/TypeConversionInfo.h"

#include "TDWKindFlags.h"

#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

#include <vector>

namespace Orvex { namespace Support {

namespace {

using namespace TDWKindFlags;

enum Literal
{
    LIT_EMPTY,
    LIT_QUOTE,
    LIT_HEX
};

// What SetStandardTypeDefaults keeps of a description that it re-types.
enum Restore
{
    KEEP_NOTHING,
    KEEP_SCALE,
    KEEP_LENGTH,
    KEEP_LENGTH_PRECISION_SCALE
};

// Octet length of one code unit of the row's encoding.
const std::uint64_t CODE_UNIT = ~std::uint64_t(0);

struct SqlDefaults
{
    std::int16_t code;
    // The TN_ constant whose text after "SQL_" is the type name; null for empty names.
    const orvex_wstring* typeName;
    // Null for the integers, whose local name follows the sign.
    const orvex_wstring* localTypeName;
    std::int16_t precision;
    std::uint64_t length;
    std::uint64_t columnSize;
    std::uint64_t displaySize;
    std::uint64_t octetLength;
    std::int32_t radix;
    Literal prefix;
    Literal suffix;
    bool isUnsigned;
    unsigned flags;
    // The holders' ownership is the caller's choice, else TDW_BUFFER_OWNED.
    bool callerOwnership;
    std::int32_t leadingPrecision;
    Restore restore;
};

#define ORVEX_TDW_INTERVAL_ROW(code, suffix, precision)                                           \
    {code, &TN_##suffix, &LTN_##suffix, precision, 0, 0, 0, 34, 0, LIT_EMPTY, LIT_EMPTY, true,       \
     K_INTERVAL, false, 2, KEEP_SCALE},

// Sizes of computed types are stored as well; the getters compute them.
const SqlDefaults s_sqlDefaults[] = {
    {0, nullptr, nullptr, 1, 1, 0, 0, 0, 0, LIT_EMPTY, LIT_EMPTY, true, K_NONE, false, 0, KEEP_NOTHING},
    {SQL_CHAR, &TN_CHAR, &LTN_CHAR, 0, 1, 1, 1, CODE_UNIT, 0, LIT_QUOTE, LIT_QUOTE, true, K_CHAR, true, 0,
     KEEP_SCALE},
    {SQL_VARCHAR, &TN_VARCHAR, &LTN_VARCHAR, 0, 1, 1, 1, CODE_UNIT, 0, LIT_QUOTE, LIT_QUOTE, true, K_CHAR,
     true, 0, KEEP_SCALE},
    {SQL_LONGVARCHAR, &TN_LONGVARCHAR, &LTN_LONGVARCHAR, 0, 1, 1, 1, CODE_UNIT, 0, LIT_QUOTE, LIT_QUOTE,
     true, K_CHAR | K_LOB, true, 0, KEEP_LENGTH_PRECISION_SCALE},
    {SQL_WCHAR, &TN_WCHAR, &LTN_WCHAR, 0, 1, 1, 1, CODE_UNIT, 0, LIT_QUOTE, LIT_QUOTE, true, K_WCHAR, true,
     0, KEEP_LENGTH_PRECISION_SCALE},
    {SQL_WVARCHAR, &TN_WVARCHAR, &LTN_WVARCHAR, 0, 1, 1, 1, CODE_UNIT, 0, LIT_QUOTE, LIT_QUOTE, true,
     K_WCHAR, true, 0, KEEP_LENGTH_PRECISION_SCALE},
    {SQL_WLONGVARCHAR, &TN_WLONGVARCHAR, &LTN_WLONGVARCHAR, 0, 1, 1, 1, CODE_UNIT, 0, LIT_QUOTE, LIT_QUOTE,
     true, K_WCHAR | K_LOB, true, 0, KEEP_LENGTH_PRECISION_SCALE},
    {SQL_BIT, &TN_BIT, &LTN_BIT, 1, 0, 1, 1, 1, 0, LIT_EMPTY, LIT_EMPTY, true, K_NONE, false, 0,
     KEEP_LENGTH_PRECISION_SCALE},
    {SQL_BINARY, &TN_BINARY, &LTN_BINARY, 0, 1, 1, 2, 1, 0, LIT_HEX, LIT_EMPTY, true, K_BINARY, true, 0,
     KEEP_SCALE},
    {SQL_VARBINARY, &TN_VARBINARY, &LTN_VARBINARY, 0, 1, 1, 2, 1, 0, LIT_HEX, LIT_EMPTY, true, K_BINARY,
     true, 0, KEEP_SCALE},
    {SQL_LONGVARBINARY, &TN_LONGVARBINARY, &LTN_LONGVARBINARY, 0, 1, 1, 2, 1, 0, LIT_HEX, LIT_EMPTY, true,
     K_BINARY | K_LOB, true, 0, KEEP_SCALE},
    {SQL_NUMERIC, &TN_NUMERIC, &LTN_NUMERIC, 38, 0, 38, 40, 40, 10, LIT_EMPTY, LIT_EMPTY, false, K_EXACT,
     false, 0, KEEP_NOTHING},
    {SQL_DECIMAL, &TN_DECIMAL, &LTN_DECIMAL, 38, 0, 38, 136, 136, 10, LIT_EMPTY, LIT_EMPTY, false, K_EXACT,
     false, 0, KEEP_NOTHING},
    {SQL_TINYINT, &TN_TINYINT, nullptr, 3, 0, 3, 4, 1, 10, LIT_EMPTY, LIT_EMPTY, false, K_INTEGER, false,
     0, KEEP_LENGTH_PRECISION_SCALE},
    {SQL_SMALLINT, &TN_SMALLINT, nullptr, 5, 0, 5, 6, 2, 10, LIT_EMPTY, LIT_EMPTY, false, K_INTEGER,
     false, 0, KEEP_LENGTH_PRECISION_SCALE},
    {SQL_INTEGER, &TN_INTEGER, nullptr, 10, 0, 10, 11, 4, 10, LIT_EMPTY, LIT_EMPTY, false, K_INTEGER,
     false, 0, KEEP_LENGTH_PRECISION_SCALE},
    {SQL_BIGINT, &TN_BIGINT, nullptr, 19, 19, 19, 20, 20, 10, LIT_EMPTY, LIT_EMPTY, false, K_INTEGER,
     false, 0, KEEP_LENGTH_PRECISION_SCALE},
    {SQL_REAL, &TN_REAL, &LTN_REAL, 24, 0, 7, 14, 4, 2, LIT_EMPTY, LIT_EMPTY, false, K_APPROX, false, 0,
     KEEP_SCALE},
    {SQL_FLOAT, &TN_FLOAT, &LTN_FLOAT, 53, 0, 15, 24, 8, 2, LIT_EMPTY, LIT_EMPTY, false, K_APPROX, false,
     0, KEEP_SCALE},
    {SQL_DOUBLE, &TN_DOUBLE, &LTN_DOUBLE, 53, 0, 15, 24, 8, 2, LIT_EMPTY, LIT_EMPTY, false, K_APPROX,
     false, 0, KEEP_SCALE},
    {SQL_TYPE_DATE, &TN_TYPE_DATE, &LTN_TYPE_DATE, 0, 0, 10, 10, 6, 0, LIT_QUOTE, LIT_QUOTE, true,
     K_DATETIME, false, 0, KEEP_LENGTH},
    {SQL_DATE, &TN_DATE, &LTN_DATE, 0, 0, 10, 10, 6, 0, LIT_QUOTE, LIT_QUOTE, true, K_DATETIME, false, 0,
     KEEP_LENGTH},
    {SQL_TYPE_TIME, &TN_TYPE_TIME, &LTN_TYPE_TIME, 0, 0, 8, 8, 6, 0, LIT_QUOTE, LIT_QUOTE, true,
     K_DATETIME | K_TIME, false, 0, KEEP_LENGTH},
    {SQL_TIME, &TN_TIME, &LTN_TIME, 0, 0, 8, 8, 6, 0, LIT_QUOTE, LIT_QUOTE, true, K_DATETIME | K_TIME,
     false, 0, KEEP_LENGTH},
    {SQL_TYPE_TIMESTAMP, &TN_TYPE_TIMESTAMP, &LTN_TYPE_TIMESTAMP, 6, 0, 26, 26, 16, 0, LIT_QUOTE, LIT_QUOTE,
     true, K_DATETIME | K_TIME, false, 0, KEEP_LENGTH},
    {SQL_TIMESTAMP, &TN_TIMESTAMP, &LTN_TIMESTAMP, 6, 0, 26, 26, 16, 0, LIT_QUOTE, LIT_QUOTE, true,
     K_DATETIME | K_TIME, false, 0, KEEP_LENGTH},
    ORVEX_TDW_INTERVAL_ROW(SQL_INTERVAL_YEAR, INTERVAL_YEAR, 0)
    ORVEX_TDW_INTERVAL_ROW(SQL_INTERVAL_MONTH, INTERVAL_MONTH, 0)
    ORVEX_TDW_INTERVAL_ROW(SQL_INTERVAL_DAY, INTERVAL_DAY, 0)
    ORVEX_TDW_INTERVAL_ROW(SQL_INTERVAL_HOUR, INTERVAL_HOUR, 0)
    ORVEX_TDW_INTERVAL_ROW(SQL_INTERVAL_MINUTE, INTERVAL_MINUTE, 0)
    ORVEX_TDW_INTERVAL_ROW(SQL_INTERVAL_SECOND, INTERVAL_SECOND, 6)
    ORVEX_TDW_INTERVAL_ROW(SQL_INTERVAL_YEAR_TO_MONTH, INTERVAL_YEAR_TO_MONTH, 0)
    ORVEX_TDW_INTERVAL_ROW(SQL_INTERVAL_DAY_TO_HOUR, INTERVAL_DAY_TO_HOUR, 0)
    ORVEX_TDW_INTERVAL_ROW(SQL_INTERVAL_DAY_TO_MINUTE, INTERVAL_DAY_TO_MINUTE, 0)
    ORVEX_TDW_INTERVAL_ROW(SQL_INTERVAL_DAY_TO_SECOND, INTERVAL_DAY_TO_SECOND, 6)
    ORVEX_TDW_INTERVAL_ROW(SQL_INTERVAL_HOUR_TO_MINUTE, INTERVAL_HOUR_TO_MINUTE, 0)
    ORVEX_TDW_INTERVAL_ROW(SQL_INTERVAL_HOUR_TO_SECOND, INTERVAL_HOUR_TO_SECOND, 6)
    ORVEX_TDW_INTERVAL_ROW(SQL_INTERVAL_MINUTE_TO_SECOND, INTERVAL_MINUTE_TO_SECOND, 6)
    {SQL_GUID, &TN_GUID, &LTN_GUID, 0, 0, 36, 36, 16, 0, LIT_EMPTY, LIT_EMPTY, true, K_NONE, false, 0,
     KEEP_SCALE},
};
#undef ORVEX_TDW_INTERVAL_ROW

// The sign-dependent fields of the integer types: type value and local name, with display
// size (TINYINT, SMALLINT, INTEGER) or column size and precision (BIGINT).
struct SignDefaults
{
    std::int16_t code;
    TDWType signedType;
    TDWType unsignedType;
    const orvex_wstring* signedName;
    const orvex_wstring* unsignedName;
    std::int16_t signedSize;
    std::int16_t unsignedSize;
};

const SignDefaults s_signDefaults[] = {
    {SQL_TINYINT, TDW_SQL_STINYINT, TDW_SQL_UTINYINT, &LTN_STINYINT, &LTN_UTINYINT, 4, 3},
    {SQL_SMALLINT, TDW_SQL_SSMALLINT, TDW_SQL_USMALLINT, &LTN_SSMALLINT, &LTN_USMALLINT, 6, 5},
    {SQL_INTEGER, TDW_SQL_SINTEGER, TDW_SQL_UINTEGER, &LTN_SINTEGER, &LTN_UINTEGER, 11, 10},
    {SQL_BIGINT, TDW_SQL_SBIGINT, TDW_SQL_UBIGINT, &LTN_SBIGINT, &LTN_UBIGINT, 19, 20},
};

const SqlDefaults* FindDefaults(std::int16_t in_sqlType)
{
    for (const SqlDefaults& row : s_sqlDefaults)
    {
        if (row.code == in_sqlType)
        {
            return &row;
        }
    }
    return nullptr;
}

const SignDefaults* FindSignDefaults(std::int16_t in_sqlType)
{
    for (const SignDefaults& row : s_signDefaults)
    {
        if (row.code == in_sqlType)
        {
            return &row;
        }
    }
    return nullptr;
}

const orvex_wstring& LiteralText(Literal in_literal)
{
    switch (in_literal)
    {
        case LIT_QUOTE:
            return SINGLE_QUOTE_WSTR;
        case LIT_HEX:
            return BINARY_LITERAL_PREFIX_WSTR;
        default:
            return EMPTY_WSTR;
    }
}

}

SqlTypeMetadataFactory::SqlTypeMetadataFactory()
    : SqlTypeMetadataFactory(
          nullptr, orvex_wstring::s_databaseCharEncoding, orvex_wstring::s_databaseWCharEncoding)
{
}

SqlTypeMetadataFactory::SqlTypeMetadataFactory(EncodingType in_charEncoding, EncodingType in_wcharEncoding)
    : SqlTypeMetadataFactory(nullptr, in_charEncoding, in_wcharEncoding)
{
}

SqlTypeMetadataFactory::SqlTypeMetadataFactory(SqlDataTypeUtilities* in_sqlTypeUtils)
    : SqlTypeMetadataFactory(
          in_sqlTypeUtils, orvex_wstring::s_databaseCharEncoding, orvex_wstring::s_databaseWCharEncoding)
{
}

SqlTypeMetadataFactory::SqlTypeMetadataFactory(
    SqlDataTypeUtilities* in_sqlTypeUtils,
    EncodingType in_charEncoding,
    EncodingType in_wcharEncoding)
    : m_sqlTypeUtils(in_sqlTypeUtils),
      m_sqlCharEncoding(in_charEncoding),
      m_sqlWCharEncoding(in_wcharEncoding),
      m_flagsSource(nullptr)
{
}

SqlTypeMetadataFactory::~SqlTypeMetadataFactory() {}

AutoPtr<SqlTypeMetadata> SqlTypeMetadataFactory::CreateNewCustomSqlTypeMetadata(
    std::int16_t,
    bool,
    TDWBufferOwnership)
{
    return AutoPtr<SqlTypeMetadata>();
}

bool SqlTypeMetadataFactory::SetCustomTypeDefaults(std::int16_t, SqlTypeMetadata&)
{
    return false;
}

bool SqlTypeMetadataFactory::SetCustomTypeSign(SqlTypeMetadata&, bool)
{
    return false;
}

bool SqlTypeMetadataFactory::GetStandardSignednessDefaults(std::int16_t in_sqlType)
{
    return SQL_TINYINT == in_sqlType;
}

const SqlDataTypeUtilities& SqlTypeMetadataFactory::SqlTypeUtilities() const
{
    return (nullptr != m_sqlTypeUtils) ? *m_sqlTypeUtils : SingletonWrapperT<SqlDataTypeUtilities>::GetInstance();
}

AutoPtr<SqlTypeMetadata> SqlTypeMetadataFactory::CreateNewSqlTypeMetadata(
    std::int16_t in_sqlType,
    bool in_isUnsigned,
    TDWBufferOwnership in_ownership)
{
    AutoPtr<SqlTypeMetadata> metadata = CreateNewCustomSqlTypeMetadata(in_sqlType, in_isUnsigned, in_ownership);
    if (metadata)
    {
        return metadata;
    }
    metadata.Attach(new SqlTypeMetadata(*this));
    SetupStandardMetadata(*metadata, in_sqlType, in_isUnsigned, in_ownership);
    return metadata;
}

void SqlTypeMetadataFactory::SetupStandardMetadata(
    SqlTypeMetadata& io_metadata,
    std::int16_t in_sqlType,
    bool in_isUnsigned,
    TDWBufferOwnership in_ownership)
{
    io_metadata.m_sqlType = in_sqlType;
    io_metadata.m_userDataType = 0;
    io_metadata.ClearTypeFlags();
    io_metadata.m_isUnsigned = true;

    const SqlDataTypeUtilities& utilities = SqlTypeUtilities();
    io_metadata.m_intervalCode = utilities.GetIntervalCodeFromConciseType(in_sqlType);
    io_metadata.m_verboseType = utilities.GetVerboseTypeFromConciseType(in_sqlType);

    const SqlDefaults* const row = FindDefaults(in_sqlType);
    if (nullptr == row)
    {
        std::vector<orvex_wstring> parameters;
        parameters.push_back(utilities.GetStringForSqlType(in_sqlType));
        parameters.push_back(NumberConverter::ConvertInt16ToWString(in_sqlType));
        ORVEX_THROW(SupportException(SupportError(OV_ERR_INVALID_SQL_TYPE), parameters));
    }

    const bool isWide = 0 != (row->flags & K_WCHAR);
    io_metadata.SetTDWType(TypeConversionInfo::GetTDWTypeForSqlCode(in_sqlType));
    SetKindFlags(io_metadata, row->flags);
    io_metadata.SetEncoding(isWide ? m_sqlWCharEncoding : m_sqlCharEncoding);
    io_metadata.m_isWideType = isWide;
    io_metadata.m_typeName = (nullptr == row->typeName) ? EMPTY_WSTR : row->typeName->Substr(4);
    io_metadata.m_localTypeName = (nullptr == row->localTypeName) ? EMPTY_WSTR : *row->localTypeName;
    io_metadata.m_literalPrefix = LiteralText(row->prefix);
    io_metadata.m_literalSuffix = LiteralText(row->suffix);
    io_metadata.SetLength(row->length);
    io_metadata.m_columnSize = row->columnSize;
    io_metadata.m_displaySize = row->displaySize;
    io_metadata.m_octetLength = (CODE_UNIT == row->octetLength)
        ? static_cast<std::uint64_t>(EncodingInfo::GetNumBytesInCodeUnit(io_metadata.GetEncoding()))
        : row->octetLength;
    io_metadata.SetNumPrecRadix(row->radix);
    io_metadata.m_isUnsigned = row->isUnsigned;
    io_metadata.m_bufferOwnership = row->callerOwnership ? in_ownership : TDW_BUFFER_OWNED;
    io_metadata.SetIntervalPrecision(row->leadingPrecision);
    io_metadata.m_scale = 0;
    io_metadata.m_isFixedPrecScale = false;
    io_metadata.SetPrecision(row->precision);
    if (nullptr != FindSignDefaults(in_sqlType))
    {
        SetStandardTypeSign(io_metadata, in_isUnsigned);
    }
}

void SqlTypeMetadataFactory::SetTypeDefaults(std::int16_t in_sqlType, SqlTypeMetadata& io_metadata)
{
    if (!SetCustomTypeDefaults(in_sqlType, io_metadata))
    {
        SetStandardTypeDefaults(in_sqlType, io_metadata);
    }
}

void SqlTypeMetadataFactory::SetStandardTypeDefaults(std::int16_t in_sqlType, SqlTypeMetadata& io_metadata)
{
    const std::uint64_t length = io_metadata.GetLength();
    const std::int16_t precision = io_metadata.GetPrecision();
    const std::int16_t scale = io_metadata.GetScale();
    const TDWBufferOwnership ownership = io_metadata.GetBufferOwnership();

    SetupStandardMetadata(io_metadata, in_sqlType, GetStandardSignednessDefaults(in_sqlType), ownership);

    switch (FindDefaults(in_sqlType)->restore)
    {
        case KEEP_LENGTH_PRECISION_SCALE:
            io_metadata.SetLength(length);
            io_metadata.SetPrecision(precision);
            io_metadata.SetScale(scale);
            break;
        case KEEP_LENGTH:
            io_metadata.SetLength(length);
            break;
        case KEEP_SCALE:
            io_metadata.SetScale(scale);
            break;
        case KEEP_NOTHING:
            break;
    }
}

void SqlTypeMetadataFactory::SetTypeSign(SqlTypeMetadata& io_metadata, bool in_isUnsigned)
{
    if (io_metadata.IsUnsigned() == in_isUnsigned)
    {
        return;
    }
    if (!SetCustomTypeSign(io_metadata, in_isUnsigned))
    {
        SetStandardTypeSign(io_metadata, in_isUnsigned);
    }
}

void SqlTypeMetadataFactory::SetStandardTypeSign(SqlTypeMetadata& io_metadata, bool in_isUnsigned)
{
    io_metadata.m_isUnsigned = in_isUnsigned;
    const SignDefaults* const row = FindSignDefaults(io_metadata.GetSqlType());
    if (nullptr == row)
    {
        return;
    }
    io_metadata.SetTDWType(in_isUnsigned ? row->unsignedType : row->signedType);
    io_metadata.m_localTypeName = in_isUnsigned ? *row->unsignedName : *row->signedName;
    const std::int16_t size = in_isUnsigned ? row->unsignedSize : row->signedSize;
    if (SQL_BIGINT == row->code)
    {
        io_metadata.m_columnSize = static_cast<std::uint64_t>(size);
        io_metadata.SetPrecision(size);
    }
    else
    {
        io_metadata.m_displaySize = static_cast<std::uint64_t>(size);
    }
}

}} // namespace Orvex::Support
