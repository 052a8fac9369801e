// The ODBC-semantics hooks of the warehouse driver: encrypted sensitive keys of a data-source
// entry are decrypted when the connection has a codec.
#pragma once

#include "DriverSupport/Core/DSODBCSemantics.h"

namespace Orvex {
namespace Vantu {

class VSemantics : public DriverSupport::DSODBCSemantics
{
public:
    void GetSensitiveKeyValue(
        DSI::IConnection* in_connection,
        const Support::orvex_wstring& in_key,
        Support::orvex_wstring& io_value,
        const DSI::DSIConnSettingRequestMap& in_settings) override;
};

} // namespace Vantu
} // namespace Orvex
