// One column pair of a foreign key: the referencing column of this table and the referenced column.
#pragma once

#include "Source/VantuAPI/CorvantaApi/V3/Common/IJsonModel.h"

#include <string>

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {

class ColumnReference : public IJsonModel
{
public:
    struct Keys
    {
        static const char* const REFERENCED_COLUMN;  // "referencedColumn"
        static const char* const REFERENCING_COLUMN; // "referencingColumn"
    };

    ColumnReference& ParseJson(const VJsonValue& in_value) override;
    VJsonValue ToJson() const override;
    void Validate() const override;
    void Validate(const VJsonValue& in_value) const override;

    std::string m_referencedColumn;
    std::string m_referencingColumn;
};

} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
