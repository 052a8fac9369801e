// The query parameters and connection properties that both request bodies carry.
#pragma once

#include "Source/Core/VantuConnectionContext.h"
#include "Source/DataEngine/QueryEngine/V1/Utils/VantuExecutionContext.h"
#include "Source/DataEngine/QueryEngine/V2/Clients/VAbstractQueryClient.h"
#include "Support/CriticalSectionLock.h"
#include "Support/ILogger.h"
#include "Source/VantuAPI/CorvantaApi/V3/Jobs/VHasQueryParameters.h"
#include "Source/VantuAPI/CorvantaApi/V3/Jobs/VHasQueryProperties.h"
#include "Source/VantuAPI/CorvantaApi/V3/Jobs/VQueryParameter.h"
#include "Source/VantuAPI/CorvantaApi/V3/Jobs/VQueryParameterType.h"
#include "Source/VantuAPI/CorvantaApi/V3/Jobs/VQueryParameterValue.h"
#include "Source/VantuAPI/CorvantaApi/V3/Jobs/VQueryParameters.h"
#include "Source/VantuAPI/CorvantaApi/V3/Jobs/VQueryProperties.h"
#include "Source/VantuAPI/CorvantaApi/V3/Jobs/VQueryProperty.h"

namespace Orvex {
namespace Vantu {
namespace QueryEngine {
namespace V2 {

// Fills the parameter section of either request body; the template lets one method serve both
// kinds. A dry run sends only the mode, because the bound values are not used for it. In an
// execution the parameters are sent in the order of m_parameters.
template <typename Body>
void VAbstractQueryClient::BuildQueryParametersConfig(
    const VantuExecutionContext& in_context,
    CorvantaApi::V3::VHasQueryParameters<Body>& io_body) const
{
    using namespace CorvantaApi::V3;
    ENTRANCE_LOG(m_log, "Orvex::Vantu::QueryEngine::V2", "VAbstractQueryClient", "BuildQueryParametersConfig");
    io_body.SetParameterMode("POSITIONAL");
    if (in_context.m_isDryRun)
    {
        return;
    }
    Support::AutoPtr<VQueryParameters> parameters(new VQueryParameters());
    // Positional parameters are matched by place, not by name, so this order must follow the
    // placeholders: the first entry belongs to the first question mark. Skipping or sorting
    // entries would bind values to the wrong places.
    for (const CorvantaParameter& bound : in_context.m_parameters)
    {
        Support::AutoPtr<VQueryParameter> parameter(new VQueryParameter());
        Support::AutoPtr<VQueryParameterType> type(new VQueryParameterType());
        Support::AutoPtr<VQueryParameterValue> value(new VQueryParameterValue());
        const std::string& typeName = bound.type.ToString();
        // The value itself stays out of the log: statements' parameters often carry personal data.
        TRACE_LOG(m_log, "Orvex::Vantu::QueryEngine::V2", "VAbstractQueryClient", "BuildQueryParametersConfig",
                  "Adding parameter type %s with value: %s", typeName.c_str(), bound.value ? "<redacted>" : "null");
        type->SetType(typeName);
        parameter->SetType(type);
        // A null parameter is sent as a null pointer, which keeps it apart from an empty string,
        // sent as a pointer to a string of length zero. A value that is present is copied, so the
        // request does not share the context's string.
        value->SetValue(bound.value ? Support::AutoPtr<std::string>(new std::string(*bound.value))
                                    : Support::AutoPtr<std::string>());
        parameter->SetValue(value);
        parameters->AddParameter(parameter);
    }
    io_body.SetQueryParameters(parameters);
}

// Collects the statement's own connection properties and, when sessions are on and one is known,
// the id of the connection's session. The callers in the clients come here when the context has
// properties or HasSession reports a session. Two properties and a known session, for example,
// give three entries.
template <typename Body>
void VAbstractQueryClient::BuildQueryPropertiesConfig(
    const VantuExecutionContext& in_context,
    CorvantaApi::V3::VHasQueryProperties<Body>& io_body) const
{
    using namespace CorvantaApi::V3;
    ENTRANCE_LOG(m_log, "Orvex::Vantu::QueryEngine::V2", "VAbstractQueryClient", "BuildQueryPropertiesConfig");
    Support::AutoPtr<VQueryProperties> properties(new VQueryProperties());
    for (const auto& entry : in_context.m_queryProperties)
    {
        Support::AutoPtr<VQueryProperty> property(new VQueryProperty());
        property->SetKey(entry.first);
        property->SetValue(entry.second);
        properties->AddQueryProperty(property);
    }
    // The id is copied out under the connection's lock, since other statements of the connection
    // share that state. The lock is released before the property is built.
    std::string sessionId;
    {
        Support::CriticalSectionLock lock(m_connectionContext.m_criticalSection);
        // The switch can be unset as well as false, so it is tested for presence before it is
        // read.
        if (m_connectionContext.m_enableSession && *m_connectionContext.m_enableSession)
        {
            sessionId = m_connectionContext.m_sessionId;
        }
    }
    // Sessions can be switched on before an id has been recorded. An empty id is left out instead
    // of being sent as a session's name.
    if (!sessionId.empty())
    {
        Support::AutoPtr<VQueryProperty> property(new VQueryProperty());
        property->SetKey("session_id");
        property->SetValue(sessionId);
        properties->AddQueryProperty(property);
    }
    io_body.SetQueryProperties(properties);
}

} // namespace V2
} // namespace QueryEngine
} // namespace Vantu
} // namespace Orvex
