#include "Support/OrvexSecurity.h"

#include "Support/ICredentialFactory.h"
#include "Support/InvalidOperationException.h"
#include "Support/OrvexAbort.h"
#include "Support/OrvexThrow.h"
#include "Support/SupportError.h"

#include <string>
#include <vector>

namespace Orvex { namespace Support {

OrvexSecurity::OrvexSecurity() {}

OrvexSecurity::~OrvexSecurity() {}

AutoPtr<ICredentialFactory> OrvexSecurity::CreateCredentialFactory(ILogger*)
{
    std::vector<orvex_wstring> parameters;
    parameters.emplace_back("OrvexSecurity::CreateCredentialFactory");
    parameters.emplace_back(Impl::SourceFileName(__FILE__));
    parameters.emplace_back(std::to_string(__LINE__));
    ORVEX_THROW(InvalidOperationException(SupportError(OV_ERR_INVALID_OPR), parameters));
}

}} // namespace Orvex::Support
