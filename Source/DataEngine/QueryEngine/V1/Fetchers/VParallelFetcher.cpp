#include "Source/DataEngine/QueryEngine/V1/Fetchers/VParallelFetcher.h"

#include "Source/Core/VDriver.h"
#include "Source/Core/VantuErrorComponents.h"
#include "Source/Core/VantuSettings.h"
#include "DSI/DSIResultSetColumns.h"
#include "DSI/DSITypeUtilities.h"
#include "DSI/IColumn.h"
#include "DSI/OperationCanceledException.h"
#include "Source/DataEngine/QueryEngine/V1/Job.h"
#include "Source/DataEngine/MetadataEngine/V1/VColumnMetadata.h"
#include "Source/DataEngine/QueryEngine/V1/Fetchers/VFetchTask.h"
#include "Source/DataEngine/QueryEngine/V1/Fetchers/VStreamingParser.h"
#include "Source/DataEngine/QueryEngine/V1/Fetchers/VWholePageParser.h"
#include "Source/DataEngine/QueryEngine/V1/Utils/VantuExecutionContext.h"
#include "Support/CriticalSectionLock.h"
#include "Support/ErrorException.h"
#include "Support/ILogger.h"
#include "Support/OrvexAbort.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlRunCell.h"
#include "Source/VantuAPI/CorvantaApi/V3/Common/VHTTPResponse.h"
#include "Source/VantuAPI/CorvantaApi/V3/Common/VJsonSkimmer.h"
#include "Source/VantuAPI/Exceptions/VApiErrorException.h"
#include "Source/VantuAPI/Exceptions/VTaskCancelledException.h"

#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

#include <algorithm>
#include <ctime>
#include <exception>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

using namespace Orvex::Support;

namespace Orvex {
namespace Vantu {
namespace QueryEngine {
namespace V1 {

namespace {
const char* const LOG_NAMESPACE = "Orvex::Vantu::QueryEngine::V1";
const char* const LOG_CLASS = "VParallelFetcher";

// The dialect setting's value of standard SQL.
const std::int32_t STANDARD_SQL = 1;

// A first page with rows marked in its text is parsed in up to this many parts at once.
const std::size_t MAX_FIRST_PAGE_PARTS = 4;

bool IsCharacterType(std::int16_t in_sqlType)
{
    switch (in_sqlType)
    {
        case SQL_CHAR:
        case SQL_VARCHAR:
        case SQL_LONGVARCHAR:
        case SQL_WCHAR:
        case SQL_WVARCHAR:
        case SQL_WLONGVARCHAR:
            return true;
        default:
            return false;
    }
}

bool IsDateOrTimestamp(std::int16_t in_sqlType)
{
    return (SQL_DATE == in_sqlType) || (SQL_TYPE_DATE == in_sqlType) || (SQL_TIMESTAMP == in_sqlType) ||
           (SQL_TYPE_TIMESTAMP == in_sqlType);
}

bool IsJsonSpace(char in_char)
{
    return (' ' == in_char) || ('\n' == in_char) || ('\r' == in_char) || ('\t' == in_char);
}

// Where the text before in_at ends, blanks left out.
std::size_t EndBefore(const std::string& in_text, std::size_t in_at)
{
    while ((in_at > 0) && IsJsonSpace(in_text[in_at - 1]))
    {
        --in_at;
    }
    return in_at;
}

// The starts of the first page's parts, from the marks its answer's parse left (rows, then the
// rows array's closing bracket), and last that bracket; empty when the page is parsed whole.
std::vector<std::size_t> FirstPageCuts(const std::string& in_text, const std::vector<std::size_t>& in_marks)
{
    std::vector<std::size_t> cuts;
    if (in_marks.size() < 3)
    {
        return cuts;
    }
    for (std::size_t i = 1; i < in_marks.size(); ++i)
    {
        if (in_marks[i] <= in_marks[i - 1])
        {
            return cuts;
        }
    }
    const std::size_t end = in_marks.back();
    if ((end >= in_text.size()) || (']' != in_text[end]))
    {
        return cuts;
    }
    // The page token must come before the rows, as the first part reads it: a whole parse that
    // stops at a row that does not parse never reaches a token after them. An escape could spell
    // its name.
    const std::string_view after = std::string_view(in_text).substr(end);
    if ((std::string_view::npos != after.find('\\')) || (std::string_view::npos != after.find("\"pageToken\"")))
    {
        return cuts;
    }
    const std::size_t rowMarks = in_marks.size() - 1;
    const std::size_t parts = std::min(MAX_FIRST_PAGE_PARTS, rowMarks);
    for (std::size_t j = 0; j < parts; ++j)
    {
        const std::size_t at = in_marks[j * rowMarks / parts];
        // A row starts there, after the comma that ends the row before it.
        const std::size_t before = EndBefore(in_text, at);
        if ((0 != j) && ((IsJsonSpace(in_text[at])) || (0 == before) || (',' != in_text[before - 1])))
        {
            cuts.clear();
            return cuts;
        }
        cuts.push_back(at);
    }
    cuts.push_back(end);
    return cuts;
}

// Pages posted ahead of the reader: one per worker and one more, so that every worker has a page
// to fetch while the reader waits for the oldest, and memory stays bounded whatever the result's
// size.
std::size_t ReadAheadLimit()
{
    const std::int32_t threads = VDriver::s_customDriverProperties().at(MAX_THREADS).GetValue().GetInt32Value();
    return static_cast<std::size_t>(threads < 1 ? 1 : threads) + 1;
}

} // namespace

VParallelFetcher::VParallelFetcher(ILogger* in_logger,
                                   std::shared_ptr<CorvantaApi::V3::VClientManager> in_clientManager,
                                   const VantuSettings& in_settings,
                                   VantuExecutionContext& in_context,
                                   const std::vector<_CVCellMetadata>& in_cellMetadata) :
    VThreadpoolFetcher(in_logger, in_clientManager, AutoPtr<ThreadPool>()),
    m_firstPage(in_context.m_firstPage),
    m_decoder(in_logger, in_cellMetadata, in_context.m_enableTimestampPicos),
    m_renderer(in_logger, m_decoder, in_settings.m_enableTimestampPicos),
    m_context(in_context),
    m_rowCount(0),
    m_totalRows(0),
    m_cellMetadata(in_cellMetadata),
    m_settings(in_settings),
    m_projectId(in_settings.m_catalog),
    m_readAheadLimit(ReadAheadLimit()),
    m_hasDeferredToken(false),
    m_blockFirstRow(0)
{
    ENTRANCE_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "VParallelFetcher");
    if (nullptr != in_context.m_currentJob)
    {
        m_jobId = in_context.m_currentJob->m_jobId;
        m_location = in_context.m_currentJob->m_location;
    }
    m_cellRoads.reserve(in_cellMetadata.size());
    for (const _CVCellMetadata& cell : in_cellMetadata)
    {
        m_cellRoads.push_back(ColumnRoad{RoadOf(cell), nullptr, 0});
    }
    m_textsAhead.resize(in_cellMetadata.size());
    m_functor.SetFetcher(this);
    Start();
}


VParallelFetcher::~VParallelFetcher()
{
    TRACE_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "~VParallelFetcher", "Destroying fetcher.");
    if (STATE_STOPPED != m_state)
    {
        Stop();
    }
}

void VParallelFetcher::Start()
{
    ENTRANCE_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "Start");
    VThreadpoolFetcher::Start();
    if (!m_firstPage.empty())
    {
        INFO_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "Start", "Have pre-loaded response. Parsing.");
        // Every execution writes the context's text anew: the parse takes this one over.
        std::string text;
        text.swap(m_firstPage);
        // The next page is asked for the moment the parser reads the token, as a worker's page
        // does, not after the whole first page.
        std::unique_ptr<VPageTokenPromise> token(new VPageTokenPromise(m_firstTokenCondition, m_functor));
        {
            CriticalSectionLock lock(m_tokenFuturesLock);
            m_tokenFutures.push_back(token->GetFuture());
        }
        std::vector<std::size_t> marks;
        marks.swap(m_context.m_firstPageRowMarks);
        {
            // Until the reader has passed a page that a task fetched, a page counts as the rows of
            // the first page take once read: their texts, no longer than the page's, and a cell
            // record each. Its row marks (one every ROW_MARK_EVERY rows, then the rows' end) tell
            // the rows, at least.
            const std::uint64_t rows =
                (marks.size() < 2) ? 0 : (marks.size() - 2) * CorvantaApi::V3::VHTTPResponse::ROW_MARK_EVERY + 1;
            const std::uint64_t bytes =
                text.size() + rows * m_cellMetadata.size() * VRestResponseCache::CELL_RECORD_BYTES;
            CriticalSectionLock lock(m_pageFuturesLock);
            m_pageBytes = static_cast<std::size_t>(std::min<std::uint64_t>(bytes, SIZE_MAX));
            m_pageBytesEstimated = true;
        }
        m_currentPage = std::make_shared<VRestResponseCache>(m_logger, m_cellMetadata, !m_context.m_useLegacySql,
                                                             &m_decoder);
        m_currentPageIsFirst = true;
        // The reader follows the rows while the rest of the page is parsed.
        m_currentPage->Reset(m_settings.m_rowsFetchedPerBlock, true);
        const std::vector<std::size_t> cuts = FirstPageCuts(text, marks);
        if (cuts.empty() || !StartFirstPageParts(text, cuts, token))
        {
            m_firstPageParser.reset(new VWholePageParser(m_currentPage, std::move(text), std::move(token)));
        }
    }
    else
    {
        m_context.m_firstPageRowMarks.clear();
        PostFetchTask(std::string());
        DriverSupport::DSFuture<std::shared_ptr<VRestResponseCache>>* front = nullptr;
        {
            CriticalSectionLock lock(m_pageFuturesLock);
            if (!m_pageFutures.empty())
            {
                front = &m_pageFutures.front();
            }
        }
        // Only this thread removes page futures, so the element stays while it waits. A cancel
        // ends the wait; the first move then raises it.
        if (nullptr != front)
        {
            WaitForPage(*front, false);
        }
    }
    m_rowCount = 0;
    m_totalRows = 0;
    ClearTextsAhead();
}

