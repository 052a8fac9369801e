// The handler that the JSON reader drives over a result page's text: recognises rows and cells,
// publishes the page token, reads the total row count and can keep nested values as JSON text.
#pragma once

#include "DriverSupport/Concurrency/DSPromise.h"
#include "Source/DataEngine/QueryEngine/V1/Fetchers/VPageRowScanner.h"
#include "Source/VantuAPI/CorvantaApi/V3/Common/VJsonNesting.h"
#include "Source/VantuAPI/ThreadpoolFetcher/VFetcherFunctor.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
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
    // A null promise stores the page token in the cache. The offsets of the first and of the
    // latest row met go to the two outputs (NO_OFFSET when none was met).
    VStreamingParser(VPageTokenPromise* in_pageTokenPromise,
                     VRestResponseCache* in_cache,
                     std::size_t& out_firstRowStart,
                     std::size_t& out_lastRowStart);
    // Ended inside the document: the incomplete row is dropped, to be parsed again. The rows
    // committed go to the reader: those of a whole-page pass at once, those of streaming passes
    // once a batch of them is there (the last ones when the page is done).
    ~VStreamingParser();

    VStreamingParser(const VStreamingParser&) = delete;
    VStreamingParser& operator=(const VStreamingParser&) = delete;

    static const std::size_t NO_OFFSET = static_cast<std::size_t>(-1);
    // The rows that a whole-page pass hands to the reader at a time.
    static const std::size_t WHOLE_PAGE_BATCH_ROWS = 4096;

    // Rows of the common shape are taken by a row scanner between the JSON reader's rows; with
    // in_scanRows false the reader takes every row (the same rows, cells and errors).

    // One pass over the cache's whole text; the rows committed in it are cut from the text.
    // True when the pass met a row.
    static bool RunPass(VRestResponseCache& io_cache,
                        VPageTokenPromise* in_pageTokenPromise,
                        bool in_scanRows = true);
    // One pass over a whole page that is not kept (the first page of a query's answer). Its
    // rows go to the reader every WHOLE_PAGE_BATCH_ROWS, so that they can be read while the rest
    // is parsed; a stop flag that is set ends the pass at the next batch, without the rows after
    // it. The page token goes to the promise when there is one. True when the parse reached the
    // end of the page.
    static bool ParseWholePage(VRestResponseCache& io_cache,
                               const std::string& in_text,
                               VPageTokenPromise* in_pageTokenPromise = nullptr,
                               const std::atomic<bool>* in_stop = nullptr,
                               bool in_scanRows = true);
    // The same over in_size bytes of text with a 0 byte after them, read where they lie.
    static bool ParseWholePage(VRestResponseCache& io_cache,
                               const char* in_text,
                               std::size_t in_size,
                               VPageTokenPromise* in_pageTokenPromise = nullptr,
                               const std::atomic<bool>* in_stop = nullptr,
                               bool in_scanRows = true);
    // Where a page read chunk by chunk stands (see StreamChunk): once a pass has met its rows,
    // the next pass waits for in_passBytes of text more, so that the text before the rows, which
    // every pass reads again, is read once per that many bytes instead of once per chunk. It
    // waits at least for as much text as the last pass left, which the next one reads again:
    // a row far longer than that many bytes is read a few times over, not once per that many.
    class Stream
    {
    public:
        explicit Stream(std::size_t in_passBytes = PASS_BYTES) : m_passBytes(in_passBytes) {}

        void Reset()
        {
            m_passedSize = 0;
            m_inRows = false;
            m_readBytes = 0;
        }

        // The bytes of text that the passes since the last Reset read in all.
        std::uint64_t GetReadBytes() const { return m_readBytes; }

    private:
        friend class VStreamingParser;
        std::size_t m_passBytes;
        // The text's size after the last pass, and whether a pass has met a row.
        std::size_t m_passedSize = 0;
        bool m_inRows = false;
        std::uint64_t m_readBytes = 0;
    };
    // The text a stream gathers between passes once its rows have begun.
    static const std::size_t PASS_BYTES = 256 << 10;

    // Appends the chunk and runs a pass (with a stream, when it is due); a cache already done
    // only keeps the bytes.
    static void StreamChunk(VRestResponseCache& io_cache,
                            VPageTokenPromise* in_pageTokenPromise,
                            const char* in_data,
                            std::size_t in_length,
                            bool in_scanRows = true,
                            Stream* io_stream = nullptr);
    // After the stream's last chunk: runs the pass it held back, if any.
    static void EndStream(VRestResponseCache& io_cache,
                          VPageTokenPromise* in_pageTokenPromise,
                          Stream& io_stream,
                          bool in_scanRows = true);

    bool Null();
    bool Bool(bool) { return Scalar(); }
    bool Int(int) { return Scalar(); }
    bool Uint(unsigned) { return Scalar(); }
    bool Int64(std::int64_t) { return Scalar(); }
    bool Uint64(std::uint64_t) { return Scalar(); }
    bool Double(double) { return Scalar(); }
    bool RawNumber(const char*, unsigned, bool) { return Scalar(); }
    bool String(const char* in_text, unsigned in_length, bool in_copy);
    bool Key(const char* in_text, unsigned in_length, bool in_copy);
    bool StartObject();
    bool EndObject(unsigned in_members);
    bool StartArray();
    bool EndArray(unsigned in_elements);

    // The stream the reader runs over: its cursor, its start and its end (a 0 byte); with
    // in_scanRows, the row scanner moves the cursor past the rows it takes.
    void SetPositionSource(const char** in_cursor, const char* in_start, const char* in_end, bool in_scanRows)
    {
        m_cursor = in_cursor;
        m_start = in_start;
        m_end = in_end;
        m_scanRows = in_scanRows;
    }

