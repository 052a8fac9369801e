// The base of the text-building API exceptions: What() composes the text from the raising class,
// the raising function and the subclass's own fields.
#pragma once

#include <exception>
#include <sstream>
#include <string>

namespace Orvex {
namespace VantuApiExceptions {

class VantuApiException : public std::exception
{
public:
    VantuApiException(std::string in_className, std::string in_functionName);
    VantuApiException(const VantuApiException& in_other);
    ~VantuApiException() override;

    // A fixed text pointing at What().
    const char* what() const noexcept override;

    virtual std::string What();

protected:
    std::ostringstream m_text;
    std::string m_className;
    std::string m_functionName;
};

} // namespace VantuApiExceptions
} // namespace Orvex
