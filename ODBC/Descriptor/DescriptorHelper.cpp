#include "Descriptor/DescriptorHelper.h"

#include "Exceptions/ODBCInternalException.h"
#include "OrvexWStringHelper.h"
#include "Support/ComponentId.h"
#include "Support/ErrorException.h"
#include "Support/InvalidArgumentException.h"
#include "Support/TypedDataWrapper/SqlDataTypeUtilities.h"

#include <sqlext.h>

#include <cstring>

using namespace Orvex::ODBC;
using namespace Orvex::Support;

namespace {

// One row per identifier the driver knows: its log name (null for the two unnamed SDK fields)
// and its value kind.
struct FieldRow
{
    std::int16_t m_id;
    const char* m_name;
    DescFieldType m_kind;
};

const FieldRow s_fieldRows[] = {
    {2, "SQL_DESC_CONCISE_TYPE", DESC_FIELD_INT16},
    {3, "SQL_COLUMN_LENGTH", DESC_FIELD_LEN},
    {4, "SQL_COLUMN_PRECISION", DESC_FIELD_INT32},
    {5, "SQL_COLUMN_SCALE", DESC_FIELD_INT16},
    {6, "SQL_DESC_DISPLAY_SIZE", DESC_FIELD_LEN},
    {8, "SQL_DESC_UNSIGNED", DESC_FIELD_INT16},
    {9, "SQL_DESC_FIXED_PREC_SCALE", DESC_FIELD_INT16},
    {10, "SQL_DESC_UPDATABLE", DESC_FIELD_INT16},
    {11, "SQL_DESC_AUTO_UNIQUE_VALUE", DESC_FIELD_INT32},
    {12, "SQL_DESC_CASE_SENSITIVE", DESC_FIELD_INT32},
    {13, "SQL_DESC_SEARCHABLE", DESC_FIELD_INT16},
    {14, "SQL_DESC_TYPE_NAME", DESC_FIELD_STRING},
    {15, "SQL_DESC_TABLE_NAME", DESC_FIELD_STRING},
    {16, "SQL_DESC_SCHEMA_NAME", DESC_FIELD_STRING},
    {17, "SQL_DESC_CATALOG_NAME", DESC_FIELD_STRING},
    {18, "SQL_DESC_LABEL", DESC_FIELD_STRING},
    {20, "SQL_DESC_ARRAY_SIZE", DESC_FIELD_ULEN},
    {21, "SQL_DESC_ARRAY_STATUS_PTR", DESC_FIELD_POINTER},
    {22, "SQL_DESC_BASE_COLUMN_NAME", DESC_FIELD_STRING},
    {23, "SQL_DESC_BASE_TABLE_NAME", DESC_FIELD_STRING},
    {24, "SQL_DESC_BIND_OFFSET_PTR", DESC_FIELD_POINTER},
    {25, "SQL_DESC_BIND_TYPE", DESC_FIELD_ULEN},
    {26, "SQL_DESC_DATETIME_INTERVAL_PRECISION", DESC_FIELD_INT32},
    {27, "SQL_DESC_LITERAL_PREFIX", DESC_FIELD_STRING},
    {28, "SQL_DESC_LITERAL_SUFFIX", DESC_FIELD_STRING},
    {29, "SQL_DESC_LOCAL_TYPE_NAME", DESC_FIELD_STRING},
    {30, "SQL_DESC_MAXIMUM_SCALE", DESC_FIELD_CUSTOM},
    {31, "SQL_DESC_MINIMUM_SCALE", DESC_FIELD_CUSTOM},
    {32, "SQL_DESC_NUM_PREC_RADIX", DESC_FIELD_INT32},
    {33, "SQL_DESC_PARAMETER_TYPE", DESC_FIELD_INT16},
    {34, "SQL_DESC_ROWS_PROCESSED_PTR", DESC_FIELD_POINTER},
    {35, "SQL_DESC_ROWVER", DESC_FIELD_INT16},
    {36, "SQL_DESC_MIME_TYPE", DESC_FIELD_CUSTOM},
    {1001, "SQL_DESC_COUNT", DESC_FIELD_INT16},
    {1002, "SQL_DESC_TYPE", DESC_FIELD_INT16},
    {1003, "SQL_DESC_LENGTH", DESC_FIELD_ULEN},
    {1004, "SQL_DESC_OCTET_LENGTH_PTR", DESC_FIELD_POINTER},
    {1005, "SQL_DESC_PRECISION", DESC_FIELD_INT16},
    {1006, "SQL_DESC_SCALE", DESC_FIELD_INT16},
    {1007, "SQL_DESC_DATETIME_INTERVAL_CODE", DESC_FIELD_INT16},
    {1008, "SQL_DESC_NULLABLE", DESC_FIELD_INT16},
    {1009, "SQL_DESC_INDICATOR_PTR", DESC_FIELD_POINTER},
    {1010, "SQL_DESC_DATA_PTR", DESC_FIELD_POINTER},
    {1011, "SQL_DESC_NAME", DESC_FIELD_STRING},
    {1012, "SQL_DESC_UNNAMED", DESC_FIELD_INT16},
    {1013, "SQL_DESC_OCTET_LENGTH", DESC_FIELD_LEN},
    {1015, "SQL_DESC_COLLATION_CATALOG", DESC_FIELD_CUSTOM},
    {1016, "SQL_DESC_COLLATION_SCHEMA", DESC_FIELD_CUSTOM},
    {1017, "SQL_DESC_COLLATION_NAME", DESC_FIELD_CUSTOM},
    {1018, "SQL_DESC_CHARACTER_SET_CATALOG", DESC_FIELD_CUSTOM},
    {1019, "SQL_DESC_CHARACTER_SET_SCHEMA", DESC_FIELD_CUSTOM},
    {1020, "SQL_DESC_CHARACTER_SET_NAME", DESC_FIELD_CUSTOM},
    {1026, "SQL_DESC_USER_DEFINED_TYPE_CATALOG", DESC_FIELD_CUSTOM},
    {1027, "SQL_DESC_USER_DEFINED_TYPE_SCHEMA", DESC_FIELD_CUSTOM},
    {1028, "SQL_DESC_USER_DEFINED_TYPE_NAME", DESC_FIELD_CUSTOM},
    {1099, "SQL_DESC_ALLOC_TYPE", DESC_FIELD_INT16},
    {16385, "SQL_DESC_DATA_SOURCE_TYPE", DESC_FIELD_INT16},
    {16386, nullptr, DESC_FIELD_INT32},
    {16387, nullptr, DESC_FIELD_INT16},
};

const FieldRow* FindRow(std::int16_t in_fieldId)
{
    for (const FieldRow& row : s_fieldRows)
    {
        if (row.m_id == in_fieldId)
        {
            return &row;
        }
    }
    return nullptr;
}

} // namespace

