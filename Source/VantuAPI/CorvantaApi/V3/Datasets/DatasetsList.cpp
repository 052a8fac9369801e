#include "Source/VantuAPI/CorvantaApi/V3/Datasets/DatasetsList.h"

#include "Source/VantuAPI/CorvantaApi/V3/Common/VJsonFields.h"
#include "Source/VantuAPI/CorvantaApi/V3/Models/DatasetReference.h"

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {

DatasetsList::Dataset& DatasetsList::Dataset::ParseJson(const VJsonValue& in_value)
{
    YcpResource::ParseJson(in_value);
    // Every parse makes a new reference; an entry without one fails naming both ids.
    m_datasetReference = std::make_shared<DatasetReference>();
    const VJsonValue* reference = VJsonFields::Find(in_value, "datasetReference");
    const VJsonValue none(rapidjson::kObjectType);
    m_datasetReference->ParseJson(reference ? *reference : none);
    VJsonFields::ReadString(in_value, "friendlyName", m_friendlyName);
    VJsonFields::ReadString(in_value, "location", m_location);
    VJsonFields::ReadString(in_value, "type", m_type);
    VJsonFields::ReadString(in_value, "catalogSource", m_catalogSource);
    VJsonFields::ReadStringMap(in_value, "labels", m_labels);
    return *this;
}

VJsonValue DatasetsList::Dataset::ToJson() const
{
    VJsonValue object = YcpResource::ToJson();
    VJsonFields::AddStringIfSet(object, "friendlyName", m_friendlyName);
    VJsonFields::AddStringIfSet(object, "location", m_location);
    VJsonFields::AddStringIfSet(object, "type", m_type);
    VJsonFields::AddStringIfSet(object, "catalogSource", m_catalogSource);
    VJsonFields::AddModel(object, "datasetReference", m_datasetReference);
    VJsonFields::AddStringMap(object, "labels", m_labels);
    return object;
}

DatasetsList& DatasetsList::ParseJson(const VJsonValue& in_value)
{
    YcpResource::ParseJson(in_value);
    VJsonFields::ReadString(in_value, "nextPageToken", m_nextPageToken);
    VJsonFields::ReadModels(in_value, "datasets", m_datasets, true);
    return *this;
}

VJsonValue DatasetsList::ToJson() const
{
    VJsonValue object = YcpResource::ToJson();
    VJsonFields::AddStringIfSet(object, "nextPageToken", m_nextPageToken);
    VJsonFields::AddModels(object, "datasets", m_datasets);
    return object;
}

} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
