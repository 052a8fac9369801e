// Runs a list of SQL texts one after the other on one statement: each text must give a single
// row count; per text that ran the result keeps its row count or the errors it raised.
#pragma once

#include "DSI/IBatchResult.h"
#include "DSI/IBatchStatement.h"
#include "Support/IWarningListener.h"
#include "Support/AutoPtr.h"
#include "Support/orvex_wstring.h"

#include <vector>

namespace Orvex {
namespace DSI {

class DSIBatchExecutor
{
public:
    // io_batchListener is the statement's own slot for its error-intercepting listener: made by
    // the first batch, reused by later ones, destroyed with the statement. The listener wears
    // the statement's listener slot only during the call. An error outside a text's execution
    // ends the batch and passes on; the statement's own listener is back in place either way.
    static Support::AutoPtr<IBatchResult> ExecuteBatch(
        IBatchStatement& in_statement,
        Support::AutoPtr<Support::IWarningListener>& io_batchListener,
        const std::vector<Support::orvex_wstring>& in_sqlStatements);

private:
    DSIBatchExecutor() = delete;
};

} // namespace DSI
} // namespace Orvex
