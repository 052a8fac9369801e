/*
 * Keeps the set of listeners that use an application-allocated descriptor and tells them when it
 * goes. The set is guarded by m_ownLock, but listeners are called with the lock released, on a
 * copy of the set. DetachListeners and IsUsedWhileDataAwaited go through VisitHeldListeners, which
 * brackets each visit with EnterDrop and LeaveDrop.
 */
#include "Descriptor/ExplicitAppDescriptor.h"

#include "Connection/Connection.h"
#include "Descriptor/IDescriptorListener.h"
#include "Support/CriticalSectionLock.h"

#include <vector>

using namespace Orvex::ODBC;
using namespace Orvex::Support;

// m_ownLock can be passed to AppDescriptor because the base that holds it is listed first and so
// is already built.
ExplicitAppDescriptor::ExplicitAppDescriptor(
    SharedPtr<DSI::IMessageSource> in_messageSource,
    ILogger* in_log,
    Connection* in_connection) :
    AppDescriptor(
        in_messageSource,
        in_log,
        m_ownLock,
        in_connection,
        *in_connection->GetDSIConnection(),
        true,
        SQL_DESC_ALLOC_USER)
{
}

ExplicitAppDescriptor::ExplicitAppDescriptor(
    SharedPtr<DSI::IMessageSource> in_messageSource,
    ILogger* in_log,
    DSI::IConnection& in_dsiConnection) :
    AppDescriptor(in_messageSource, in_log, m_ownLock, nullptr, in_dsiConnection, true, SQL_DESC_ALLOC_USER)
{
}

ExplicitAppDescriptor::~ExplicitAppDescriptor()
{
    // Copied because a listener may unregister itself while it drops the descriptor, which would
    // invalidate an iterator over m_listeners.
    std::vector<IDescriptorListener*> listeners;
    {
        CriticalSectionLock lock(m_ownLock);
        listeners.assign(m_listeners.begin(), m_listeners.end());
    }
    for (IDescriptorListener* listener : listeners)
    {
        try
        {
            listener->DropDescriptor(this);
        }
        catch (...)
        {
            // A statement that cannot fall back keeps its state; the descriptor still goes.
        }
    }
}

void ExplicitAppDescriptor::RegisterListener(IDescriptorListener* in_listener)
{
    CriticalSectionLock lock(m_ownLock);
    // A set, so registering the same listener twice keeps one entry and one UnregisterListener
    // removes it.
    m_listeners.insert(in_listener);
}

template <typename Visit>
void ExplicitAppDescriptor::VisitHeldListeners(Visit&& in_visit)
{
    // Held under the lock, so that a listener cannot go before it is visited; visited without the
    // lock, which a listener's call may take.
    std::vector<IDescriptorListener*> held;
    {
        CriticalSectionLock lock(m_ownLock);
        // Reserved before the first EnterDrop, so push_back cannot fail on memory and lose a
        // listener whose drop is already counted.
        held.reserve(m_listeners.size());
        for (IDescriptorListener* listener : m_listeners)
        {
            if (listener->EnterDrop())
            {
                held.push_back(listener);
            }
        }
    }
    for (IDescriptorListener* listener : held)
    {
        try
        {
            in_visit(*listener);
        }
        catch (...)
        {
            // As in the destructor: the listener keeps its state.
        }
        // Outside the try block, so the count taken by EnterDrop is given back even when the visit
        // threw.
        listener->LeaveDrop();
    }
}

void ExplicitAppDescriptor::DetachListeners()
{
    VisitHeldListeners([this](IDescriptorListener& io_listener) { io_listener.DropDescriptorAfterCalls(this); });
}

bool ExplicitAppDescriptor::IsUsedWhileDataAwaited()
{
    // A listener that cannot tell is not waiting.
    bool awaiting = false;
    VisitHeldListeners([&awaiting](IDescriptorListener& in_listener) {
        // After the first listener that waits, the others are no longer asked, though each held
        // one is still released.
        awaiting = awaiting || in_listener.IsAwaitingData();
    });
    return awaiting;
}

void ExplicitAppDescriptor::UnregisterListener(IDescriptorListener* in_listener)
{
    CriticalSectionLock lock(m_ownLock);
    m_listeners.erase(in_listener);
}

std::size_t ExplicitAppDescriptor::GetListenerCount() const
{
    CriticalSectionLock lock(m_ownLock);
    return m_listeners.size();
}
