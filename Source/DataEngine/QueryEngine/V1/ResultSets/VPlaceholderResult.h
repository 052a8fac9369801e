// The result added at prepare time: the prepared statement's columns and no rows.
#pragma once

#include "DSI/DSISimpleResultSet.h"

namespace Orvex {
namespace Vantu {
namespace QueryEngine {
namespace V1 {

class VPlaceholderResult : public DSI::DSISimpleResultSet
{
public:
    explicit VPlaceholderResult(DSI::IColumns* in_columns) : m_columns(in_columns) {}

    using DSI::IResult::RetrieveData;
    bool RetrieveData(std::uint16_t, Support::SqlData*, std::int32_t, std::int32_t) override { return false; }
    bool HasRowCount() override { return false; }
    using DSI::IResult::GetRowCount;
    std::uint32_t GetRowCount() override { return DSI::DSI_NO_ROW_COUNT; }
    DSI::IColumns* GetSelectColumns() override { return m_columns; }

protected:
    void DoCloseCursor() override {}
    bool MoveToNextRow() override { return false; }

private:
    DSI::IColumns* m_columns;
};

} // namespace V1
} // namespace QueryEngine
} // namespace Vantu
} // namespace Orvex