bool VParallelFetcher::StartFirstPageParts(std::string& io_text,
                                           const std::vector<std::size_t>& in_cuts,
                                           std::unique_ptr<VPageTokenPromise>& io_token)
{
    static const char ROWS_OPEN[] = "{\"rows\":[";
    static const std::size_t OPEN_LENGTH = sizeof(ROWS_OPEN) - 1;
    static const char ROWS_CLOSE[] = "]}";
    // The close and the text's end, written over the comma before a cut's row and what follows.
    static const std::size_t CLOSE_LENGTH = sizeof(ROWS_CLOSE);
    static const char ROW_START[] = "{\"f\":";
    static const std::size_t ROW_LENGTH = sizeof(ROW_START) - 1;
    const std::size_t parts = in_cuts.size() - 1;
    // Part j > 0 begins with the row at its cut, parsed from a copy of its own, as the rows after
    // it are parsed where they lie: the comma before the row then ends part j - 1, and the room
    // of the row and its comma takes the opening that the rows after them need. A part ends at
    // its 0 byte.
    std::vector<std::size_t> ends(parts, io_text.size());
    std::vector<std::size_t> begins(parts, 0);
    std::vector<std::string> cutRows(parts);
    for (std::size_t j = 1; j < parts; ++j)
    {
        const std::size_t comma = EndBefore(io_text, in_cuts[j]) - 1;
        const std::size_t rowEnd = CorvantaApi::V3::VJsonSkimmer::SkipValueAt(io_text.data(), io_text.size(),
                                                                               in_cuts[j]);
        std::size_t next = rowEnd;
        while ((0 != rowEnd) && (next < io_text.size()) && IsJsonSpace(io_text[next]))
        {
            ++next;
        }
        if ((0 == rowEnd) || (next >= in_cuts.back()) || (',' != io_text[next]))
        {
            return false;
        }
        do
        {
            ++next;
        } while ((next < in_cuts.back()) && IsJsonSpace(io_text[next]));
        // A parse of the whole page hands a row over at the next row's cells' key: the rows that
        // begin the parts must begin with it, so that an entry after them that is no row ends
        // the rows where the whole parse ends them.
        if ((next >= in_cuts.back()) || (comma + CLOSE_LENGTH + OPEN_LENGTH > next) ||
            (comma <= begins[j - 1] + OPEN_LENGTH) || (0 != io_text.compare(in_cuts[j], ROW_LENGTH, ROW_START)) ||
            (0 != io_text.compare(next, ROW_LENGTH, ROW_START)))
        {
            return false;
        }
        ends[j - 1] = comma + CLOSE_LENGTH - 1;
        begins[j] = next - OPEN_LENGTH;
        cutRows[j] = ROWS_OPEN + io_text.substr(in_cuts[j], rowEnd - in_cuts[j]) + ROWS_CLOSE;
    }
    for (std::size_t j = 0; j < parts; ++j)
    {
        if (0 != j)
        {
            io_text.replace(begins[j], OPEN_LENGTH, ROWS_OPEN, OPEN_LENGTH);
        }
        if (j + 1 < parts)
        {
            io_text.replace(ends[j] + 1 - CLOSE_LENGTH, CLOSE_LENGTH, ROWS_CLOSE, CLOSE_LENGTH);
        }
    }
    const std::shared_ptr<const std::string> source = std::make_shared<const std::string>(std::move(io_text));
    m_firstPageParser.reset(new VWholePageParser(m_currentPage, source, 0, ends[0], std::move(io_token)));
    for (std::size_t j = 1; j < parts; ++j)
    {
        // The cut's row, then the rows after it.
        for (int piece = 0; piece < 2; ++piece)
        {
            FirstPagePart part;
            part.m_cache = std::make_shared<VRestResponseCache>(m_logger, m_cellMetadata, !m_context.m_useLegacySql,
                                                                &m_decoder);
            part.m_cache->Reset(m_settings.m_rowsFetchedPerBlock, true);
            part.m_parser.reset((0 == piece) ? new VWholePageParser(part.m_cache, std::move(cutRows[j]), nullptr)
                                             : new VWholePageParser(part.m_cache, source, begins[j], ends[j], nullptr));
            m_firstPageParts.push_back(std::move(part));
        }
    }
    return true;
}

