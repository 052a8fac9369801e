#include "VHighThroughputResponseCacheInitException.h"

namespace Orvex {
namespace VantuApiExceptions {

namespace {
const std::uint32_t NO_COLUMN = 4294967295U;
}

VHighThroughputResponseCacheInitException::VHighThroughputResponseCacheInitException(
    std::string in_className, std::string in_functionName, std::uint32_t in_column, std::string in_reason) :
    VantuApiException(std::move(in_className), std::move(in_functionName)),
    m_column(in_column),
    m_reason(std::move(in_reason))
{
}

VHighThroughputResponseCacheInitException::~VHighThroughputResponseCacheInitException() {}

std::string VHighThroughputResponseCacheInitException::What()
{
    VantuApiException::What();
    m_text << "Failed to initialize response cache for High-Throughput API.";
    if (NO_COLUMN != m_column)
    {
        m_text << " Column " << m_column << ".";
    }
    if (!m_reason.empty())
    {
        m_text << "Reason: " << m_reason;
    }
    return m_text.str();
}

} // namespace VantuApiExceptions
} // namespace Orvex
