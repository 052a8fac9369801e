// Delivers the rows of a finished job page by page: starts from the first page of the query's
// answer and keeps a chain of page requests running ahead on its own thread pool.
#pragma once

#include "DriverSupport/Concurrency/DSFuture.h"
#include "Source/DataEngine/QueryEngine/V1/Fetchers/IVQueryResultsFetcher.h"
#include "Source/DataEngine/QueryEngine/V1/Fetchers/IVRowBlockFetcher.h"
#include "Source/DataEngine/QueryEngine/V1/Fetchers/VCellInParts.h"
#include "Source/DataEngine/QueryEngine/V1/Fetchers/VDoubleTextsAhead.h"
#include "Source/DataEngine/QueryEngine/V1/Fetchers/VRestResponseCache.h"
#include "Source/DataEngine/QueryEngine/V1/Fetchers/VStreamingParser.h"
#include "Source/DataEngine/QueryEngine/V1/Utils/CVCellMetadata.h"
#include "Support/ConditionVariable.h"
#include "Support/CriticalSection.h"
#include "Support/ErrorException.h"
#include "Source/Utils/CellValues/VCellTextDecoder.h"
#include "Source/Utils/CellValues/VNestedValueRenderer.h"
#include "Source/VantuAPI/ThreadpoolFetcher/VFetcherFunctor.h"
#include "Source/VantuAPI/ThreadpoolFetcher/VThreadpoolFetcher.h"