DescFieldType DescriptorHelper::GetStandardFieldType(std::int16_t in_fieldId)
{
    const FieldRow* row = FindRow(in_fieldId);
    return (nullptr == row) ? DESC_FIELD_CUSTOM : row->m_kind;
}

DescFieldType DescriptorHelper::GetFieldType(std::int16_t in_fieldId, SqlDataTypeUtilities* in_utilities)
{
    DescFieldType kind = GetStandardFieldType(in_fieldId);
    if ((DESC_FIELD_CUSTOM != kind) || (nullptr == in_utilities))
    {
        return kind;
    }
    return MapToDescFieldType(in_utilities->GetCustomMetadataFieldType(in_fieldId));
}

DescFieldType DescriptorHelper::MapToDescFieldType(AttributeType in_type)
{
    switch (in_type)
    {
        case ATTR_POINTER: return DESC_FIELD_POINTER;
        case ATTR_WSTRING: return DESC_FIELD_STRING;
        case ATTR_INT32: return DESC_FIELD_INT32;
        case ATTR_UINT32: return DESC_FIELD_UINT32;
        case ATTR_INT16: return DESC_FIELD_INT16;
        case ATTR_UINT16: return DESC_FIELD_UINT16;
        case ATTR_INT_NATIVE: return DESC_FIELD_LEN;
        case ATTR_UINT_NATIVE: return DESC_FIELD_ULEN;
        default:
            throw ErrorException(DIAG_INVALID_DSCPTR_FIELD_IDENT, ODBC_ERROR, "InvalidDescFieldIdent");
    }
}

