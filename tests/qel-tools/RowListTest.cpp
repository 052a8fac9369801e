// Row lists over a real file map: the view layout of the worked examples, growth of a view, the
// limits, moving by row and by view, counting, clearing, and a list whose mapping failed.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "orvextools/filemap.h"
#include "orvextools/rowlist.h"

using namespace Orvex;

namespace {

// Runs row lists over an unlinked temporary file, so that a test can compare what the list reports
// with the bytes read from the descriptor. SetUp opens the file and its map, and each test calls
// Make before it uses the list. Rows go into the last view, rowlist_flush closes that view and
// starts another behind it, and rowlist_view or rowlist_move_to_row changes which view is current.
// Row numbers given to Row count from the start of the current view, not of the list.
class RowListTest : public ::testing::Test {
protected:
    void SetUp() override {
        char path[] = "/tmp/rowlist-test-XXXXXX";
        m_fd = mkstemp(path);
        ASSERT_LE(0, m_fd);
        // The file lives on through the open descriptor and vanishes when that is closed, even if
        // a test ends early.
        unlink(path);
        m_map = filemap_create_with_file(m_fd, 8 * 1024 * 1024);
        ASSERT_NE(nullptr, m_map);
    }

    void TearDown() override {
        // The list was built on the map and the map on the descriptor, so they are released in the
        // reverse order.
        rowlist_destroy(m_list);
        filemap_destroy(m_map);
        close(m_fd);
    }

    void Make(uint32_t in_chunk) {
        m_list = rowlist_create(m_map, in_chunk);
        ASSERT_NE(nullptr, m_list);
    }

    // A row of the bytes; its offset from the start of the current view.
    uint64_t Add(const std::string& in_bytes) {
        void* row = rowlist_alloc(m_list, static_cast<uint32_t>(in_bytes.size()));
        EXPECT_NE(nullptr, row);
        if (!row)
            return 0;
        std::memcpy(row, in_bytes.data(), in_bytes.size());
        // The view pointer is read after the allocation, because growing the view may replace the
        // mapping it lies in.
        return static_cast<uint64_t>(static_cast<char*>(row) - reinterpret_cast<char*>(m_list->_currview));
    }

    // The view's start in the file.
    uint64_t ViewStart() const {
        // _viewv holds the ends of the closed views, and a view starts at the next multiple of 8
        // after the one before: an end of 44 gives 48. The first view has no entry before it and
        // starts at 0.
        return m_list->_viewno ? (m_list->_viewv[m_list->_viewno - 1] + 7) / 8 * 8 : 0;
    }

    std::string Row(uint64_t in_rowno) const {
        const val_s value = rowlist_val(m_list, in_rowno);
        return std::string(value.ptr, value.len);
    }

    int m_fd = -1;
    filemap_s* m_map = nullptr;
    rowlist_s* m_list = nullptr;
};

}  // namespace

TEST_F(RowListTest, RowsLieAtMultiplesOfEightAndClosedViewsCarryTheirEndTable) {
    Make(4096);
    EXPECT_EQ(8u, Add("11111"));
    EXPECT_EQ(16u, Add("222"));
    EXPECT_EQ(24u, Add("33333333"));
    // Ends are counted from the first row at offset 8. The second row starts at 16 and has 3
    // bytes, so its end is 16 + 3 - 8 = 11.
    EXPECT_EQ((std::vector<uint32_t>{5, 11, 24}), std::vector<uint32_t>(m_list->_addv, m_list->_addv + 3));
    EXPECT_EQ(32u, m_list->_currview->nbytes);
    // The size already includes the table that closing will write: 32 bytes of header and rows
    // plus 3 ends of 4 bytes.
    EXPECT_EQ(44u, rowlist_last_view_size(m_list));
    EXPECT_FALSE(rowlist_flush(m_list));
    EXPECT_EQ(48u, ViewStart());
    EXPECT_EQ(1u, m_list->_viewno);

    // The closed view as it lies in the file.
    uint32_t header[2];
    // Reading through the descriptor instead of the mapping shows that the closed view really is
    // in the file.
    ASSERT_EQ(8, pread(m_fd, header, 8, 0));
    EXPECT_EQ(44u, header[0]);
    EXPECT_EQ(3u, header[1]);
    uint32_t ends[3];
    // The table begins at 32, right behind the last row, since that offset is already a multiple
    // of 4.
    ASSERT_EQ(12, pread(m_fd, ends, 12, 32));
    EXPECT_EQ((std::vector<uint32_t>{5, 11, 24}), std::vector<uint32_t>(ends, ends + 3));

    EXPECT_FALSE(rowlist_view(m_list, 0));
    EXPECT_EQ("11111", Row(0));
    EXPECT_EQ("222", Row(1));
    EXPECT_EQ("33333333", Row(2));
    EXPECT_EQ(3u, rowlist_rows(m_list));
    EXPECT_EQ(44u, rowlist_size(m_list, 0));
}

