// The handler that the JSON reader drives over a result page's text: recognises rows and cells,
// publishes the page token, reads the total row count and can keep nested values as JSON text.
#pragma once

#include "Concurrency/DSPromise.h"
#include "VantuAPI/ThreadpoolFetcher/VFetcherFunctor.h"

#include <cstddef>
#include <string>

namespace Orvex {
namespace Vantu {
namespace QueryEngine {
namespace V1 {

class VRestResponseCache;

typedef DriverSupport::DSPromise<std::string, VFetcherFunctor> VPageTokenPromise;

class VStreamingParser
{
public:
    // A null promise stores the page token in the cache.
    VStreamingParser(VPageTokenPromise* in_pageTokenPromise,
                     VRestResponseCache* in_cache,
                     char*& out_firstRowStart,
                     char*& out_lastRowStart);
    // Ended inside the document: the incomplete row is dropped, to be parsed again.
    ~VStreamingParser();

    VStreamingParser(const VStreamingParser&) = delete;
    VStreamingParser& operator=(const VStreamingParser&) = delete;

    // One pass over the cache's whole text; the rows committed in it are cut from the text.
    static void RunPass(VRestResponseCache& io_cache, VPageTokenPromise* in_pageTokenPromise);
    // Appends the chunk and runs a pass; a cache already done only keeps the bytes.
    static void StreamChunk(VRestResponseCache& io_cache,
                            VPageTokenPromise* in_pageTokenPromise,
                            const char* in_data,
                            std::size_t in_length);

    bool Null();
    bool Bool(bool) { return true; }
    bool Int(int) { return true; }
    bool Uint(unsigned) { return true; }
    bool Int64(std::int64_t) { return true; }
    bool Uint64(std::uint64_t) { return true; }
    bool Double(double) { return true; }
    bool RawNumber(const char*, unsigned, bool) { return true; }
    bool String(const char* in_text, unsigned in_length, bool in_copy);
    bool Key(const char* in_text, unsigned in_length, bool in_copy);
    bool StartObject();
    bool EndObject(unsigned in_members);
    bool StartArray();
    bool EndArray(unsigned in_elements);

    // The start of the scratch text the reader runs over; key positions are taken against it.
    void SetBufferStart(char* in_start) { m_bufferStart = in_start; }

private:
    void StartJsonObject(bool in_isArray);
    void EndJsonObject();
    void AddCell(std::string* in_cell);

    VPageTokenPromise* m_pageTokenPromise;
    VRestResponseCache* m_cache;
    std::string m_jsonText;
    int m_jsonNesting;
    int m_depth;
    int m_jsonStartDepth;
    int m_column;
    char*& m_firstRowStart;
    char*& m_lastRowStart;
    bool m_inJsonValue;
    bool m_rowCellsExpected;
    bool m_pageTokenExpected;
    bool m_totalRowsExpected;
    bool m_cellValueExpected;
    bool m_rowOpen;
    bool m_nestedAsJson;
    unsigned m_columnCount;
    char* m_bufferStart;
};

} // namespace V1
} // namespace QueryEngine
} // namespace Vantu
} // namespace Orvex
