// The task of one tables.list page of a dataset; the page travels as its response.
#pragma once

#include "Source/DataEngine/MetadataEngine/V1/Fetchers/VPageTokenFunctor.h"
#include "Source/DataEngine/MetadataEngine/V1/Tasks/VListPageTask.h"
#include "Support/AutoPtr.h"
#include "Source/VantuAPI/CorvantaApi/V3/Tables/VTablesListRequest.h"
#include "Source/VantuAPI/CorvantaApi/V3/Tables/VTablesListResponse.h"

namespace Orvex {
namespace Vantu {
namespace MetadataEngine {
namespace V1 {

struct VTablesListTraits
{
    typedef CorvantaApi::DatasetReference Key;
    typedef CorvantaApi::V3::VTablesListRequest Request;
    typedef CorvantaApi::V3::VTablesListResponse Response;
    typedef Support::AutoPtr<Response> Result;
    typedef VTablesListPageTokenFunctor Functor;
    struct Context
    {
    };

    static constexpr bool HAS_PAGE_TOKEN = true;
    static constexpr bool NAMES_RUNNING_THREAD = true;
    static constexpr bool LOGS_REFUSED_POST = true;
    static constexpr bool LOGS_STOP = true;
    static constexpr const char* TASK_NAME = "VTablesListTask";
    static constexpr const char* FETCHER_NAME = "VTablesListFetcher";
    static constexpr const char* OPERATION_NAME = "tables.list";
    static constexpr const char* GET_NAME = "GetTablesForProjectDatasetPair";
    static constexpr const char* NO_PAGES_TEXT = "No tables future map.";
    static constexpr const char* NO_PAGES_FOR_KEY_TEXT = "Map has futures, but not for `%s`.";

    static Request* MakeRequest(Support::ILogger* in_logger, const Key& in_dataset, std::uint32_t in_pageSize);
    static std::string NextPageToken(const Response& in_response);
    static Result MakeResult(const Context& in_context, Support::AutoPtr<Response>& io_response);
    static void LogRun(Support::ILogger* in_logger, const Key& in_dataset);
};

typedef VListPageTask<VTablesListTraits> VTablesListTask;

} // namespace V1
} // namespace MetadataEngine
} // namespace Vantu
} // namespace Orvex
