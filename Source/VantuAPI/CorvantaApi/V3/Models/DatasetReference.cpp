/*
 * Extends the project reference with a dataset id, for checking, reading, writing and ordering.
 * The first three call the base class's version and then handle the dataset id, so the project
 * part stays defined in one place.
 */
#include "Source/VantuAPI/CorvantaApi/V3/Models/DatasetReference.h"

#include "Source/VantuAPI/CorvantaApi/V3/Common/VJsonFields.h"

#include <tuple>

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {

const char* const DatasetReference::Keys::DATASET_ID = "datasetId";

void DatasetReference::Validate() const
{
    std::vector<std::string> missing;
    // The qualified name selects the base check. A plain Validate() here would call this override
    // again without end.
    VJsonFields::RequireBase([this] { ProjectReference::Validate(); }, missing);
    VJsonFields::Require(!m_datasetId.empty(), Keys::DATASET_ID, missing);
    VJsonFields::ThrowIfMissing(std::move(missing));
}

void DatasetReference::Validate(const VJsonValue& in_value) const
{
    std::vector<std::string> missing;
    VJsonFields::RequireBase([&] { ProjectReference::Validate(in_value); }, missing);
    VJsonFields::Require(in_value, Keys::DATASET_ID, missing);
    VJsonFields::ThrowIfMissing(std::move(missing));
}

void DatasetReference::ReadIds(const VJsonValue& in_value)
{
    // The base reads its own id first; leaving this call out would fill only m_datasetId.
    ProjectReference::ReadIds(in_value);
    VJsonFields::ReadString(in_value, Keys::DATASET_ID, m_datasetId);
}

void DatasetReference::WriteIds(VJsonValue& io_object) const
{
    ProjectReference::WriteIds(io_object);
    VJsonFields::AddString(io_object, Keys::DATASET_ID, m_datasetId);
}

bool operator<(const DatasetReference& in_left, const DatasetReference& in_right)
{
    // Dataset ids are compared only when the project ids are equal: ("a", "z") sorts before ("b",
    // "a"), and ("a", "x") before ("a", "z").
    return std::tie(in_left.m_projectId, in_left.m_datasetId) < std::tie(in_right.m_projectId, in_right.m_datasetId);
}

} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
