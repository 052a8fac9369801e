/*
 * Lists the tables of datasets, with each dataset as its own chain of pages, and filters every
 * page on the consumer's thread by table name and by the SQL dialect of views. Posting and reading
 * must use the same dataset reference, as it is the key that connects them.
 */
#include "Source/DataEngine/MetadataEngine/V1/Fetchers/VTablesListFetcher.h"

#include "Source/DataEngine/MetadataEngine/V1/VTableType.h"
#include "Source/VantuAPI/CorvantaApi/V3/Models/ViewDefinition.h"

namespace Orvex {
namespace Vantu {
namespace MetadataEngine {
namespace V1 {

VTablesListFetcher::VTablesListFetcher(Support::ILogger* in_logger,
                                       std::shared_ptr<CorvantaApi::V3::VClientManager> in_clientManager,
                                       std::uint32_t in_pageSize, std::int32_t in_sqlDialect,
                                       const Support::orvex_wstring& in_tableNameFilter) :
    VListFetcher<VTablesListTraits>(in_logger, std::move(in_clientManager), in_pageSize, Context()),
    m_sqlDialect(in_sqlDialect),
    m_tableNameFilter(in_tableNameFilter.GetAsUTF8())
{
}

VTablesListFetcher::~VTablesListFetcher()
{
    ENTRANCE_LOG(m_logger, LOG_NAMESPACE, "VTablesListFetcher", "~VTablesListFetcher");
    Stop();
}

void VTablesListFetcher::PostTask(const CorvantaApi::DatasetReference& in_dataset, const std::string& in_pageToken)
{
    ENTRANCE_LOG(m_logger, LOG_NAMESPACE, "VTablesListFetcher", "PostTask");
    // Returning before PostPage means that no queue is made for the incomplete key, so reading it
    // gives false instead of waiting.
    if (in_dataset.m_projectId.empty() || in_dataset.m_datasetId.empty())
    {
        return;
    }
    PostPage(in_dataset, in_pageToken);
}

bool VTablesListFetcher::GetTablesForProjectDatasetPair(const CorvantaApi::DatasetReference& in_dataset,
                                                        std::vector<CorvantaApi::Table>& out_tables)
{
    ENTRANCE_LOG(m_logger, LOG_NAMESPACE, "VTablesListFetcher", "GetTablesForProjectDatasetPair");
    // Pages whose tables are all filtered out are passed over within the same call, so one call
    // may wait for several requests. False thus means that no queued page was left with a table to
    // keep.
    return TakeNextNonEmptyPage(in_dataset, out_tables, [&](Result& io_page, std::vector<CorvantaApi::Table>& io_tables) {
        if (const std::shared_ptr<CorvantaApi::TablesList> list = io_page->GetTablesList())
        {
            FilterTablesIntoList(*list, io_tables);
            TRACE_LOG(m_logger, LOG_NAMESPACE, "VTablesListFetcher", "GetTablesForProjectDatasetPair",
                      "Retrieved list of tables of size %u from `%s`", static_cast<unsigned>(io_tables.size()),
                      KeyText(in_dataset).c_str());
        }
    });
}

void VTablesListFetcher::FilterTablesIntoList(const CorvantaApi::TablesList& in_page,
                                              std::vector<CorvantaApi::Table>& io_tables) const
{
    const std::string& s_view = VTableType::TypeNames::VIEW;
    for (const CorvantaApi::TablesList::Table& table : in_page.m_tables)
    {
        // The reference is tested first because the name comparison reads through it. It also
        // guarantees that every table handed out has a reference. The name must match exactly,
        // including case.
        if (!table.m_tableReference ||
            (!m_tableNameFilter.empty() && (table.m_tableReference->m_tableId != m_tableNameFilter)))
        {
            continue;
        }
        // Standard SQL reads views without legacy SQL, legacy SQL legacy views; a view without a
        // definition stays.
        if ((s_view == table.m_type) && table.m_view && ((1 == m_sqlDialect) == table.m_view->m_useLegacySql))
        {
            // With dialect 1, a view with m_useLegacySql true gives true == true and is skipped,
            // while one with false is kept. With any other dialect value the left side is false,
            // so the outcome is reversed. Entries whose type is not the view type never get here.
            continue;
        }
        io_tables.push_back(table);
    }
}

} // namespace V1
} // namespace MetadataEngine
} // namespace Vantu
} // namespace Orvex
