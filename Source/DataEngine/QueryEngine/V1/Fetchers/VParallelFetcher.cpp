#include "DataEngine/QueryEngine/V1/Fetchers/VParallelFetcher.h"

#include "Core/VDriver.h"
#include "Core/VantuSettings.h"
#include "DataEngine/MetadataEngine/V1/Job.h"
#include "DataEngine/QueryEngine/V1/Fetchers/VFetchTask.h"
#include "Core/VantuErrorComponents.h"
#include "DSI/DSIResultSetColumns.h"
#include "DSI/DSITypeUtilities.h"
#include "DSI/IColumn.h"
#include "DataConversion/DSConversionUtils.h"
#include "DataEngine/MetadataEngine/V1/VColumnMetadata.h"
#include "DataEngine/QueryEngine/V1/Fetchers/VStreamingParser.h"
#include "DataEngine/QueryEngine/V1/Fetchers/VWholePageParser.h"
#include "DataEngine/QueryEngine/V1/Utils/VJSONParsingFailedGeneralException.h"
#include "DataEngine/QueryEngine/V1/Utils/VantuExecutionContext.h"
#include "Support/CriticalSectionLock.h"
#include "Support/ErrorException.h"
#include "Support/OrvexAbort.h"
#include "Support/ILogger.h"
#include "Support/NumberConverter.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/TDWDate.h"
#include "Support/TypedDataWrapper/TDWExactNumericType.h"
#include "Support/TypedDataWrapper/TDWTime.h"
#include "Support/TypedDataWrapper/TDWTimestamp.h"
#include "Support/UInt128.h"
#include "Utils/VDoubleSqlData.h"
#include "Utils/VNumericSqlData.h"
#include "Utils/VOpenSslCodec.h"
#include "Utils/VUtilities.h"
#include "VantuAPI/Exceptions/VTaskCancelledException.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ctime>
#include <exception>
#include <stdexcept>
#include <typeinfo>

using namespace Orvex::Support;

