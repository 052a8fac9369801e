#include "Source/VantuAPI/CorvantaApi/V3/Tables/TablesList.h"

#include "Source/VantuAPI/CorvantaApi/V3/Common/VJsonFields.h"
#include "Source/VantuAPI/CorvantaApi/V3/Models/PrivacyPolicy.h"
#include "Source/VantuAPI/CorvantaApi/V3/Models/TableReference.h"

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {

TablesList::Table::View& TablesList::Table::View::ParseJson(const VJsonValue& in_value)
{
    VJsonFields::ReadFlag(in_value, "useLegacySql", m_useLegacySql);
    VJsonFields::ReadModel(in_value, "privacyPolicy", m_privacyPolicy);
    return *this;
}

VJsonValue TablesList::Table::View::ToJson() const
{
    VJsonValue object(rapidjson::kObjectType);
    VJsonFields::AddBool(object, "useLegacySql", m_useLegacySql);
    VJsonFields::AddModel(object, "privacyPolicy", m_privacyPolicy);
    return object;
}

TablesList::Table& TablesList::Table::ParseJson(const VJsonValue& in_value)
{
    CheckReferencePresent(in_value);
    VJsonFields::ReadModel(in_value, TABLE_REFERENCE, m_tableReference);
    VJsonFields::ReadString(in_value, "friendlyName", m_friendlyName);
    VJsonFields::ReadString(in_value, "type", m_type);
    VJsonFields::ReadStringMap(in_value, "labels", m_labels);
    if (const VJsonValue* view = VJsonFields::Find(in_value, "view"))
    {
        std::shared_ptr<View> parsed = std::make_shared<View>();
        m_view = parsed;
        parsed->ParseJson(*view);
    }
    return *this;
}

VJsonValue TablesList::Table::ToJson() const
{
    CheckReferenceSet();
    VJsonValue object(rapidjson::kObjectType);
    VJsonFields::AddModel(object, TABLE_REFERENCE, m_tableReference);
    VJsonFields::AddStringIfSet(object, "friendlyName", m_friendlyName);
    VJsonFields::AddStringIfSet(object, "type", m_type);
    VJsonFields::AddStringMap(object, "labels", m_labels);
    VJsonFields::AddModel(object, "view", m_view);
    return object;
}

TablesList& TablesList::ParseJson(const VJsonValue& in_value)
{
    YcpResource::ParseJson(in_value);
    VJsonFields::ReadString(in_value, "nextPageToken", m_nextPageToken);
    VJsonFields::ReadInt64(in_value, "totalItems", m_totalItems);
    VJsonFields::ReadModels(in_value, "tables", m_tables, true);
    return *this;
}

VJsonValue TablesList::ToJson() const
{
    VJsonValue object = YcpResource::ToJson();
    VJsonFields::AddInt64(object, "totalItems", m_totalItems);
    VJsonFields::AddStringIfSet(object, "nextPageToken", m_nextPageToken);
    VJsonFields::AddModels(object, "tables", m_tables);
    return object;
}

} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
