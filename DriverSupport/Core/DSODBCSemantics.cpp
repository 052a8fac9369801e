#include "DriverSupport/Core/DSODBCSemantics.h"

#include "DriverSupport/Core/DSCommonConnection.h"
#include "Support/Platform.h"

namespace Orvex {
namespace DriverSupport {

using Support::orvex_wstring;

DSODBCSemantics::DSODBCSemantics() {}

DSODBCSemantics::~DSODBCSemantics() {}

orvex_wstring::CaseInsensitiveBehaviour DSODBCSemantics::GetCaseInsensitiveBehaviourForConnSettings(
    DSI::IConnection*)
{
    return GetCaseInsensitiveBehaviourForDriver();
}

bool DSODBCSemantics::AllowFakeTransactions(DSI::IConnection* in_connection)
{
    DSCommonConnection* connection = dynamic_cast<DSCommonConnection*>(in_connection);
    return nullptr != connection && connection->IsTransactionIgnored();
}

orvex_wstring::CaseInsensitiveBehaviour DSODBCSemantics::GetCaseInsensitiveBehaviourForDriver()
{
    Support::Platform* platform = Support::Platform::GetPlatform();
    if (nullptr == platform)
    {
        return orvex_wstring::CASE_INSENSITIVE_DEFAULT;
    }
    const orvex_wstring language = platform->GetLocaleLanguage();
    if (language == orvex_wstring("tr") || language == orvex_wstring("az"))
    {
        return orvex_wstring::CASE_INSENSITIVE_TURKISH_I;
    }
    return orvex_wstring::CASE_INSENSITIVE_DEFAULT;
}

} // namespace DriverSupport
} // namespace Orvex
