/*
 * Reports required JSON fields that are absent, as an invalid-JSON error whose message is the list
 * of their names.
 */
#include "Source/VantuAPI/CorvantaApi/V3/Common/MissingRequiredJsonFieldsException.h"

#include "Source/Core/VantuErrorComponents.h"
#include "Support/ErrorException.h"
#include "Support/OrvexThrow.h"

using namespace Orvex::Support;

namespace Orvex {
namespace Vantu {

// The base gets a fixed reason, so GetReason does not name the fields; GetErrorMessage does.
MissingRequiredJsonFieldsException::MissingRequiredJsonFieldsException(std::vector<std::string> in_fields) :
    InvalidJsonException("JSON is missing fields.", DIAG_GENERAL_ERROR), m_fields(std::move(in_fields))
{
}

MissingRequiredJsonFieldsException::MissingRequiredJsonFieldsException(const std::string& in_field) :
    MissingRequiredJsonFieldsException(std::vector<std::string>{in_field})
{
}

void MissingRequiredJsonFieldsException::ThrowAsErrorException() const
{
    // Uses its own message key and a fixed state, so a state set through SetDiagnosticState has no
    // effect here.
    ORVEX_THROW(ErrorException(DIAG_GENERAL_ERROR, V_ERROR, orvex_wstring("MissingRequiredJsonFieldsError"),
        std::vector<orvex_wstring>{orvex_wstring().SetFromUTF8(what())}));
}

std::string MissingRequiredJsonFieldsException::GetErrorMessage() const
{
    std::string text;
    for (const std::string& field : m_fields)
    {
        // Fields "a" and "b" give "a, b"; an empty list gives an empty text.
        if (!text.empty())
        {
            text += ", ";
        }
        text += field;
    }
    return text;
}

} // namespace Vantu
} // namespace Orvex
