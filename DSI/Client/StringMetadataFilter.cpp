#include <sqlext.h>
#include <sqlucode.h>

#include "DSI/StringMetadataFilter.h"

#include "DSI/IConnection.h"
#include "Support/ILogger.h"
#include "Support/IWStringConverter.h"
#include "Support/OrvexAbort.h"
#include "Support/Platform.h"
#include "Support/TypedDataWrapper/SqlDataFactory.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"

#include <algorithm>

using namespace Orvex::Support;

namespace Orvex {
namespace DSI {

StringMetadataFilter::StringMetadataFilter(IConnection* in_connection, DSIOutputMetadataColumnTag in_tag, bool in_isWide) :
    DSIMetadataFilter(in_tag),
    m_encoding(ENC_UTF16_LE),
    m_connection(in_connection)
{
    ORVEX_ASSERT_THROW(in_connection);
    m_metadata = in_connection->GetSqlTypeMetadataFactory()->CreateNewSqlTypeMetadata(
        in_isWide ? SQL_WVARCHAR : SQL_VARCHAR, false, TDW_BUFFER_OWNED);
    m_data = in_connection->GetSqlDataFactory()->CreateNewSqlData(*m_metadata);
    m_encoding = m_metadata->GetEncoding();
}

StringMetadataFilter::~StringMetadataFilter()
{
    // The cell refers to its description.
    m_data.Reset();
}

SqlData* StringMetadataFilter::GetSqlData()
{
    return m_data.Get();
}

bool StringMetadataFilter::IsWide() const
{
    return SQL_WVARCHAR == m_metadata->GetSqlType();
}

void StringMetadataFilter::LogFilterValue(ILogger* in_log, const char* in_className, const orvex_wstring& in_value)
{
    ORVEX_ASSERT_THROW(in_log);
    TRACE_LOG_SWALLOW_EXCEPTIONS(in_log, "Orvex::DSI", in_className, "LogFilter", "Filter string (in UTF-8) is %s",
        in_value.IsNull() ? "<NULL>" : in_value.GetAsUTF8().c_str());
}

IWStringConverter* StringMetadataFilter::GetConverter()
{
    Platform* platform = Platform::GetPlatform();
    IWStringConverter* converter = platform ? platform->GetWStringConverter() : nullptr;
    if (nullptr == converter)
    {
        ORVEX_THROW_ASSERTION("%s", "converter");
    }
    return converter;
}

AutoArrayPtr<unsigned char> StringMetadataFilter::ConvertToEncoding(
    const orvex_wstring& in_value,
    EncodingType in_encoding,
    IWStringConverter* in_converter)
{
    if (in_value.IsNull())
    {
        return AutoArrayPtr<unsigned char>();
    }
    ORVEX_ASSERT_THROW(in_converter);
    const std::int32_t bound = in_converter->GetUpperBoundLengthAsEncoding(in_value, in_encoding);
    AutoArrayPtr<unsigned char> bytes(static_cast<std::uint32_t>(std::max<std::int32_t>(bound, 0)));
    bool isTruncated = false;
    const std::uint32_t written = in_converter->ConvertFromWString(in_value, bytes.Get(), bound, in_encoding, isTruncated);
    if (isTruncated)
    {
        ORVEX_THROW_ASSERTION("%s", "!isTruncated");
    }
    bytes.Resize(std::min<std::uint32_t>(bytes.GetLength(), written), true);
    return bytes;
}

const unsigned char* StringMetadataFilter::GetCellBytes(std::uint32_t& out_length) const
{
    if (m_data->IsNull())
    {
        out_length = 0;
        return nullptr;
    }
    out_length = m_data->GetLength();
    return m_data->GetBuffer();
}

orvex_wstring StringMetadataFilter::GetCellText() const
{
    std::uint32_t length = 0;
    const unsigned char* bytes = GetCellBytes(length);
    if (0 == length)
    {
        return orvex_wstring(L"");
    }
    return orvex_wstring(bytes, static_cast<int>(length), m_encoding);
}

} // namespace DSI
} // namespace Orvex
