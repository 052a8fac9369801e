#include "Source/DataEngine/QueryEngine/V1/Fetchers/VWholePageParser.h"

#include "Source/DataEngine/QueryEngine/V1/Fetchers/VRestResponseCache.h"
#include "Support/AsyncSignalBlock.h"

#include <utility>

namespace Orvex {
namespace Vantu {
namespace QueryEngine {
namespace V1 {

VWholePageParser::VWholePageParser(std::shared_ptr<VRestResponseCache> in_cache,
                                   std::string in_text,
                                   std::unique_ptr<VPageTokenPromise> in_pageTokenPromise) :
    m_cache(std::move(in_cache)),
    m_text(std::move(in_text)),
    m_begin(0),
    m_end(0),
    m_complete(false),
    m_pageTokenPromise(std::move(in_pageTokenPromise)),
    m_stop(false)
{
    const Support::AsyncSignalBlock blocked;
    // Started last: the thread uses every member.
    m_thread = std::thread(&VWholePageParser::Run, this);
}

VWholePageParser::VWholePageParser(std::shared_ptr<VRestResponseCache> in_cache,
                                   std::shared_ptr<const std::string> in_source,
                                   std::size_t in_begin,
                                   std::size_t in_end,
                                   std::unique_ptr<VPageTokenPromise> in_pageTokenPromise) :
    m_cache(std::move(in_cache)),
    m_source(std::move(in_source)),
    m_begin(in_begin),
    m_end(in_end),
    m_complete(false),
    m_pageTokenPromise(std::move(in_pageTokenPromise)),
    m_stop(false)
{
    const Support::AsyncSignalBlock blocked;
    m_thread = std::thread(&VWholePageParser::Run, this);
}

VWholePageParser::~VWholePageParser()
{
    Stop();
    Join();
}

void VWholePageParser::Stop()
{
    m_stop.store(true, std::memory_order_relaxed);
}

std::exception_ptr VWholePageParser::Join()
{
    std::lock_guard<std::mutex> lock(m_joinLock);
    if (m_thread.joinable())
    {
        m_thread.join();
    }
    return m_error;
}

void VWholePageParser::Run()
{
    try
    {
        const bool whole = m_source ? VStreamingParser::ParseWholePage(*m_cache, m_source->data() + m_begin,
                                                                         m_end - m_begin, m_pageTokenPromise.get(),
                                                                         &m_stop)
                                    : VStreamingParser::ParseWholePage(*m_cache, m_text, m_pageTokenPromise.get(),
                                                                       &m_stop);
        m_complete = whole && !m_stop.load(std::memory_order_relaxed);
    }
    catch (...)
    {
        m_error = std::current_exception();
    }
    // Parsed, the text is of no more use: its room goes back now (the shared one's with its last
    // parser's).
    std::string().swap(m_text);
    m_source.reset();
    try
    {
        if (m_pageTokenPromise && !m_pageTokenPromise->IsReady())
        {
            // A page without a token is the last: its empty token asks for nothing.
            m_pageTokenPromise->Set(std::string());
        }
    }
    catch (...)
    {
        if (!m_error)
        {
            m_error = std::current_exception();
        }
    }
    m_pageTokenPromise.reset();
    if (!m_cache->IsDone())
    {
        // A parse that stopped, failed or met a text cut short: the reader ends with its rows.
        try
        {
            m_cache->MarkDone();
        }
        catch (...)
        {
            if (!m_error)
            {
                m_error = std::current_exception();
            }
        }
    }
    m_cache.reset();
}

} // namespace V1
} // namespace QueryEngine
} // namespace Vantu
} // namespace Orvex
