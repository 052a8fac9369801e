/*
 * Converts a column pair between JSON and its two strings, both of which are required. Reading
 * checks the JSON value and writing checks the fields, using separate Validate overloads that
 * gather the missing keys in the same way.
 */
#include "Source/VantuAPI/CorvantaApi/V3/Models/ColumnReference.h"

#include "Source/VantuAPI/CorvantaApi/V3/Common/VJsonFields.h"

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {

const char* const ColumnReference::Keys::REFERENCED_COLUMN = "referencedColumn";
const char* const ColumnReference::Keys::REFERENCING_COLUMN = "referencingColumn";

ColumnReference& ColumnReference::ParseJson(const VJsonValue& in_value)
{
    // Runs before the reads, so an exception from the check leaves both fields as they were.
    Validate(in_value);
    VJsonFields::ReadString(in_value, Keys::REFERENCED_COLUMN, m_referencedColumn);
    VJsonFields::ReadString(in_value, Keys::REFERENCING_COLUMN, m_referencingColumn);
    return *this;
}

VJsonValue ColumnReference::ToJson() const
{
    Validate();
    VJsonValue object(rapidjson::kObjectType);
    VJsonFields::AddString(object, Keys::REFERENCED_COLUMN, m_referencedColumn);
    VJsonFields::AddString(object, Keys::REFERENCING_COLUMN, m_referencingColumn);
    return object;
}

void ColumnReference::Validate() const
{
    // Names are collected first and raised together. With both fields empty, the list holds
    // "referencedColumn" and "referencingColumn" when ThrowIfMissing is called.
    std::vector<std::string> missing;
    VJsonFields::Require(!m_referencedColumn.empty(), Keys::REFERENCED_COLUMN, missing);
    VJsonFields::Require(!m_referencingColumn.empty(), Keys::REFERENCING_COLUMN, missing);
    VJsonFields::ThrowIfMissing(std::move(missing));
}

void ColumnReference::Validate(const VJsonValue& in_value) const
{
    std::vector<std::string> missing;
    // Looks only at in_value, so the current content of the fields has no influence on the result.
    VJsonFields::Require(in_value, Keys::REFERENCED_COLUMN, missing);
    VJsonFields::Require(in_value, Keys::REFERENCING_COLUMN, missing);
    VJsonFields::ThrowIfMissing(std::move(missing));
}

} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
