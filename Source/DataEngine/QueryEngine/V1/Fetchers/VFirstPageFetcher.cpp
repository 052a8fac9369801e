/*
 * Walks a query job's rows in order, holding one page of them in memory as text and converting a
 * cell to its SQL value only when it is asked for. The constructor loads the page kept in the
 * context; MoveToNextRow steps through m_rows and, at their end, has FetchNextPage request the
 * page of m_pageToken. Both sources go through TakePage, which replaces rows, position and token
 * together. RetrieveDataFromCell reads the row at m_next, so a successful move comes first, and
 * WriteCell picks the conversion by the column's SQL type.
 */
#include "VFirstPageFetcher.h"

#include "Core/VantuSettings.h"
#include "DSI/DSITypeUtilities.h"
#include "DataConversion/DSConversionUtils.h"
#include "DataEngine/QueryEngine/V1/Utils/VantuExecutionContext.h"
#include "Support/ILogger.h"
#include "Support/NumberConverter.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/TDWDate.h"
#include "Support/TypedDataWrapper/TDWExactNumericType.h"
#include "Support/TypedDataWrapper/TDWTime.h"
#include "Support/TypedDataWrapper/TDWTimestamp.h"
#include "Utils/VOpenSslCodec.h"
#include "VantuAPI/CorvantaApi/V3/Client/VClientManager.h"
#include "VantuAPI/CorvantaApi/V3/Jobs/VJobsGetQueryResultsRequest.h"
#include "VantuAPI/CorvantaApi/V3/Jobs/VJobsGetQueryResultsResponse.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

#include <cmath>
#include <cstring>

using namespace Orvex::Support;
using namespace Orvex::DSI;

