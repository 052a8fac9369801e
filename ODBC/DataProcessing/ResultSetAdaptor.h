// Output source over one cell of the current row of a result, read through IResult::RetrieveData.
#pragma once

#include "DataProcessing/OutputDataSourceAdaptor.h"

#include "Support/AutoPtr.h"

namespace Orvex {
namespace DSI {
class IResult;
} // namespace DSI

namespace ODBC {

class ResultSetAdaptor : public OutputDataSourceAdaptor
{
public:
    // Takes the holder over; in_column is 1-based.
    ResultSetAdaptor(DSI::IResult& in_result, std::uint16_t in_column, Support::AutoPtr<Support::SqlData> in_data);
    ~ResultSetAdaptor() override;

    Support::SqlData* GetData(std::int64_t in_offset, std::int32_t in_maxSize) override;
    // Not supported on a result: throws "InvalidSrcData".
    void ResetSqlData(Support::SqlData* in_data) override;

private:
    DSI::IResult& m_result;
    std::uint16_t m_columnIndex;
    Support::AutoPtr<Support::SqlData> m_ownedData;
};

} // namespace ODBC
} // namespace Orvex