std::size_t VParallelFetcher::GetReadAheadLimit() const
{
    CriticalSectionLock lock(m_pageFuturesLock);
    return ReadAheadPages();
}

std::size_t VParallelFetcher::ReadAheadPages() const
{
    const std::size_t pages = (0 == m_pageBytes) ? m_readAheadLimit : READ_AHEAD_BYTES / m_pageBytes;
    return std::max<std::size_t>(1, std::min(m_readAheadLimit, pages));
}

bool VParallelFetcher::MayPostAhead() const
{
    const std::size_t posted = m_pageFutures.size();
    if (posted < ReadAheadPages())
    {
        return true;
    }
    // A page past the bytes takes a room that is there already and nearly as large as the
    // largest page: rooms are made only below the byte count, so filling them again holds no
    // more memory, and two pages of the largest answers are fetched at once instead of one
    // while the reader is on a third. The room of the first page's first part is a small one.
    if (posted >= m_readAheadLimit)
    {
        return false;
    }
    CriticalSectionLock lock(m_recycledPagesLock);
    return !m_recycledPages.empty() && (m_recycledPages.front()->GetHeldBytes() >= m_pageBytes - m_pageBytes / 8);
}

void VParallelFetcher::NoteTotalRows()
{
    if (m_currentPage)
    {
        m_totalRows = std::max(m_totalRows, m_currentPage->GetTotalRows());
    }
}

void VParallelFetcher::RecycleCurrentPage()
{
    NoteTotalRows();
    if (m_currentPage && !m_currentPageIsFirst)
    {
        // The reader has passed the page's rows: its parse is over. The caches of the first page
        // hold a part of its rows each: its estimate stands until a page a task fetched is passed.
        const std::size_t bytes = m_currentPage->GetHeldBytes();
        CriticalSectionLock lock(m_pageFuturesLock);
        m_pageBytes = m_pageBytesEstimated ? bytes : std::max(m_pageBytes, bytes);
        m_pageBytesEstimated = false;
    }
    // The caches of the first page's later parts go: kept, they would each grow to a whole page
    // in the cycle.
    if (m_currentPage && !m_currentPageIsPart)
    {
        CriticalSectionLock lock(m_recycledPagesLock);
        m_recycledPages.push_back(m_currentPage);
    }
    m_currentPage.reset();
    m_currentPageIsPart = false;
    m_currentPageIsFirst = false;
}

void VParallelFetcher::EndFirstPageParts()
{
    for (FirstPagePart& part : m_firstPageParts)
    {
        part.m_parser->Stop();
    }
    for (FirstPagePart& part : m_firstPageParts)
    {
        part.m_parser->Join();
    }
    m_firstPageParts.clear();
}

bool VParallelFetcher::MoveToFirstPagePartRow()
{
    while (!m_firstPageParts.empty())
    {
        FirstPagePart part = std::move(m_firstPageParts.front());
        m_firstPageParts.pop_front();
        RecycleCurrentPage();
        m_currentPage = std::move(part.m_cache);
        m_currentPageIsPart = true;
        m_currentPageIsFirst = true;
        m_firstPageParser = std::move(part.m_parser);
        if (m_currentPage->MoveToNextRow())
        {
            return true;
        }
        EndFirstPageParse();
    }
    return false;
}

void VParallelFetcher::EndFirstPageParse()
{
    if (!m_firstPageParser)
    {
        return;
    }
    const std::exception_ptr error = m_firstPageParser->Join();
    if (error || !m_firstPageParser->IsComplete())
    {
        // The rows after a part that did not parse to its end are not the page's, as a parse of
        // the whole page would have stopped there too.
        EndFirstPageParts();
    }
    if (error)
    {
        // The parser stays, so that every later move comes here and raises its error again.
        m_currentPage.reset();
        StopFetching();
        std::rethrow_exception(error);
    }
    m_firstPageParser.reset();
}

void VParallelFetcher::PostFetchTask(std::string in_pageToken)
{
    if (IsStopped())
    {
        DEBUG_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "PostFetchTask", "Fetcher is stopped, not posting task.");
        return;
    }
    CriticalSectionLock post(m_postLock);
    // Stop sets the state before it waits for this lock: a post that got here after it ends now.
    if (IsStopped())
    {
        DEBUG_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "PostFetchTask", "Fetcher is stopped, not posting task.");
        return;
    }
    {
        CriticalSectionLock lock(m_pageFuturesLock);
        if (!MayPostAhead())
        {
            // The reader is that many pages behind: the token waits until it takes one.
            DEBUG_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "PostFetchTask", "Read-ahead limit reached, deferring page.");
            m_deferredToken = std::move(in_pageToken);
            m_hasDeferredToken = true;
            return;
        }
    }
    INFO_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "PostFetchTask", "Posting task.");
    if (!in_pageToken.empty())
    {
        INFO_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "PostFetchTask", "Page token: %s", in_pageToken.c_str());
    }
    const bool repeated =
        !in_pageToken.empty() && !m_followedTokens.insert(std::hash<std::string>()(in_pageToken)).second;
    AutoPtr<VAbstractReusableTask> recycled = GetNextAvailableTask();
    // A page the reader has passed lends its room to the next, on a new task as on a recycled
    // one: fresh room costs the kernel a fault for every 4 KiB of it.
    std::shared_ptr<VRestResponseCache> cache;
    {
        CriticalSectionLock lock(m_recycledPagesLock);
        if (!m_recycledPages.empty())
        {
            cache = std::move(m_recycledPages.front());
            m_recycledPages.pop_front();
        }
    }
    VFetchTask* task = nullptr;
    if (!recycled.IsNull())
    {
        task = static_cast<VFetchTask*>(recycled.Get());
        task->Reset(std::move(in_pageToken), std::move(cache));
    }
    else
    {
        task = new VFetchTask(m_functor, m_logger, m_clientManager, m_projectId, m_jobId, m_location,
                              m_settings.m_rowsFetchedPerBlock, STANDARD_SQL == m_settings.m_sqlDialect,
                              m_cellMetadata, static_cast<long long>(m_context.m_timeoutMs), in_pageToken, &m_decoder,
                              std::move(cache));
        recycled.Reset(task);
    }
    task->SetCancelFlag(&m_context.m_isCancelled);
    task->SetRepeatedToken(repeated);
    {
        CriticalSectionLock lock(m_pageFuturesLock);
        m_pageFutures.push_back(task->GetPageDataFuture());
    }
    {
        CriticalSectionLock lock(m_tokenFuturesLock);
        m_tokenFutures.push_back(task->GetPageTokenFuture());
    }
    PostTask(std::move(recycled));
}

