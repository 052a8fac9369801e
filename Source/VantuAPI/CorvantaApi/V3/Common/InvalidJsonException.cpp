/*
 * Carries a reason and a diagnostic state that can be changed until the error is raised as an
 * ErrorException.
 */
#include "Source/VantuAPI/CorvantaApi/V3/Common/InvalidJsonException.h"

#include "Source/Core/VantuErrorComponents.h"
#include "Support/ErrorException.h"
#include "Support/OrvexThrow.h"

using namespace Orvex::Support;

namespace Orvex {
namespace Vantu {

InvalidJsonException::InvalidJsonException(std::string_view in_reason, DiagState in_state) :
    m_reason(in_reason), m_state(in_state)
{
}

void InvalidJsonException::ThrowAsErrorException() const
{
    // Only the bare reason goes in as the parameter, without the "Invalid JSON: " prefix of
    // GetErrorMessage.
    ORVEX_THROW(ErrorException(m_state, V_ERROR, orvex_wstring("InvalidJsonException"),
        std::vector<orvex_wstring>{orvex_wstring().SetFromUTF8(m_reason)}));
}

std::string InvalidJsonException::GetErrorMessage() const
{
    return "Invalid JSON: " + m_reason;
}

} // namespace Vantu
} // namespace Orvex
