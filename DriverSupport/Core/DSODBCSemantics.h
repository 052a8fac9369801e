#pragma once

#include "DSI/ODBCSemantics.h"

namespace Orvex {
namespace DriverSupport {

// Lets a connection that ignores transactions accept them, and folds setting names the Turkish
// way under a Turkish or Azeri process locale.
class DSODBCSemantics : public DSI::ODBCSemantics
{
public:
    DSODBCSemantics();
    ~DSODBCSemantics() override;

    // 1 when the process locale's language is "tr" or "az", else 0; the connection is not asked.
    Support::orvex_wstring::CaseInsensitiveBehaviour GetCaseInsensitiveBehaviourForConnSettings(
        DSI::IConnection* in_connection) override;

    // The connection's IsTransactionIgnored (false for a connection of another kind).
    bool AllowFakeTransactions(DSI::IConnection* in_connection) override;

    static Support::orvex_wstring::CaseInsensitiveBehaviour GetCaseInsensitiveBehaviourForDriver();
};

} // namespace DriverSupport
} // namespace Orvex
