// The outcome of a batch: per text that ran, its row count or its errors, in order.
#pragma once

#include "Support/ErrorException.h"

#include <cstdint>
#include <vector>

namespace Orvex {
namespace DSI {

class IBatchResult
{
public:
    enum EntryType
    {
        BATCH_ROWCOUNT = 0,
        BATCH_ERRORS = 1,
        BATCH_END = 2
    };

    virtual ~IBatchResult() {}

    // Moves to the next entry (the first on the first call) and tells its kind.
    virtual EntryType MoveNext() = 0;
    // For a row-count entry: true and the count when it is known.
    virtual bool GetCurrentRowCount(std::uint64_t& out_rowCount) const = 0;
    // The errors of the current entry; empty for a row-count entry.
    virtual const std::vector<Support::ErrorException>& GetCurrentErrors() const = 0;
};

} // namespace DSI
} // namespace Orvex