void VParallelFetcher::PostTaskFromFunctor(IVFunctor&)
{
    if (IsStopped())
    {
        return;
    }
    std::string token;
    try
    {
        {
            CriticalSectionLock lock(m_tokenFuturesLock);
            if (m_tokenFutures.empty() || !m_tokenFutures.front().IsReady())
            {
                return;
            }
            DriverSupport::DSFuture<std::string> future = m_tokenFutures.front();
            m_tokenFutures.pop_front();
            token = *future.Get();
        }
        if (!token.empty())
        {
            INFO_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "PostTaskFromFunctor", "Found page token.");
            PostFetchTask(token);
        }
    }
    catch (const VantuApiExceptions::VTaskCancelledException&)
    {
        INFO_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "PostTaskFromFunctor", "Task cancelled, not posting task.");
    }
    catch (const ErrorException& error)
    {
        ERROR_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "PostTaskFromFunctor",
                  "The promise is unfulfilled. Swallowing exception to avoid a crash. Error caught: %s.",
                  error.GetMessageKeyOrText().GetAsUTF8().c_str());
    }
}

bool VParallelFetcher::MoveToNextRow()
{
    m_textPart.Reset();
    if (m_failure)
    {
        // A failed page ends the result with its error, on every later move too.
        throw *m_failure;
    }
    try
    {
        return MoveToNextRowOrFail();
    }
    catch (const ErrorException& error)
    {
        // A page that failed because the statement was cancelled ends the fetch as cancelled.
        const bool cancelled = m_context.m_isCancelled;
        EndResult(cancelled ? new DSI::OperationCanceledException(V_ERROR, orvex_wstring("VOperationCanceled"))
                            : new ErrorException(error));
        if (cancelled)
        {
            throw *m_failure;
        }
        throw;
    }
}

void VParallelFetcher::WaitForPage(DriverSupport::DSFuture<std::shared_ptr<VRestResponseCache>>& io_future,
                                   bool in_raise)
{
    while (!io_future.IsReady())
    {
        if (m_context.m_isCancelled)
        {
            if (in_raise)
            {
                ORVEX_THROW(DSI::OperationCanceledException(V_ERROR, orvex_wstring("VOperationCanceled")));
            }
            return;
        }
        io_future.WaitFor(CANCEL_CHECK_MS);
    }
}

bool VParallelFetcher::MoveToNextRowOrFail()
{
    if (!(m_currentPage && m_currentPage->MoveToNextRow()))
    {
        // The rows of the texts written ahead go with their page.
        for (std::unique_ptr<VDoubleTextsAhead>& texts : m_textsAhead)
        {
            if (texts)
            {
                texts->DropTexts();
            }
        }
        ThrowPageFailure();
        // The first page's cache may be recycled below: its parse is over first.
        EndFirstPageParse();
        // The first page's next part, parsed at once with the current one, comes before the other
        // pages.
        while (!MoveToFirstPagePartRow())
        {
            DriverSupport::DSFuture<std::shared_ptr<VRestResponseCache>>* front = nullptr;
            {
                CriticalSectionLock lock(m_pageFuturesLock);
                if (m_pageFutures.empty())
                {
                    DEBUG_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "MoveToNextRow",
                              "Complete fetch executed in %f seconds.",
                              static_cast<double>(std::clock()) / 1000000.0);
                    NoteTotalRows();
                    m_currentPage.reset();
                    if ((m_rowCount < m_totalRows) && !IsStopped())
                    {
                        // A page without rows and without a next page's token ended the result
                        // early: the rows the service counted are not all there. A stopped fetch
                        // drops the pages ahead on purpose.
                        ERROR_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "MoveToNextRow",
                                  "The result ended after %lld of %lld rows.",
                                  static_cast<long long>(m_rowCount), static_cast<long long>(m_totalRows));
                        throw ErrorException(DIAG_GENERAL_ERROR, V_ERROR, orvex_wstring("VResultEndedEarly"),
                                             std::vector<orvex_wstring>{orvex_wstring(std::to_string(m_rowCount)),
                                                                        orvex_wstring(std::to_string(m_totalRows))});
                    }
                    return false;
                }
                front = &m_pageFutures.front();
            }
            RecycleCurrentPage();
            INFO_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "MoveToNextRow", "Number of rows processed: %d.",
                     static_cast<int>(m_rowCount));
            // Wait outside the lock: the worker that fulfils this future may post the next page.
            DriverSupport::DSFuture<std::shared_ptr<VRestResponseCache>> future = *front;
            {
                CriticalSectionLock lock(m_pageFuturesLock);
                m_pageFutures.pop_front();
            }
            WaitForPage(future, true);
            std::shared_ptr<VRestResponseCache> page = *future.Get();
            PostDeferredPage();
            m_currentPage = page;
            INFO_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "MoveToNextRow", "response %08x",
                     static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(page.get())));
            if (m_currentPage && m_currentPage->MoveToNextRow())
            {
                break;
            }
            ThrowPageFailure();
        }
    }
    // A row of other cells than the columns would be read into the wrong columns.
    const std::uint32_t cells = m_currentPage->GetCurrentRow().GetCellCount();
    if (cells != m_cellMetadata.size())
    {
        throw RowWidthError(cells);
    }
    ++m_rowCount;
    DEBUG_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "MoveToNextRow", "current row: %d", static_cast<int>(m_rowCount));
    return true;
}

