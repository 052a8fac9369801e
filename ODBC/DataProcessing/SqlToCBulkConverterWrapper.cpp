/*
 * Moves one column of a bulk fetch into the application's buffers, segment by segment. Process
 * lets the factory's converter write the data in place and collect 32-bit lengths in a scratch
 * vector, which ProcessConvertedLengths then spreads over the SQLLEN length and indicator slots.
 * The listener is given m_rowNumber by reference, so that member has to hold the right row before
 * something is posted. m_rowsProcessed grows from segment to segment and positions the writes, so
 * Reset has to come before the first segment of another rowset.
 */
#include "DataProcessing/SqlToCBulkConverterWrapper.h"

#include "DSI/ISqlToCBulkConverterFactory.h"

#include "Support/ComponentId.h"
#include "Support/InvalidTypeConversionException.h"
#include "Support/SupportError.h"
#include "Support/TypedDataWrapper/AbstractColumnSegment.h"
#include "Support/TypedDataWrapper/ConversionResult.h"
#include "Support/TypedDataWrapper/ISqlToCBulkConverter.h"
#include "Support/TypedDataWrapper/SqlCTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/TypeConversionInfo.h"

#include <sqlext.h>

#include <algorithm>
#include <limits>

namespace Orvex {
namespace ODBC {

namespace {

const Support::orvex_wstring& TruncationKey()
{
    static const Support::orvex_wstring s_key(L"StrRightTrunc");
    return s_key;
}

bool IsStringTruncation(const Support::ConversionResult& in_result)
{
    // The shared truncation object is recognised by its address, which spares the field
    // comparisons below.
    if (&in_result == &Support::ConversionResult::MAKE_STRING_TRUNCATION())
    {
        return true;
    }
    // A separately built result counts as a truncation only if it carries no text or SQLSTATE of
    // its own, because the cache keeps nothing but the row number and would lose them.
    return !in_result.IsPreformatted() && !in_result.GetCustomSQLState().IsSet() &&
        (Support::CONV_STRING_TRUNCATION == in_result.GetConversionState()) && (3 == in_result.GetComponentId()) &&
        (TruncationKey() == in_result.GetMessageKey());
}

// 22002 with the ODBC component's message, as the row-by-row fetch posts it.
const Support::ConversionResult& NullWithoutIndicator()
{
    static const Support::ConversionResult s_result(Support::orvex_wstring(L"NullIndPtrNotSupplied"), false,
        Support::ODBC_ERROR, Support::CONV_INDICATOR_VAR_NOT_SUPPLIED);
    return s_result;
}

std::int32_t Clamp32(SQLLEN in_value)
{
    // With a 64-bit SQLLEN, -3 becomes 0 and 5000000000 becomes 2147483647, where a plain cast
    // would wrap.
    return static_cast<std::int32_t>(std::min<SQLLEN>(std::max<SQLLEN>(in_value, 0), std::numeric_limits<std::int32_t>::max()));
}

} // namespace

SqlToCBulkConverterWrapper::DiagnosticListener::DiagnosticListener(std::uint16_t in_columnIndex,
    std::uint32_t& in_rowNumberSource, DiagManager& in_diagMgr) :
    MultiRowsConversionListener(in_columnIndex, in_rowNumberSource, in_diagMgr)
{
}

void SqlToCBulkConverterWrapper::DiagnosticListener::Post(const Support::ConversionResult& in_result)
{
    if (IsStringTruncation(in_result))
    {
        // The row number is copied now, since its source moves on as further rows are handled.
        m_truncatedRows.push_back(GetRowNumberSource());
        // The base class Post is bypassed for a truncation, so the warning has to be signalled
        // here.
        OnWarning();
        return;
    }
    MultiRowsConversionListener::Post(in_result);
}

void SqlToCBulkConverterWrapper::DiagnosticListener::Reset()
{
    MultiRowsConversionListener::Reset();
    // Truncations not yet drained are lost here, so they have to be collected before the wrapper
    // is reset.
    m_truncatedRows.clear();
}

void SqlToCBulkConverterWrapper::DiagnosticListener::DrainCachedWarnings(std::vector<DiagManager::CellCoordinate>& io_cells)
{
    for (const std::uint32_t row : m_truncatedRows)
    {
        io_cells.push_back(DiagManager::CellCoordinate{static_cast<std::int32_t>(row), GetColumnNumber()});
    }
    m_truncatedRows.clear();
}

SqlToCBulkConverterWrapper::SqlToCBulkConverterWrapper(std::uint16_t in_columnIndex,
    const Support::SqlTypeMetadata& in_sqlType, const Support::SqlCTypeMetadata& in_cType, void* in_data,
    SQLLEN in_bufferLength, SQLLEN in_dataStride, SQLLEN* in_lengths, SQLLEN* in_indicators, SQLLEN in_lengthStride,
    DiagManager& in_diagMgr, Support::TypeConversionInfo& in_typeInfo, const DSI::ISqlToCBulkConverterFactory& in_factory) :
    m_columnIndex(in_columnIndex),
    m_data(static_cast<unsigned char*>(in_data)),
    m_bufferLength(in_bufferLength),
    m_dataStride(in_dataStride),
    m_lengths(in_lengths),
    m_indicators(in_indicators),
    m_lengthStride(in_lengthStride),
    m_rowNumber(1),
    m_rowsProcessed(0),
    m_listener(in_columnIndex, m_rowNumber, in_diagMgr)
{
    // A null converter means that the factory does not handle this pair of types. The constructor
    // then throws, so a constructed wrapper has a converter.
    m_converter = in_factory.Create(in_sqlType, in_cType, in_diagMgr);
    if (m_converter.IsNull())
    {
        std::vector<Support::orvex_wstring> parameters;
        parameters.push_back(in_typeInfo.GetNameStringForTypeMetadata(&in_sqlType));
        parameters.push_back(in_typeInfo.GetNameStringForTypeMetadata(&in_cType));
        throw Support::InvalidTypeConversionException(
            Support::SupportError(Support::OV_ERR_DATA_CONV_ALG_NOT_SUPPORTED), parameters);
    }
}

SqlToCBulkConverterWrapper::~SqlToCBulkConverterWrapper() {}

void SqlToCBulkConverterWrapper::Reset(void* in_data, SQLLEN in_bufferLength, SQLLEN in_dataStride, SQLLEN* in_lengths,
    SQLLEN* in_indicators, SQLLEN in_lengthStride)
{
    // The converter is kept, so the new binding must have the same SQL and C types as the one
    // given to the constructor.
    m_data = static_cast<unsigned char*>(in_data);
    m_bufferLength = in_bufferLength;
    m_dataStride = in_dataStride;
    m_lengths = in_lengths;
    m_indicators = in_indicators;
    m_lengthStride = in_lengthStride;
    m_rowNumber = 1;
    m_rowsProcessed = 0;
    m_listener.Reset();
}

SQLLEN* SqlToCBulkConverterWrapper::LengthAt(SQLLEN* in_first, std::uint32_t in_row) const
{
    if (nullptr == in_first)
    {
        return nullptr;
    }
    // The stride counts bytes, not SQLLEN elements: with a stride of 24, row 2 lies 48 bytes after
    // the first value, which suits row-wise binding too.
    return reinterpret_cast<SQLLEN*>(reinterpret_cast<unsigned char*>(in_first) + static_cast<SQLLEN>(in_row) * m_lengthStride);
}

std::uint32_t SqlToCBulkConverterWrapper::Process(const Support::AbstractColumnSegment& in_segment)
{
    const std::uint32_t count = in_segment.m_rowCount;
    if (0 == count)
    {
        return 0;
    }
    // Kept aside because ProcessConvertedLengths overwrites m_rowNumber when it reports a NULL.
    const std::uint32_t firstRow = m_rowNumber;
    // The converter writes 32-bit lengths; the application's values are SQLLEN wide.
    m_convertedLengths.assign(count, 0);
    // Rows of earlier segments are skipped: after 100 rows with a stride of 8 the target starts
    // 800 bytes in. A null address stays null instead of turning into a small invalid one.
    unsigned char* target = (nullptr == m_data) ? nullptr : m_data + static_cast<SQLLEN>(m_rowsProcessed) * m_dataStride;
    const std::uint32_t converted = m_converter->Convert(in_segment, target, Clamp32(m_bufferLength),
        Clamp32(m_dataStride), m_convertedLengths.data(), static_cast<std::int32_t>(sizeof(std::int32_t)), m_listener);
    // Limits the rows to the size of the scratch vector, which has one entry per row of the
    // segment.
    const std::uint32_t rows = std::min(converted, count);
    // Has to run before m_rowsProcessed is advanced, because it uses the old value as the base for
    // the slots.
    ProcessConvertedLengths(firstRow, rows);
    m_rowsProcessed += rows;
    m_rowNumber = firstRow + rows;
    return rows;
}

void SqlToCBulkConverterWrapper::ProcessConvertedLengths(std::uint32_t in_firstRow, std::uint32_t in_count)
{
    for (std::uint32_t i = 0; i < in_count; ++i)
    {
        // Widening keeps the sign, so a NULL marker of -1 still compares equal to SQL_NULL_DATA.
        const SQLLEN value = m_convertedLengths[i];
        const std::uint32_t row = m_rowsProcessed + i;
        SQLLEN* length = LengthAt(m_lengths, row);
        SQLLEN* indicator = LengthAt(m_indicators, row);
        // With two distinct slots, length and NULL state are kept apart: a NULL gives length 0 and
        // indicator -1, a 12-byte value gives 12 and 0.
        if ((nullptr != length) && (nullptr != indicator) && (length != indicator))
        {
            *length = (SQL_NULL_DATA == value) ? 0 : value;
            *indicator = (SQL_NULL_DATA == value) ? SQL_NULL_DATA : 0;
            continue;
        }
        // Here the indicator stands alone or shares its address with the length, so one slot
        // carries either the length or SQL_NULL_DATA.
        if (nullptr != indicator)
        {
            *indicator = value;
            continue;
        }
        if (nullptr != length)
        {
            *length = value;
        }
        if (SQL_NULL_DATA == value)
        {
            // A NULL value with nowhere to say so.
            m_rowNumber = in_firstRow + i;
            // The loop goes on after the report, so later rows still get their lengths. For a
            // segment that starts at row 101, index 4 is reported as row 105.
            m_listener.Post(NullWithoutIndicator());
        }
    }
}

} // namespace ODBC
} // namespace Orvex
