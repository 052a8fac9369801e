// The one-row result of schema-only mode: every column of the row is the schema JSON text.
#pragma once

#include "DSI/ConvertedStringCursor.h"
#include "DSI/DSISimpleResultSet.h"

#include <string>
#include <vector>

namespace Orvex {
namespace Vantu {
namespace QueryEngine {
namespace V1 {

class VSchemaOnlyResultSet : public DSI::DSISimpleResultSet
{
public:
    VSchemaOnlyResultSet(DSI::IColumns& in_columns, std::string in_schema);
    ~VSchemaOnlyResultSet() override;

    using DSI::IResult::RetrieveData;
    bool RetrieveData(
        std::uint16_t in_column,
        Support::SqlData* io_data,
        std::int32_t in_offset,
        std::int32_t in_maxSize) override;
    bool HasRowCount() override { return false; }
    using DSI::IResult::GetRowCount;
    std::uint32_t GetRowCount() override { return DSI::DSI_NO_ROW_COUNT; }
    DSI::IColumns* GetSelectColumns() override { return &m_columns; }

protected:
    void DoCloseCursor() override {}
    bool MoveToNextRow() override;

private:
    bool m_started;
    DSI::IColumns& m_columns;
    std::vector<std::string> m_rows;
    std::vector<std::string>::const_iterator m_currentRow;
    // Where the cell read in parts stands.
    DSI::ConvertedStringCursor m_textCursor;
};

} // namespace V1
} // namespace QueryEngine
} // namespace Vantu
} // namespace Orvex
