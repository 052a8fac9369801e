/*
 * Converts a column, with any nested fields, to and from JSON. Name and type are required and
 * handled one by one, while the optional texts are driven by one table that ParseJson and ToJson
 * both walk. Nested fields are of this same class, so a record column recurses to whatever depth
 * the schema has.
 */
#include "Source/VantuAPI/CorvantaApi/V3/Models/TableFieldSchema.h"

#include "Source/VantuAPI/CorvantaApi/V3/Common/VJsonFields.h"
#include "Source/VantuAPI/CorvantaApi/V3/Models/TablePolicyTags.h"

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {

const char* const TableFieldSchema::Keys::NAME = "name";
const char* const TableFieldSchema::Keys::TYPE = "type";

namespace {
// The optional strings, in the order they are written.
struct FieldText
{
    const char* m_key;
    std::string TableFieldSchema::*m_field;
    bool m_number;
};
// A new optional text needs a member and a row here, and both directions then handle it.
// Reordering the rows changes the order in which the keys are written.
const FieldText FIELD_TEXTS[] = {{"mode", &TableFieldSchema::m_mode, false},
    {"collation", &TableFieldSchema::m_collation, false},
    {"defaultValueExpression", &TableFieldSchema::m_defaultValueExpression, false},
    {"description", &TableFieldSchema::m_description, false}, {"maxLength", &TableFieldSchema::m_maxLength, true},
    {"precision", &TableFieldSchema::m_precision, true}, {"scale", &TableFieldSchema::m_scale, true},
    {"roundingMode", &TableFieldSchema::m_roundingMode, false}};
} // namespace

TableFieldSchema::TableFieldSchema() = default;
// Copies the nested fields by value, but the copy shares the policy tags with the source through
// the shared_ptr.
TableFieldSchema::TableFieldSchema(const TableFieldSchema&) = default;
// Being noexcept lets std::vector move columns instead of copying them, with all their nested
// fields, when it grows.
TableFieldSchema::TableFieldSchema(TableFieldSchema&&) noexcept = default;
TableFieldSchema& TableFieldSchema::operator=(const TableFieldSchema&) = default;
TableFieldSchema& TableFieldSchema::operator=(TableFieldSchema&&) noexcept = default;
TableFieldSchema::~TableFieldSchema() = default;

TableFieldSchema& TableFieldSchema::ParseJson(const VJsonValue& in_value)
{
    Validate(in_value);
    VJsonFields::ReadString(in_value, Keys::NAME, m_name);
    VJsonFields::ReadString(in_value, Keys::TYPE, m_type);
    for (const FieldText& text : FIELD_TEXTS)
    {
        if (text.m_number)
        {
            // Example: for the "maxLength" row, this->*text.m_field is m_maxLength. The member
            // access text.m_field binds tighter than ->*, so no parentheses are needed.
            VJsonFields::ReadDecimalText(in_value, text.m_key, this->*text.m_field);
        }
        else
        {
            VJsonFields::ReadString(in_value, text.m_key, this->*text.m_field);
        }
    }
    VJsonFields::ReadModels(in_value, "fields", m_fields);
    VJsonFields::ReadModel(in_value, "policyTags", m_policyTags);
    return *this;
}

VJsonValue TableFieldSchema::ToJson() const
{
    Validate();
    VJsonValue object(rapidjson::kObjectType);
    VJsonFields::AddString(object, Keys::NAME, m_name);
    VJsonFields::AddString(object, Keys::TYPE, m_type);
    for (const FieldText& text : FIELD_TEXTS)
    {
        VJsonFields::AddStringIfSet(object, text.m_key, this->*text.m_field);
    }
    VJsonFields::AddModels(object, "fields", m_fields);
    VJsonFields::AddModel(object, "policyTags", m_policyTags);
    return object;
}

void TableFieldSchema::Validate() const
{
    // Collected before throwing, so a column with neither name nor type is reported once with both
    // keys.
    std::vector<std::string> missing;
    VJsonFields::Require(!m_name.empty(), Keys::NAME, missing);
    VJsonFields::Require(!m_type.empty(), Keys::TYPE, missing);
    VJsonFields::ThrowIfMissing(std::move(missing));
}

void TableFieldSchema::Validate(const VJsonValue& in_value) const
{
    std::vector<std::string> missing;
    VJsonFields::Require(in_value, Keys::NAME, missing);
    VJsonFields::Require(in_value, Keys::TYPE, missing);
    VJsonFields::ThrowIfMissing(std::move(missing));
}

} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