void VParallelFetcher::EndResult(ErrorException* in_failure)
{
    m_failure.reset(in_failure);
    m_currentPage.reset();
    m_blockRuns.clear();
    m_blockRunStarts.clear();
    m_blockRows = 0;
    StopFetching();
}

ErrorException VParallelFetcher::RowWidthError(std::uint32_t in_cells) const
{
    return VantuApiExceptions::VApiErrorException(
        ("The result page is malformed: a row holds " + std::to_string(in_cells) + " cells for " +
         std::to_string(m_cellMetadata.size()) + " result columns.")
            .c_str(),
        DIAG_GENERAL_ERROR);
}

void VParallelFetcher::ThrowPageFailure() const
{
    // A page followed while it downloaded ends in the error that ended it, after its rows.
    if (m_currentPage)
    {
        m_currentPage->ThrowFailure();
    }
}

void VParallelFetcher::PostDeferredPage()
{
    std::string token;
    {
        CriticalSectionLock lock(m_pageFuturesLock);
        if (!m_hasDeferredToken)
        {
            return;
        }
        token = std::move(m_deferredToken);
        m_deferredToken.clear();
        m_hasDeferredToken = false;
    }
    PostFetchTask(std::move(token));
}

bool VParallelFetcher::RetrieveDataFromCell(std::uint16_t in_column,
                                            SqlData* io_data,
                                            std::int32_t in_offset,
                                            std::int32_t in_maxSize)
{
    static const VRestResponseCache::RowView s_noRow;
    return RetrieveCell(m_currentPage ? m_currentPage->GetCurrentRow() : s_noRow, m_rowCount, m_textPart, in_column,
                        io_data, in_offset, in_maxSize);
}

std::uint32_t VParallelFetcher::MoveToRowBlock(std::uint32_t in_rows, std::uint32_t in_lanes)
{
    if (m_failure)
    {
        throw *m_failure;
    }
    m_blockRuns.clear();
    m_blockRunStarts.clear();
    m_blockRows = 0;
    m_textPart.Reset();
    if (!m_currentPage)
    {
        return 0;
    }
    // Rows of this page only: the move to the next page waits for it and recycles this one.
    VRestResponseCache::RowRun run;
    while (m_blockRows < in_rows)
    {
        const std::uint32_t rows = m_currentPage->MoveToRows(in_rows - m_blockRows, run);
        if (0 == rows)
        {
            break;
        }
        if (run.GetStride() != m_cellMetadata.size())
        {
            // A row of other cells than the columns would be read into the wrong columns: it ends
            // the result, at once and at every later move.
            for (std::uint32_t i = 0; i < rows; ++i)
            {
                const std::uint32_t cells = run.GetRow(i).GetCellCount();
                if (cells != m_cellMetadata.size())
                {
                    EndResult(new ErrorException(RowWidthError(cells)));
                    throw *m_failure;
                }
            }
        }
        m_blockRuns.push_back(run);
        m_blockRunStarts.push_back(m_blockRows);
        m_blockRows += rows;
        m_rowCount += rows;
    }
    DEBUG_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "MoveToRowBlock", "current row: %d", static_cast<int>(m_rowCount));
    m_blockFirstRow = m_rowCount - static_cast<std::int64_t>(m_blockRows) + 1;
    m_blockLanes = std::max<std::uint32_t>(in_lanes, 1);
    if (m_blockParts.size() < m_blockLanes * m_cellMetadata.size())
    {
        m_blockParts.resize(m_blockLanes * m_cellMetadata.size());
    }
    for (std::unique_ptr<VCellInParts>& part : m_blockParts)
    {
        if (!part)
        {
            part.reset(new VCellInParts());
        }
        part->Reset();
    }
    return m_blockRows;
}

bool VParallelFetcher::RetrieveBlockCell(std::uint32_t in_lane,
                                         std::uint32_t in_row,
                                         std::uint16_t in_column,
                                         SqlData* io_data,
                                         std::int32_t in_offset,
                                         std::int32_t in_maxSize)
{
    if ((in_row >= m_blockRows) || (in_lane >= m_blockLanes) || (in_column >= m_cellMetadata.size()))
    {
        ORVEX_THROW_ASSERTION("%s", "in_row < m_blockRows && in_lane < m_blockLanes && in_column < columns");
    }
    // The last run that starts at or before the row.
    const std::size_t run =
        static_cast<std::size_t>(std::upper_bound(m_blockRunStarts.begin(), m_blockRunStarts.end(), in_row) -
                                 m_blockRunStarts.begin()) - 1;
    VCellInParts& part = *m_blockParts[in_lane * m_cellMetadata.size() + in_column];
    return RetrieveCell(m_blockRuns[run].GetRow(in_row - m_blockRunStarts[run]), m_blockFirstRow + in_row, part,
                        in_column, io_data, in_offset, in_maxSize);
}

VParallelFetcher::CellRoad VParallelFetcher::RoadOf(const _CVCellMetadata& in_cell)
{
    // The text as it is, or none of the column's cells; the others' values as the decoder sets
    // them out.
    if (!IsCharacterType(in_cell.sqlType))
    {
        return CELL_VALUE;
    }
    return VCellTextDecoder::IsPlainCharacter(in_cell) ? CELL_TEXT : CELL_NONE;
}

inline void VParallelFetcher::SetOutCell(const _CVCellMetadata& in_cell,
                                         CellRoad in_road,
                                         const std::optional<std::string_view>& in_value,
                                         const std::uint64_t* in_words,
                                         SqlRunCell& out_cell) const
{
    out_cell.m_alone = false;
    out_cell.m_written = false;
    out_cell.m_text = nullptr;
    if (!in_value)
    {
        out_cell.m_value = nullptr;
        out_cell.m_length = 0;
    }
    else if (CELL_TEXT == in_road)
    {
        out_cell.m_value = in_value->data();
        out_cell.m_length = static_cast<std::int32_t>(in_value->size());
    }
    else
    {
        out_cell.m_length = m_decoder.SetOutValue(in_cell, *in_value, in_words, out_cell.m_room, out_cell.m_value);
        out_cell.m_alone = (0 == out_cell.m_length);
        if (!out_cell.m_alone && ((SQL_DOUBLE == in_cell.sqlType) ||
                                  ((nullptr == in_words) && IsDateOrTimestamp(in_cell.sqlType))))
        {
            // The text the value was read from, for the character forms (a date's "YYYY-MM-DD", a
            // timestamp's decimal epoch seconds).
            out_cell.m_text = in_value->data();
            out_cell.m_textLength = static_cast<std::int32_t>(in_value->size());
        }
        else if (out_cell.m_alone && (VCellTextDecoder::KeepsPlainNumericText(in_cell) ||
                                      ((SQL_BIGINT == in_cell.sqlType) && VCellTextDecoder::IsPlainDecimal(*in_value))))
        {
            // Not NULL: the text stands where the value would.
            out_cell.m_value = out_cell.m_text = in_value->data();
            out_cell.m_textLength = static_cast<std::int32_t>(in_value->size());
        }
    }
}

