// "VJSONParsingFailedGeneral": an answer lacks what the driver must read.
#pragma once

#include "Support/ErrorException.h"

namespace Orvex {
namespace Vantu {
namespace QueryEngine {
namespace V1 {

class VJSONParsingFailedGeneralException : public Support::ErrorException
{
public:
    explicit VJSONParsingFailedGeneralException(const char* in_text);
};

} // namespace V1
} // namespace QueryEngine
} // namespace Vantu
} // namespace Orvex
