// A ready row-count result with a fixed count.
#pragma once

#include "DSI/DSIRowCountResult.h"

namespace Orvex {
namespace DSI {

class DSISimpleRowCountResult : public DSIRowCountResult
{
public:
    // 4294967295 means that there is no row count.
    explicit DSISimpleRowCountResult(std::uint32_t in_rowCount);
    DSISimpleRowCountResult(std::uint64_t in_rowCount, bool in_hasRowCount);

    // Through the 64-bit setter, with a row count unless the count is 4294967295.
    virtual void SetRowCount(std::uint32_t in_rowCount);
    virtual void SetRowCount(std::uint64_t in_rowCount, bool in_hasRowCount);

    bool HasRowCount() override;
    bool GetRowCount(std::uint64_t& out_rowCount) override;
    using IResult::GetRowCount;

private:
    std::uint64_t m_rowCount;
    bool m_hasRowCount;
};

} // namespace DSI
} // namespace Orvex