TEST_F(RowListTest, OneShortRowPutsTheTableAtTheNextFourByteOffset) {
    Make(4096);
    EXPECT_EQ(8u, Add("12345"));
    EXPECT_FALSE(rowlist_flush(m_list));
    EXPECT_EQ(24u, ViewStart());
    uint32_t header[2];
    uint32_t end = 0;
    ASSERT_EQ(8, pread(m_fd, header, 8, 0));
    ASSERT_EQ(4, pread(m_fd, &end, 4, 16));
    // The row ends at 13 and the table lies at 16, but the header counts only 13 + 4 = 17 and
    // leaves out the 3 padding bytes. A reader finds the table by taking off 4 bytes per row and
    // rounding up to 4: 17 - 4 = 13, so 16.
    EXPECT_EQ(17u, header[0]);
    EXPECT_EQ(5u, end);
}

TEST_F(RowListTest, RowsAreLimitedAndViewsGrowInMebibytes) {
    Make(4096);
    // 0xFFFF8 is the longest row allowed; together with the 8-byte view header it makes exactly 1
    // MiB.
    EXPECT_NE(nullptr, rowlist_alloc(m_list, 0xFFFF8));
    // 8 + 0xFFFF8 bytes and the row's end entry pass 1 MiB.
    EXPECT_EQ(0x200000u, m_list->_curr_view_size);
    EXPECT_EQ(0x200000u, rowlist_max_view_size(m_list));
    EXPECT_EQ(nullptr, rowlist_alloc(m_list, 0xFFFF9));
    // A refused length leaves the list usable and adds no row, unlike a failed mapping.
    EXPECT_TRUE(rowlist_valid(m_list));
    EXPECT_EQ(1u, rowlist_rowcount(m_list));
    const uint64_t before = m_list->_currview->nbytes;
    void* row = rowlist_alloc(m_list, 100);
    ASSERT_NE(nullptr, row);
    // Trimming shortens the last row from 100 to 10 bytes and gives the rest back to the view, so
    // nbytes grows by the padding up to the next multiple of 8 plus 10.
    rowlist_trim(m_list, 10);
    EXPECT_EQ(before + 0 + ((8 - before % 8) % 8) + 10, m_list->_currview->nbytes);
    EXPECT_EQ(10, rowlist_val(m_list, 1).len);
}

TEST_F(RowListTest, RowsAreFoundByNumberAcrossViews) {
    Make(4096);
    for (int view = 0; view < 2; ++view) {
        for (int i = 0; i < 10; ++i)
            Add("row " + std::to_string(view * 10 + i));
        EXPECT_FALSE(rowlist_flush(m_list));
    }
    // The two flushed views and the open, still empty one behind them make three.
    EXPECT_EQ(3u, rowlist_count(m_list));
    EXPECT_EQ(2u, rowlist_nonempty_count(m_list));
    int64_t last = 0;
    // The result is the number of the first row in the view that holds the wanted row, and last
    // receives the number of its final row. The view becomes current as well, so Row(5) then reads
    // row 10 + 5.
    EXPECT_EQ(10, rowlist_move_to_row(m_list, 10, last));
    EXPECT_EQ(19, last);
    EXPECT_EQ(1u, m_list->_viewno);
    EXPECT_EQ("row 15", Row(5));
    EXPECT_EQ(0, rowlist_move_to_row(m_list, 3, last));
    EXPECT_EQ(9, last);
    EXPECT_EQ("row 3", Row(3));
    // Rows 0 to 19 exist, so 20 is the first number that is not found.
    EXPECT_EQ(-1, rowlist_move_to_row(m_list, 20, last));
    EXPECT_EQ(10u, rowlist_start_row(m_list, 1));
    EXPECT_EQ(19u, rowlist_end_row(m_list, 1));

    // The open last view counts only while it is current.
    EXPECT_FALSE(rowlist_view(m_list, 2));
    Add("a");
    Add("b");
    Add("c");
    EXPECT_EQ(23u, rowlist_rowcount(m_list));
    EXPECT_EQ(3u, rowlist_nonempty_count(m_list));
    EXPECT_FALSE(rowlist_view(m_list, 0));
    EXPECT_EQ(20u, rowlist_rowcount(m_list));
    EXPECT_EQ(2u, rowlist_nonempty_count(m_list));
}

TEST_F(RowListTest, ClearingStartsAgainAtTheStartOfTheFile) {
    Make(4096);
    for (int i = 0; i < 40; ++i) {
        Add(std::string(100, static_cast<char>('a' + i % 26)));
        // Closes a view after every tenth row, so clearing has four closed views to drop.
        if (9 == i % 10) {
            EXPECT_FALSE(rowlist_flush(m_list));
        }
    }
    const uint64_t size = filemap_size(m_map);
    EXPECT_FALSE(rowlist_clear(m_list));
    EXPECT_EQ(1u, rowlist_count(m_list));
    EXPECT_EQ(0u, rowlist_rowcount(m_list));
    EXPECT_EQ(8u, Add("again"));
    EXPECT_EQ(0u, ViewStart());
    // Clearing forgets the rows but does not shrink the file, whose space is used again from
    // offset 0.
    EXPECT_EQ(size, filemap_size(m_map));
    EXPECT_EQ("again", Row(0));
}

