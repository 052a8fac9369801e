#include "Source/VantuAPI/Authentication/IncompleteJsonError.h"

#include "DriverSupport/DataConversion/DSRapidJSONUtils.h"

namespace Orvex {
namespace Vantu {

IncompleteJsonError::IncompleteJsonError(const std::vector<std::string>& in_fields, const VJsonValue& in_value) :
    MissingRequiredJsonFieldsException(in_fields), m_document(std::make_shared<VJsonDocument>())
{
    const std::string text = DriverSupport::DSRapidJSONUtils::StringifyValue(in_value);
    m_document->Parse(text.c_str(), text.size());
}

} // namespace Vantu
} // namespace Orvex
