// An application descriptor the application allocates on a connection; it has its own lock
// and tells the statements that use it when it is freed.
#ifndef ORVEX_ODBC_EXPLICITAPPDESCRIPTOR_H
#define ORVEX_ODBC_EXPLICITAPPDESCRIPTOR_H

#include "Descriptor/AppDescriptor.h"

#include <set>

namespace Orvex {
namespace ODBC {

// Holds the descriptor's own lock, built before the descriptor base that refers to it.
struct ExplicitAppDescriptorLock
{
    Support::CriticalSection m_ownLock;
};

class ExplicitAppDescriptor : private ExplicitAppDescriptorLock, public AppDescriptor
{
public:
    ExplicitAppDescriptor(
        Support::SharedPtr<DSI::IMessageSource> in_messageSource,
        Support::ILogger* in_log,
        Connection* in_connection);

    // Over a data-store connection without an ODBC connection.
    ExplicitAppDescriptor(
        Support::SharedPtr<DSI::IMessageSource> in_messageSource,
        Support::ILogger* in_log,
        DSI::IConnection& in_dsiConnection);

    // Every listener is told first.
    ~ExplicitAppDescriptor() override;

    bool IsExplicit() const override { return true; }
    void RegisterListener(IDescriptorListener* in_listener) override;
    void UnregisterListener(IDescriptorListener* in_listener) override;
    void DetachListeners() override;
    bool IsUsedWhileDataAwaited() override;

    std::size_t GetListenerCount() const;

private:
    // Calls in_visit with each listener that may be told, holding no lock; a listener's failure is
    // left with it.
    template <typename Visit>
    void VisitHeldListeners(Visit&& in_visit);

    std::set<IDescriptorListener*> m_listeners;
};

} // namespace ODBC
} // namespace Orvex

#endif
