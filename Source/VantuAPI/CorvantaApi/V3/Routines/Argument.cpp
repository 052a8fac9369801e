#include "Source/VantuAPI/CorvantaApi/V3/Routines/Argument.h"

#include "Source/VantuAPI/CorvantaApi/V3/Common/MissingRequiredJsonFieldsException.h"
#include "Source/VantuAPI/CorvantaApi/V3/Common/VJsonFields.h"
#include "Source/VantuAPI/CorvantaApi/V3/Models/StandardSqlDataType.h"

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {

namespace {
const char* const ANY_TYPE = "ANY_TYPE";
const char* const ARGUMENT_KIND = "argumentKind";
const char* const DATA_TYPE = "dataType";

void RequireTypeOrAnyKind(bool in_typed, bool in_anyKind)
{
    if (!in_typed && !in_anyKind)
    {
        throw MissingRequiredJsonFieldsException(std::vector<std::string>{ARGUMENT_KIND, DATA_TYPE});
    }
}
} // namespace

Argument& Argument::ParseJson(const VJsonValue& in_value)
{
    YcpResource::ParseJson(in_value);
    VJsonFields::ReadString(in_value, "name", m_name);
    VJsonFields::ReadString(in_value, ARGUMENT_KIND, m_argumentKind);
    VJsonFields::ReadString(in_value, "mode", m_mode);
    VJsonFields::ReadModel(in_value, DATA_TYPE, m_dataType);
    return *this;
}

VJsonValue Argument::ToJson() const
{
    VJsonValue object = YcpResource::ToJson();
    VJsonFields::AddModel(object, DATA_TYPE, m_dataType);
    VJsonFields::AddStringIfSet(object, "name", m_name);
    VJsonFields::AddStringIfSet(object, ARGUMENT_KIND, m_argumentKind);
    VJsonFields::AddStringIfSet(object, "mode", m_mode);
    return object;
}

void Argument::Validate() const
{
    RequireTypeOrAnyKind(static_cast<bool>(m_dataType), ANY_TYPE == m_argumentKind);
}

void Argument::Validate(const VJsonValue& in_value) const
{
    const VJsonValue* kind = VJsonFields::Find(in_value, ARGUMENT_KIND);
    RequireTypeOrAnyKind(VJsonFields::Has(in_value, DATA_TYPE), kind && kind->IsString() && (ANY_TYPE == std::string(
        kind->GetString(), kind->GetStringLength())));
}

} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