template <typename SetOut>
inline void VParallelFetcher::SetOutBlockColumn(std::uint32_t in_row,
                                                std::uint32_t in_rows,
                                                std::uint16_t in_column,
                                                SqlRunCell* out_cells,
                                                const SetOut& in_setOut) const
{
    // The last run that starts at or before the first row, then the runs after it in turn, each
    // held in locals: the writes of the cells then leave them in registers. A run's cells of the
    // column are visited in turn.
    std::size_t run =
        static_cast<std::size_t>(std::upper_bound(m_blockRunStarts.begin(), m_blockRunStarts.end(), in_row) -
                                 m_blockRunStarts.begin()) - 1;
    const std::uint32_t end = in_row + in_rows;
    for (std::uint32_t row = in_row; row < end; ++run)
    {
        const VRestResponseCache::RowRun rows = m_blockRuns[run];
        const std::uint32_t runStart = m_blockRunStarts[run];
        const std::uint32_t runEnd =
            std::min(end, (run + 1 < m_blockRunStarts.size()) ? m_blockRunStarts[run + 1] : m_blockRows);
        SqlRunCell* const cells = out_cells + (row - in_row);
        rows.VisitColumn(row - runStart, runEnd - runStart, in_column,
                         [cells, &in_setOut](const std::optional<std::string_view>& in_value,
                                             const std::uint64_t* in_words, std::uint32_t in_index) {
                             in_setOut(in_value, in_words, cells[in_index]);
                         });
        row = runEnd;
    }
}

bool VParallelFetcher::RetrieveBlockColumn(std::uint32_t in_lane,
                                           std::uint32_t in_row,
                                           std::uint32_t in_rows,
                                           std::uint16_t in_column,
                                           SqlRunCell* out_cells)
{
    if ((in_rows > m_blockRows) || (in_row > m_blockRows - in_rows) || (in_lane >= m_blockLanes) ||
        (in_column >= m_cellMetadata.size()))
    {
        ORVEX_THROW_ASSERTION("%s", "in_row + in_rows <= m_blockRows && in_lane < m_blockLanes && in_column < columns");
    }
    // A cell's text (none for NULL), as GetCellData gives it beside its words.
    using CellText = std::optional<std::string_view>;
    const _CVCellMetadata& cell = m_cellMetadata[in_column];
    const CellRoad road = m_cellRoads[in_column].m_road;
    if (CELL_NONE == road)
    {
        return false;
    }
    // A column set out from the page's word or the cell's text by in_setOut, inline in its own
    // loop; with in_keepText, the text a cell was set out from is kept beside the value.
    const auto setOutValues = [&](const auto& in_setOut, auto in_keepText) {
        constexpr bool KEEP_TEXT = decltype(in_keepText)::value;
        SetOutBlockColumn(in_row, in_rows, in_column, out_cells, [&in_setOut](const CellText& in_value,
                                                                              const std::uint64_t* in_words,
                                                                              SqlRunCell& out_cell) {
            out_cell.m_text = nullptr;
            out_cell.m_alone = false;
            if (!in_value)
            {
                out_cell.m_value = nullptr;
                out_cell.m_length = 0;
                return;
            }
            out_cell.m_length = in_setOut(*in_value, in_words, out_cell);
            out_cell.m_alone = (0 == out_cell.m_length);
            if (KEEP_TEXT && (nullptr == in_words) && !out_cell.m_alone)
            {
                // Set out from its text (a date's "YYYY-MM-DD", a timestamp's decimal epoch
                // seconds: a valid value of whole microseconds), which the character forms'
                // converters take beside the value.
                out_cell.m_text = in_value->data();
                out_cell.m_textLength = static_cast<std::int32_t>(in_value->size());
            }
        });
    };
    // The kinds whose cells are their text, their one word or their plain text are set out in
    // loops of their own, as SetOutCell sets them out, without asking the column's kind and the
    // decoder per cell.
    const bool isDouble = (SQL_DOUBLE == cell.sqlType);
    if (IsCharacterType(cell.sqlType))
    {
        SetOutBlockColumn(in_row, in_rows, in_column, out_cells, [](const CellText& in_value,
                                                                    const std::uint64_t*, SqlRunCell& out_cell) {
            out_cell.m_alone = false;
            out_cell.m_text = nullptr;
            out_cell.m_value = in_value ? in_value->data() : nullptr;
            out_cell.m_length = in_value ? static_cast<std::int32_t>(in_value->size()) : 0;
        });
    }
    else if (isDouble || (SQL_BIGINT == cell.sqlType))
    {
        SetOutBlockColumn(in_row, in_rows, in_column, out_cells, [isDouble](const CellText& in_value,
                                                                            const std::uint64_t* in_words,
                                                                            SqlRunCell& out_cell) {
            out_cell.m_text = nullptr;
            out_cell.m_written = false;
            if (!in_value)
            {
                out_cell.m_alone = false;
                out_cell.m_value = nullptr;
                out_cell.m_length = 0;
            }
            else if (nullptr == in_words)
            {
                // No value was read from the text: the cell goes alone, a BIGINT's plain text
                // standing where the value would (the character forms write it as it is).
                out_cell.m_alone = true;
                out_cell.m_length = 0;
                if (!isDouble && VCellTextDecoder::IsPlainDecimal(*in_value))
                {
                    out_cell.m_value = out_cell.m_text = in_value->data();
                    out_cell.m_textLength = static_cast<std::int32_t>(in_value->size());
                }
            }
            else
            {
                out_cell.m_alone = false;
                out_cell.m_value = in_words;
                out_cell.m_length = 8;
                if (isDouble)
                {
                    // The text the value was read from, for the character forms.
                    out_cell.m_text = in_value->data();
                    out_cell.m_textLength = static_cast<std::int32_t>(in_value->size());
                }
            }
        });
    }
    else if (SQL_BIT == cell.sqlType)
    {
        // The value of its text, whatever the page read.
        setOutValues([](std::string_view in_text, const std::uint64_t*, SqlRunCell& io_cell) {
            VCellTextDecoder::RestStringToBit(in_text, io_cell.m_room[0]);
            io_cell.m_value = io_cell.m_room;
            return static_cast<std::int32_t>(1);
        }, std::false_type());
    }
    else if ((SQL_NUMERIC == cell.sqlType) || (SQL_DECIMAL == cell.sqlType))
    {
        // The decoder sets out no value of theirs: a cell goes alone, from its text where the
        // column is read at the plain scale (with the words the page read or without).
        const bool plain = VCellTextDecoder::KeepsPlainNumericText(cell);
        SetOutBlockColumn(in_row, in_rows, in_column, out_cells, [plain](const CellText& in_value,
                                                                         const std::uint64_t*, SqlRunCell& out_cell) {
            out_cell.m_text = nullptr;
            out_cell.m_length = 0;
            out_cell.m_alone = in_value.has_value();
            if (!in_value)
            {
                out_cell.m_value = nullptr;
            }
            else if (plain)
            {
                out_cell.m_value = out_cell.m_text = in_value->data();
                out_cell.m_textLength = static_cast<std::int32_t>(in_value->size());
            }
        });
    }
    else if (IsDateOrTimestamp(cell.sqlType))
    {
        // From the page's word, or from the text of a column read only as text: one loop for each
        // type, its set-out inline.
        if ((SQL_DATE == cell.sqlType) || (SQL_TYPE_DATE == cell.sqlType))
        {
            setOutValues([this](std::string_view in_text, const std::uint64_t* in_words, SqlRunCell& io_cell) {
                return m_decoder.SetOutDate(in_text, in_words, io_cell.m_room, io_cell.m_value);
            }, std::true_type());
        }
        else
        {
            setOutValues([this, &cell](std::string_view in_text, const std::uint64_t* in_words, SqlRunCell& io_cell) {
                return m_decoder.SetOutTimestamp(cell, in_text, in_words, io_cell.m_room, io_cell.m_value);
            }, std::true_type());
        }
    }
    else
    {
        SetOutBlockColumn(in_row, in_rows, in_column, out_cells,
                          [this, &cell, road](const CellText& in_value,
                                              const std::uint64_t* in_words, SqlRunCell& out_cell) {
                              SetOutCell(cell, road, in_value, in_words, out_cell);
                          });
    }
    return true;
}

