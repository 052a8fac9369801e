// A column type without a default Avro cell.
#pragma once

#include "Source/Utils/VCVDatatype.h"
#include "Source/VantuAPI/Exceptions/VantuApiException.h"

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