private:
    // A level beyond the deepest an answer may have ends the pass: the reader would go one call
    // deeper for each; the whole answer's parse then fails with its error.
    bool TooDeep() const
    {
        return static_cast<std::size_t>(m_depth) >= CorvantaApi::V3::VJsonNesting::MAX_DEPTH;
    }

    enum ValueKind
    {
        SCALAR_VALUE,
        OBJECT_VALUE,
        ARRAY_VALUE
    };

    // The rows are the root's "rows" array of objects, each with an array of cells "f": a value
    // that breaks this raises an error instead of a row lost without a word.
    void CheckRowsShape(ValueKind in_kind);
    // Raises the error of an object or an array as the value of a column of a scalar type.
    void CheckNestedValue() const;
    // A number or a boolean: none belongs to a row.
    bool Scalar();

    void StartJsonObject(bool in_isArray);
    void EndJsonObject();
    void AddCell(const char* in_text, std::uint32_t in_length);
    // Hands the batch's rows to the reader, with room for a next batch like it, and takes the
    // column readers again for the next batch; false when the pass is to stop.
    bool EndBatch();
    // After a row object, takes the rows of the common shape that follow it, as the reader's
    // events for them would, and moves the cursor past them; false when the pass is to stop.
    // With in_first, where the rows' array has just opened: from its first row on, the cursor
    // then left where the reader takes the next value as after a comma (false where the text
    // after the rows taken is not a comma and a value nor the array's end, which the reader
    // would refuse).
    bool ScanRows(bool in_first = false);
    // The row the scanner has just taken from in_at (with in_first as it was given), where
    // ScanRows runs (a row is due, outside any cell), as its events (StartObject, the "f" key,
    // StartArray, its cells and EndArray) would take it; false when the pass is to stop.
    bool TakeScannedRow(const char* in_at, bool in_first);

    VPageTokenPromise* m_pageTokenPromise;
    VRestResponseCache* m_cache;
    std::string m_jsonText;
    int m_jsonNesting;
    int m_depth;
    int m_jsonStartDepth;
    int m_column;
    // The cells of the row where the cell under way began.
    int m_cellColumn;
    std::size_t& m_firstRowStart;
    std::size_t& m_lastRowStart;
    // Where the latest object at row depth began.
    std::size_t m_objectStart;
    bool m_inJsonValue;
    bool m_rowCellsExpected;
    bool m_pageTokenExpected;
    bool m_totalRowsExpected;
    bool m_cellValueExpected;
    bool m_rowOpen;
    bool m_nestedAsJson;
    // The root's "rows" member is next; its array is under way; the current row has its cells.
    bool m_rowsValueExpected;
    bool m_inRows;
    bool m_rowHasCells;
    const char** m_cursor;
    const char* m_start;
    const char* m_end;
    bool m_scanRows;
    VPageRowScanner m_scanner;
    // A whole-page pass: the rows of a batch (0: the pass is one segment), the rows committed in
    // the batch under way and the offset where it began, and the stop flag.
    std::size_t m_batchRows;
    std::size_t m_rowsInBatch;
    std::size_t m_batchStart;
    const std::atomic<bool>* m_stop;
};

} // namespace V1
} // namespace QueryEngine
} // namespace Vantu
} // namespace Orvex
