/*
 * Gets table columns through the list machinery, treating each table as a key whose request is a
 * single first page. Requests run on the pool, while the response is turned into columns when the
 * consumer asks for that table.
 */
#include "Source/DataEngine/MetadataEngine/V1/Fetchers/VTableColumnsFetcher.h"

#include "DSI/DSIResultSetColumns.h"
#include "Source/DataEngine/VDataEngine.h"

namespace Orvex {
namespace Vantu {
namespace MetadataEngine {
namespace V1 {

VTableColumnsFetcher::VTableColumnsFetcher(Support::ILogger* in_logger,
                                           std::shared_ptr<CorvantaApi::V3::VClientManager> in_clientManager,
                                           const VantuSettings& in_settings,
                                           const Support::orvex_wstring& in_columnName) :
    VListFetcher<VTablesGetTraits>(in_logger, std::move(in_clientManager), 0, Context()),
    m_columnHelper(VDataEngine::s_columnHelperFactory.CreateNewColumnHelper(in_logger, in_settings)),
    m_columnName(in_columnName)
{
}

VTableColumnsFetcher::~VTableColumnsFetcher()
{
    ENTRANCE_LOG(m_logger, LOG_NAMESPACE, "VTableColumnsFetcher", "~VTableColumnsFetcher");
    Stop();
}

void VTableColumnsFetcher::PostTask(const CorvantaApi::TableReference& in_table)
{
    ENTRANCE_LOG(m_logger, LOG_NAMESPACE, "VTableColumnsFetcher", "PostTask");
    // The empty token marks a first page, so posting a table again is not taken for a repeated
    // token; it queues a second result behind the first.
    PostPage(in_table, std::string());
}

bool VTableColumnsFetcher::GetColumnsForTable(const CorvantaApi::TableReference& in_table,
                                              Support::AutoPtr<DSI::DSIResultSetColumns>& io_columns)
{
    ENTRANCE_LOG(m_logger, LOG_NAMESPACE, "VTableColumnsFetcher", "GetColumnsForTable");
    Support::AutoPtr<Result> response;
    // One result is taken per call, with no skipping ahead to a result that has columns.
    if (!TakePage(in_table, response))
    {
        return false;
    }
    io_columns = (*response)->GetTableColumns(m_columnHelper);
    // False here differs from the false above: the result has been consumed and io_columns already
    // replaced, by a list without columns.
    return 0 != io_columns->GetColumnCount();
}

} // namespace V1
} // namespace MetadataEngine
} // namespace Vantu
} // namespace Orvex
