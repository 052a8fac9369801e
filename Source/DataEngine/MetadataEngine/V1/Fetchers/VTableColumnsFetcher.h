// The columns of tables, one tables.get per posted table (all of a batch side by side), taken back one
// table at a time in any order of tables. The columns are made on the consumer's thread.
#pragma once

#include "Source/DataEngine/MetadataEngine/V1/Fetchers/VListFetcher.h"
#include "Source/DataEngine/MetadataEngine/V1/Tasks/VTablesGetTask.h"
#include "Support/orvex_wstring.h"
#include "Source/Utils/ColumnHelper/VColumnHelper.h"

namespace Orvex {
namespace DSI {
class DSIResultSetColumns;
}
namespace Vantu {
namespace MetadataEngine {
namespace V1 {

class VTableColumnsFetcher final : public VListFetcher<VTablesGetTraits>
{
public:
    // The column name is kept for the consumer, which filters the columns itself.
    VTableColumnsFetcher(Support::ILogger* in_logger, std::shared_ptr<CorvantaApi::V3::VClientManager> in_clientManager,
                         const VantuSettings& in_settings, const Support::orvex_wstring& in_columnName);
    // Stops the fetcher.
    ~VTableColumnsFetcher() override;

    // Requests the table; a stopping or stopped fetcher requests nothing.
    void PostTask(const CorvantaApi::TableReference& in_table);
    using VThreadpoolFetcher::PostTask;

    // The columns of the table's oldest outstanding result, in place of out's list: whether it holds a
    // column; false (out unchanged) when nothing is outstanding for the table. The request's error,
    // or the schema's, is raised here, and out is then unchanged.
    bool GetColumnsForTable(const CorvantaApi::TableReference& in_table,
                            Support::AutoPtr<DSI::DSIResultSetColumns>& io_columns);

    const Support::orvex_wstring& GetColumnName() const { return m_columnName; }

private:
    const VColumnHelper m_columnHelper;
    const Support::orvex_wstring m_columnName;
};

} // namespace V1
} // namespace MetadataEngine
} // namespace Vantu
} // namespace Orvex
