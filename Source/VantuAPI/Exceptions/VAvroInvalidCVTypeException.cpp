#include "VAvroInvalidCVTypeException.h"

namespace Orvex {
namespace VantuApiExceptions {

VAvroInvalidCVTypeException::VAvroInvalidCVTypeException(
    std::string in_className, std::string in_functionName, Vantu::CorvantaDatatype in_type) :
    VantuApiException(std::move(in_className), std::move(in_functionName)), m_type(in_type)
{
}

VAvroInvalidCVTypeException::~VAvroInvalidCVTypeException() {}

std::string VAvroInvalidCVTypeException::What()
{
    VantuApiException::What();
    m_text << "Invalid CorvantaType specified for copy/move operation. "
           << "Type is " << ": " << static_cast<std::int32_t>(m_type.GetValue());
    return m_text.str();
}

} // namespace VantuApiExceptions
} // namespace Orvex
