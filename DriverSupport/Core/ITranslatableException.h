#pragma once

#include <string>

namespace Orvex {
namespace DriverSupport {

// An error that carries an English text for logs and can raise itself as an ErrorException.
class ITranslatableException
{
public:
    virtual ~ITranslatableException() {}
    [[noreturn]] virtual void ThrowAsErrorException() const = 0;
    virtual std::string GetErrorMessage() const = 0;
};

} // namespace DriverSupport
} // namespace Orvex