namespace Orvex {
namespace Vantu {
namespace QueryEngine {
namespace V1 {

namespace {
const char* const LOG_NAMESPACE = "Orvex::Vantu::QueryEngine::V1";
const char* const LOG_CLASS = "VParallelFetcher";

// The dialect setting's value of standard SQL.
const std::int32_t STANDARD_SQL = 1;

// A timestamp precision above this asks for the high-precision text form.
const std::int16_t MICRO_PRECISION = 6;
// The largest timestamp precision accepted.
const std::int16_t MAX_PRECISION = 12;
const char* const UNBOUNDED = "UNBOUNDED";
// Native error code of the precision error, whose text is not a message key.
const int INVALID_PRECISION_CODE = 1000522;
// 10000-01-01T00:00:00 in seconds since the epoch.
const std::int64_t END_OF_YEAR_9999 = 253402300800LL;
// 0001-01-01T00:00:00 in seconds since the epoch.
const std::int64_t START_OF_YEAR_1 = -62135596800LL;

// A first page with rows marked in its text is parsed in up to this many parts at once.
const std::size_t MAX_FIRST_PAGE_PARTS = 4;

bool IsJsonSpace(char in_char)
{
    return (' ' == in_char) || ('\n' == in_char) || ('\r' == in_char) || ('\t' == in_char);
}

// Where the text before in_at ends, blanks left out.
std::size_t EndBefore(const std::string& in_text, std::size_t in_at)
{
    while ((in_at > 0) && IsJsonSpace(in_text[in_at - 1]))
    {
        --in_at;
    }
    return in_at;
}

// The starts of the first page's parts, from the marks its answer's parse left (rows, then the
// rows array's closing bracket), and last that bracket; empty when the page is parsed whole.
std::vector<std::size_t> FirstPageCuts(const std::string& in_text, const std::vector<std::size_t>& in_marks)
{
    std::vector<std::size_t> cuts;
    if (in_marks.size() < 3)
    {
        return cuts;
    }
    for (std::size_t i = 1; i < in_marks.size(); ++i)
    {
        if (in_marks[i] <= in_marks[i - 1])
        {
            return cuts;
        }
    }
    const std::size_t end = in_marks.back();
    if ((end >= in_text.size()) || (']' != in_text[end]))
    {
        return cuts;
    }
    // The page token must come before the rows, as the first part reads it: a whole parse that
    // stops at a row that does not parse never reaches a token after them. An escape could spell
    // its name.
    const std::string_view after = std::string_view(in_text).substr(end);
    if ((std::string_view::npos != after.find('\\')) || (std::string_view::npos != after.find("\"pageToken\"")))
    {
        return cuts;
    }
    const std::size_t rowMarks = in_marks.size() - 1;
    const std::size_t parts = std::min(MAX_FIRST_PAGE_PARTS, rowMarks);
    for (std::size_t j = 0; j < parts; ++j)
    {
        const std::size_t at = in_marks[j * rowMarks / parts];
        // A row starts there, after the comma that ends the row before it.
        const std::size_t before = EndBefore(in_text, at);
        if ((0 != j) && ((IsJsonSpace(in_text[at])) || (0 == before) || (',' != in_text[before - 1])))
        {
            cuts.clear();
            return cuts;
        }
        cuts.push_back(at);
    }
    cuts.push_back(end);
    return cuts;
}

// Pages posted ahead of the reader: one per worker and one more, so that every worker has a page
// to fetch while the reader waits for the oldest, and memory stays bounded whatever the result's
// size.
std::size_t ReadAheadLimit()
{
    const std::int32_t threads = VDriver::s_customDriverProperties().at(MAX_THREADS).GetValue().GetInt32Value();
    return static_cast<std::size_t>(threads < 1 ? 1 : threads) + 1;
}

// The value of a plain decimal text: an optional minus and 1 to 19 digits, the first not 0
// unless it is the only one, within the 64-bit range. False for any other text, which the number
// parser then reads (and refuses with its own error when it must).
bool PlainDecimal(std::string_view in_text, std::int64_t& out_value)
{
    const bool negative = !in_text.empty() && ('-' == in_text[0]);
    const std::size_t start = negative ? 1 : 0;
    const std::size_t digits = in_text.size() - start;
    if ((0 == digits) || (digits > 19) || (('0' == in_text[start]) && (1 != digits || negative)))
    {
        return false;
    }
    std::uint64_t value = 0;
    for (std::size_t i = start; i < in_text.size(); ++i)
    {
        const unsigned digit = static_cast<unsigned>(in_text[i]) - '0';
        if (digit > 9)
        {
            return false;
        }
        value = value * 10 + digit;
    }
    // Nineteen digits stay below 2^64; the magnitude must fit the sign.
    const std::uint64_t limit = negative ? 9223372036854775808ULL : 9223372036854775807ULL;
    if (value > limit)
    {
        return false;
    }
    out_value = negative ? static_cast<std::int64_t>(0 - value) : static_cast<std::int64_t>(value);
    return true;
}

const std::uint64_t POWERS_OF_TEN[19] = {1ULL,
                                         10ULL,
                                         100ULL,
                                         1000ULL,
                                         10000ULL,
                                         100000ULL,
                                         1000000ULL,
                                         10000000ULL,
                                         100000000ULL,
                                         1000000000ULL,
                                         10000000000ULL,
                                         100000000000ULL,
                                         1000000000000ULL,
                                         10000000000000ULL,
                                         100000000000000ULL,
                                         1000000000000000ULL,
                                         10000000000000000ULL,
                                         100000000000000000ULL,
                                         1000000000000000000ULL};

// Appends the run of digits at io_position to io_value (18 at a time in a 64-bit word; the value
// wraps when the run is too long for it, which the caller refuses by the count), and gives the
// number of digits.
std::size_t AppendDigits(std::string_view in_text, std::size_t& io_position, Support::UInt128& io_value)
{
    const std::size_t begin = io_position;
    std::uint64_t block = 0;
    std::size_t inBlock = 0;
    for (; io_position < in_text.size(); ++io_position)
    {
        const unsigned digit = static_cast<unsigned>(in_text[io_position]) - '0';
        if (digit > 9)
        {
            break;
        }
        block = block * 10 + digit;
        if (18 == ++inBlock)
        {
            io_value = io_value * POWERS_OF_TEN[18] + block;
            block = 0;
            inBlock = 0;
        }
    }
    io_value = io_value * POWERS_OF_TEN[inBlock] + block;
    return io_position - begin;
}

const std::size_t PLAIN_NUMERIC_SCALE = 9;

// The magnitude at scale 9 and the sign of a plain NUMERIC text (see PlainNumeric).
bool PlainNumericDigits(std::string_view in_text, Support::UInt128& out_value, bool& out_negative)
{
    const std::size_t SCALE = PLAIN_NUMERIC_SCALE;
    const bool negative = !in_text.empty() && ('-' == in_text[0]);
    std::size_t position = negative ? 1 : 0;
    const std::size_t start = position;
    while ((position < in_text.size()) && ('0' == in_text[position]))
    {
        ++position;
    }
    const bool leadingZeros = (start != position);
    Support::UInt128 value = 0;
    const std::size_t digits = AppendDigits(in_text, position, value);
    if ((!leadingZeros && (0 == digits)) || (digits > 38 - SCALE))
    {
        return false;
    }
    std::size_t fraction = 0;
    if (position < in_text.size())
    {
        if ('.' != in_text[position])
        {
            return false;
        }
        ++position;
        fraction = AppendDigits(in_text, position, value);
        if ((position < in_text.size()) || (0 == fraction) || (fraction > SCALE))
        {
            return false;
        }
    }
    out_value = value * POWERS_OF_TEN[SCALE - fraction];
    out_negative = negative;
    return true;
}

void SetPlainNumeric(const Support::UInt128& in_value, bool in_negative, TDWExactNumericType& out_value)
{
    const std::uint32_t words[4] = {static_cast<std::uint32_t>(in_value), static_cast<std::uint32_t>(in_value >> 32),
                                    static_cast<std::uint32_t>(in_value >> 64),
                                    static_cast<std::uint32_t>(in_value >> 96)};
    out_value = TDWExactNumericType(words, 4, static_cast<std::int32_t>(PLAIN_NUMERIC_SCALE), in_negative ? -1 : 1);
}

// A NUMERIC text of the plain form (an optional minus, digits, and a point with 1 to 9 digits)
// set at scale 9, as the number parser and the fitting to (38, 9) leave it; false for any other
// text, and for more than 29 digits before the point, which the number parser then reads (and
// refuses with its own error when it must).
bool PlainNumeric(std::string_view in_text, TDWExactNumericType& out_value)
{
    Support::UInt128 value = 0;
    bool negative = false;
    if (!PlainNumericDigits(in_text, value, negative))
    {
        return false;
    }
    SetPlainNumeric(value, negative, out_value);
    return true;
}

// What ReadCellValue reads from a cell, by the column's type.
enum CellValueKind : std::uint8_t
{
    NO_VALUE,
    INT64_VALUE,
    DOUBLE_VALUE,
    NUMERIC_VALUE,
    DATE_VALUE,
    TIMESTAMP_VALUE
};

// A NUMERIC value packed in two words: its magnitude at scale 9, and the sign in the top bit.
const std::uint64_t NUMERIC_SIGN = 1ULL << 63;

std::uint64_t PackDate(const TDWDate& in_value)
{
    return static_cast<std::uint64_t>(static_cast<std::uint16_t>(in_value.Year)) |
           (static_cast<std::uint64_t>(in_value.Month) << 16) | (static_cast<std::uint64_t>(in_value.Day) << 32);
}

void UnpackDate(std::uint64_t in_value, TDWDate& out_value)
{
    out_value.Year = static_cast<std::int16_t>(static_cast<std::uint16_t>(in_value));
    out_value.Month = static_cast<std::uint16_t>(in_value >> 16);
    out_value.Day = static_cast<std::uint16_t>(in_value >> 32);
}

// A timestamp in 64 bits: year 16, month 4, day 5, hour 5, minute 6, second 6 and microseconds
// 22; false for fields beyond those widths and for a fraction that is not whole microseconds.
bool PackTimestamp(const TDWTimestamp& in_value, std::uint64_t& out_value)
{
    if ((in_value.Month > 15) || (in_value.Day > 31) || (in_value.Hour > 31) || (in_value.Minute > 63) ||
        (in_value.Second > 63) || (0 != in_value.Fraction % 1000) || (in_value.Fraction / 1000 >= (1u << 22)))
    {
        return false;
    }
    out_value = static_cast<std::uint64_t>(static_cast<std::uint16_t>(in_value.Year)) |
                (static_cast<std::uint64_t>(in_value.Month) << 16) | (static_cast<std::uint64_t>(in_value.Day) << 20) |
                (static_cast<std::uint64_t>(in_value.Hour) << 25) |
                (static_cast<std::uint64_t>(in_value.Minute) << 30) |
                (static_cast<std::uint64_t>(in_value.Second) << 36) |
                (static_cast<std::uint64_t>(in_value.Fraction / 1000) << 42);
    return true;
}

void UnpackTimestamp(std::uint64_t in_value, TDWTimestamp& out_value)
{
    out_value.Year = static_cast<std::int16_t>(static_cast<std::uint16_t>(in_value));
    out_value.Month = static_cast<std::uint16_t>((in_value >> 16) & 0xF);
    out_value.Day = static_cast<std::uint16_t>((in_value >> 20) & 0x1F);
    out_value.Hour = static_cast<std::uint16_t>((in_value >> 25) & 0x1F);
    out_value.Minute = static_cast<std::uint16_t>((in_value >> 30) & 0x3F);
    out_value.Second = static_cast<std::uint16_t>((in_value >> 36) & 0x3F);
    out_value.Fraction = static_cast<std::uint32_t>(in_value >> 42) * 1000;
}

bool HasExponent(std::string_view in_text)
{
    for (const char c : in_text)
    {
        if (('E' == c) || ('e' == c))
        {
            return true;
        }
    }
    return false;
}

bool EndsWithPointZero(std::string_view in_text)
{
    return (in_text.size() >= 2) && ('.' == in_text[in_text.size() - 2]) && ('0' == in_text.back());
}

std::uint32_t Length(std::string_view in_text)
{
    return static_cast<std::uint32_t>(in_text.size());
}

template <typename T>
void Store(SqlData* io_data, const T& in_value)
{
    std::memcpy(io_data->GetBuffer(), &in_value, sizeof(T));
}

// An error whose message key is its own text.
[[noreturn]] void ThrowText(const std::string& in_text)
{
    throw ErrorException(DIAG_GENERAL_ERROR, V_ERROR, orvex_wstring().SetFromUTF8(in_text));
}

// The precision is part of the text, so it goes out as written.
[[noreturn]] void ThrowPrecision(std::int16_t in_precision)
{
    throw ErrorException(true, DIAG_GENERAL_ERROR, INVALID_PRECISION_CODE,
        orvex_wstring("Invalid precision value for TIMESTAMP type: " + std::to_string(in_precision)));
}

[[noreturn]] void ThrowTimestampFormat(const std::runtime_error& in_error)
{
    throw ErrorException(DIAG_GENERAL_ERROR, V_ERROR, orvex_wstring("VInvalidTimestampFormat"),
        std::vector<orvex_wstring>{orvex_wstring().SetFromUTF8(in_error.what())});
}

bool IsDigit(char in_c)
{
    return ('0' <= in_c) && (in_c <= '9');
}

// The value of a run of digits as an unsigned 16-bit number; a bad run raises the parser's error.
std::uint16_t Field(std::string_view in_text, std::size_t in_start, std::size_t in_length)
{
    return NumberConverter::ConvertStringToUInt16(in_text.data() + in_start, static_cast<std::uint32_t>(in_length), true);
}

// Nanoseconds of the fraction digits at the position: scaled by their count, cut after nine.
std::uint32_t FractionNanos(std::string_view in_text, std::size_t in_start)
{
    std::uint32_t value = 0;
    std::size_t digits = 0;
    for (std::size_t i = in_start; (i < in_text.size()) && IsDigit(in_text[i]) && (digits < 9); ++i, ++digits)
    {
        value = value * 10 + static_cast<std::uint32_t>(in_text[i] - '0');
    }
    for (; digits < 9; ++digits)
    {
        value *= 10;
    }
    return value;
}

// The last representable timestamp, given for values beyond the year 9999.
void SetMaximum(TDWTimestamp& out_value)
{
    out_value.Year = 9999;
    out_value.Month = 12;
    out_value.Day = 31;
    out_value.Hour = 23;
    out_value.Minute = 59;
    out_value.Second = 59;
    out_value.Fraction = 999999000;
}

// Whole seconds since the epoch and nanoseconds (below 10^9), rounded to whole microseconds
// with the carry into the seconds.
void EpochToTimestamp(std::int64_t in_seconds, std::uint32_t in_nanos, TDWTimestamp& out_value)
{
    std::uint32_t nanos = (in_nanos + 500) / 1000 * 1000;
    if (nanos >= 1000000000u)
    {
        nanos -= 1000000000u;
        ++in_seconds;
    }
    if (in_seconds >= END_OF_YEAR_9999)
    {
        SetMaximum(out_value);
        return;
    }
    if (in_seconds < START_OF_YEAR_1)
    {
        ThrowTimestampFormat(std::runtime_error("Timestamp value out of range: " + std::to_string(in_seconds)));
    }
    DriverSupport::DSConversionUtils::ConvertMsToTimestamp(in_seconds * 1000, out_value);
    out_value.Fraction = nanos;
}

// A plain decimal text of seconds ("-12.345"): whole seconds (floored) and nanoseconds, cut
// after nine fraction digits. False for any other text (exponent forms among them).
bool ParseDecimalSeconds(std::string_view in_text, std::int64_t& out_seconds, std::uint32_t& out_nanos)
{
    std::size_t i = 0;
    const bool negative = !in_text.empty() && ('-' == in_text[0]);
    if (negative || (!in_text.empty() && ('+' == in_text[0])))
    {
        ++i;
    }
    const std::size_t start = i;
    std::int64_t whole = 0;
    for (; (i < in_text.size()) && IsDigit(in_text[i]); ++i)
    {
        if (whole > END_OF_YEAR_9999)
        {
            return false;
        }
        whole = whole * 10 + (in_text[i] - '0');
    }
    if (i == start)
    {
        return false;
    }
    std::uint32_t nanos = 0;
    if ((i < in_text.size()) && ('.' == in_text[i]))
    {
        const std::size_t fraction = ++i;
        while ((i < in_text.size()) && IsDigit(in_text[i]))
        {
            ++i;
        }
        nanos = FractionNanos(in_text, fraction);
    }
    if ((i != in_text.size()) || (whole > END_OF_YEAR_9999))
    {
        return false;
    }
    if (negative)
    {
        whole = -whole;
        if (0 != nanos)
        {
            --whole;
            nanos = 1000000000u - nanos;
        }
    }
    out_seconds = whole;
    out_nanos = nanos;
    return true;
}

std::string Text(const VJsonValue& in_value)
{
    return std::string(in_value.GetString(), in_value.GetStringLength());
}

const VJsonValue* Member(const VJsonValue& in_object, const char* in_name)
{
    if (!in_object.IsObject())
    {
        return nullptr;
    }
    VJsonValue::ConstMemberIterator it = in_object.FindMember(in_name);
    return (it == in_object.MemberEnd()) ? nullptr : &it->value;
}

VJsonValue* Member(VJsonValue& in_object, const char* in_name)
{
    if (!in_object.IsObject())
    {
        return nullptr;
    }
    VJsonValue::MemberIterator it = in_object.FindMember(in_name);
    return (it == in_object.MemberEnd()) ? nullptr : &it->value;
}

std::string MemberText(const VJsonValue& in_object, const char* in_name)
{
    const VJsonValue* value = Member(in_object, in_name);
    return (value && value->IsString()) ? Text(*value) : std::string();
}

void SetText(VJsonValue& io_value, const std::string& in_text, VJsonDocument& io_document)
{
    io_value.SetString(in_text.data(), static_cast<rapidjson::SizeType>(in_text.size()), io_document.GetAllocator());
}
} // namespace

VParallelFetcher::VParallelFetcher(ILogger* in_logger,
                                   std::shared_ptr<CorvantaApi::V3::VClientManager> in_clientManager,
                                   const VantuSettings& in_settings,
                                   VantuExecutionContext& in_context,
                                   const std::vector<_CVCellMetadata>& in_cellMetadata) :
    VThreadpoolFetcher(in_logger, in_clientManager, AutoPtr<ThreadPool>()),
    m_firstPage(in_context.m_firstPage),
    m_codec(VOpenSslCodec::Factory(static_cast<DSEncryptionType>(0)).Build()),
    m_context(in_context),
    m_rowCount(0),
    m_cellMetadata(in_cellMetadata),
    m_settings(in_settings),
    m_projectId(in_settings.m_catalog),
    m_readAheadLimit(ReadAheadLimit()),
    m_hasDeferredToken(false),
    m_blockFirstRow(0)
{
    ENTRANCE_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "VParallelFetcher");
    if (nullptr != in_context.m_currentJob)
    {
        m_jobId = in_context.m_currentJob->m_jobId;
        m_location = in_context.m_currentJob->m_location;
    }
    m_functor.SetFetcher(this);
    m_valueKinds.reserve(in_cellMetadata.size());
    for (const _CVCellMetadata& cell : in_cellMetadata)
    {
        std::uint8_t kind = NO_VALUE;
        switch (cell.sqlType)
        {
            case SQL_BIGINT:
                kind = INT64_VALUE;
                break;
            case SQL_DOUBLE:
                kind = DOUBLE_VALUE;
                break;
            case SQL_NUMERIC:
            case SQL_DECIMAL:
                kind = (CV_BIGNUMERIC != cell.cvType.GetValue()) ? NUMERIC_VALUE : NO_VALUE;
                break;
            case SQL_DATE:
            case SQL_TYPE_DATE:
                kind = DATE_VALUE;
                break;
            case SQL_TIMESTAMP:
            case SQL_TYPE_TIMESTAMP:
                // An ISO 8601 text that does not parse is logged where it is read.
                kind = m_context.m_enableTimestampPicos ? NO_VALUE : TIMESTAMP_VALUE;
                break;
            default:
                break;
        }
        m_valueKinds.push_back(kind);
    }
    Start();
}

VParallelFetcher::~VParallelFetcher()
{
    TRACE_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "~VParallelFetcher", "Destroying fetcher.");
    if (STATE_STOPPED != m_state)
    {
        Stop();
    }
}

void VParallelFetcher::Start()
{
    ENTRANCE_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "Start");
    VThreadpoolFetcher::Start();
    if (!m_firstPage.empty())
    {
        INFO_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "Start", "Have pre-loaded response. Parsing.");
        // Every execution writes the context's text anew: the parse takes this one over.
        std::string text;
        text.swap(m_firstPage);
        // The next page is asked for the moment the parser reads the token, as a worker's page
        // does, not after the whole first page.
        std::unique_ptr<VPageTokenPromise> token(new VPageTokenPromise(m_firstTokenCondition, m_functor));
        {
            CriticalSectionLock lock(m_tokenFuturesLock);
            m_tokenFutures.push_back(token->GetFuture());
        }
        std::vector<std::size_t> marks;
        marks.swap(m_context.m_firstPageRowMarks);
        m_currentPage = std::make_shared<VRestResponseCache>(m_logger, m_cellMetadata, !m_context.m_useLegacySql,
                                                             this);
        // The reader follows the rows while the rest of the page is parsed.
        m_currentPage->Reset(m_settings.m_rowsFetchedPerBlock, true);
        const std::vector<std::size_t> cuts = FirstPageCuts(text, marks);
        if (cuts.empty())
        {
            m_firstPageParser.reset(new VWholePageParser(m_currentPage, std::move(text), std::move(token)));
        }
        else
        {
            StartFirstPageParts(std::move(text), cuts, std::move(token));
        }
    }
    else
    {
        m_context.m_firstPageRowMarks.clear();
        PostFetchTask(std::string());
        DriverSupport::DSFuture<std::shared_ptr<VRestResponseCache>>* front = nullptr;
        {
            CriticalSectionLock lock(m_pageFuturesLock);
            if (!m_pageFutures.empty())
            {
                front = &m_pageFutures.front();
            }
        }
        // Only this thread removes page futures, so the element stays while it waits.
        if (nullptr != front)
        {
            front->WaitUntilReady();
        }
    }
    m_rowCount = 0;
}

