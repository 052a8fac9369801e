/*
 * Joins the names of fields that exclude each other and a suggested resolution into one message,
 * and raises the error as an ErrorException.
 */
#include "Source/VantuAPI/CorvantaApi/V3/Common/ConflictingJsonFieldsError.h"

#include "Source/Core/VantuErrorComponents.h"
#include "Support/ErrorException.h"
#include "Support/OrvexThrow.h"

using namespace Orvex::Support;

namespace Orvex {
namespace Vantu {

ConflictingJsonFieldsError::ConflictingJsonFieldsError(std::vector<std::string> in_fields, std::string in_resolution) :
    m_fields(std::move(in_fields)), m_resolution(std::move(in_resolution))
{
}

void ConflictingJsonFieldsError::ThrowAsErrorException() const
{
    ORVEX_THROW(ErrorException(DIAG_GENERAL_ERROR, V_ERROR, orvex_wstring("ConflictingJsonFieldsError"),
        std::vector<orvex_wstring>{orvex_wstring().SetFromUTF8(what())}));
}

std::string ConflictingJsonFieldsError::GetErrorMessage() const
{
    std::string text = "Conflicting fields: { ";
    for (std::size_t i = 0; i < m_fields.size(); ++i)
    {
        // The separator brings the opening quote of the next name; an empty list leaves just the
        // braces.
        text += (0 == i) ? "\"" : ", \"";
        text += m_fields[i] + "\"";
    }
    // The full stop is added here, so the resolution is given without one.
    return text + " }. Suggested resolution: " + m_resolution + ".";
}

} // namespace Vantu
} // namespace Orvex
