#include "VHighThroughputAPIResponseCache.h"

#include "Support/ILogger.h"
#include "VantuAPI/HighThroughputAPI/V2/VReadOptions.h"

namespace Orvex {
namespace Vantu {
namespace QueryEngine {
namespace V1 {

namespace {
const char* const LOG_NAMESPACE = "Orvex::Vantu::QueryEngine::V1";
const char* const LOG_CLASS = "VHighThroughputAPIResponseCache";
} // namespace

VHighThroughputAPIResponseCache::VHighThroughputAPIResponseCache(
    Support::ILogger* in_log,
    const std::vector<_CVCellMetadata>& in_columns,
    std::shared_ptr<HighThroughputAPI::V2::VReadOptions> in_readOptions) :
    m_blockData(nullptr),
    m_blockSize(0),
    m_blockRowCount(0),
    m_rowsRead(0),
    m_log(in_log),
    m_columns(in_columns),
    m_readOptions(std::move(in_readOptions))
{
    ENTRANCE_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "VHighThroughputAPIResponseCache");
}

VHighThroughputAPIResponseCache::~VHighThroughputAPIResponseCache() = default;

void VHighThroughputAPIResponseCache::ResetBlock()
{
    m_blockData = nullptr;
    m_blockSize = 0;
    m_blockRowCount = 0;
}

} // namespace V1
} // namespace QueryEngine
} // namespace Vantu
} // namespace Orvex