void VParallelFetcher::StartFirstPageParts(std::string in_text,
                                           const std::vector<std::size_t>& in_cuts,
                                           std::unique_ptr<VPageTokenPromise> in_token)
{
    static const char ROWS_OPEN[] = "{\"rows\":[";
    static const char ROWS_CLOSE[] = "]}";
    const std::shared_ptr<const std::string> source = std::make_shared<const std::string>(std::move(in_text));
    const std::string& text = *source;
    const std::string_view all(text);
    const std::size_t parts = in_cuts.size() - 1;
    // The end of part j's rows: before the comma that follows its last row, or before the
    // bracket that closes the array.
    const auto rowsEnd = [&](std::size_t j) {
        const std::size_t end = EndBefore(text, in_cuts[j + 1]);
        return (j + 1 < parts) ? end - 1 : end;
    };
    // Each part is a page of its rows: the first with the text before them and the token, the
    // last with the text after them.
    m_firstPageParser.reset(new VWholePageParser(m_currentPage, source,
        {all.substr(0, rowsEnd(0)), std::string_view(ROWS_CLOSE)}, std::move(in_token)));
    for (std::size_t j = 1; j < parts; ++j)
    {
        FirstPagePart part;
        part.m_cache = std::make_shared<VRestResponseCache>(m_logger, m_cellMetadata, !m_context.m_useLegacySql,
                                                            this);
        part.m_cache->Reset(m_settings.m_rowsFetchedPerBlock, true);
        const std::string_view rows = all.substr(in_cuts[j], rowsEnd(j) - in_cuts[j]);
        const std::string_view close = (j + 1 < parts) ? std::string_view(ROWS_CLOSE) : all.substr(in_cuts.back());
        part.m_parser.reset(new VWholePageParser(part.m_cache, source,
            {std::string_view(ROWS_OPEN), rows, close}, nullptr));
        m_firstPageParts.push_back(std::move(part));
    }
}

