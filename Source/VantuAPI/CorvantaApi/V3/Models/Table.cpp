/*
 * Converts a table resource to and from JSON on top of the part its base class handles. Both
 * directions first check the table reference, the one member required here, then run the base
 * class's conversion, then handle the table's own keys. The nested schema, constraints and view
 * are converted by their own models.
 */
#include "Source/VantuAPI/CorvantaApi/V3/Models/Table.h"

#include "Source/VantuAPI/CorvantaApi/V3/Common/VJsonFields.h"
#include "Source/VantuAPI/CorvantaApi/V3/Models/TableConstraints.h"
#include "Source/VantuAPI/CorvantaApi/V3/Models/TableReference.h"
#include "Source/VantuAPI/CorvantaApi/V3/Models/TableSchema.h"
#include "Source/VantuAPI/CorvantaApi/V3/Models/ViewDefinition.h"

#include <stdexcept>

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {

const char* const Table::TABLE_REFERENCE = "tableReference";

// Static because it looks at the JSON alone; the counterpart for the member is CheckReferenceSet.
void Table::CheckReferencePresent(const VJsonValue& in_value)
{
    if (!VJsonFields::Has(in_value, TABLE_REFERENCE))
    {
        throw std::runtime_error("JSON key `tableReference` must be present.");
    }
}

void Table::CheckReferenceSet() const
{
    // Tests only that the pointer is set. The ids inside the reference are checked by the
    // reference's own Validate.
    if (!m_tableReference)
    {
        throw std::runtime_error("Table reference is required by a Table model.");
    }
}

Table& Table::ParseJson(const VJsonValue& in_value)
{
    // Has to stay ahead of the reads: a missing reference then surfaces as this runtime error,
    // with the members still unchanged.
    CheckReferencePresent(in_value);
    // The qualified name calls the base version directly; an unqualified call would be virtual and
    // recurse into this method.
    YcpResource::ParseJson(in_value);
    VJsonFields::ReadModel(in_value, TABLE_REFERENCE, m_tableReference);
    VJsonFields::ReadString(in_value, "description", m_description);
    VJsonFields::ReadString(in_value, "friendlyName", m_friendlyName);
    VJsonFields::ReadString(in_value, "location", m_location);
    VJsonFields::ReadString(in_value, "type", m_type);
    VJsonFields::ReadStringMap(in_value, "labels", m_labels);
    VJsonFields::ReadDecimalText(in_value, "numRows", m_numRows);
    VJsonFields::ReadModel(in_value, "schema", m_schema);
    VJsonFields::ReadModel(in_value, "tableConstraints", m_tableConstraints);
    VJsonFields::ReadModel(in_value, "view", m_view);
    return *this;
}

VJsonValue Table::ToJson() const
{
    CheckReferenceSet();
    // The base class creates the object with its own keys, and the lines below add to that same
    // object.
    VJsonValue object = YcpResource::ToJson();
    VJsonFields::AddModel(object, TABLE_REFERENCE, m_tableReference);
    VJsonFields::AddStringIfSet(object, "description", m_description);
    VJsonFields::AddStringIfSet(object, "friendlyName", m_friendlyName);
    VJsonFields::AddStringIfSet(object, "location", m_location);
    VJsonFields::AddStringIfSet(object, "type", m_type);
    // The row count is held as text, so it is written as a string like its neighbours, although it
    // is read with ReadDecimalText.
    VJsonFields::AddStringIfSet(object, "numRows", m_numRows);
    VJsonFields::AddModel(object, "schema", m_schema);
    VJsonFields::AddModel(object, "tableConstraints", m_tableConstraints);
    VJsonFields::AddStringMap(object, "labels", m_labels);
    VJsonFields::AddModel(object, "view", m_view);
    return object;
}

void Table::Validate() const
{
    // The same condition as CheckReferenceSet, but reported through VJsonFields::Expect instead of
    // the runtime error that ToJson raises.
    VJsonFields::Expect(static_cast<bool>(m_tableReference), TABLE_REFERENCE);
}

void Table::Validate(const VJsonValue& in_value) const
{
    VJsonFields::Expect(in_value, TABLE_REFERENCE);
}

} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
