#include "DSI/StatementMemoryContext.h"

#include "DSI/DSIStmtPropertyKey.h"
#include "DSI/IStatement.h"
#include "DSI/MemoryManager.h"
#include "Support/AttributeData.h"
#include "Support/CriticalSectionLock.h"
#include "Support/OrvexAbort.h"

#include <limits>
#include <map>

using namespace Orvex::Support;

namespace Orvex {
namespace DSI {

namespace {

typedef std::map<IStatement*, StatementMemoryContext*> ContextMap;

// Every live context by its statement, under GetCriticalSection().
ContextMap& TheContextMap()
{
    static ContextMap g_contextMap;
    return g_contextMap;
}

} // namespace

CriticalSection& StatementMemoryContext::GetCriticalSection()
{
    static CriticalSection g_criticalSection;
    return g_criticalSection;
}

SharedPtr<StatementMemoryContext> StatementMemoryContext::Create(IStatement* in_statement)
{
    ORVEX_ASSERT_THROW(in_statement);
    CriticalSectionLock lock(GetCriticalSection());
    ContextMap& contexts = TheContextMap();
    const ContextMap::iterator entry = contexts.find(in_statement);
    if (contexts.end() != entry)
    {
        StatementMemoryContext* const existing = entry->second;
        ORVEX_ASSERT_THROW(existing);
        if (existing->TryRetain())
        {
            SharedPtr<StatementMemoryContext> result(existing);
            existing->Release();
            return result;
        }
        // Its last reference is going: it is not handed out again, a new context takes its
        // place, and its own final release only deletes it.
        existing->m_isReplaced = true;
        contexts.erase(entry);
    }
    return SharedPtr<StatementMemoryContext>(new StatementMemoryContext(*in_statement));
}

StatementMemoryContext::StatementMemoryContext(IStatement& in_statement) :
    m_statement(in_statement), m_isCanceled(false), m_isReplaced(false)
{
    ContextMap& contexts = TheContextMap();
    ORVEX_ASSERT_THROW(!contexts.count(&m_statement));
    contexts[&m_statement] = this;
}

StatementMemoryContext::~StatementMemoryContext()
{
    MemoryManager::GetInstance()->CleanupMemoryRecords(GetQuerySpecificID());
}

void StatementMemoryContext::OnFinalRelease()
{
    {
        CriticalSectionLock lock(GetCriticalSection());
        if (!m_isReplaced)
        {
            ContextMap& contexts = TheContextMap();
            const ContextMap::iterator entry = contexts.find(&m_statement);
            if ((contexts.end() == entry) || (entry->second != this))
            {
                ORVEX_ABORT("Assertion Failed: %s",
                    "g_contextMap.count(&m_statement) && (g_contextMap[&m_statement] == this)");
            }
            contexts.erase(entry);
        }
    }
    // After the registry lock: the budget's lock is never taken inside it.
    delete this;
}

std::uint32_t StatementMemoryContext::GetQueryTimeOut() const
{
    const std::uint64_t seconds = m_statement.GetProperty(DSI_STMT_QUERY_TIMEOUT)->GetUIntNativeValue();
    const std::uint64_t largest = std::numeric_limits<std::uint32_t>::max();
    return (seconds > largest / 1000) ? static_cast<std::uint32_t>(largest) : static_cast<std::uint32_t>(seconds * 1000);
}

} // namespace DSI
} // namespace Orvex