void VParallelFetcher::RecycleCurrentPage()
{
    // The caches of the first page's later parts go: kept, they would each grow to a whole page
    // in the cycle.
    if (m_currentPage && !m_currentPageIsPart)
    {
        CriticalSectionLock lock(m_recycledPagesLock);
        m_recycledPages.push_back(m_currentPage);
    }
    m_currentPage.reset();
    m_currentPageIsPart = false;
}

void VParallelFetcher::EndFirstPageParts()
{
    for (FirstPagePart& part : m_firstPageParts)
    {
        part.m_parser->Stop();
    }
    for (FirstPagePart& part : m_firstPageParts)
    {
        part.m_parser->Join();
    }
    m_firstPageParts.clear();
}

bool VParallelFetcher::MoveToFirstPagePartRow()
{
    while (!m_firstPageParts.empty())
    {
        FirstPagePart part = std::move(m_firstPageParts.front());
        m_firstPageParts.pop_front();
        RecycleCurrentPage();
        m_currentPage = std::move(part.m_cache);
        m_currentPageIsPart = true;
        m_firstPageParser = std::move(part.m_parser);
        if (m_currentPage->MoveToNextRow())
        {
            return true;
        }
        EndFirstPageParse();
    }
    return false;
}

void VParallelFetcher::EndFirstPageParse()
{
    if (!m_firstPageParser)
    {
        return;
    }
    const std::exception_ptr error = m_firstPageParser->Join();
    if (error || !m_firstPageParser->IsComplete())
    {
        // The rows after a part that did not parse to its end are not the page's, as a parse of
        // the whole page would have stopped there too.
        EndFirstPageParts();
    }
    if (error)
    {
        // The parser stays, so that every later move comes here and raises its error again.
        m_currentPage.reset();
        StopFetching();
        std::rethrow_exception(error);
    }
    m_firstPageParser.reset();
}

void VParallelFetcher::PostFetchTask(std::string in_pageToken)
{
    if (IsStopped())
    {
        DEBUG_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "PostFetchTask", "Fetcher is stopped, not posting task.");
        return;
    }
    CriticalSectionLock post(m_postLock);
    // Stop sets the state before it waits for this lock: a post that got here after it ends now.
    if (IsStopped())
    {
        DEBUG_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "PostFetchTask", "Fetcher is stopped, not posting task.");
        return;
    }
    {
        CriticalSectionLock lock(m_pageFuturesLock);
        if (m_pageFutures.size() >= m_readAheadLimit)
        {
            // The reader is that many pages behind: the token waits until it takes one.
            DEBUG_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "PostFetchTask", "Read-ahead limit reached, deferring page.");
            m_deferredToken = std::move(in_pageToken);
            m_hasDeferredToken = true;
            return;
        }
    }
    INFO_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "PostFetchTask", "Posting task.");
    if (!in_pageToken.empty())
    {
        INFO_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "PostFetchTask", "Page token: %s", in_pageToken.c_str());
    }
    AutoPtr<VAbstractReusableTask> recycled = GetNextAvailableTask();
    VFetchTask* task = nullptr;
    if (!recycled.IsNull())
    {
        task = static_cast<VFetchTask*>(recycled.Get());
        std::shared_ptr<VRestResponseCache> cache;
        {
            CriticalSectionLock lock(m_recycledPagesLock);
            if (!m_recycledPages.empty())
            {
                cache = m_recycledPages.front();
                m_recycledPages.pop_front();
            }
        }
        task->Reset(std::move(in_pageToken), cache);
    }
    else
    {
        task = new VFetchTask(m_functor, m_logger, m_clientManager, m_projectId, m_jobId, m_location,
                              m_settings.m_rowsFetchedPerBlock, STANDARD_SQL == m_settings.m_sqlDialect,
                              m_cellMetadata, static_cast<long long>(m_context.m_timeoutMs), in_pageToken, this);
        recycled.Reset(task);
    }
    {
        CriticalSectionLock lock(m_pageFuturesLock);
        m_pageFutures.push_back(task->GetPageDataFuture());
    }
    {
        CriticalSectionLock lock(m_tokenFuturesLock);
        m_tokenFutures.push_back(task->GetPageTokenFuture());
    }
    PostTask(std::move(recycled));
}

void VParallelFetcher::PostTaskFromFunctor(IVFunctor&)
{
    if (IsStopped())
    {
        return;
    }
    std::string token;
    try
    {
        {
            CriticalSectionLock lock(m_tokenFuturesLock);
            if (m_tokenFutures.empty() || !m_tokenFutures.front().IsReady())
            {
                return;
            }
            DriverSupport::DSFuture<std::string> future = m_tokenFutures.front();
            m_tokenFutures.pop_front();
            token = *future.Get();
        }
        if (!token.empty())
        {
            INFO_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "PostTaskFromFunctor", "Found page token.");
            PostFetchTask(token);
        }
    }
    catch (const VantuApiExceptions::VTaskCancelledException&)
    {
        INFO_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "PostTaskFromFunctor", "Task cancelled, not posting task.");
    }
    catch (const ErrorException& error)
    {
        ERROR_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "PostTaskFromFunctor",
                  "The promise is unfulfilled. Swallowing exception to avoid a crash. Error caught: %s.",
                  error.GetMessageKeyOrText().GetAsUTF8().c_str());
    }
}

bool VParallelFetcher::MoveToNextRow()
{
    if (m_failure)
    {
        // A failed page ends the result with its error, on every later move too.
        throw *m_failure;
    }
    try
    {
        return MoveToNextRowOrFail();
    }
    catch (const ErrorException& error)
    {
        m_failure.reset(new ErrorException(error));
        m_currentPage.reset();
        StopFetching();
        throw;
    }
}

bool VParallelFetcher::MoveToNextRowOrFail()
{
    if (!(m_currentPage && m_currentPage->MoveToNextRow()))
    {
        // The first page's cache may be recycled below: its parse is over first.
        EndFirstPageParse();
        // The first page's next part, parsed at once with the current one, comes before the other
        // pages.
        while (!MoveToFirstPagePartRow())
        {
            DriverSupport::DSFuture<std::shared_ptr<VRestResponseCache>>* front = nullptr;
            {
                CriticalSectionLock lock(m_pageFuturesLock);
                if (m_pageFutures.empty())
                {
                    DEBUG_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "MoveToNextRow",
                              "Complete fetch executed in %f seconds.",
                              static_cast<double>(std::clock()) / 1000000.0);
                    m_currentPage.reset();
                    return false;
                }
                front = &m_pageFutures.front();
            }
            RecycleCurrentPage();
            INFO_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "MoveToNextRow", "Number of rows processed: %d.",
                     static_cast<int>(m_rowCount));
            // Wait outside the lock: the worker that fulfils this future may post the next page.
            DriverSupport::DSFuture<std::shared_ptr<VRestResponseCache>> future = *front;
            {
                CriticalSectionLock lock(m_pageFuturesLock);
                m_pageFutures.pop_front();
            }
            std::shared_ptr<VRestResponseCache> page = *future.Get();
            PostDeferredPage();
            m_currentPage = page;
            INFO_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "MoveToNextRow", "response %08x",
                     static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(page.get())));
            if (m_currentPage && m_currentPage->MoveToNextRow())
            {
                break;
            }
        }
    }
    ++m_rowCount;
    DEBUG_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "MoveToNextRow", "current row: %d", static_cast<int>(m_rowCount));
    return true;
}

void VParallelFetcher::PostDeferredPage()
{
    std::string token;
    {
        CriticalSectionLock lock(m_pageFuturesLock);
        if (!m_hasDeferredToken)
        {
            return;
        }
        token = std::move(m_deferredToken);
        m_deferredToken.clear();
        m_hasDeferredToken = false;
    }
    PostFetchTask(std::move(token));
}

