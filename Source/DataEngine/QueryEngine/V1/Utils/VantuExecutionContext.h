// The state of one statement while it is prepared and executed: the statement text, the settings
// that shape its requests, its job record and the current job, the parameter types and bound
// values, the cancel and dry-run flags and the first result page.
#pragma once

#include "Source/DataEngine/QueryEngine/V1/Job.h"
#include "Source/Utils/VCVDatatype.h"
#include "Source/Utils/VJobCreationModeType.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Orvex {
namespace Vantu {

struct VantuSettings;
namespace CorvantaApi {
namespace V3 {
class VDatasetReference;
}
} // namespace CorvantaApi

// One bound parameter value; a null value is SQL NULL.
struct CorvantaParameter
{
    VCVDatatype type;
    std::unique_ptr<std::string> value;
};

class VantuExecutionContext
{
public:
    VantuExecutionContext(std::string in_query, const VantuSettings& in_settings);
    ~VantuExecutionContext();

    VantuExecutionContext(const VantuExecutionContext&) = delete;
    VantuExecutionContext& operator=(const VantuExecutionContext&) = delete;

    // Whether the current job (or the own job when none is current) writes its rows into a
    // temporary table of the large-results dataset.
    bool ExecuteAsLargeResults() const;

    std::string m_query;
    Job* m_currentJob;
    const VantuSettings& m_settings;
    std::weak_ptr<CorvantaApi::V3::VDatasetReference> m_defaultDataset;
    bool m_isParameterized;
    std::atomic<bool> m_isCancelled;
    Job m_job;
    Job* m_currentChildJob;
    const std::string& m_kmsKeyName;
    const std::string& m_largeResultsDatasetId;
    std::uint32_t m_largeResultsTableExpiration;
    std::uint16_t m_numParams;
    bool m_isDryRun;
    std::vector<VCVDatatype> m_parameterTypes;
    std::vector<CorvantaParameter> m_parameters;
    const std::map<std::string, std::string>& m_queryProperties;
    std::uint32_t m_timeoutMs;
    std::uint32_t m_rowsPerBlock;
    std::string m_destinationTableId;
    bool m_enableTimestampPicos;
    bool m_useLegacySql;
    bool m_useQueryCache;
    // The text of the first page of the answer; the fetcher that starts from it takes it over at
    // once and parses it in place.
    std::string m_firstPage;
    // Where rows of the first page's text stand, when its parse found them (see
    // VHTTPResponse::TakeRowMarks); set with the text, taken over with it.
    std::vector<std::size_t> m_firstPageRowMarks;
    VJobCreationModeType m_jobCreationMode;
    const VantuSettings& m_connectionSettings;
};

// Whether the settings put the connection in large-results mode.
bool IsLargeResultsMode(const VantuSettings& in_settings);

} // namespace Vantu
} // namespace Orvex
