#include "VTableReference.h"

#include "Source/Utils/VantuAPIConstants.h"

using namespace Orvex::VantuAPIConstants;

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {
namespace V3 {

VTableReference::VTableReference()
{
}

VTableReference::~VTableReference()
{
}

VTableReference* VTableReference::SetProjectId(std::string in_projectId)
{
    m_projectId = std::move(in_projectId);
    AddString(CV_REQUESTKEY_PROJECTID, m_projectId);
    return this;
}

VTableReference* VTableReference::SetDatasetId(std::string in_datasetId)
{
    m_datasetId = std::move(in_datasetId);
    AddString(CV_REQUESTKEY_DATASETID, m_datasetId);
    return this;
}

VTableReference* VTableReference::SetTableId(std::string in_tableId)
{
    m_tableId = std::move(in_tableId);
    AddString(CV_REQUESTKEY_TABLEID, m_tableId);
    return this;
}

} // namespace V3
} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
