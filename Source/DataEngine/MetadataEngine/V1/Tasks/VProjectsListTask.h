// The task of one projects.list page; the page travels as its response.
#pragma once

#include "Source/DataEngine/MetadataEngine/V1/Fetchers/VPageTokenFunctor.h"
#include "Source/DataEngine/MetadataEngine/V1/Tasks/VListPageTask.h"
#include "Support/AutoPtr.h"
#include "Source/VantuAPI/CorvantaApi/V3/Projects/VProjectsListRequest.h"
#include "Source/VantuAPI/CorvantaApi/V3/Projects/VProjectsListResponse.h"

namespace Orvex {
namespace Vantu {
namespace MetadataEngine {
namespace V1 {

struct VProjectsListTraits
{
    typedef VNoKey Key;
    typedef CorvantaApi::V3::VProjectsListRequest Request;
    typedef CorvantaApi::V3::VProjectsListResponse Response;
    typedef Support::AutoPtr<Response> Result;
    typedef VProjectsListPageTokenFunctor Functor;
    struct Context
    {
    };

    static constexpr bool HAS_PAGE_TOKEN = true;
    static constexpr bool NAMES_RUNNING_THREAD = false;
    static constexpr bool LOGS_REFUSED_POST = true;
    static constexpr bool LOGS_STOP = false;
    static constexpr const char* TASK_NAME = "VProjectsListTask";
    static constexpr const char* FETCHER_NAME = "VProjectsListFetcher";
    static constexpr const char* OPERATION_NAME = "projects.list";
    static constexpr const char* GET_NAME = "GetProjects";
    static constexpr const char* NO_PAGES_TEXT = "No entries in the projects list.";
    static constexpr const char* NO_PAGES_FOR_KEY_TEXT = "No entries in the projects list.%s";

    static Request* MakeRequest(Support::ILogger* in_logger, const Key& in_key, std::uint32_t in_pageSize);
    static std::string NextPageToken(const Response& in_response);
    static Result MakeResult(const Context& in_context, Support::AutoPtr<Response>& io_response);
    static void LogRun(Support::ILogger* in_logger, const Key& in_key);
};

typedef VListPageTask<VProjectsListTraits> VProjectsListTask;

} // namespace V1
} // namespace MetadataEngine
} // namespace Vantu
} // namespace Orvex
