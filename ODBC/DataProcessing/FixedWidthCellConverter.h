// Converts one result cell whole into a bound or SQLGetData buffer; embedded in the cursor's caches.
#pragma once

#include "Support/AutoPtr.h"
#include "Support/TypedDataWrapper/ISqlToCConverter.h"
#include "Support/TypedDataWrapper/SqlCData.h"
#include "Support/TypedDataWrapper/SqlData.h"

#include <sqltypes.h>

#include <cstdint>

namespace Orvex {
namespace DSI {
class IConnection;
class IResult;
class IRowBlockResult;
} // namespace DSI
namespace ODBC {

class DiagManager;

class FixedWidthCellConverter
{
public:
    // in_column is 1-based.
    FixedWidthCellConverter(DSI::IConnection& in_connection, DSI::IResult* in_result, DiagManager* in_diagMgr,
        std::uint16_t in_column);
    FixedWidthCellConverter(const FixedWidthCellConverter&) = delete;
    FixedWidthCellConverter& operator=(const FixedWidthCellConverter&) = delete;
    ~FixedWidthCellConverter();

    void SetTarget(Support::SqlCData* in_target) { m_target = in_target; }
    Support::SqlCData* GetTarget() const { return m_target; }
    // Builds the SQL-to-C converter for the target's current type.
    void CreateConverter();
    bool HasConverter() const { return !m_converter.IsNull(); }
    Support::ISqlToCConverter* GetConverter() const { return m_converter.Get(); }
    std::int16_t GetCType() const { return m_cType; }
    Support::SqlData& GetSqlData() { return *m_data; }

    // Reads the cells of row in_row of in_block's last block; a null block reads the current row.
    void SetBlockRow(DSI::IRowBlockResult* in_block, std::uint32_t in_row, std::uint32_t in_lane = 0)
    {
        m_block = in_block;
        m_blockRow = in_row;
        m_blockLane = in_lane;
    }

    // Converts the cell; posts warnings (row, column), throws errors. Returns an
    // OutputConversionOutcome, OUTPUT_WARNED after a warning. With out_held, a warning or error of
    // the conversion itself is not posted: it sets *out_held instead.
    int Convert(SQLLEN* out_length, SQLLEN* out_indicator, std::uint32_t in_row, bool* out_held = nullptr);

    // Converts the cells of a run that a block set out, as Convert would each (see
    // ISqlToCConverter::ConvertRun); false when the converter takes no runs.
    bool ConvertRun(Support::SqlRunCell* io_cells, std::uint32_t in_count)
    {
        return m_converter->ConvertRun(*m_target->GetMetadata(), io_cells, in_count);
    }

private:
    DSI::IResult* m_result;
    Support::AutoPtr<Support::SqlData> m_data;
    Support::SqlCData* m_target;
    DiagManager* m_diagMgr;
    Support::AutoPtr<Support::ISqlToCConverter> m_converter;
    std::uint16_t m_columnIndex;
    std::int16_t m_cType;
    DSI::IConnection* m_connection;
    DSI::IRowBlockResult* m_block = nullptr;
    std::uint32_t m_blockRow = 0;
    std::uint32_t m_blockLane = 0;
};

} // namespace ODBC
} // namespace Orvex
