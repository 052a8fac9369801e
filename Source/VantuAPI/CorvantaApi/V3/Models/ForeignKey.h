// A foreign key: its name, the referenced table and the column pairs in key order.
#pragma once

#include "Source/VantuAPI/CorvantaApi/V3/Models/ColumnReference.h"

#include <memory>
#include <string>
#include <vector>

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {

class TableReference;

class ForeignKey : public IJsonModel
{
public:
    struct Keys
    {
        static const char* const REFERENCED_TABLE;  // "referencedTable"
        static const char* const COLUMN_REFERENCES; // "columnReferences"
    };

    ForeignKey& ParseJson(const VJsonValue& in_value) override;
    VJsonValue ToJson() const override;
    void Validate() const override;
    void Validate(const VJsonValue& in_value) const override;

    std::string m_name;
    std::shared_ptr<TableReference> m_referencedTable;
    std::vector<ColumnReference> m_columnReferences;
};

} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
