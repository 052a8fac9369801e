#include "Source/VantuAPI/Authentication/JsonParsingException.h"

#include "Source/Core/VantuErrorComponents.h"
#include "DriverSupport/DataConversion/DSRapidJsonErrors.h"
#include "Support/ErrorException.h"
#include "Support/OrvexThrow.h"

using namespace Orvex::Support;

namespace Orvex {
namespace Vantu {

JsonParsingException::JsonParsingException(int in_parseErrorCode, DiagState in_state) :
    InvalidJsonException(DriverSupport::GetRapidJsonErrorAsWString(in_parseErrorCode).GetAsUTF8(), in_state),
    m_code(in_parseErrorCode)
{
}

void JsonParsingException::ThrowAsErrorException() const
{
    ORVEX_THROW(ErrorException(GetDiagnosticState(), V_ERROR, orvex_wstring("JsonParsingError"),
        std::vector<orvex_wstring>{orvex_wstring().SetFromUTF8(what())}));
}

std::string JsonParsingException::GetErrorMessage() const
{
    return DriverSupport::GetRapidJsonErrorAsWString(m_code).GetAsUTF8();
}

} // namespace Vantu
} // namespace Orvex
