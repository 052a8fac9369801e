// Missing members of a credential document, with a copy of the document for a catcher to complete.
#pragma once

#include "Source/VantuAPI/CorvantaApi/V3/Common/MissingRequiredJsonFieldsException.h"
#include "Source/VantuAPI/CorvantaApi/V3/Common/VJsonDocument.h"

#include <memory>

namespace Orvex {
namespace Vantu {

class IncompleteJsonError : public MissingRequiredJsonFieldsException
{
public:
    IncompleteJsonError(const std::vector<std::string>& in_fields, const VJsonValue& in_value);

    const std::shared_ptr<VJsonDocument>& GetDocument() const { return m_document; }

private:
    std::shared_ptr<VJsonDocument> m_document;
};

} // namespace Vantu
} // namespace Orvex