bool DescriptorHelper::IsStringField(std::int16_t in_fieldId)
{
    const FieldRow* row = FindRow(in_fieldId);
    return (nullptr != row) && (DESC_FIELD_STRING == row->m_kind);
}

bool DescriptorHelper::IsDatetimeCode(std::int16_t in_subcode)
{
    return (in_subcode >= 1) && (in_subcode <= 3);
}

bool DescriptorHelper::IsIntervalCode(std::int16_t in_subcode)
{
    return (in_subcode >= 1) && (in_subcode <= 13);
}

std::int16_t DescriptorHelper::GetConciseTypeForDatetimeSubcode(std::int16_t in_subcode)
{
    if (!IsDatetimeCode(in_subcode))
    {
        throw ErrorException(DIAG_INCONSISTENT_DSCPTR_INFO, ODBC_ERROR, "InvalidDatetimeSubcodeIdent");
    }
    return static_cast<std::int16_t>(90 + in_subcode);
}

std::int16_t DescriptorHelper::GetConciseTypeForIntervalSubcode(std::int16_t in_subcode)
{
    if (!IsIntervalCode(in_subcode))
    {
        throw ErrorException(DIAG_INCONSISTENT_DSCPTR_INFO, ODBC_ERROR, "InvalidIntevalSubcodeIdent");
    }
    return static_cast<std::int16_t>(100 + in_subcode);
}

std::int16_t DescriptorHelper::GetDescTypeFromConciseType(std::int16_t in_conciseType)
{
    if (((in_conciseType >= 9) && (in_conciseType <= 11)) || ((in_conciseType >= 91) && (in_conciseType <= 93)))
    {
        return SQL_DATETIME;
    }
    if ((in_conciseType >= 101) && (in_conciseType <= 113))
    {
        return SQL_INTERVAL;
    }
    return in_conciseType;
}

std::int16_t DescriptorHelper::GetIntervalCodeFromConciseType(std::int16_t in_conciseType)
{
    if ((in_conciseType >= 9) && (in_conciseType <= 11))
    {
        return static_cast<std::int16_t>(in_conciseType - 8);
    }
    if ((in_conciseType >= 91) && (in_conciseType <= 93))
    {
        return static_cast<std::int16_t>(in_conciseType - 90);
    }
    if ((in_conciseType >= 101) && (in_conciseType <= 113))
    {
        return static_cast<std::int16_t>(in_conciseType - 100);
    }
    return 0;
}

std::int16_t DescriptorHelper::AdaptConciseTypeWithOdbcVersion(std::int16_t in_conciseType, std::int32_t in_odbcVersion)
{
    if (SQL_OV_ODBC2 == in_odbcVersion)
    {
        if ((in_conciseType >= 91) && (in_conciseType <= 93))
        {
            return static_cast<std::int16_t>(in_conciseType - 82);
        }
        return in_conciseType;
    }
    if ((SQL_OV_ODBC3 == in_odbcVersion) || (SQL_OV_ODBC3_80 == in_odbcVersion))
    {
        if ((in_conciseType >= 9) && (in_conciseType <= 11))
        {
            return static_cast<std::int16_t>(in_conciseType + 82);
        }
        return in_conciseType;
    }
    throw ODBCInternalException("GenErr1", std::vector<orvex_wstring>{orvex_wstring("Invalid ODBC version value.")});
}

void DescriptorHelper::ExtractStringData(
    IWarningListener* in_listener,
    const orvex_wstring& in_value,
    SQLINTEGER in_bufferLength,
    void* out_buffer,
    SQLINTEGER* out_length,
    bool in_lengthsInChars)
{
    // SQLINTEGER is not int32_t everywhere (long on 32-bit x86).
    std::int32_t length = 0;
    OrvexWStringHelper::ExtractWStringForODBCReturnValue(
        in_value,
        in_lengthsInChars,
        static_cast<SQLWCHAR*>(out_buffer),
        static_cast<std::int32_t>(in_bufferLength),
        out_length ? &length : nullptr,
        in_listener,
        nullptr);
    if (out_length)
    {
        *out_length = static_cast<SQLINTEGER>(length);
    }
}

const char* DescriptorHelper::GetFieldName(std::int16_t in_fieldId)
{
    const FieldRow* row = FindRow(in_fieldId);
    return (nullptr == row) ? nullptr : row->m_name;
}
