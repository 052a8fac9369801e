#include "Support/OrvexSecurity.h"

#include "Support/GSSAPIWrapper.h"
#include "Support/OrvexCredentialFactory.h"

namespace Orvex { namespace Support {

OrvexSecurity::OrvexSecurity() : m_binding(new GSSAPIWrapper()) {}

OrvexSecurity::~OrvexSecurity()
{
    m_binding->Unload();
}

AutoPtr<ICredentialFactory> OrvexSecurity::CreateCredentialFactory(ILogger* in_logger)
{
    return AutoPtr<ICredentialFactory>(new OrvexCredentialFactory(in_logger, m_binding.Get()));
}

}} // namespace Orvex::Support
