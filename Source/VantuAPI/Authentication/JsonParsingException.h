// A credential text or file that is not JSON: the parser's error code and its name.
#pragma once

#include "Source/VantuAPI/CorvantaApi/V3/Common/InvalidJsonException.h"

namespace Orvex {
namespace Vantu {

class JsonParsingException : public InvalidJsonException
{
public:
    JsonParsingException(int in_parseErrorCode, Support::DiagState in_state);

    int GetParseErrorCode() const { return m_code; }

    // ErrorException with the state, component 100, "JsonParsingError" and what().
    [[noreturn]] void ThrowAsErrorException() const override;

    // The parse error's name ("DSkParseError...").
    std::string GetErrorMessage() const override;

private:
    int m_code;
};

} // namespace Vantu
} // namespace Orvex
