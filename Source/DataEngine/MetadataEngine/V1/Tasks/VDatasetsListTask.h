// The task of one datasets.list page of a project; the page travels as its response.
#pragma once

#include "Source/DataEngine/MetadataEngine/V1/Fetchers/VPageTokenFunctor.h"
#include "Source/DataEngine/MetadataEngine/V1/Tasks/VListPageTask.h"
#include "Support/AutoPtr.h"
#include "Source/VantuAPI/CorvantaApi/V3/Datasets/VDatasetsListRequest.h"
#include "Source/VantuAPI/CorvantaApi/V3/Datasets/VDatasetsListResponse.h"

namespace Orvex {
namespace Vantu {
namespace MetadataEngine {
namespace V1 {

struct VDatasetsListTraits
{
    typedef std::string Key;
    typedef CorvantaApi::V3::VDatasetsListRequest Request;
    typedef CorvantaApi::V3::VDatasetsListResponse Response;
    typedef Support::AutoPtr<Response> Result;
    typedef VDatasetsListPageTokenFunctor Functor;
    struct Context
    {
    };

    static constexpr bool HAS_PAGE_TOKEN = true;
    static constexpr bool NAMES_RUNNING_THREAD = false;
    static constexpr bool LOGS_REFUSED_POST = true;
    static constexpr bool LOGS_STOP = false;
    static constexpr const char* TASK_NAME = "VDatasetsListTask";
    static constexpr const char* FETCHER_NAME = "VDatasetsListFetcher";
    static constexpr const char* OPERATION_NAME = "datasets.list";
    static constexpr const char* GET_NAME = "GetDatasetsForProject";
    static constexpr const char* NO_PAGES_TEXT = "No entries in the datasets map.";
    static constexpr const char* NO_PAGES_FOR_KEY_TEXT = "No project (%s) in map of datasets.";

    static Request* MakeRequest(Support::ILogger* in_logger, const Key& in_projectId, std::uint32_t in_pageSize);
    static std::string NextPageToken(const Response& in_response);
    static Result MakeResult(const Context& in_context, Support::AutoPtr<Response>& io_response);
    static void LogRun(Support::ILogger* in_logger, const Key& in_projectId);
};

typedef VListPageTask<VDatasetsListTraits> VDatasetsListTask;

} // namespace V1
} // namespace MetadataEngine
} // namespace Vantu
} // namespace Orvex
