#pragma once

#include "Support/AutoPtr.h"
#include "Support/orvex_wstring.h"

#include <vector>

namespace Orvex {
namespace Support {
class SqlTypeMetadata;
class TDWGuid;
} // namespace Support

namespace DSI {

class ConnRejectionContext;
class IConnection;
class IDriver;
class IEnvironment;
class SupportedFeatures;
class TypeDescriptor;

// The hooks of a data store served to remote clients. Nothing in this system asks for them, so
// the base answers are the only behaviour there is.
class ServerSemantics
{
public:
    // The driver is not owned.
    explicit ServerSemantics(IDriver& in_driver);
    virtual ~ServerSemantics();

    ServerSemantics(const ServerSemantics&) = delete;
    ServerSemantics& operator=(const ServerSemantics&) = delete;

    // The all-zero GUID.
    virtual const Support::TDWGuid& GetDSIIType() const;

    // The text of the driver's version property (key 5).
    virtual const Support::orvex_wstring& GetDSIIVersion() const;

    // Both empty.
    virtual const Support::orvex_wstring& GetDSIIConfig() const;
    virtual const Support::orvex_wstring& GetServerSettingPrefix() const;

    // The end of the offered list: no version chosen; the out text is untouched.
    virtual std::vector<Support::orvex_wstring>::const_iterator NegotiateDSIIVersionOnConnection(
        IConnection* in_connection,
        const std::vector<Support::orvex_wstring>& in_offeredVersions,
        bool in_flag,
        Support::orvex_wstring& out_version) const;

    // The standard descriptor of the type, new and owned by the caller.
    virtual TypeDescriptor* CreateTypeDescriptor(const Support::SqlTypeMetadata& in_metadata) const;

    virtual bool ProvideRemoteIPDuringConnect(IConnection* in_connection) const;

    // Nothing.
    virtual void SetJDBCVersion(IEnvironment* in_environment, int in_version);

    // The reason to reject the connection; empty: accepted.
    virtual Support::orvex_wstring ShouldAcceptConnection(
        const ConnRejectionContext& in_context,
        IConnection* in_connection,
        const SupportedFeatures& in_features);

protected:
    IDriver& m_driver;
};

} // namespace DSI
} // namespace Orvex
