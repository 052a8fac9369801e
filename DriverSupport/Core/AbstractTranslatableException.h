#pragma once

#include "DriverSupport/Core/ITranslatableException.h"

#include <string>

namespace Orvex {
namespace DriverSupport {

// Base of the translatable errors over a standard exception type; the deriving class builds the
// exception part with an empty text and supplies ThrowAsErrorException and GetErrorMessage.
template <class StdException>
class AbstractTranslatableException : public StdException, public ITranslatableException
{
public:
    AbstractTranslatableException() : StdException("") {}
    explicit AbstractTranslatableException(const std::string& in_text) : StdException(in_text) {}

    // The exception part's text, else GetErrorMessage(), cached once not empty.
    const char* what() const noexcept override
    {
        try
        {
            if (m_message.empty())
            {
                std::string text = StdException::what();
                if (text.empty())
                {
                    text = GetErrorMessage();
                }
                m_message = text;
            }
            return m_message.c_str();
        }
        catch (...)
        {
            return "Failed to generate message for std::exception::what().";
        }
    }

private:
    mutable std::string m_message;
};

} // namespace DriverSupport
} // namespace Orvex
