// The task of one tables.get request: one table resource, no page token; it travels as its response.
#pragma once

#include "Source/DataEngine/MetadataEngine/V1/Fetchers/VPageTokenFunctor.h"
#include "Source/DataEngine/MetadataEngine/V1/Tasks/VListPageTask.h"
#include "Support/AutoPtr.h"
#include "Source/VantuAPI/CorvantaApi/V3/Tables/VTablesGetRequest.h"
#include "Source/VantuAPI/CorvantaApi/V3/Tables/VTablesGetResponse.h"

namespace Orvex {
namespace Vantu {
namespace MetadataEngine {
namespace V1 {

struct VTablesGetTraits
{
    typedef CorvantaApi::TableReference Key;
    typedef CorvantaApi::V3::VTablesGetRequest Request;
    typedef CorvantaApi::V3::VTablesGetResponse Response;
    typedef Support::AutoPtr<Response> Result;
    // Never called: a table has no page token.
    typedef VPageTokenFunctor<Key> Functor;
    struct Context
    {
    };

    static constexpr bool HAS_PAGE_TOKEN = false;
    static constexpr bool NAMES_RUNNING_THREAD = false;
    static constexpr bool LOGS_REFUSED_POST = false;
    static constexpr bool LOGS_STOP = false;
    static constexpr const char* TASK_NAME = "VTablesGetTask";
    static constexpr const char* FETCHER_NAME = "VTableColumnsFetcher";
    static constexpr const char* OPERATION_NAME = "tables.get";
    static constexpr const char* GET_NAME = "GetColumnsForTable";
    static constexpr const char* NO_PAGES_TEXT = nullptr;
    static constexpr const char* NO_PAGES_FOR_KEY_TEXT = nullptr;

    static Request* MakeRequest(Support::ILogger* in_logger, const Key& in_table, std::uint32_t in_pageSize);
    static Result MakeResult(const Context& in_context, Support::AutoPtr<Response>& io_response);
    static void LogRun(Support::ILogger* in_logger, const Key& in_table);
};

typedef VListPageTask<VTablesGetTraits> VTablesGetTask;

} // namespace V1
} // namespace MetadataEngine
} // namespace Vantu
} // namespace Orvex