void VParallelFetcher::SetTextTarget(std::uint16_t in_column, bool in_textOnly)
{
    m_decoder.SetTextTarget(in_column, in_textOnly);
    if ((in_column >= m_textsAhead.size()) || (SQL_DOUBLE != m_cellMetadata[in_column].sqlType))
    {
        return;
    }
    // A column read in other forms too keeps no texts: each read of another form ends the rows
    // read one after another, and its texts start anew.
    std::unique_ptr<VDoubleTextsAhead>& texts = m_textsAhead[in_column];
    if (in_textOnly && !texts)
    {
        texts.reset(new VDoubleTextsAhead());
    }
    if (texts)
    {
        texts->Clear();
    }
    m_cellRoads[in_column].m_texts = in_textOnly ? texts.get() : nullptr;
    m_cellRoads[in_column].m_textsFrom = 0;
}

bool VParallelFetcher::RetrieveCurrentCell(std::uint16_t in_column, SqlRunCell& out_cell)
{
    if (!m_currentPage || (in_column >= m_cellRoads.size()))
    {
        return false;
    }
    const ColumnRoad& road = m_cellRoads[in_column];
    if ((nullptr != road.m_texts) && (m_rowCount >= road.m_textsFrom))
    {
        return RetrieveTextCell(in_column, *road.m_texts, out_cell);
    }
    return (CELL_NONE != road.m_road) && RetrievePageCell(in_column, road.m_road, out_cell);
}

bool VParallelFetcher::RetrievePageCell(std::uint16_t in_column, CellRoad in_road, SqlRunCell& out_cell)
{
    const std::uint64_t* words = nullptr;
    const std::optional<std::string_view> value =
        VRestResponseCache::GetCellData(m_currentPage->GetCurrentRow(), in_column, words);
    SetOutCell(m_cellMetadata[in_column], in_road, value, words, out_cell);
    return true;
}

bool VParallelFetcher::RetrieveTextCell(std::uint16_t in_column, VDoubleTextsAhead& io_texts, SqlRunCell& out_cell)
{
    // A row whose text is held has a value: its cell on the page is not read.
    if (io_texts.SetOutHeld(m_rowCount, out_cell))
    {
        // The cells the next write reads, one for each read: asked for all at once, they would
        // wait on one another.
        m_currentPage->PrefetchCellAhead(in_column, VDoubleTextsAhead::BLOCK);
        return true;
    }
    return RetrieveTextCellOfPage(in_column, io_texts, out_cell);
}

bool VParallelFetcher::RetrieveTextCellOfPage(std::uint16_t in_column, VDoubleTextsAhead& io_texts,
                                              SqlRunCell& out_cell)
{
    const std::uint64_t* words = nullptr;
    const std::optional<std::string_view> value =
        VRestResponseCache::GetCellData(m_currentPage->GetCurrentRow(), in_column, words);
    SetOutCell(m_cellMetadata[in_column], m_cellRoads[in_column].m_road, value, words, out_cell);
    io_texts.NoteRead(m_rowCount);
    if ((nullptr != out_cell.m_value) && !out_cell.m_alone && io_texts.IsToWrite(m_rowCount))
    {
        WriteTextsAhead(in_column, io_texts, out_cell);
    }
    return true;
}

void VParallelFetcher::WriteTextsAhead(std::uint16_t in_column, VDoubleTextsAhead& io_texts, SqlRunCell& io_cell)
{
    VRestResponseCache::RowRun rows;
    const std::uint32_t count = m_currentPage->ViewRowsFromCurrent(VDoubleTextsAhead::BLOCK, rows);
    if (0 == count)
    {
        return;
    }
    if (io_texts.Write(m_rowCount, rows, count, in_column))
    {
        io_texts.SetOutHeld(m_rowCount, io_cell);
    }
    else
    {
        m_cellRoads[in_column].m_textsFrom = io_texts.GetOneByOneUntil();
    }
}

void VParallelFetcher::ClearTextsAhead()
{
    for (std::unique_ptr<VDoubleTextsAhead>& texts : m_textsAhead)
    {
        if (texts)
        {
            texts->Clear();
        }
    }
    for (ColumnRoad& road : m_cellRoads)
    {
        road.m_textsFrom = 0;
    }
}