unsigned VParallelFetcher::ReadCellValue(std::uint16_t in_column,
                                         std::string_view in_text,
                                         std::uint64_t* out_words,
                                         bool& out_textNeeded) const
{
    if (in_column >= m_valueKinds.size())
    {
        return 0;
    }
    // The holders of doubles and numerics keep their text for the character forms.
    out_textNeeded = (DOUBLE_VALUE == m_valueKinds[in_column]) || (NUMERIC_VALUE == m_valueKinds[in_column]);
    // The same readers as RetrieveDataFromCell's: a text they refuse is refused there again,
    // with its error.
    try
    {
        switch (m_valueKinds[in_column])
        {
            case INT64_VALUE:
            {
                std::int64_t number = 0;
                if (!PlainDecimal(in_text, number))
                {
                    return 0;
                }
                out_words[0] = static_cast<std::uint64_t>(number);
                return 1;
            }
            case DOUBLE_VALUE:
            {
                const double number = NumberConverter::Float_only_Impl<double>::ConvertStringToFloatingPoint(
                    in_text.data(), Length(in_text), true);
                std::memcpy(out_words, &number, sizeof(number));
                return 1;
            }
            case NUMERIC_VALUE:
            {
                // The magnitude is below 10^38, so the top bit is free for the sign.
                Support::UInt128 magnitude = 0;
                bool negative = false;
                if (!PlainNumericDigits(in_text, magnitude, negative))
                {
                    return 0;
                }
                out_words[0] = static_cast<std::uint64_t>(magnitude);
                out_words[1] = static_cast<std::uint64_t>(magnitude >> 64) | (negative ? NUMERIC_SIGN : 0);
                return 2;
            }
            case DATE_VALUE:
            {
                TDWDate date;
                RestStringToDate(in_text, date);
                out_words[0] = PackDate(date);
                return 1;
            }
            case TIMESTAMP_VALUE:
            {
                TDWTimestamp timestamp;
                RestStringToTimestamp(in_text, m_cellMetadata[in_column].cvType, timestamp);
                return PackTimestamp(timestamp, out_words[0]) ? 1 : 0;
            }
            default:
                return 0;
        }
    }
    catch (...)
    {
        return 0;
    }
}

bool VParallelFetcher::RetrieveDataFromCell(std::uint16_t in_column,
                                            SqlData* io_data,
                                            std::int32_t in_offset,
                                            std::int32_t in_maxSize)
{
    static const VRestResponseCache::RowView s_noRow;
    return RetrieveCell(m_currentPage ? m_currentPage->GetCurrentRow() : s_noRow, m_rowCount, m_textCursor, in_column,
                        io_data, in_offset, in_maxSize);
}

std::uint32_t VParallelFetcher::MoveToRowBlock(std::uint32_t in_rows, std::uint32_t in_lanes)
{
    if (m_failure)
    {
        throw *m_failure;
    }
    m_blockRuns.clear();
    m_blockRunStarts.clear();
    m_blockRows = 0;
    if (!m_currentPage)
    {
        return 0;
    }
    // Rows of this page only: the move to the next page waits for it and recycles this one.
    VRestResponseCache::RowRun run;
    while (m_blockRows < in_rows)
    {
        const std::uint32_t rows = m_currentPage->MoveToRows(in_rows - m_blockRows, run);
        if (0 == rows)
        {
            break;
        }
        m_blockRuns.push_back(run);
        m_blockRunStarts.push_back(m_blockRows);
        m_blockRows += rows;
        m_rowCount += rows;
    }
    DEBUG_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "MoveToRowBlock", "current row: %d", static_cast<int>(m_rowCount));
    m_blockFirstRow = m_rowCount - static_cast<std::int64_t>(m_blockRows) + 1;
    m_blockLanes = std::max<std::uint32_t>(in_lanes, 1);
    if (m_blockCursors.size() < m_blockLanes * m_cellMetadata.size())
    {
        m_blockCursors.resize(m_blockLanes * m_cellMetadata.size());
    }
    for (std::unique_ptr<DSI::ConvertedStringCursor>& cursor : m_blockCursors)
    {
        if (!cursor)
        {
            cursor.reset(new DSI::ConvertedStringCursor());
        }
        cursor->Reset();
    }
    return m_blockRows;
}

bool VParallelFetcher::RetrieveBlockCell(std::uint32_t in_lane,
                                         std::uint32_t in_row,
                                         std::uint16_t in_column,
                                         SqlData* io_data,
                                         std::int32_t in_offset,
                                         std::int32_t in_maxSize)
{
    if ((in_row >= m_blockRows) || (in_lane >= m_blockLanes) || (in_column >= m_cellMetadata.size()))
    {
        ORVEX_THROW_ASSERTION("%s", "in_row < m_blockRows && in_lane < m_blockLanes && in_column < columns");
    }
    // The last run that starts at or before the row.
    const std::size_t run =
        static_cast<std::size_t>(std::upper_bound(m_blockRunStarts.begin(), m_blockRunStarts.end(), in_row) -
                                 m_blockRunStarts.begin()) - 1;
    DSI::ConvertedStringCursor& cursor = *m_blockCursors[in_lane * m_cellMetadata.size() + in_column];
    return RetrieveCell(m_blockRuns[run].GetRow(in_row - m_blockRunStarts[run]), m_blockFirstRow + in_row, cursor,
                        in_column, io_data, in_offset, in_maxSize);
}

bool VParallelFetcher::RetrieveCell(const VRestResponseCache::RowView& in_row,
                                    std::int64_t in_rowNumber,
                                    DSI::ConvertedStringCursor& io_cursor,
                                    std::uint16_t in_column,
                                    SqlData* io_data,
                                    std::int32_t in_offset,
                                    std::int32_t in_maxSize) const
{
    const std::uint64_t* parsed = nullptr;
    const std::optional<std::string_view> value = (in_column < m_cellMetadata.size())
                                                      ? VRestResponseCache::GetCellData(in_row, in_column, parsed)
                                                      : std::nullopt;
    if (!value)
    {
        io_data->SetNull(true);
        return false;
    }
    const std::string_view text = *value;
    const _CVCellMetadata& cell = m_cellMetadata[in_column];
    switch (cell.sqlType)
    {
        case SQL_CHAR:
        case SQL_VARCHAR:
        case SQL_LONGVARCHAR:
        case SQL_WCHAR:
        case SQL_WVARCHAR:
        case SQL_WLONGVARCHAR:
        {
            // Most character cells go out as they are, without a copy.
            const bool asIs = !cell.isNested && !cell.isRepeated && cell.rangeElementType.empty() &&
                              (cell.timestampPrecision <= MICRO_PRECISION);
            const std::string converted = asIs ? std::string() : CharacterValue(in_column, cell, std::string(text));
            const std::string_view out = asIs ? text : std::string_view(converted);
            // The page's text stays in place while its row is current: a wide cell read in parts
            // goes on converting where the last part ended. Text made for this call does not.
            if (asIs)
            {
                io_cursor.SetCell(static_cast<std::uint64_t>(in_rowNumber), in_column);
            }
            else
            {
                io_cursor.Reset();
            }
            return DSI::DSITypeUtilities::OutputConvertedStringData(out.data(), static_cast<std::uint32_t>(out.size()),
                                                                   ENC_UTF8, io_data, in_offset, in_maxSize, io_cursor);
        }
        case SQL_BIT:
        {
            unsigned char bit = 0;
            RestStringToBit(text, bit);
            Store(io_data, bit);
            return false;
        }
        case SQL_BIGINT:
        {
            std::int64_t number = 0;
            if (nullptr != parsed)
            {
                number = static_cast<std::int64_t>(*parsed);
            }
            else if (!PlainDecimal(text, number))
            {
                number = NumberConverter::ConvertStringToInt64(text.data(), Length(text), true);
            }
            Store(io_data, number);
            return false;
        }
        // The type mapping gives no narrower integer column; one would get the value in its own width.
        case SQL_INTEGER:
            Store(io_data, NumberConverter::ConvertStringToInt32(text.data(), Length(text), true));
            return false;
        case SQL_SMALLINT:
            Store(io_data, NumberConverter::ConvertStringToInt16(text.data(), Length(text), true));
            return false;
        case SQL_TINYINT:
            Store(io_data, NumberConverter::ConvertStringToInt8(text.data(), Length(text), true));
            return false;
        case SQL_VARBINARY:
        case SQL_LONGVARBINARY:
        {
            AutoArrayPtr<unsigned char> bytes;
            RestStringToVarBinary(std::string(text), bytes);
            return DSI::DSITypeUtilities::OutputVarBinaryData(bytes.Get(), bytes.GetLength(), io_data, in_offset,
                                                             in_maxSize);
        }
        case SQL_NUMERIC:
        case SQL_DECIMAL:
            if (nullptr != parsed)
            {
                const Support::UInt128 magnitude =
                    (Support::UInt128(parsed[1] & ~NUMERIC_SIGN) << 64) | Support::UInt128(parsed[0]);
                SetPlainNumeric(magnitude, 0 != (parsed[1] & NUMERIC_SIGN),
                                *reinterpret_cast<TDWExactNumericType*>(io_data->GetBuffer()));
            }
            else
            {
                RestStringToNumeric(cell.cvType.GetValue(), text,
                                    *reinterpret_cast<TDWExactNumericType*>(io_data->GetBuffer()));
            }
            if (typeid(*io_data) == typeid(VNumericSqlData))
            {
                static_cast<VNumericSqlData*>(io_data)->SetCorvantaValue(text);
            }
            return false;
        case SQL_DATE:
        case SQL_TYPE_DATE:
            if (nullptr != parsed)
            {
                UnpackDate(*parsed, *reinterpret_cast<TDWDate*>(io_data->GetBuffer()));
            }
            else
            {
                RestStringToDate(text, *reinterpret_cast<TDWDate*>(io_data->GetBuffer()));
            }
            return false;
        case SQL_TIME:
        case SQL_TYPE_TIME:
            RestStringToTime(text, *reinterpret_cast<TDWTime*>(io_data->GetBuffer()));
            return false;
        case SQL_TIMESTAMP:
        case SQL_TYPE_TIMESTAMP:
            if (nullptr != parsed)
            {
                UnpackTimestamp(*parsed, *reinterpret_cast<TDWTimestamp*>(io_data->GetBuffer()));
            }
            else
            {
                RestStringToTimestamp(text, cell.cvType, *reinterpret_cast<TDWTimestamp*>(io_data->GetBuffer()));
            }
            return false;
        case SQL_DOUBLE:
        {
            double number = 0;
            if (nullptr != parsed)
            {
                std::memcpy(&number, parsed, sizeof(number));
            }
            else
            {
                number = NumberConverter::Float_only_Impl<double>::ConvertStringToFloatingPoint(text.data(),
                                                                                                 Length(text), true);
            }
            Store(io_data, number);
            if (typeid(*io_data) == typeid(VDoubleSqlData))
            {
                VDoubleSqlData* const holder = static_cast<VDoubleSqlData*>(io_data);
                // As RestStringToDouble keeps it outside a nested value, without a copy.
                std::string_view kept;
                if (!HasExponent(text))
                {
                    kept = EndsWithPointZero(text) ? text.substr(0, text.size() - 2) : text;
                }
                holder->SetCorvantaValue(kept, number);
            }
            return false;
        }
        default:
        {
            const SqlTypeMetadata* type = io_data->GetMetadata();
            throw ErrorException(DIAG_GENERAL_ERROR, V_ERROR, orvex_wstring("VUnknownType"),
                std::vector<orvex_wstring>{type ? type->GetLocalTypeName() : orvex_wstring()});
        }
    }
}

