#include "VRequestException.h"

namespace Orvex {
namespace VantuApiExceptions {

VRequestException::VRequestException(std::string in_className, std::string in_functionName, std::string in_uri,
                                     std::string in_params, bool in_canRetry) :
    VantuApiException(std::move(in_className), std::move(in_functionName)),
    m_params(std::move(in_params)),
    m_uri(std::move(in_uri)),
    m_canRetry(in_canRetry)
{
}

VRequestException::~VRequestException() {}

std::string VRequestException::What()
{
    VantuApiException::What();
    m_text << "URI: " << m_uri << "\t" << "Params: " << m_params << "\t" << (m_canRetry ? "Can retry" : "Cannot retry")
           << ".";
    return m_text.str();
}

} // namespace VantuApiExceptions
} // namespace Orvex
