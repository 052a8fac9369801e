#pragma once

#include "DSI/IMemoryContext.h"
#include "Support/CriticalSection.h"
#include "Support/SharedPtr.h"

#include <atomic>
#include <cstdint>

namespace Orvex {
namespace DSI {

class IStatement;

// The memory context of one data-store statement: its query id is the context's address, its
// time-out the statement's query time-out, and it has a cancel flag. A statement has at most
// one live context, found through a process-wide registry and shared by reference.
class StatementMemoryContext : public IMemoryContext
{
public:
    // The statement's live context with one more reference, or a new one. A null statement fails
    // an assertion. The statement must outlive the context.
    static Support::SharedPtr<StatementMemoryContext> Create(IStatement* in_statement);

    const std::atomic<bool>& IsCanceled() const override { return m_isCanceled; }

    // A reservation that already waits sees it once NotifyCancellation of the budget wakes it.
    void SetCancelFlag(bool in_isCanceled) { m_isCanceled.store(in_isCanceled); }

    const void* GetQuerySpecificID() const override { return this; }

    // The statement's query time-out in milliseconds (0: none), at most the largest 32-bit count.
    std::uint32_t GetQueryTimeOut() const override;

    // The registry's lock.
    static Support::CriticalSection& GetCriticalSection();

protected:
    // Unregisters and deletes the context, unless a Create has made it live again.
    void OnFinalRelease() override;

private:
    // Registers the context; the registry lock is held.
    explicit StatementMemoryContext(IStatement& in_statement);

    // Drops the query's record from the memory budget.
    ~StatementMemoryContext() override;

    IStatement& m_statement;
    std::atomic<bool> m_isCanceled;
    // Set, under the registry lock, when a Create put a new context in this one's place while
    // this one's last reference was going.
    bool m_isReplaced;
};

} // namespace DSI
} // namespace Orvex