bool VParallelFetcher::RetrieveCell(const VRestResponseCache::RowView& in_row,
                                    std::int64_t in_rowNumber,
                                    VCellInParts& io_part,
                                    std::uint16_t in_column,
                                    SqlData* io_data,
                                    std::int32_t in_offset,
                                    std::int32_t in_maxSize) const
{
    const std::uint64_t* words = nullptr;
    const std::optional<std::string_view> text = (in_column < m_cellMetadata.size())
                                                     ? VRestResponseCache::GetCellData(in_row, in_column, words)
                                                     : std::nullopt;
    if (!text)
    {
        io_data->SetNull(true);
        return false;
    }
    const _CVCellMetadata& cell = m_cellMetadata[in_column];
    if (IsCharacterType(cell.sqlType))
    {
        return RetrieveCharacterCell(in_column, cell, *text, in_rowNumber, io_part, io_data, in_offset, in_maxSize);
    }
    switch (cell.sqlType)
    {
        case SQL_VARBINARY:
        case SQL_LONGVARBINARY:
        {
            // The bytes are decoded at the first part of the cell; the later parts read them.
            io_part.SetCell(static_cast<std::uint64_t>(in_rowNumber), in_column);
            const AutoArrayPtr<unsigned char>* bytes = io_part.GetBytes();
            if (nullptr == bytes)
            {
                AutoArrayPtr<unsigned char> decoded;
                m_decoder.RestStringToVarBinary(std::string(*text), decoded);
                bytes = &io_part.HoldBytes(std::move(decoded));
            }
            const bool more = DSI::DSITypeUtilities::OutputVarBinaryData(bytes->Get(), bytes->GetLength(), io_data,
                                                                        in_offset, in_maxSize);
            DropWholeValue(io_part, in_offset, more);
            return more;
        }
        default:
            m_decoder.StoreValue(cell, *text, words, io_data);
            return false;
    }
}

bool VParallelFetcher::RetrieveCharacterCell(std::uint16_t in_column,
                                             const _CVCellMetadata& in_cell,
                                             std::string_view in_text,
                                             std::int64_t in_rowNumber,
                                             VCellInParts& io_part,
                                             SqlData* io_data,
                                             std::int32_t in_offset,
                                             std::int32_t in_maxSize) const
{
    // The page's text stays in place while its row is current, and so does the text made at the
    // first part of a cell whose text is not its value as it is: a cell read in parts goes on
    // from where the last part ended, its text made once.
    io_part.SetCell(static_cast<std::uint64_t>(in_rowNumber), in_column);
    // Most character cells go out as they are, without a copy.
    std::string_view out = in_text;
    const bool asIs = VCellTextDecoder::IsPlainCharacter(in_cell);
    if (!asIs)
    {
        const std::string* made = io_part.GetText();
        if (nullptr == made)
        {
            made = &io_part.HoldText(CharacterValue(in_column, in_cell, std::string(in_text)));
        }
        out = *made;
    }
    const bool more =
        DSI::DSITypeUtilities::OutputConvertedStringData(out.data(), static_cast<std::uint32_t>(out.size()), ENC_UTF8,
                                                         io_data, in_offset, in_maxSize, io_part.GetCursor());
    if (!asIs)
    {
        DropWholeValue(io_part, in_offset, more);
    }
    return more;
}

void VParallelFetcher::DropWholeValue(VCellInParts& io_part, std::int32_t in_offset, bool in_more)
{
    // A value read whole at once has no later part; one that ended after parts stays for a
    // read of the same cell again from an earlier part (as a look ahead for the length does).
    if ((0 == in_offset) && !in_more)
    {
        io_part.Drop();
    }
}

std::string VParallelFetcher::CharacterValue(std::uint16_t in_column,
                                             const _CVCellMetadata& in_cell,
                                             const std::string& in_text) const
{
    if (!in_cell.isNested && !in_cell.isRepeated)
    {
        return m_decoder.CharacterValue(in_cell, in_text);
    }
    // A page that keeps nested values as their first scalar (legacy SQL) holds no JSON to
    // rewrite: the scalar goes out as it is.
    if (m_currentPage && !m_currentPage->IsNestedAsJson())
    {
        return in_text;
    }
    return m_renderer.Render(in_cell, in_text, SchemaText(in_column));
}

std::string VParallelFetcher::SchemaText(std::uint16_t in_column) const
{
    const Job* const job = m_context.m_currentJob;
    if ((nullptr == job) || job->m_columns.IsNull() || (in_column >= job->m_columns->GetColumnCount()))
    {
        return std::string();
    }
    const DSI::IColumn* const column = job->m_columns->GetColumn(in_column);
    const VColumnMetadata* const metadata = dynamic_cast<const VColumnMetadata*>(column->GetColumnMetadata());
    return metadata ? metadata->m_schema : std::string();
}

void VParallelFetcher::StopFetching()
{
    // The cells held for reads in parts are the reader's: a stop may come from another thread, so
    // they go with the reader's next move or with the fetcher.
    if (!IsStopped())
    {
        Stop();
    }
}

void VParallelFetcher::Stop()
{
    ENTRANCE_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "Stop");
    CriticalSectionLock stop(m_stopLock);
    if (IsStopped())
    {
        return;
    }
    m_state = STATE_STOPPING;
    if (m_firstPageParser)
    {
        // A first page still being parsed ends at its next batch; its token asks for nothing now.
        m_firstPageParser->Stop();
        m_firstPageParser->Join();
    }
    EndFirstPageParts();
    {
        // A post already under way finishes before its futures are cancelled.
        CriticalSectionLock barrier(m_postLock);
    }
    {
        // A page held back by the read-ahead limit is never asked for.
        CriticalSectionLock lock(m_pageFuturesLock);
        m_deferredToken.clear();
        m_hasDeferredToken = false;
    }
    for (;;)
    {
        std::list<DriverSupport::DSFuture<std::string>> taken;
        {
            CriticalSectionLock lock(m_tokenFuturesLock);
            if (m_tokenFutures.empty())
            {
                break;
            }
            taken.splice(taken.begin(), m_tokenFutures, m_tokenFutures.begin());
        }
        taken.front().Cancel();
    }
    for (;;)
    {
        std::list<DriverSupport::DSFuture<std::shared_ptr<VRestResponseCache>>> taken;
        {
            CriticalSectionLock lock(m_pageFuturesLock);
            if (m_pageFutures.empty())
            {
                break;
            }
            taken.splice(taken.begin(), m_pageFutures, m_pageFutures.begin());
        }
        taken.front().Cancel();
    }
    VThreadpoolFetcher::Stop();
}

} // namespace V1
} // namespace QueryEngine
} // namespace Vantu
} // namespace Orvex
