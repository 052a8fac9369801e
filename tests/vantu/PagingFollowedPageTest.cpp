// A row cache that the reader follows while its page downloads: another attempt at the page goes on
// after the rows the reader has, its first rows checked against them and dropped, across every
// publishing boundary; an attempt whose rows or token differ hands out nothing more; a closed page
// may be reset by the reader at once, while the closing writer is still on its way out.
#include "Source/DataEngine/QueryEngine/V1/Fetchers/VRestResponseCache.h"

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <string>
#include <thread>
#include <vector>

using namespace Orvex::Vantu;
using namespace Orvex::Vantu::QueryEngine::V1;

namespace {

// What the writer does, in turn: publish rows (in batches), let the reader take rows, resume.
struct Attempt
{
    // First row number, and the batches of rows published one after the other.
    int m_first;
    std::vector<int> m_batches;
    // Cells of each row (the first one holds the row's number).
    int m_cells;
    // The page token the attempt reads before its rows (none when null).
    const char* m_token = nullptr;
};

void Publish(VRestResponseCache& io_cache, const Attempt& in_attempt)
{
    if (nullptr != in_attempt.m_token)
    {
        io_cache.NotePromisedToken(in_attempt.m_token);
    }
    int row = in_attempt.m_first;
    for (const int batch : in_attempt.m_batches)
    {
        for (int i = 0; i < batch; ++i, ++row)
        {
            const std::string text = std::to_string(row);
            io_cache.AddFieldToCurrentRow(text.data(), static_cast<std::uint32_t>(text.size()));
            for (int cell = 1; cell < in_attempt.m_cells; ++cell)
            {
                io_cache.AddFieldToCurrentRow("x", 1);
            }
            io_cache.EndCurrentRow();
        }
        io_cache.PublishRows();
    }
}

void Take(VRestResponseCache& io_cache, int in_rows, std::vector<std::string>& io_seen)
{
    for (int i = 0; i < in_rows; ++i)
    {
        ASSERT_TRUE(io_cache.MoveToNextRow());
        const std::optional<std::string_view> cell = io_cache.GetCellData(0);
        ASSERT_TRUE(cell);
        io_seen.emplace_back(*cell);
    }
}

std::vector<std::string> Numbers(int in_first, int in_count)
{
    std::vector<std::string> numbers;
    for (int i = 0; i < in_count; ++i)
    {
        numbers.push_back(std::to_string(in_first + i));
    }
    return numbers;
}

} // namespace

TEST(PagingFollowedPage, AResumedAttemptGoesOnAfterTheRowsPublishedAndDropsRowsThatDiffer)
{
    const struct
    {
        const char* m_name;
        // Each attempt after the first resumes the page; the reader takes m_taken[i] rows after
        // attempt i.
        std::vector<Attempt> m_attempts;
        std::vector<int> m_taken;
        // The rows the reader gets in all, numbered from 1; whether rows were left to drop, a
        // dropped row differed, or the last attempt's token was not the earlier one's.
        int m_rows;
        bool m_fewer;
        bool m_other;
        bool m_otherToken;
    } cases[] = {
        {"the same rows and more", {{1, {5}, 2}, {1, {9}, 2}}, {3, 0}, 9, false, false, false},
        {"the drop ends inside a batch", {{1, {3, 2}, 2}, {1, {4, 3, 2}, 2}}, {4, 0}, 9, false, false, false},
        {"the drop ends at a batch's end", {{1, {3, 2}, 2}, {1, {5, 4}, 2}}, {0, 0}, 9, false, false, false},
        {"resumed twice", {{1, {3}, 2}, {1, {2, 3}, 2}, {1, {1, 4, 2}, 2}}, {1, 2, 0}, 7, false, false, false},
        {"fewer rows", {{1, {4}, 2}, {1, {3}, 2}}, {2, 0}, 4, true, false, false},
        // The new rows of an attempt that differs from the rows read are not handed out.
        {"other cells in the dropped rows", {{1, {4}, 2}, {1, {6}, 3}}, {2, 0}, 4, false, true, false},
        {"other cells after a batch", {{1, {2, 2}, 2}, {1, {2, 4}, 3}}, {1, 0}, 4, false, true, false},
        {"the same token", {{1, {4}, 2, "t"}, {1, {6}, 2, "t"}}, {2, 0}, 6, false, false, false},
        {"another token", {{1, {4}, 2, "t"}, {1, {6}, 2, "u"}}, {2, 0}, 4, false, false, true},
        {"another token after an attempt without one",
         {{1, {2}, 2, "t"}, {1, {3}, 2}, {1, {6}, 2, "u"}}, {1, 0, 0}, 3, false, false, true},
        // Known only at the attempt's end, after its rows.
        {"no token after one", {{1, {4}, 2, "t"}, {1, {6}, 2}}, {2, 0}, 6, false, false, true},
    };
    const std::vector<_CVCellMetadata> columns(3);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_name);
        VRestResponseCache cache(nullptr, columns, false);
        cache.Reset(10, true);
        cache.MarkFollowed();
        std::vector<std::string> seen;
        for (std::size_t i = 0; i < c.m_attempts.size(); ++i)
        {
            if (0 != i)
            {
                cache.Resume();
            }
            Publish(cache, c.m_attempts[i]);
            Take(cache, c.m_taken[i], seen);
        }
        cache.MarkDone();
        cache.Close(nullptr);
        while (cache.MoveToNextRow())
        {
            seen.emplace_back(*cache.GetCellData(0));
        }
        EXPECT_EQ(Numbers(1, c.m_rows), seen);
        EXPECT_EQ(c.m_fewer, 0 != cache.GetRowsToDrop());
        EXPECT_EQ(c.m_other, cache.HasDroppedOtherRows());
        EXPECT_EQ(c.m_otherToken, cache.HasOtherToken());
    }
}

// The reader that finds the page closed hands its cache on, which resets it for the next page: the
// writer's Close is over by then. The reader here learns of the end only through the cache, as the
// fetcher's does; the sanitizer sees any access of Close's after its end.
TEST(PagingFollowedPage, AClosedPageIsResetByTheReaderWhileItsWriterLeaves)
{
    const std::vector<_CVCellMetadata> columns(1);
    for (int round = 0; round < 20; ++round)
    {
        VRestResponseCache cache(nullptr, columns, false);
        cache.Reset(10, true);
        cache.MarkFollowed();
        std::atomic<bool> closed(false);
        std::thread writer([&cache, &closed]() {
            Publish(cache, {1, {3}, 1});
            cache.MarkDone();
            cache.Close(nullptr);
            // No order between the threads but the cache's own.
            closed.store(true, std::memory_order_relaxed);
        });
        if (0 == round % 2)
        {
            // The reader comes when the page is over, with the writer's signals not taken.
            while (!closed.load(std::memory_order_relaxed))
            {
                std::this_thread::yield();
            }
        }
        std::vector<std::string> seen;
        while (cache.MoveToNextRow())
        {
            seen.emplace_back(*cache.GetCellData(0));
        }
        cache.Reset(10, true);
        writer.join();
        EXPECT_EQ(Numbers(1, 3), seen);
    }
}
