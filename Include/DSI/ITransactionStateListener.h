#pragma once

namespace Orvex {
namespace DSI {

// Told by a data-store connection when it begins or ends a transaction itself while it
// executes a statement.
class ITransactionStateListener
{
public:
    virtual ~ITransactionStateListener() {}

    virtual void NotifyBegin() = 0;
    virtual void NotifyCommit(bool in_flag) = 0;
    virtual void NotifyRollback(bool in_flag) = 0;
};

} // namespace DSI
} // namespace Orvex
