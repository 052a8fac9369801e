// The task of one routines.list page of a dataset. The page travels as its routines, made on the
// worker: the procedures rows, or (procedure-columns form) each routine's argument rows.
#pragma once

#include "Source/DataEngine/MetadataEngine/V1/Fetchers/VPageTokenFunctor.h"
#include "Source/DataEngine/MetadataEngine/V1/Tasks/VListPageTask.h"
#include "Source/DataEngine/MetadataEngine/V1/VRoutineIdentifier.h"
#include "Support/AutoPtr.h"
#include "Source/Utils/ColumnHelper/VColumnHelper.h"
#include "Source/VantuAPI/CorvantaApi/V3/Routines/VRoutinesListRequest.h"
#include "Source/VantuAPI/CorvantaApi/V3/Routines/VRoutinesListResponse.h"

#include <vector>

namespace Orvex {
namespace Vantu {
namespace MetadataEngine {
namespace V1 {

struct VRoutinesListTraits
{
    typedef CorvantaApi::DatasetReference Key;
    typedef CorvantaApi::V3::VRoutinesListRequest Request;
    typedef CorvantaApi::V3::VRoutinesListResponse Response;
    typedef std::vector<VRoutineIdentifier> Result;
    typedef VTablesListPageTokenFunctor Functor;
    // What the fetcher fixes for every page: the routine-name filter (UTF-8, empty: none), the form and
    // the helper that makes the procedure-column rows.
    struct Context
    {
        std::string m_routineFilter;
        bool m_procedureColumns;
        VColumnHelper m_columnHelper;
    };

    static constexpr bool HAS_PAGE_TOKEN = true;
    static constexpr bool NAMES_RUNNING_THREAD = true;
    static constexpr bool LOGS_REFUSED_POST = true;
    static constexpr bool LOGS_STOP = true;
    static constexpr const char* TASK_NAME = "VRoutinesListTask";
    static constexpr const char* FETCHER_NAME = "VRoutinesListFetcher";
    static constexpr const char* OPERATION_NAME = "routines.list";
    static constexpr const char* GET_NAME = "GetRoutinesForProjectDatasetPair";
    static constexpr const char* NO_PAGES_TEXT = "No routines future map.";
    static constexpr const char* NO_PAGES_FOR_KEY_TEXT = "Map has futures, but not for `%s`.";

    static Request* MakeRequest(Support::ILogger* in_logger, const Key& in_dataset, std::uint32_t in_pageSize);
    static std::string NextPageToken(const Response& in_response);
    // The routines with a reference that pass the filter, in the page's order.
    static Result MakeResult(const Context& in_context, Support::AutoPtr<Response>& io_response);
    static void LogRun(Support::ILogger* in_logger, const Key& in_dataset);
};

typedef VListPageTask<VRoutinesListTraits> VRoutinesListTask;

} // namespace V1
} // namespace MetadataEngine
} // namespace Vantu
} // namespace Orvex