#include <cstdint>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace Orvex {
namespace Vantu {
struct VantuSettings;
class VantuExecutionContext;
namespace QueryEngine {
namespace V1 {

class VWholePageParser;

// Final: the first page's parse may call back its virtual functions before its constructor has
// returned.
class VParallelFetcher final : public IVQueryResultsFetcher,
                               public VThreadpoolFetcher,
                               public IVRowBlockFetcher
{
public:
    // Starts the fetcher: when it returns, the first page of the answer is being parsed on a
    // thread of its own, or the first page asked for is fetched or failed.
    VParallelFetcher(Support::ILogger* in_logger,
                     std::shared_ptr<CorvantaApi::V3::VClientManager> in_clientManager,
                     const VantuSettings& in_settings,
                     VantuExecutionContext& in_context,
                     const std::vector<_CVCellMetadata>& in_cellMetadata);
    // Stops a fetcher its owner left running, so no worker outlives it.
    ~VParallelFetcher() override;

    bool MoveToNextRow() override;
    bool RetrieveDataFromCell(std::uint16_t in_column,
                              Support::SqlData* io_data,
                              std::int32_t in_offset,
                              std::int32_t in_maxSize) override;
    void StopFetching() override;
    std::uint32_t MoveToRowBlock(std::uint32_t in_rows, std::uint32_t in_lanes) override;
    bool RetrieveBlockCell(std::uint32_t in_lane,
                           std::uint32_t in_row,
                           std::uint16_t in_column,
                           Support::SqlData* io_data,
                           std::int32_t in_offset,
                           std::int32_t in_maxSize) override;
    bool RetrieveBlockColumn(std::uint32_t in_lane,
                             std::uint32_t in_row,
                             std::uint32_t in_rows,
                             std::uint16_t in_column,
                             Support::SqlRunCell* out_cells) override;
    bool RetrieveCurrentCell(std::uint16_t in_column, Support::SqlRunCell& out_cell) override;
    void SetTextTarget(std::uint16_t in_column, bool in_textOnly) override;
    void Start() override;
    void Stop() override;
    void PostTaskFromFunctor(IVFunctor& in_functor) override;

    // The most pages posted and not yet taken by the reader: one per worker and one more, and no
    // more than the pages of READ_AHEAD_BYTES, a page counted as the largest seen so far (before
    // the reader has passed one that a task fetched, as the rows of the first page take). Past the
    // bytes, one more page goes ahead while the room of a page the reader has passed waits for
    // reuse and is nearly as large as the largest page: no room is made or grown for it.
    std::size_t GetReadAheadLimit() const;

    // The bytes of the pages posted ahead of the reader, at most (see GetReadAheadLimit).
    static constexpr std::size_t READ_AHEAD_BYTES = 32 << 20;

    // Posts the request of one page; an empty token asks for the first page.
    void PostFetchTask(std::string in_pageToken);

    // The cell text of the current row (none for NULL or without a row).
    std::optional<std::string_view> GetCellText(std::uint16_t in_column) const
    {
        return m_currentPage ? m_currentPage->GetCellData(in_column) : std::nullopt;
    }

private:
    bool MoveToNextRowOrFail();
    // Waits until the page's future is ready; a cancel of the statement ends the wait, with HY008
    // when in_raise.
    void WaitForPage(DriverSupport::DSFuture<std::shared_ptr<VRestResponseCache>>& io_future, bool in_raise);
    // How often a wait for a page looks at the statement's cancel flag.
    static const unsigned int CANCEL_CHECK_MS = 20;
    // How a column's cells are set out for runs: a character column's as their text, unless the
    // decoder rewrites it (then none), any other's as the value the decoder sets out.
    enum CellRoad : unsigned char
    {
        CELL_NONE,
        CELL_TEXT,
        CELL_VALUE
    };
    static CellRoad RoadOf(const _CVCellMetadata& in_cell);
    // Sets out the column's cell of a row of the current page (see RetrieveBlockColumn) on the
    // column's road; inline in each of its two loops.
    __attribute__((always_inline)) inline void SetOutCell(const _CVCellMetadata& in_cell,
                    CellRoad in_road,
                    const std::optional<std::string_view>& in_value,
                    const std::uint64_t* in_words,
                    Support::SqlRunCell& out_cell) const;
    // RetrieveCurrentCell's roads, out of line, each with its own saved registers: the page's
    // cell; for a FLOAT64 column read only as text (its texts io_texts), the text held for the
    // row, else the page's cell.
    __attribute__((noinline)) bool RetrievePageCell(std::uint16_t in_column, CellRoad in_road,
        Support::SqlRunCell& out_cell);
    __attribute__((noinline)) bool RetrieveTextCell(std::uint16_t in_column, VDoubleTextsAhead& io_texts,
        Support::SqlRunCell& out_cell);
    __attribute__((noinline)) bool RetrieveTextCellOfPage(std::uint16_t in_column, VDoubleTextsAhead& io_texts,
        Support::SqlRunCell& out_cell);
    // Writes the texts of a column read only as text ahead from the current row, and gives its
    // cell (set out with a value) the one of its own; where the column's rows are to be read one
    // by one instead, its reads pass by its texts up to the last of those rows.
    void WriteTextsAhead(std::uint16_t in_column, VDoubleTextsAhead& io_texts, Support::SqlRunCell& io_cell);
    // Drops the texts written ahead (the rows they are of are gone) and the reads counted.
    void ClearTextsAhead();
    // Sets out the column's cells of in_rows block rows from in_row, each by
    // in_setOut(text, words, cell) as GetCellData gives them, the runs walked once.
    template <typename SetOut>
    void SetOutBlockColumn(std::uint32_t in_row,
                           std::uint32_t in_rows,
                           std::uint16_t in_column,
                           Support::SqlRunCell* out_cells,
                           const SetOut& in_setOut) const;
    // The cell of a row of the current page; in_rowNumber and io_part follow a character or
    // binary cell read in parts.
    bool RetrieveCell(const VRestResponseCache::RowView& in_row,
                      std::int64_t in_rowNumber,
                      VCellInParts& io_part,
                      std::uint16_t in_column,
                      Support::SqlData* io_data,
                      std::int32_t in_offset,
                      std::int32_t in_maxSize) const;
    // Waits for the end of the first page's parse, if it is still there; an error other than an
    // ErrorException that ended it is raised now, after the page's rows, and by every later move.
    void EndFirstPageParse();
    // Parses the first page in parts at once, cut where in_cuts say (see FirstPageCuts), each
    // where it lies in the text, which the parts then hold; false, with the text and the token
    // left as they were, when the rows at the cuts leave no room to end and begin the parts.
    bool StartFirstPageParts(std::string& io_text,
                             const std::vector<std::size_t>& in_cuts,
                             std::unique_ptr<VPageTokenPromise>& io_token);
    // Moves to the first row of the first page's next part that has one, its parse then being the
    // current one; false when no part is left.
    bool MoveToFirstPagePartRow();
    // Stops the parses of the parts not yet reached and drops them.
    void EndFirstPageParts();
    // Hands the current page's cache to the recycled ones, or drops it, and leaves no current page.
    void RecycleCurrentPage();
    // Raises the error a followed current page was closed with, if any.
    void ThrowPageFailure() const;
    // Ends the result with in_failure (taken), raised by every later move.
    void EndResult(Support::ErrorException* in_failure);

    // The malformed-page error of a row of in_cells cells, which are not one per column.
    Support::ErrorException RowWidthError(std::uint32_t in_cells) const;
    // Keeps the largest result row count ("totalRows") that the current page gave.
    void NoteTotalRows();
    // Posts the page that the read-ahead limit held back, if any.
    void PostDeferredPage();
    // GetReadAheadLimit, under m_pageFuturesLock.
    std::size_t ReadAheadPages() const;
    // Whether one more page may be posted now (see GetReadAheadLimit), under m_pageFuturesLock.
    bool MayPostAhead() const;
    // A cell of a character column, its text converted when it is not its value as it is; the
    // converted text is made once for the parts of a cell, and held by io_part.
    bool RetrieveCharacterCell(std::uint16_t in_column,
                               const _CVCellMetadata& in_cell,
                               std::string_view in_text,
                               std::int64_t in_rowNumber,
                               VCellInParts& io_part,
                               Support::SqlData* io_data,
                               std::int32_t in_offset,
                               std::int32_t in_maxSize) const;
    // Drops the value made for a cell that one read from its start gave whole.
    static void DropWholeValue(VCellInParts& io_part, std::int32_t in_offset, bool in_more);
    // The character value of a cell of a character column.
    std::string CharacterValue(std::uint16_t in_column, const _CVCellMetadata& in_cell, const std::string& in_text) const;
    // The schema text of a result column (see VNestedValueRenderer::Render); empty when the job
    // has no such column.
    std::string SchemaText(std::uint16_t in_column) const;

    std::string& m_firstPage;
    // Reads the cells' values; the page parses read those of typed cells ahead through it.
    VCellTextDecoder m_decoder;
    VNestedValueRenderer m_renderer;
    VantuExecutionContext& m_context;
    Support::CriticalSection m_stopLock;
    Support::CriticalSection m_postLock;
    std::int64_t m_rowCount;
    // The result's row count as its pages give it, 0 until one does.
    std::int64_t m_totalRows;
    VFetcherFunctor m_functor;
    std::list<DriverSupport::DSFuture<std::shared_ptr<VRestResponseCache>>> m_pageFutures;
    mutable Support::CriticalSection m_pageFuturesLock;
    // The lock of the first page's token promise; it outlives the token futures.
    Support::ConditionVariable m_firstTokenCondition;
    std::list<DriverSupport::DSFuture<std::string>> m_tokenFutures;
    Support::CriticalSection m_tokenFuturesLock;
    std::shared_ptr<VRestResponseCache> m_currentPage;
    // Whether the current page is a later part of the first page.
    bool m_currentPageIsPart = false;
    // Whether the current page is the first page or one of its parts.
    bool m_currentPageIsFirst = false;
    std::list<std::shared_ptr<VRestResponseCache>> m_recycledPages;
    Support::CriticalSection m_recycledPagesLock;
    const std::vector<_CVCellMetadata>& m_cellMetadata;
    // Each column's RoadOf, taken once, and the texts written ahead for its current cell's reads
    // where it is a FLOAT64 column read only as text now (else null) with the first row they are
    // read for (the rows before are read one by one), side by side: a read of the current cell
    // finds them at once.
    struct ColumnRoad
    {
        CellRoad m_road;
        VDoubleTextsAhead* m_texts;
        std::int64_t m_textsFrom;
    };
    std::vector<ColumnRoad> m_cellRoads;
    // For each FLOAT64 column once read only as text (null for the others), its texts.
    std::vector<std::unique_ptr<VDoubleTextsAhead>> m_textsAhead;
    const VantuSettings& m_settings;
    // The request values, kept here because every task refers to them.
    std::string m_projectId;
    std::string m_jobId;
    std::string m_location;
    // The error of a failed page, raised again by every later move.
    std::unique_ptr<Support::ErrorException> m_failure;
    // Pages posted and not yet taken by the reader, at most, whatever their bytes; the token of
    // the page that would pass the limit (GetReadAheadLimit) waits in m_deferredToken (guarded by
    // m_pageFuturesLock) until the reader takes a page.
    const std::size_t m_readAheadLimit;
    // The bytes of the largest page so far, or while m_pageBytesEstimated those the first page's
    // rows take, until the reader has passed a page that a task fetched (both guarded by
    // m_pageFuturesLock).
    std::size_t m_pageBytes = 0;
    bool m_pageBytesEstimated = false;
    std::string m_deferredToken;
    bool m_hasDeferredToken;
    // Hashes of the page tokens asked for (guarded by m_postLock): one that comes again would give
    // rows already read.
    std::unordered_set<std::size_t> m_followedTokens;
    // Where the cell of the current row read in parts stands.
    VCellInParts m_textPart;
    // The rows of the last block (runs, and the block row each starts at), the number of its
    // first row, and where the character cell of each lane and column read in parts stands (lane
    // by lane).
    std::vector<VRestResponseCache::RowRun> m_blockRuns;
    std::vector<std::uint32_t> m_blockRunStarts;
    std::uint32_t m_blockRows = 0;
    std::int64_t m_blockFirstRow;
    std::uint32_t m_blockLanes = 0;
    std::vector<std::unique_ptr<VCellInParts>> m_blockParts;
    // The parts of the first page after the current one when it is parsed in parts, each with the
    // parse of its own cache, in their order.
    struct FirstPagePart
    {
        std::shared_ptr<VRestResponseCache> m_cache;
        std::unique_ptr<VWholePageParser> m_parser;
    };
    std::list<FirstPagePart> m_firstPageParts;
    // The parse of the answer's first page (or of its current part), the current page, until the
    // reader has passed it (or for good when an error other than an ErrorException ended it).
    // Last, so that it ends first.
    std::unique_ptr<VWholePageParser> m_firstPageParser;
};

} // namespace V1
} // namespace QueryEngine
} // namespace Vantu
} // namespace Orvex