std::string VParallelFetcher::CharacterValue(std::uint16_t in_column,
                                             const _CVCellMetadata& in_cell,
                                             const std::string& in_text) const
{
    if (in_cell.isNested || in_cell.isRepeated)
    {
        // A page that keeps nested values as their first scalar (legacy SQL) holds no JSON to
        // rewrite: the scalar goes out as it is.
        if (m_currentPage && !m_currentPage->IsNestedAsJson())
        {
            return in_text;
        }
        return NestedValue(in_column, in_cell, in_text);
    }
    if ("DATETIME" == in_cell.rangeElementType)
    {
        return RestConvertDatetimeData(in_text);
    }
    if ("TIMESTAMP" == in_cell.rangeElementType)
    {
        return RestConvertTimestampData(in_text);
    }
    if (in_cell.timestampPrecision <= MICRO_PRECISION)
    {
        return in_text;
    }
    if (in_cell.timestampPrecision > MAX_PRECISION)
    {
        ThrowPrecision(in_cell.timestampPrecision);
    }
    try
    {
        return RestStringToExtendedPrecisionTimestamp(in_text, in_cell.timestampPrecision);
    }
    catch (const std::runtime_error& error)
    {
        ThrowTimestampFormat(error);
    }
}

std::string VParallelFetcher::NestedValue(std::uint16_t in_column,
                                          const _CVCellMetadata& in_cell,
                                          const std::string& in_text) const
{
    VJsonDocument cell;
    cell.Parse(in_text.c_str(), in_text.size());
    if (cell.HasParseError())
    {
        const std::string detail =
            std::string("Error parsing ") + (in_cell.isRepeated ? "repeated" : "nested") + " data.";
        throw VJSONParsingFailedGeneralException(detail.c_str());
    }
    std::string schemaText;
    if ((nullptr != m_context.m_currentJob) && !m_context.m_currentJob->m_columns.IsNull() &&
        (in_column < m_context.m_currentJob->m_columns->GetColumnCount()))
    {
        DSI::IColumn* column = m_context.m_currentJob->m_columns->GetColumn(in_column);
        if (const VColumnMetadata* metadata = dynamic_cast<const VColumnMetadata*>(column->GetColumnMetadata()))
        {
            schemaText = metadata->m_schema;
        }
    }
    VJsonDocument schema;
    schema.Parse(schemaText.c_str(), schemaText.size());
    if (!schema.HasParseError() && schema.IsObject())
    {
        RestConvertStructData(schema, cell, false, cell);
    }
    else
    {
        const VCVDatatype element(schemaText);
        const std::int16_t precision = in_cell.timestampPrecision;
        if (in_cell.isRepeated && (precision > MICRO_PRECISION) &&
            ((CV_TIMESTAMP == in_cell.cvType.GetValue()) || (CV_TIMESTAMP_PICOS == element.GetValue())))
        {
            if (precision > MAX_PRECISION)
            {
                ThrowPrecision(precision);
            }
            VJsonValue* items = Member(cell, "v");
            if ((nullptr != items) && items->IsArray())
            {
                for (VJsonValue& item : items->GetArray())
                {
                    VJsonValue* v = Member(item, "v");
                    if ((nullptr == v) || !v->IsString())
                    {
                        ThrowText("Invalid JSON shape for repeated TIMESTAMP element.");
                    }
                    try
                    {
                        SetText(*v, RestStringToExtendedPrecisionTimestamp(Text(*v), precision), cell);
                    }
                    catch (const std::runtime_error& error)
                    {
                        ThrowTimestampFormat(error);
                    }
                }
            }
        }
        RestConvertPrimitiveArrayData(element, cell,
                                      (CV_RANGE == element.GetValue()) ? in_cell.rangeElementType : std::string(), cell);
    }
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    cell.Accept(writer);
    std::string out(buffer.GetString(), buffer.GetSize());
    INFO_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "RetrieveDataFromCell", "JSON of complex data (after conversion): %s",
             out.c_str());
    return out;
}

void VParallelFetcher::RestStringToBit(std::string_view in_text, unsigned char& out_value)
{
    // The text's first bytes (at most five) against "true" with its terminating NUL.
    static const char s_true[] = "true";
    const std::size_t n = (in_text.size() < 5) ? in_text.size() : 5;
    out_value = (0 == std::memcmp(in_text.data(), s_true, n)) ? 1 : 0;
}

void VParallelFetcher::RestStringToDate(std::string_view in_text, TDWDate& out_value)
{
    try
    {
        out_value.Set(in_text.data(), static_cast<std::uint32_t>(in_text.size()), true);
    }
    catch (const ErrorException& error)
    {
        if ((error.GetMessageKeyOrText().GetAsUTF8() != "InvalidDateFormat") || (in_text.size() > 9))
        {
            throw;
        }
        // Short forms such as 2024-1-5: three runs of digits, each with one separator.
        std::size_t consumed = 0;
        std::uint16_t year = 0;
        std::uint16_t month = 0;
        std::uint16_t day = 0;
        VUtilities::DatetimeDataHelper(in_text, consumed, year);
        if (consumed < in_text.size())
        {
            VUtilities::DatetimeDataHelper(in_text, consumed, month);
        }
        if (consumed < in_text.size())
        {
            VUtilities::DatetimeDataHelper(in_text, consumed, day);
        }
        // Fields that make no date are refused as the text was.
        if (!TDWDate::Validate(static_cast<std::int16_t>(year), month, day))
        {
            throw;
        }
        out_value.Year = static_cast<std::int16_t>(year);
        out_value.Month = month;
        out_value.Day = day;
    }
}

void VParallelFetcher::RestStringToTime(std::string_view in_text, TDWTime& out_value)
{
    out_value.Set(in_text.data(), static_cast<std::uint32_t>(in_text.size()), true);
}

void VParallelFetcher::RestStringToNumeric(CorvantaDatatype in_type,
                                           std::string_view in_text,
                                           TDWExactNumericType& out_value)
{
    if ((CV_BIGNUMERIC != in_type) && PlainNumeric(in_text, out_value))
    {
        return;
    }
    out_value.Set(in_text.data(), static_cast<std::uint32_t>(in_text.size()), true);
    if (CV_BIGNUMERIC == in_type)
    {
        out_value.Adjust(77, 38, nullptr);
    }
    else
    {
        out_value.Adjust(38, 9, nullptr);
    }
}

void VParallelFetcher::RestStringToVarBinary(const std::string& in_text, AutoArrayPtr<unsigned char>& out_value) const
{
    std::string plain;
    VUtilities::UnescapeData(plain, in_text, in_text.size());
    plain.resize(std::strlen(plain.c_str()));
    out_value = m_codec->Base64Decode(plain);
}

