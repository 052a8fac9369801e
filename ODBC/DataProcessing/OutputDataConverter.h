// Moves one SQL value into one application buffer; the base of the fixed-width and multipart forms.
#pragma once

#include "DataProcessing/OutputDataSourceAdaptor.h"

#include "Support/AutoPtr.h"

#include <sqltypes.h>

#include <cstdint>

namespace Orvex {
namespace DSI {
class IConnection;
} // namespace DSI

namespace ODBC {

class DiagManager;

// Outcome of moving one value.
enum OutputConversionOutcome
{
    OUTPUT_DONE = 0,
    // NULL value and no indicator pointer: the caller posts 22002.
    OUTPUT_NULL_NO_INDICATOR = 1,
    // Truncated, more data remains: the caller posts 01004.
    OUTPUT_TRUNCATED = 2,
    // Converted, with a warning about the value already posted (01S07 and the like).
    OUTPUT_WARNED = 3
};

class OutputDataConverter
{
public:
    virtual ~OutputDataConverter();

    // No indicator pointer gives 1, else writes SQL_NULL_DATA and gives 0.
    static int SetTargetNull(SQLLEN* out_indicator, std::uint32_t in_row, std::uint16_t in_column);
    int SetTargetNull(SQLLEN* out_indicator) const { return SetTargetNull(out_indicator, m_row, m_column); }

    DiagManager* GetDiagManager() const { return m_diagMgr; }
    DSI::IConnection& GetConnection() const { return *m_connection; }
    OutputDataSourceAdaptor& GetAdaptor() const { return *m_adaptor; }
    std::uint16_t GetColumn() const { return m_column; }
    std::uint32_t GetRow() const { return m_row; }
    void SetRow(std::uint32_t in_row) { m_row = in_row; }
    void ResetSqlData(Support::SqlData& in_data) { m_adaptor->ResetSqlData(&in_data); }

protected:
    OutputDataConverter(DSI::IConnection& in_connection, Support::AutoPtr<OutputDataSourceAdaptor> in_adaptor,
        DiagManager* in_diagMgr, std::uint16_t in_column);

    DSI::IConnection* m_connection;
    Support::AutoPtr<OutputDataSourceAdaptor> m_adaptor;
    DiagManager* m_diagMgr;
    std::uint32_t m_row;
    std::uint16_t m_column;
};

} // namespace ODBC
} // namespace Orvex
