// A result that caches every row of another result in a temporary table and answers from it: the
// test data store's road into the temporary tables. Long columns keep their first 256 bytes in
// the row and their full values in a long-data cache table, found by the row's bookmark.
#pragma once

#include "TestSwapAssistant.h"

#include "DSI/IMemoryContext.h"
#include "DSI/TemporaryTable/LongDataCacheTable.h"
#include "DSI/TemporaryTable/TemporaryTable.h"
#include "Support/AutoPtr.h"
#include "Support/SharedPtr.h"

#include <cstdint>
#include <limits>

namespace Orvex {
namespace DSI {
class IConnection;
} // namespace DSI
} // namespace Orvex

namespace OrvexTest {

struct CacheOptions
{
    bool m_compressed = false;
    std::uint32_t m_hintBlockSize = 256 * 1024;
    std::uint32_t m_minBlockCount = 2;
    // Blocks the swap assistant lets each table have in memory; the budget decides beyond that.
    std::uint64_t m_maxBlocks = std::numeric_limits<std::uint64_t>::max();
};

namespace CachedResultImpl {

// Holds what the table refers to, so that it goes after the table.
struct Holder
{
    Holder(Orvex::Support::SharedPtr<Orvex::DSI::IMemoryContext> in_context,
        Orvex::Support::AutoPtr<Orvex::DSI::IResult> in_source) :
        m_context(std::move(in_context)), m_source(std::move(in_source))
    {
    }

    Orvex::Support::SharedPtr<Orvex::DSI::IMemoryContext> m_context;
    Orvex::Support::AutoPtr<Orvex::DSI::IResult> m_source;
};

} // namespace CachedResultImpl

class CachedResultSet : private CachedResultImpl::Holder, public Orvex::DSI::TemporaryTable
{
public:
    // Reads every row of the source (from before its first row) into a new table.
    static Orvex::Support::AutoPtr<CachedResultSet> Make(Orvex::Support::SharedPtr<Orvex::DSI::IMemoryContext> in_context,
        Orvex::DSI::IConnection& in_connection, Orvex::Support::AutoPtr<Orvex::DSI::IResult> in_source,
        const CacheOptions& in_options);

    ~CachedResultSet() override;

    // Appends the row and, with long columns, writes its bookmark.
    void AppendRow() override;
    // The full value goes to the cache table.
    bool WriteDataToCacheFromSource(std::uint16_t in_column, std::uint16_t in_sourceColumn,
        Orvex::Support::SqlData* in_sqlData, std::uint32_t in_offset) override;

    // The cache table of the long columns, or null.
    Orvex::DSI::LongDataCacheTable* GetCacheTable() const;

private:
    CachedResultSet(Orvex::Support::SharedPtr<Orvex::DSI::IMemoryContext> in_context,
        Orvex::Support::AutoPtr<Orvex::DSI::IResult> in_source,
        Orvex::Support::AutoPtr<Orvex::DSI::TemporaryTableInfo> in_info, const CacheOptions& in_options);

    void Fill(Orvex::DSI::IConnection& in_connection);
};

} // namespace OrvexTest