void VParallelFetcher::RestStringToTimestamp(std::string_view in_text,
                                             const VCVDatatype& in_type,
                                             TDWTimestamp& out_value) const
{
    if (CV_TIMESTAMP != in_type.GetValue())
    {
        // DATETIME: six runs of digits, each with one separator, then the fraction digits. The runs
        // stay within the cell's text: one that would start past its end is empty, and refused.
        std::size_t consumed = 0;
        std::uint16_t fields[6] = {0, 0, 0, 0, 0, 0};
        for (std::uint16_t& field : fields)
        {
            VUtilities::DatetimeDataHelper(in_text, consumed, field);
        }
        out_value.Year = static_cast<std::int16_t>(fields[0]);
        out_value.Month = fields[1];
        out_value.Day = fields[2];
        out_value.Hour = fields[3];
        out_value.Minute = fields[4];
        out_value.Second = fields[5];
        // The fraction is scaled by its number of digits ("5" is half a second).
        out_value.Fraction = (consumed < in_text.size()) ? FractionNanos(in_text, consumed) : 0;
        return;
    }
    if (m_context.m_enableTimestampPicos)
    {
        try
        {
            ParseIso8601TimestampToTDWTimestamp(in_text, out_value);
            return;
        }
        catch (const std::exception& error)
        {
            ERROR_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "RestStringToTimestamp",
                      "Timestamp data returned from server does not match ISO8601 format. %s", error.what());
        }
    }
    std::int64_t seconds = 0;
    std::uint32_t nanos = 0;
    if (!ParseDecimalSeconds(in_text, seconds, nanos))
    {
        // Exponent forms (1.7E9): through the double.
        const double value = NumberConverter::Float_only_Impl<double>::ConvertStringToFloatingPoint(
            in_text.data(), static_cast<std::uint32_t>(in_text.size()), true);
        if (std::isnan(value) || (value < static_cast<double>(START_OF_YEAR_1)))
        {
            ThrowTimestampFormat(std::runtime_error("Timestamp value out of range: " + std::string(in_text)));
        }
        if (!(value < static_cast<double>(END_OF_YEAR_9999)))
        {
            SetMaximum(out_value);
            return;
        }
        const double whole = std::floor(value);
        seconds = static_cast<std::int64_t>(whole);
        nanos = static_cast<std::uint32_t>((value - whole) * 1e9);
        if (nanos > 999999999u)
        {
            nanos = 999999999u;
        }
    }
    EpochToTimestamp(seconds, nanos, out_value);
}

void VParallelFetcher::ParseIso8601TimestampToTDWTimestamp(std::string_view in_text, TDWTimestamp& out_value)
{
    if (in_text.size() < 19)
    {
        throw std::runtime_error("ISO8601 timestamp too short.");
    }
    if (('-' != in_text[4]) || ('-' != in_text[7]) || ('T' != in_text[10]) || (':' != in_text[13]) ||
        (':' != in_text[16]))
    {
        throw std::runtime_error("ISO8601 timestamp is improperly formatted.");
    }
    TDWTimestamp value;
    value.Year = static_cast<std::int16_t>(Field(in_text, 0, 4));
    value.Month = Field(in_text, 5, 2);
    value.Day = Field(in_text, 8, 2);
    value.Hour = Field(in_text, 11, 2);
    value.Minute = Field(in_text, 14, 2);
    value.Second = Field(in_text, 17, 2);
    value.Fraction = 0;
    const std::string_view::size_type dot = in_text.find('.', 19);
    if (std::string_view::npos != dot)
    {
        std::size_t end = dot + 1;
        while ((end < in_text.size()) && IsDigit(in_text[end]))
        {
            ++end;
        }
        const std::size_t digits = end - dot - 1;
        if (0 == digits)
        {
            throw std::runtime_error("ISO8601 timestamp has empty fractional seconds.");
        }
        if (digits > 9)
        {
            throw std::runtime_error("ISO8601 timestamp has more than nanoseconds precision.");
        }
        value.Fraction = FractionNanos(in_text, dot + 1);
    }
    out_value = value;
}

std::string VParallelFetcher::RestStringToExtendedPrecisionTimestamp(const std::string& in_text,
                                                                     std::int16_t in_precision)
{
    if (in_text.size() < 20)
    {
        throw std::runtime_error("Timestamp column does not meet minimum length requirements.");
    }
    if (('-' != in_text[4]) || ('-' != in_text[7]) || ('T' != in_text[10]) || (':' != in_text[13]) ||
        (':' != in_text[16]))
    {
        throw std::runtime_error("Timestamp column is improperly formatted.");
    }
    const std::size_t precision = (in_precision > 0) ? static_cast<std::size_t>(in_precision) : 0;
    if (precision > 0)
    {
        if ('.' != in_text[19])
        {
            throw std::runtime_error("Timestamp column is improperly formatted.");
        }
        if (in_text.size() - 20 < precision)
        {
            throw std::runtime_error("Timestamp column is missing sufficient digits for precision");
        }
    }
    std::string out = in_text.substr(0, 10) + " " + in_text.substr(11, 8) + ".";
    out += in_text.substr(20, precision);
    return out;
}

std::string VParallelFetcher::RangeValue(const std::string& in_text,
                                         const VCVDatatype& in_type,
                                         const char* in_error) const
{
    const std::string::size_type comma = in_text.find(',');
    if ((in_text.size() < 2) || ('[' != in_text.front()) || (')' != in_text.back()) ||
        (std::string::npos == comma) || (comma + 2 > in_text.size() - 1))
    {
        throw std::runtime_error(in_error);
    }
    const std::string bounds[2] = {in_text.substr(1, comma - 1),
                                   in_text.substr(comma + 2, in_text.size() - 1 - (comma + 2))};
    std::string out = "[";
    for (int i = 0; i < 2; ++i)
    {
        if (1 == i)
        {
            out += ", ";
        }
        if (UNBOUNDED == bounds[i])
        {
            out += UNBOUNDED;
            continue;
        }
        TDWTimestamp stamp;
        RestStringToTimestamp(bounds[i], in_type, stamp);
        out += stamp.ToString(6, true);
    }
    return out + ")";
}

std::string VParallelFetcher::RestConvertTimestampData(const std::string& in_text) const
{
    try
    {
        return RangeValue(in_text, VCVDatatype(CV_TIMESTAMP), "Range<Timestamp> column is improperly formatted.");
    }
    catch (const std::runtime_error&)
    {
        ThrowText("Range<Timestamp> data does not match expected format.");
    }
}

std::string VParallelFetcher::RestConvertDatetimeData(const std::string& in_text) const
{
    try
    {
        return RangeValue(in_text, VCVDatatype(CV_DATETIME), "Range<Datetime> column is improperly formatted.");
    }
    catch (const std::runtime_error&)
    {
        ThrowText("Range<Datetime> data does not match expected format.");
    }
}

void VParallelFetcher::RestStringToDouble(std::string_view in_text, std::string& out_text, bool in_complex) const
{
    out_text.assign(in_text.data(), in_text.size());
    if (out_text.empty())
    {
        return;
    }
    if (HasExponent(out_text))
    {
        if (!in_complex)
        {
            DEBUG_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "RestStringToDouble", "Not complex. Delay conversion.");
            out_text.clear();
            return;
        }
        out_text = NumberConverter::ConvertDouble64ToString(NumberConverter::Float_only_Impl<double>::ConvertStringToFloatingPoint(
            out_text.data(), static_cast<std::uint32_t>(out_text.size()), true));
        DEBUG_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "RestStringToDouble", "Complex structure. New value: %s",
                  out_text.c_str());
    }
    if (EndsWithPointZero(out_text))
    {
        out_text.resize(out_text.size() - 2);
        DEBUG_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "RestStringToDouble", "Found a '.0'. New value: %s",
                  out_text.c_str());
    }
}

