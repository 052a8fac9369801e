#pragma once

#include "DSI/DSIMetadataFilter.h"
#include "Support/EncodingType.h"

#include <cstdint>

namespace Orvex {
namespace Support {
class IWStringConverter;
class SqlTypeMetadata;
} // namespace Support

namespace DSI {

class IConnection;

// The base of the filters of text arguments: a SQL_WVARCHAR cell (SQL_VARCHAR when not wide)
// made by the connection's factories.
class StringMetadataFilter : public DSIMetadataFilter
{
public:
    StringMetadataFilter(IConnection* in_connection, DSIOutputMetadataColumnTag in_tag, bool in_isWide);
    ~StringMetadataFilter() override;

    Support::SqlData* GetSqlData() override;

    // The text encoded; an empty array for a null text. The converter must not be null.
    static Support::AutoArrayPtr<unsigned char> ConvertToEncoding(
        const Support::orvex_wstring& in_value,
        Support::EncodingType in_encoding,
        Support::IWStringConverter* in_converter);

protected:
    // The process's wide-string converter; the assertion "converter" when there is none.
    static Support::IWStringConverter* GetConverter();

    // The cell's value as text; empty when the cell is NULL, so that no value of an earlier row
    // is ever read again.
    Support::orvex_wstring GetCellText() const;
    // The cell's bytes and their count; no bytes when the cell is NULL.
    const unsigned char* GetCellBytes(std::uint32_t& out_length) const;

    bool IsWide() const;

    // The trace line of a filter of one text value: "Filter string (in UTF-8) is ...".
    static void LogFilterValue(Support::ILogger* in_log, const char* in_className, const Support::orvex_wstring& in_value);

    Support::AutoPtr<Support::SqlTypeMetadata> m_metadata;
    Support::AutoPtr<Support::SqlData> m_data;
    Support::EncodingType m_encoding;
    IConnection* m_connection;
};

} // namespace DSI
} // namespace Orvex
