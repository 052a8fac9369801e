#include "DSI/ServerSemantics.h"

#include "DSI/IDriver.h"
#include "DSI/TypeDescriptor.h"
#include "Support/AttributeData.h"
#include "Support/TypedDataWrapper/TDWGuid.h"

namespace Orvex {
namespace DSI {

using namespace Orvex::Support;

namespace {

const TDWGuid g_invalidGuid;
const orvex_wstring g_emptyStr("");

} // namespace

ServerSemantics::ServerSemantics(IDriver& in_driver) : m_driver(in_driver) {}

ServerSemantics::~ServerSemantics() {}

const TDWGuid& ServerSemantics::GetDSIIType() const
{
    return g_invalidGuid;
}

const orvex_wstring& ServerSemantics::GetDSIIVersion() const
{
    return m_driver.GetProperty(DSI_DRIVER_DRIVER_VERSION)->GetWStringValue();
}

const orvex_wstring& ServerSemantics::GetDSIIConfig() const
{
    return g_emptyStr;
}

const orvex_wstring& ServerSemantics::GetServerSettingPrefix() const
{
    return g_emptyStr;
}

std::vector<orvex_wstring>::const_iterator ServerSemantics::NegotiateDSIIVersionOnConnection(
    IConnection*,
    const std::vector<orvex_wstring>& in_offeredVersions,
    bool,
    orvex_wstring&) const
{
    return in_offeredVersions.end();
}

TypeDescriptor* ServerSemantics::CreateTypeDescriptor(const SqlTypeMetadata& in_metadata) const
{
    return new TypeDescriptor(TypeDescriptor::GetDescriptorForStandardType(in_metadata));
}

bool ServerSemantics::ProvideRemoteIPDuringConnect(IConnection*) const
{
    return true;
}

void ServerSemantics::SetJDBCVersion(IEnvironment*, int) {}

orvex_wstring ServerSemantics::ShouldAcceptConnection(const ConnRejectionContext&, IConnection*, const SupportedFeatures&)
{
    return orvex_wstring();
}

} // namespace DSI
} // namespace Orvex