void VParallelFetcher::RestConvertPrimitiveValue(const VCVDatatype& in_type,
                                                 VJsonValue& io_value,
                                                 VJsonDocument& io_document) const
{
    DEBUG_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "RestConvertPrimitiveValue", "Converting type %s.",
              in_type.ToString().c_str());
    VJsonValue* v = Member(io_value, "v");
    if ((nullptr == v) || v->IsNull())
    {
        DEBUG_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "RestConvertPrimitiveValue",
                  "No conversion necessary for null data.");
        return;
    }
    if (!v->IsString())
    {
        return;
    }
    const std::string text = Text(*v);
    switch (in_type.GetValue())
    {
        case CV_BOOL:
        case CV_BOOLEAN:
        {
            unsigned char bit = 0;
            RestStringToBit(text, bit);
            SetText(*v, bit ? "1" : "0", io_document);
            break;
        }
        case CV_BYTES:
        {
            AutoArrayPtr<unsigned char> bytes;
            RestStringToVarBinary(text, bytes);
            std::string hex(2 + 2 * static_cast<std::size_t>(bytes.GetLength()) + 1, '\0');
            hex[0] = '0';
            hex[1] = 'x';
            if (bytes.GetLength() > 0)
            {
                DSI::DSITypeUtilities::BinaryToHexString(bytes.Get(), bytes.GetLength(), &hex[2]);
            }
            hex.resize(2 + 2 * static_cast<std::size_t>(bytes.GetLength()));
            SetText(*v, hex, io_document);
            break;
        }
        case CV_DATE:
        {
            TDWDate date;
            RestStringToDate(text, date);
            SetText(*v, date.ToString(), io_document);
            break;
        }
        case CV_DATETIME:
        case CV_TIMESTAMP:
        {
            TDWTimestamp stamp;
            RestStringToTimestamp(text, in_type, stamp);
            SetText(*v, stamp.ToString(6, true), io_document);
            break;
        }
        case CV_FLOAT:
        case CV_FLOAT64:
        {
            std::string out;
            RestStringToDouble(text, out, true);
            SetText(*v, out, io_document);
            break;
        }
        case CV_NUMERIC:
        case CV_BIGNUMERIC:
        {
            TDWExactNumericType number;
            RestStringToNumeric(in_type.GetValue(), text, number);
            SetText(*v, number.ToString(true), io_document);
            break;
        }
        case CV_TIME:
        {
            TDWTime time;
            RestStringToTime(text, time);
            SetText(*v, time.ToString(6, true), io_document);
            break;
        }
        default:
            DEBUG_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "RestConvertPrimitiveValue",
                      "No conversion required for type %s.", in_type.ToString().c_str());
            break;
    }
}

void VParallelFetcher::RestConvertPrimitiveRangeValue(const VCVDatatype& in_type,
                                                      const std::string& in_rangeElementType,
                                                      VJsonValue& io_value,
                                                      VJsonDocument& io_document) const
{
    DEBUG_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "RestConvertPrimitiveRangeValue", "Converting type %s: %s.",
              in_type.ToString().c_str(), in_rangeElementType.c_str());
    VJsonValue* v = Member(io_value, "v");
    if ((nullptr == v) || v->IsNull() || !v->IsString())
    {
        DEBUG_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "RestConvertPrimitiveRangeValue",
                  "No conversion necessary for null data.");
        return;
    }
    if ("TIMESTAMP" == in_rangeElementType)
    {
        SetText(*v, RestConvertTimestampData(Text(*v)), io_document);
    }
    else if ("DATETIME" == in_rangeElementType)
    {
        SetText(*v, RestConvertDatetimeData(Text(*v)), io_document);
    }
    else
    {
        DEBUG_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "RestConvertPrimitiveRangeValue",
                  "No conversion required for range type %s.", in_rangeElementType.c_str());
    }
}

void VParallelFetcher::RestConvertPrimitiveArrayData(const VCVDatatype& in_type,
                                                     VJsonValue& io_value,
                                                     const std::string& in_rangeElementType,
                                                     VJsonDocument& io_document) const
{
    DEBUG_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "RestConvertPrimitiveArrayData", "Converting array of type %s.",
              in_type.ToString().c_str());
    VJsonValue* items = Member(io_value, "v");
    if ((nullptr == items) || !items->IsArray())
    {
        return;
    }
    unsigned index = 0;
    for (VJsonValue& item : items->GetArray())
    {
        DEBUG_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "RestConvertPrimitiveArrayData", "Converting array element %u.",
                  index++);
        if (!in_rangeElementType.empty())
        {
            RestConvertPrimitiveRangeValue(in_type, in_rangeElementType, item, io_document);
        }
        else
        {
            RestConvertPrimitiveValue(in_type, item, io_document);
        }
    }
}

void VParallelFetcher::RestConvertStructFieldData(const VJsonValue& in_field,
                                                  VJsonValue& io_value,
                                                  VJsonDocument& io_document) const
{
    const VCVDatatype type(MemberText(in_field, "type"));
    const bool repeated = ("REPEATED" == MemberText(in_field, "mode"));
    switch (type.GetValue())
    {
        case CV_RECORD:
        case CV_STRUCT:
            RestConvertStructData(in_field, io_value, false, io_document);
            return;
        case CV_RANGE:
        {
            const VJsonValue* range = Member(in_field, "rangeElementType");
            const std::string element = range ? MemberText(*range, "type") : std::string();
            if (repeated)
            {
                RestConvertPrimitiveArrayData(type, io_value, element, io_document);
            }
            else
            {
                RestConvertPrimitiveRangeValue(type, element, io_value, io_document);
            }
            return;
        }
        case CV_TIMESTAMP:
        {
            const VJsonValue* precisionText = Member(in_field, "timestampPrecision");
            VJsonValue* v = Member(io_value, "v");
            if ((nullptr != precisionText) && precisionText->IsString() && (nullptr != v) && v->IsString())
            {
                const std::int16_t precision = NumberConverter::ConvertStringToInt16(Text(*precisionText), true);
                if ((precision > MICRO_PRECISION) && m_settings.m_enableTimestampPicos)
                {
                    if (precision > MAX_PRECISION)
                    {
                        ThrowPrecision(precision);
                    }
                    try
                    {
                        SetText(*v, RestStringToExtendedPrecisionTimestamp(Text(*v), precision), io_document);
                    }
                    catch (const std::runtime_error& error)
                    {
                        ThrowTimestampFormat(error);
                    }
                    return;
                }
            }
            break;
        }
        default:
            break;
    }
    if (repeated)
    {
        RestConvertPrimitiveArrayData(type, io_value, std::string(), io_document);
    }
    else
    {
        RestConvertPrimitiveValue(type, io_value, io_document);
    }
}

void VParallelFetcher::RestConvertStructData(const VJsonValue& in_field,
                                             VJsonValue& io_value,
                                             bool in_inArray,
                                             VJsonDocument& io_document) const
{
    DEBUG_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "RestConvertStructData", "Converting a STRUCT.");
    const std::string mode = MemberText(in_field, "mode");
    const VJsonValue* fields = Member(in_field, "fields");
    VJsonValue* v = Member(io_value, "v");
    if ((nullptr == v) || v->IsNull())
    {
        return;
    }
    if (!in_inArray && ("REPEATED" == mode))
    {
        DEBUG_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "RestConvertStructData",
                  "Entering REPEATED mode for arrays of STRUCTs.");
        if (!v->IsArray())
        {
            return;
        }
        const unsigned count = v->Size();
        unsigned index = 0;
        for (VJsonValue& element : v->GetArray())
        {
            DEBUG_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "RestConvertStructData", "Iteration: %u of %u", ++index,
                      count);
            RestConvertStructData(in_field, element, true, io_document);
        }
        return;
    }
    DEBUG_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "RestConvertStructData", "Entering STRUCT mode for structs.");
    VJsonValue* cells = Member(*v, "f");
    if ((nullptr == cells) || !cells->IsArray() || (nullptr == fields) || !fields->IsArray())
    {
        return;
    }
    const unsigned count = cells->Size();
    for (unsigned i = 0; (i < count) && (i < fields->Size()); ++i)
    {
        DEBUG_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "RestConvertStructData", "Iteration: %u of %u", i + 1, count);
        RestConvertStructFieldData((*fields)[i], (*cells)[i], io_document);
    }
}

void VParallelFetcher::StopFetching()
{
    if (!IsStopped())
    {
        Stop();
    }
}

void VParallelFetcher::Stop()
{
    ENTRANCE_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "Stop");
    CriticalSectionLock stop(m_stopLock);
    if (IsStopped())
    {
        return;
    }
    m_state = STATE_STOPPING;
    if (m_firstPageParser)
    {
        // A first page still being parsed ends at its next batch; its token asks for nothing now.
        m_firstPageParser->Stop();
        m_firstPageParser->Join();
    }
    EndFirstPageParts();
    {
        // A post already under way finishes before its futures are cancelled.
        CriticalSectionLock barrier(m_postLock);
    }
    {
        // A page held back by the read-ahead limit is never asked for.
        CriticalSectionLock lock(m_pageFuturesLock);
        m_deferredToken.clear();
        m_hasDeferredToken = false;
    }
    for (;;)
    {
        std::list<DriverSupport::DSFuture<std::string>> taken;
        {
            CriticalSectionLock lock(m_tokenFuturesLock);
            if (m_tokenFutures.empty())
            {
                break;
            }
            taken.splice(taken.begin(), m_tokenFutures, m_tokenFutures.begin());
        }
        taken.front().Cancel();
    }
    for (;;)
    {
        std::list<DriverSupport::DSFuture<std::shared_ptr<VRestResponseCache>>> taken;
        {
            CriticalSectionLock lock(m_pageFuturesLock);
            if (m_pageFutures.empty())
            {
                break;
            }
            taken.splice(taken.begin(), m_pageFutures, m_pageFutures.begin());
        }
        taken.front().Cancel();
    }
    VThreadpoolFetcher::Stop();
}

} // namespace V1
} // namespace QueryEngine
} // namespace Vantu
} // namespace Orvex
