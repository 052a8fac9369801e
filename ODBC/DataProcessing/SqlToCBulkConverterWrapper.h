// The bulk processor of one bound column: converts each column segment of a bulk fetch into the
// next rows of the rowset through a column-at-a-time converter, finishes the application's
// length and indicator values, reports a NULL without indicator as 22002 and records which rows
// had errors or warnings; string truncations are cached for one batch of 01004 records.
#ifndef ORVEX_ODBC_SQLTOCBULKCONVERTERWRAPPER_H
#define ORVEX_ODBC_SQLTOCBULKCONVERTERWRAPPER_H

#include "DSI/IBulkProcessor.h"
#include "Include/DiagManager.h"

#include "Support/AutoPtr.h"
#include "Support/TypedDataWrapper/MultiRowsConversionListener.h"

#include <sql.h>

#include <cstdint>
#include <vector>

namespace Orvex {
namespace DSI {
class ISqlToCBulkConverterFactory;
} // namespace DSI
namespace Support {
class ISqlToCBulkConverter;
class SqlCTypeMetadata;
class SqlTypeMetadata;
class TypeConversionInfo;
} // namespace Support

namespace ODBC {

class SqlToCBulkConverterWrapper : public DSI::IBulkProcessor
{
public:
    class DiagnosticListener : public Support::MultiRowsConversionListener
    {
    public:
        DiagnosticListener(std::uint16_t in_columnIndex, std::uint32_t& in_rowNumberSource, DiagManager& in_diagMgr);

        // String truncations are cached with their row; everything else is checked at once.
        void Post(const Support::ConversionResult& in_result) override;
        void Reset() override;
        // Appends one cell per cached truncation, in caching order, and empties the cache.
        void DrainCachedWarnings(std::vector<DiagManager::CellCoordinate>& io_cells);

    private:
        std::vector<std::uint32_t> m_truncatedRows;
    };

    // The binding of the first row of the rowset: the data address (may be null), the element
    // size, the data stride, the length and indicator addresses (either may be null) and their
    // stride. A pair the factory has no converter for is refused (07006).
    SqlToCBulkConverterWrapper(std::uint16_t in_columnIndex, const Support::SqlTypeMetadata& in_sqlType,
        const Support::SqlCTypeMetadata& in_cType, void* in_data, SQLLEN in_bufferLength, SQLLEN in_dataStride,
        SQLLEN* in_lengths, SQLLEN* in_indicators, SQLLEN in_lengthStride, DiagManager& in_diagMgr,
        Support::TypeConversionInfo& in_typeInfo, const DSI::ISqlToCBulkConverterFactory& in_factory);
    SqlToCBulkConverterWrapper(const SqlToCBulkConverterWrapper&) = delete;
    SqlToCBulkConverterWrapper& operator=(const SqlToCBulkConverterWrapper&) = delete;
    ~SqlToCBulkConverterWrapper() override;

    // The binding of the next rowset; the row counter starts again at 1.
    void Reset(void* in_data, SQLLEN in_bufferLength, SQLLEN in_dataStride, SQLLEN* in_lengths, SQLLEN* in_indicators,
        SQLLEN in_lengthStride);

    std::uint16_t GetColumnIndex() override { return m_columnIndex; }
    std::uint32_t Process(const Support::AbstractColumnSegment& in_segment) override;

    DiagnosticListener& GetListener() { return m_listener; }
    std::uint32_t GetRowsProcessed() const { return m_rowsProcessed; }

private:
    SQLLEN* LengthAt(SQLLEN* in_first, std::uint32_t in_row) const;
    void ProcessConvertedLengths(std::uint32_t in_firstRow, std::uint32_t in_count);

    Support::AutoPtr<Support::ISqlToCBulkConverter> m_converter;
    std::uint16_t m_columnIndex;
    unsigned char* m_data;
    SQLLEN m_bufferLength;
    SQLLEN m_dataStride;
    SQLLEN* m_lengths;
    SQLLEN* m_indicators;
    SQLLEN m_lengthStride;
    std::uint32_t m_rowNumber;
    std::uint32_t m_rowsProcessed;
    DiagnosticListener m_listener;
    // The converter's 32-bit length values of one segment, copied into the application's SQLLEN
    // values afterwards.
    std::vector<std::int32_t> m_convertedLengths;
};

} // namespace ODBC
} // namespace Orvex

#endif
