#include "VHighThroughputAPIFetcher.h"

#include "Source/DataEngine/QueryEngine/V1/Clients/VHighThroughputAPIClient.h"
#include "Source/DataEngine/QueryEngine/V1/ResponseCaches/VHighThroughputAPIResponseCache.h"
#include "Source/Core/VantuErrorComponents.h"
#include "Support/ErrorException.h"
#include "Support/ILogger.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Source/VantuAPI/Authentication/IAuth.h"

namespace Orvex {
namespace Vantu {
namespace QueryEngine {
namespace V1 {

namespace {
const char* const LOG_NAMESPACE = "Orvex::Vantu::QueryEngine::V1";
const char* const LOG_CLASS = "VHighThroughputAPIFetcher";
} // namespace

VHighThroughputAPIFetcher::VHighThroughputAPIFetcher(Support::ILogger* in_log,
                                                     const VantuSettings& in_settings,
                                                     std::shared_ptr<Authentication::IAuth> in_auth,
                                                     std::string in_projectId,
                                                     std::string in_datasetId,
                                                     std::string in_tableId,
                                                     const std::vector<_CVCellMetadata>& in_columns,
                                                     std::int64_t in_totalRows) :
    m_log(in_log),
    m_client(new VHighThroughputAPIClient(in_log, in_settings, std::move(in_auth), std::move(in_projectId),
                                          std::move(in_datasetId), std::move(in_tableId))),
    m_columns(in_columns),
    m_totalRows(in_totalRows)
{
    ENTRANCE_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "VHighThroughputAPIFetcher");
}

VHighThroughputAPIFetcher::~VHighThroughputAPIFetcher()
{
    m_cache.reset();
    m_client.reset();
}

bool VHighThroughputAPIFetcher::MoveToNextRow()
{
    ENTRANCE_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "MoveToNextRow");
    if (!m_cache)
    {
        m_client->CreateReadSession();
        m_client->PrepareRowRequest(0);
        // The moves read from the cache only once it holds its first block and its schema: a failure
        // on the way keeps none, and the next move starts again instead of reading rows unschemed.
        std::unique_ptr<VHighThroughputAPIResponseCache> cache(
            new VHighThroughputAPIResponseCache(m_log, m_columns, m_client->GetReadOptions()));
        // An empty result shows in the move below: the cache has no row.
        m_client->GetNextResponse(*cache);
        cache->SetAvroSchema(m_client->GetAvroSchema());
        m_cache = std::move(cache);
    }
    if (m_failure)
    {
        std::rethrow_exception(m_failure);
    }
    // Past the first block a failed read or row ends the result, and every later move raises the
    // same error: a move that opened the stream again would go on past the rows that the failed
    // fetch held but did not hand out.
    try
    {
        if (m_cache->MoveToNextRow(false) || (m_client->GetNextResponse(*m_cache) && m_cache->MoveToNextRow(true)))
        {
            return true;
        }
        const std::uint64_t read = m_cache->m_rowsRead;
        if (!m_stopped && (m_totalRows >= 0) && (read < static_cast<std::uint64_t>(m_totalRows)))
        {
            // The stream ended, without an error, before the rows that the service counted.
            ERROR_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "MoveToNextRow", "The stream ended after %llu of %lld rows.",
                static_cast<unsigned long long>(read), static_cast<long long>(m_totalRows));
            throw Support::ErrorException(Support::DIAG_GENERAL_ERROR, V_ERROR,
                Support::orvex_wstring("VStreamEndedEarly"),
                std::vector<Support::orvex_wstring>{Support::orvex_wstring(std::to_string(read)),
                                                    Support::orvex_wstring(std::to_string(m_totalRows))});
        }
        return false;
    }
    catch (...)
    {
        m_failure = std::current_exception();
        throw;
    }
}

bool VHighThroughputAPIFetcher::RetrieveDataFromCell(std::uint16_t in_column,
                                                     Support::SqlData* io_data,
                                                     std::int32_t in_offset,
                                                     std::int32_t in_maxSize)
{
    if (!m_cache || (in_column >= m_columns.size()))
    {
        io_data->SetNull(true);
        return false;
    }
    return m_cache->RetrieveDataFromCell(in_column, io_data, in_offset, in_maxSize, m_columns[in_column]);
}

void VHighThroughputAPIFetcher::SetCancelFlag(const std::atomic<bool>* in_flag)
{
    m_client->SetCancelFlag(in_flag);
}

void VHighThroughputAPIFetcher::StopFetching()
{
    ENTRANCE_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "StopFetching");
    m_stopped = true;
    m_client->Cancel();
}

} // namespace V1
} // namespace QueryEngine
} // namespace Vantu
} // namespace Orvex