namespace Orvex {
namespace Vantu {
namespace QueryEngine {
namespace V1 {

namespace {
// Copies exactly sizeof(T) bytes, so the argument's type must match the width of the column's
// buffer. memcpy makes no demand on the buffer's alignment.
template <typename T>
void Store(SqlData* io_data, const T& in_value)
{
    std::memcpy(io_data->GetBuffer(), &in_value, sizeof(T));
}

// Strings are taken with their length, so an embedded NUL does not cut them. Any other JSON value
// is written back as JSON text: the literal true becomes "true", which the SQL_BIT case of
// WriteCell recognises.
std::string CellText(const VJsonValue& in_value)
{
    if (in_value.IsString())
    {
        return std::string(in_value.GetString(), in_value.GetStringLength());
    }
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    in_value.Accept(writer);
    return std::string(buffer.GetString(), buffer.GetSize());
}
} // namespace

// The context is read only here, and its m_currentJob must be set. The settings and the cell
// descriptions are held by reference, so they must outlive the fetcher.
VFirstPageFetcher::VFirstPageFetcher(
    ILogger* in_log,
    std::shared_ptr<CorvantaApi::V3::VClientManager> in_clientManager,
    const VantuSettings& in_settings,
    VantuExecutionContext& in_context,
    const std::vector<_CVCellMetadata>& in_cells) :
    m_log(in_log),
    m_clientManager(std::move(in_clientManager)),
    m_settings(in_settings),
    m_projectId(in_settings.m_catalog),
    m_jobId(in_context.m_currentJob->m_jobId),
    m_location(in_context.m_currentJob->m_location),
    m_rowsPerBlock(in_context.m_rowsPerBlock),
    m_cells(in_cells),
    m_next(0),
    m_started(false),
    m_stopped(false)
{
    VJsonDocument page;
    page.Parse(in_context.m_firstPage.c_str(), in_context.m_firstPage.size());
    if (!page.HasParseError())
    {
        TakePage(page);
    }
}

VFirstPageFetcher::~VFirstPageFetcher() = default;

void VFirstPageFetcher::TakePage(const VJsonValue& in_page)
{
    // The old state goes before any check, so a page without a token ends the paging instead of
    // requesting the previous page again.
    m_rows.clear();
    m_next = 0;
    m_pageToken.clear();
    if (!in_page.IsObject())
    {
        return;
    }
    VJsonValue::ConstMemberIterator token = in_page.FindMember("pageToken");
    if (token != in_page.MemberEnd() && token->value.IsString())
    {
        m_pageToken.assign(token->value.GetString(), token->value.GetStringLength());
    }
    VJsonValue::ConstMemberIterator rows = in_page.FindMember("rows");
    if (rows == in_page.MemberEnd() || !rows->value.IsArray())
    {
        return;
    }
    for (const VJsonValue& row : rows->value.GetArray())
    {
        // The texts are copied because the JSON document dies before the rows are read. A row
        // {"f":[{"v":"7"},{"v":null}]} becomes the text "7" and an empty pointer.
        std::vector<std::unique_ptr<std::string>> cells;
        VJsonValue::ConstMemberIterator f = row.IsObject() ? row.FindMember("f") : row.MemberEnd();
        if (row.IsObject() && f != row.MemberEnd() && f->value.IsArray())
        {
            for (const VJsonValue& cell : f->value.GetArray())
            {
                VJsonValue::ConstMemberIterator v = cell.IsObject() ? cell.FindMember("v") : cell.MemberEnd();
                if (!cell.IsObject() || v == cell.MemberEnd() || v->value.IsNull())
                {
                    cells.emplace_back();
                }
                else
                {
                    cells.emplace_back(new std::string(CellText(v->value)));
                }
            }
        }
        // A row object without an "f" array still counts as a row; its cells then read as null.
        m_rows.push_back(std::move(cells));
    }
}

bool VFirstPageFetcher::FetchNextPage()
{
    using namespace CorvantaApi::V3;
    // A page may hold no rows and still carry a token, so the loop goes on until rows arrive or
    // the token is empty.
    while (!m_stopped && !m_pageToken.empty())
    {
        VJobsGetQueryResultsRequest request(m_projectId, m_jobId, m_log);
        request.SetMaxResults(m_rowsPerBlock);
        request.SetPageToken(m_pageToken);
        if (!m_location.empty())
        {
            request.SetLocation(m_location);
        }
        VJobsGetQueryResultsResponse response(m_log, request);
        m_clientManager->ExecuteRetriable(request, response);
        TakePage(response.GetDocument());
        if (!m_rows.empty())
        {
            return true;
        }
    }
    return false;
}

bool VFirstPageFetcher::MoveToNextRow()
{
    if (m_stopped)
    {
        return false;
    }
    // The first move must not step, since m_next already names the first row. With two rows the
    // moves see 0 and 1; the third reaches 2 and fetches, and TakePage sets m_next back to 0, the
    // new page's first row.
    if (m_started)
    {
        ++m_next;
    }
    m_started = true;
    if (m_next < m_rows.size())
    {
        return true;
    }
    return FetchNextPage();
}

bool VFirstPageFetcher::RetrieveDataFromCell(
    std::uint16_t in_column,
    SqlData* io_data,
    std::int32_t in_offset,
    std::int32_t in_maxSize)
{
    if (m_next >= m_rows.size() || in_column >= m_cells.size())
    {
        io_data->SetNull(true);
        return false;
    }
    const std::vector<std::unique_ptr<std::string>>& row = m_rows[m_next];
    // A row with fewer cells than the result has columns gives null for the missing ones.
    const std::string* text = (in_column < row.size()) ? row[in_column].get() : nullptr;
    return WriteCell(m_cells[in_column], text, io_data, in_offset, in_maxSize);
}

void VFirstPageFetcher::StopFetching()
{
    // Cancels no request by itself: the flag is tested at the next move and before each page
    // request. The current row stays readable.
    m_stopped = true;
}

// Fixed-width types write the whole value on each call, ignore the offset and size, and return
// false. Text and binary types pass both to the output helper and return its result.
bool VFirstPageFetcher::WriteCell(
    const _CVCellMetadata& in_cell,
    const std::string* in_text,
    SqlData* io_data,
    std::int32_t in_offset,
    std::int32_t in_maxSize)
{
    if (!in_text)
    {
        io_data->SetNull(true);
        return false;
    }
    // Clears a null mark that an earlier cell may have left in the same SqlData.
    io_data->SetNull(false);
    const std::string& text = *in_text;
    switch (in_cell.sqlType)
    {
        case SQL_WCHAR:
        case SQL_WVARCHAR:
        case SQL_WLONGVARCHAR:
            return DSITypeUtilities::OutputWVarCharStringData(orvex_wstring(text.data(), static_cast<int>(text.size()), ENC_UTF8),
                                                              io_data, in_offset, in_maxSize);
        case SQL_BIGINT:
            Store(io_data, NumberConverter::ConvertStringToInt64(text, true));
            return false;
        case SQL_INTEGER:
            Store(io_data, NumberConverter::ConvertStringToInt32(text, true));
            return false;
        case SQL_SMALLINT:
            Store(io_data, NumberConverter::ConvertStringToInt16(text, true));
            return false;
        case SQL_DOUBLE:
        case SQL_FLOAT:
            Store(io_data, NumberConverter::Int_And_Float_Impl<double>::ConvertStringToType(text, true));
            return false;
        case SQL_REAL:
            // Narrowed to float so that Store copies four bytes, not the eight of a double.
            Store(io_data, static_cast<float>(NumberConverter::Int_And_Float_Impl<double>::ConvertStringToType(text, true)));
            return false;
        case SQL_BIT:
            Store(io_data, static_cast<unsigned char>(("true" == text || "TRUE" == text || "1" == text) ? 1 : 0));
            return false;
        case SQL_NUMERIC:
        case SQL_DECIMAL:
            // Set works on the object already in the buffer; none is constructed here, and the
            // same holds for the date, time and timestamp cases.
            reinterpret_cast<TDWExactNumericType*>(io_data->GetBuffer())->Set(text, true);
            return false;
        // Dates, times and timestamps are matched under both their ODBC 2 and ODBC 3 type codes.
        case SQL_DATE:
        case SQL_TYPE_DATE:
            reinterpret_cast<TDWDate*>(io_data->GetBuffer())->Set(text, true);
            return false;
        case SQL_TIME:
        case SQL_TYPE_TIME:
            reinterpret_cast<TDWTime*>(io_data->GetBuffer())->Set(text, true);
            return false;
        case SQL_TIMESTAMP:
        case SQL_TYPE_TIMESTAMP:
        {
            TDWTimestamp* timestamp = reinterpret_cast<TDWTimestamp*>(io_data->GetBuffer());
            bool numeric = !text.empty();
            for (char c : text)
            {
                if (!(NumberConverter::IsDigit(c) || '.' == c || '-' == c || 'e' == c || 'E' == c || '+' == c))
                {
                    numeric = false;
                }
            }
            // A date such as "2024-01-02" also has only number characters, so a minus after the
            // first position marks it as a date. The search starts at 1 to let a negative number
            // through: "-1.5" is taken as seconds and gives -1500 ms.
            if (numeric && std::string::npos == text.find('-', 1))
            {
                // Seconds since the epoch.
                const double seconds = NumberConverter::Int_And_Float_Impl<double>::ConvertStringToType(text, true);
                // Rounds to the nearest millisecond, so a product just below a whole number is not
                // cut down: "1.2346" gives 1235.
                DriverSupport::DSConversionUtils::ConvertMsToTimestamp(
                    static_cast<std::int64_t>(std::llround(seconds * 1000.0)), *timestamp);
            }
            else
            {
                std::string iso = text;
                const std::string::size_type t = iso.find('T');
                if (std::string::npos != t)
                {
                    // Turns "2024-01-02T03:04:05" into "2024-01-02 03:04:05" before parsing.
                    iso[t] = ' ';
                }
                timestamp->Set(iso, true);
            }
            return false;
        }
        case SQL_BINARY:
        case SQL_VARBINARY:
        case SQL_LONGVARBINARY:
        {
            // Built on the first binary cell and shared by all later calls.
            static const std::shared_ptr<ICodec> codec = VOpenSslCodec::Factory(0).Build();
            // The whole cell is decoded again on each call, so the offset applies to the decoded
            // bytes, not to the Base64 text: "AQID" yields three bytes.
            const AutoArrayPtr<unsigned char> bytes = codec->Base64Decode(text);
            return DSITypeUtilities::OutputVarBinaryData(bytes.Get(), static_cast<std::uint32_t>(bytes.GetLength()),
                                                         io_data, in_offset, in_maxSize);
        }
        // Types not listed above, such as SQL_VARCHAR, go out as text, with the source marked as
        // UTF-8.
        default:
            return DSITypeUtilities::OutputConvertedStringData(text.data(), static_cast<std::uint32_t>(text.size()),
                                                               ENC_UTF8, io_data, in_offset, in_maxSize);
    }
}

} // namespace V1
} // namespace QueryEngine
} // namespace Vantu
} // namespace Orvex
