#include "VantuApiException.h"

namespace Orvex {
namespace VantuApiExceptions {

VantuApiException::VantuApiException(std::string in_className, std::string in_functionName) :
    m_className(std::move(in_className)), m_functionName(std::move(in_functionName))
{
}

VantuApiException::VantuApiException(const VantuApiException& in_other) :
    std::exception(in_other),
    m_text(in_other.m_text.str(), std::ios_base::out | std::ios_base::ate),
    m_className(in_other.m_className),
    m_functionName(in_other.m_functionName)
{
}

VantuApiException::~VantuApiException() {}

const char* VantuApiException::what() const noexcept
{
    return "std::exception::what() not implemented."
           " Call Orvex::VantuApiExceptions::VantuApiException::What() instead.";
}

std::string VantuApiException::What()
{
    m_text.clear();
    m_text.str(std::string());
    m_text << "Error thrown in " << m_className << ":" << m_functionName << ".";
    return m_text.str();
}

} // namespace VantuApiExceptions
} // namespace Orvex
