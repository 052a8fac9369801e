// Field classification and type-code translation shared by all descriptor kinds.
#ifndef ORVEX_ODBC_DESCRIPTORHELPER_H
#define ORVEX_ODBC_DESCRIPTORHELPER_H

#include "Descriptor/DescFieldType.h"
#include "Support/AttributeData.h"
#include "Support/orvex_wstring.h"

#include <sql.h>

#include <cstdint>

namespace Orvex {
namespace Support {
class IWarningListener;
class SqlDataTypeUtilities;
} // namespace Support

namespace ODBC {

class DescriptorHelper
{
public:
    static DescFieldType GetStandardFieldType(std::int16_t in_fieldId);
    // The standard kind; a custom field's kind from the data store's type utilities.
    static DescFieldType GetFieldType(std::int16_t in_fieldId, Support::SqlDataTypeUtilities* in_utilities);
    static DescFieldType MapToDescFieldType(Support::AttributeType in_type);
    static bool IsStringField(std::int16_t in_fieldId);
    static bool IsDatetimeCode(std::int16_t in_subcode);
    static bool IsIntervalCode(std::int16_t in_subcode);
    static std::int16_t GetConciseTypeForDatetimeSubcode(std::int16_t in_subcode);
    static std::int16_t GetConciseTypeForIntervalSubcode(std::int16_t in_subcode);
    static std::int16_t GetDescTypeFromConciseType(std::int16_t in_conciseType);
    static std::int16_t GetIntervalCodeFromConciseType(std::int16_t in_conciseType);
    static std::int16_t AdaptConciseTypeWithOdbcVersion(std::int16_t in_conciseType, std::int32_t in_odbcVersion);

    // Copies a string field value into an application SQLWCHAR buffer; the full length goes to
    // out_length (characters or bytes); a cut value posts 01004 on the listener.
    static void ExtractStringData(
        Support::IWarningListener* in_listener,
        const Support::orvex_wstring& in_value,
        SQLINTEGER in_bufferLength,
        void* out_buffer,
        SQLINTEGER* out_length,
        bool in_lengthsInChars);

    // The name written to logs, or null for an identifier the table does not know.
    static const char* GetFieldName(std::int16_t in_fieldId);

    // A text length in characters for a 16-bit length argument: at most 32766, the longest text a
    // 16-bit buffer holds with its terminator. A longer text is cut to that, with 01004, so that a
    // caller that sizes its buffer from the length gets a length it can pass back.
    static SQLSMALLINT ToSmallLength(SQLINTEGER in_length)
    {
        return static_cast<SQLSMALLINT>((in_length > 32766) ? 32766 : in_length);
    }

private:
    DescriptorHelper() = delete;
};

} // namespace ODBC
} // namespace Orvex

#endif