TEST_F(RowListTest, AListThatNeverHadARowFlushesAnEmptyView) {
    Make(4096);
    // Flushing an empty view still closes it, which gives two views and no rows. The search by row
    // number must cope with that and return -1.
    EXPECT_FALSE(rowlist_flush(m_list));
    EXPECT_EQ(2u, rowlist_count(m_list));
    EXPECT_EQ(0u, rowlist_rowcount(m_list));
    int64_t last = 0;
    EXPECT_EQ(-1, rowlist_move_to_row(m_list, 0, last));
    EXPECT_EQ(8u, Add("first"));
    EXPECT_EQ(1u, rowlist_rowcount(m_list));
}

TEST_F(RowListTest, AFailedMappingLeavesAListThatRefusesEverything) {
    EXPECT_EQ(nullptr, rowlist_create(m_map, 0));
    EXPECT_EQ(EINVAL, errno);
    Make(4096);
    Add("kept");
    // Growing the view needs a writable file: the descriptor now reads only.
    char path[] = "/tmp/rowlist-ro-XXXXXX";
    const int other = mkstemp(path);
    ASSERT_LE(0, other);
    // The file has to be opened again before unlink, since its name is gone afterwards.
    const int readOnly = open(path, O_RDONLY);
    unlink(path);
    close(other);
    // dup2 puts the read-only file under the same descriptor number, so the map meets it without
    // being told.
    ASSERT_LE(0, dup2(readOnly, m_fd));
    close(readOnly);
    // The length is within the limit, so the null result comes from the failed growth and not from
    // the size check.
    EXPECT_EQ(nullptr, rowlist_alloc(m_list, 0xFFFF8));
    EXPECT_FALSE(rowlist_valid(m_list));
    // Pairs a call with the name its exception text must begin with.
    struct Call {
        const char* m_name;
        std::function<void()> m_call;
    };
    int64_t last = 0;
    const Call calls[] = {
        {"rowlist_alloc", [&] { rowlist_alloc(m_list, 1); }},
        {"rowlist_flush", [&] { rowlist_flush(m_list); }},
        {"rowlist_view", [&] { rowlist_view(m_list, 0); }},
        {"rowlist_move_to_row", [&] { rowlist_move_to_row(m_list, 0, last); }},
        {"rowlist_clear", [&] { rowlist_clear(m_list); }},
        {"rowlist_rowcount", [&] { rowlist_rowcount(m_list); }},
        {"rowlist_count", [&] { rowlist_count(m_list); }},
    };
    for (const Call& call : calls) {
        try {
            call.m_call();
            ADD_FAILURE() << call.m_name;
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(call.m_name) + ": rowlist is not valid!", e.what());
        }
    }
    // Dumping is the exception: it must still write something for an invalid list, so that the
    // state can be looked at.
    FILE* out = tmpfile();
    rowlist_dump(m_list, out);
    EXPECT_LT(0, ftell(out));
    fclose(out);
}

TEST_F(RowListTest, DumpShowsTheViewAndItsRows) {
    Make(4096);
    Add("12345");
    Add("abc");
    char* text = nullptr;
    size_t length = 0;
    FILE* out = open_memstream(&text, &length);
    rowlist_dump(m_list, out);
    fclose(out);
    const std::string dumped(text, length);
    free(text);
    EXPECT_NE(std::string::npos, dumped.find("ROWLIST ")) << dumped;
    // Rows lie at 8 to 13 and 16 to 19, hence 19 bytes. The brackets show the lengths 5 and 3, not
    // the stored ends 5 and 11.
    EXPECT_NE(std::string::npos, dumped.find(" {nbytes:19 nrows:2}\n\t[ 5 3 ]\n\tFILEMAP ")) << dumped;
    EXPECT_EQ("}\n", dumped.substr(dumped.size() - 2));
}

// EXPECT_DEATH runs its statement in a child process, so the list here is unchanged from one check
// to the next. After the flush there are two views, and view 0 with its single row is current.
TEST_F(RowListTest, BrokenPreconditionsStopTheProcess) {
    Make(4096);
    Add("x");
    EXPECT_FALSE(rowlist_flush(m_list));
    EXPECT_FALSE(rowlist_view(m_list, 0));
    EXPECT_DEATH(rowlist_alloc(m_list, 1), "Assertion failed: my->_viewno == my->_viewv_count - 1");
    EXPECT_DEATH(rowlist_val(m_list, 1), "Assertion failed: rowno < rowlist_rows\\(my\\)");
    EXPECT_DEATH(rowlist_view(m_list, 2), "Assertion failed: viewno < my->_viewv_count");
}
