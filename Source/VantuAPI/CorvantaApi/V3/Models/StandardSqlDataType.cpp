/*
 * Converts a routine argument's type to and from JSON, where a type can nest other types. An array
 * holds another data type and a struct holds fields that have types again, so parsing and writing
 * recurse through the nested models. Both directions validate first, which lets the later branches
 * assume at most one nested type.
 */
#include "Source/VantuAPI/CorvantaApi/V3/Models/StandardSqlDataType.h"

#include "Source/VantuAPI/CorvantaApi/V3/Common/ConflictingJsonFieldsError.h"
#include "Source/VantuAPI/CorvantaApi/V3/Common/VJsonFields.h"
#include "Source/VantuAPI/CorvantaApi/V3/Models/StandardSqlStructType.h"

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {

namespace {
const char* const TYPE_KIND = "typeKind";
const char* const ARRAY_ELEMENT_TYPE = "arrayElementType";
const char* const STRUCT_TYPE = "structType";

// Neither flag passes, which is the case of a plain scalar type, and so does exactly one. Only
// both together throw, and the error carries both keys.
void CheckOneNested(bool in_array, bool in_struct)
{
    if (in_array && in_struct)
    {
        throw ConflictingJsonFieldsError({ARRAY_ELEMENT_TYPE, STRUCT_TYPE},
                                         "Specify only one of the conflicting data types.");
    }
}
} // namespace

StandardSqlDataType& StandardSqlDataType::ParseJson(const VJsonValue& in_value)
{
    Validate(in_value);
    VJsonFields::ReadString(in_value, TYPE_KIND, m_typeKind);
    if (VJsonFields::Has(in_value, ARRAY_ELEMENT_TYPE))
    {
        // Dropping the other kind matters when an object is parsed again: an old struct type
        // beside the new element type would make the next ToJson throw the conflict error.
        m_structType.reset();
        VJsonFields::ReadModel(in_value, ARRAY_ELEMENT_TYPE, m_arrayElementType);
    }
    else if (VJsonFields::Has(in_value, STRUCT_TYPE))
    {
        m_arrayElementType.reset();
        VJsonFields::ReadModel(in_value, STRUCT_TYPE, m_structType);
    }
    return *this;
}

VJsonValue StandardSqlDataType::ToJson() const
{
    Validate();
    VJsonValue object(rapidjson::kObjectType);
    VJsonFields::AddString(object, TYPE_KIND, m_typeKind);
    if (m_arrayElementType)
    {
        VJsonFields::AddModel(object, ARRAY_ELEMENT_TYPE, m_arrayElementType);
    }
    else
    {
        // Also reached by a scalar type, when both pointers are null, so this path relies on
        // AddModel accepting a null pointer.
        VJsonFields::AddModel(object, STRUCT_TYPE, m_structType);
    }
    return object;
}

void StandardSqlDataType::Validate() const
{
    VJsonFields::Expect(!m_typeKind.empty(), TYPE_KIND);
    CheckOneNested(static_cast<bool>(m_arrayElementType), static_cast<bool>(m_structType));
}

void StandardSqlDataType::Validate(const VJsonValue& in_value) const
{
    VJsonFields::Expect(in_value, TYPE_KIND);
    CheckOneNested(VJsonFields::Has(in_value, ARRAY_ELEMENT_TYPE), VJsonFields::Has(in_value, STRUCT_TYPE));
}

} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
