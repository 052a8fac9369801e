// The ARD or APD a statement creates for itself; it shares the statement's lock.
#ifndef ORVEX_ODBC_IMPLICITAPPDESCRIPTOR_H
#define ORVEX_ODBC_IMPLICITAPPDESCRIPTOR_H

#include "Descriptor/AppDescriptor.h"

namespace Orvex {
namespace ODBC {

class Statement;

class ImplicitAppDescriptor : public AppDescriptor
{
public:
    // in_hasBookmark: set for the ARD, clear for the APD.
    ImplicitAppDescriptor(
        Support::SharedPtr<DSI::IMessageSource> in_messageSource,
        Support::ILogger* in_log,
        bool in_hasBookmark,
        Statement* in_statement);

    // Over a lock and a data-store connection of the caller's.
    ImplicitAppDescriptor(
        Support::SharedPtr<DSI::IMessageSource> in_messageSource,
        Support::ILogger* in_log,
        bool in_hasBookmark,
        Support::CriticalSection& in_criticalSection,
        Connection* in_parentConnection,
        DSI::IConnection& in_dsiConnection);

    ~ImplicitAppDescriptor() override;

    bool IsUsedWhileDataAwaited() override;

private:
    // Null over a lock of the caller's.
    Statement* m_statement;
};

} // namespace ODBC
} // namespace Orvex

#endif
