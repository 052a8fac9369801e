// A table resource as tables.get answers it. Copies share the nested models (schema, constraints,
// reference, view) and copy the strings and labels.
#pragma once

#include "Source/VantuAPI/CorvantaApi/V3/Models/YcpResource.h"

#include <map>
#include <memory>
#include <string>

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {

class TableConstraints;
class TableReference;
class TableSchema;
class ViewDefinition;

class Table : public YcpResource
{
public:
    // Without "tableReference": the runtime error "JSON key `tableReference` must be present.".
    Table& ParseJson(const VJsonValue& in_value) override;
    // Without a reference: the runtime error "Table reference is required by a Table model.".
    VJsonValue ToJson() const override;
    void Validate() const override;
    void Validate(const VJsonValue& in_value) const override;

    std::string m_description;
    std::string m_friendlyName;
    std::string m_location;
    std::string m_type;
    // A 64-bit integer as the service sends it, as text.
    std::string m_numRows;
    std::map<std::string, std::string> m_labels;
    std::shared_ptr<TableSchema> m_schema;
    std::shared_ptr<TableConstraints> m_tableConstraints;
    std::shared_ptr<TableReference> m_tableReference;
    std::shared_ptr<ViewDefinition> m_view;

protected:
    static const char* const TABLE_REFERENCE;
    // The runtime errors of a missing reference, shared with the tables.list entry.
    static void CheckReferencePresent(const VJsonValue& in_value);
    void CheckReferenceSet() const;
};

} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
