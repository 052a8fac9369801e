// A column type without a default Avro cell.
#pragma once

#include "Utils/VCVDatatype.h"
#include "VantuAPI/Exceptions/VantuApiException.h"

namespace Orvex {
namespace VantuApiExceptions {

class VAvroInvalidCVTypeException : public VantuApiException
{
public:
    VAvroInvalidCVTypeException(std::string in_className, std::string in_functionName,
                                Vantu::CorvantaDatatype in_type);
    ~VAvroInvalidCVTypeException() override;

    std::string What() override;

private:
    Vantu::VCVDatatype m_type;
};

} // namespace VantuApiExceptions
} // namespace Orvex
