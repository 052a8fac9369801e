// The state the page response's write callback needs: the page-token promise with its lock, the
// row cache being filled, where the stream of its text stands, and the error of the latest pass
// that failed.
#pragma once

#include "Source/DataEngine/QueryEngine/V1/Fetchers/VRestResponseCache.h"
#include "Source/DataEngine/QueryEngine/V1/Fetchers/VStreamingParser.h"
#include "Support/ConditionVariable.h"

#include <exception>
#include <memory>

namespace Orvex {
namespace Vantu {
namespace QueryEngine {
namespace V1 {

struct ResponseChunk
{
    Support::ConditionVariable m_condition;
    std::unique_ptr<VPageTokenPromise> m_pageTokenPromise;
    std::shared_ptr<VRestResponseCache> m_cache;
    VStreamingParser::Stream m_stream;
    std::exception_ptr m_passError;
};

} // namespace V1
} // namespace QueryEngine
} // namespace Vantu
} // namespace Orvex
