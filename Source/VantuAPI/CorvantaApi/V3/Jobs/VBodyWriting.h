// Members that the query bodies write the same way: "formatOptions" and "defaultDataset".
#pragma once

#include "Source/Utils/VantuAPIConstants.h"
#include "Source/VantuAPI/CorvantaApi/V3/Common/VDatasetReference.h"
#include "Source/VantuAPI/CorvantaApi/V3/Common/VRequestBodyObject.h"

#include <string>

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {
namespace V3 {

// Writes "formatOptions":{key:value}, referring to the parent's stored texts.
template <typename Parent>
void AttachFormatOption(Parent& io_parent, const std::string& in_storedKey, const std::string& in_storedValue)
{
    typename Parent::NestedObject* nested = new typename Parent::NestedObject();
    nested->AddString(in_storedKey, in_storedValue);
    io_parent.AddMember(VantuAPIConstants::CV_REQUESTKEY_FORMATOPTIONS, nested->GetRequestValue());
    delete nested;
}

// Writes "defaultDataset":{"projectId":...,"datasetId":...} from the owned reference's texts; a null
// reference writes nothing.
template <typename Parent>
void AttachDatasetReference(Parent& io_parent, const VDatasetReference* in_ownedDataset)
{
    if (nullptr == in_ownedDataset)
    {
        return;
    }
    typename Parent::NestedObject* nested = new typename Parent::NestedObject();
    nested->AddString(VantuAPIConstants::CV_REQUESTKEY_PROJECTID, in_ownedDataset->GetProjectId());
    nested->AddString(VantuAPIConstants::CV_REQUESTKEY_DATASETID, in_ownedDataset->GetDatasetId());
    io_parent.AddMember(VantuAPIConstants::CV_REQUESTKEY_DEFAULTDATASET, nested->GetRequestValue());
    delete nested;
}

} // namespace V3
} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
