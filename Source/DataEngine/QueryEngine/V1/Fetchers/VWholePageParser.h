// Parses a whole result page, whose text it owns, on a thread of its own into a cache that the
// reader follows while the rows come: they are handed over in batches, the page token goes to
// the promise the moment it is read (the empty token when the page has none), and the cache is
// done however the parse ends. The text may also be a stretch of a shared one, read where it
// lies, so that several parsers take their parts of one page at once.
#pragma once

#include "Source/DataEngine/QueryEngine/V1/Fetchers/VStreamingParser.h"

#include <atomic>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace Orvex {
namespace Vantu {
namespace QueryEngine {
namespace V1 {

class VRestResponseCache;

class VWholePageParser
{
public:
    // Starts the parse. The cache is reset with row signalling on; the promise is set from the
    // parsing thread, so its notification must bear being called there.
    VWholePageParser(std::shared_ptr<VRestResponseCache> in_cache,
                     std::string in_text,
                     std::unique_ptr<VPageTokenPromise> in_pageTokenPromise);
    // The text is in_source's bytes from in_begin to in_end, where a 0 byte stands; the source
    // is held until the parse ends. Without a promise, the page's token is not handed on.
    VWholePageParser(std::shared_ptr<VRestResponseCache> in_cache,
                     std::shared_ptr<const std::string> in_source,
                     std::size_t in_begin,
                     std::size_t in_end,
                     std::unique_ptr<VPageTokenPromise> in_pageTokenPromise);
    // Stops and waits for the parse.
    ~VWholePageParser();

    VWholePageParser(const VWholePageParser&) = delete;
    VWholePageParser& operator=(const VWholePageParser&) = delete;

    // Ends a parse still under way at its next batch, without the rows after it.
    void Stop();
    // Waits for the end of the parse, after which it touches nothing; gives the error that ended
    // it, if any (the rows committed before it stay readable).
    std::exception_ptr Join();
    // After Join: whether the whole text parsed, not stopped and without error.
    bool IsComplete() const { return m_complete; }

private:
    void Run();

    std::shared_ptr<VRestResponseCache> m_cache;
    std::string m_text;
    std::shared_ptr<const std::string> m_source;
    std::size_t m_begin;
    std::size_t m_end;
    bool m_complete;
    std::unique_ptr<VPageTokenPromise> m_pageTokenPromise;
    std::atomic<bool> m_stop;
    std::exception_ptr m_error;
    std::mutex m_joinLock;
    std::thread m_thread;
};

} // namespace V1
} // namespace QueryEngine
} // namespace Vantu
} // namespace Orvex
