/*
 * Adds the table id to the checks, reading, writing and ordering of a dataset reference. It has no
 * ParseJson or ToJson of its own; the inherited ones reach these overrides through virtual calls.
 */
#include "Source/VantuAPI/CorvantaApi/V3/Models/TableReference.h"

#include "Source/VantuAPI/CorvantaApi/V3/Common/VJsonFields.h"

#include <tuple>

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {

const char* const TableReference::Keys::TABLE_ID = "tableId";

void TableReference::Validate() const
{
    std::vector<std::string> missing;
    // The qualified call is not virtual, so it runs the dataset's check instead of recursing into
    // this one. RequireBase takes it as a callable and shares the list, so base ids and the table
    // id end up in one error.
    VJsonFields::RequireBase([this] { DatasetReference::Validate(); }, missing);
    VJsonFields::Require(!m_tableId.empty(), Keys::TABLE_ID, missing);
    VJsonFields::ThrowIfMissing(std::move(missing));
}

void TableReference::Validate(const VJsonValue& in_value) const
{
    std::vector<std::string> missing;
    VJsonFields::RequireBase([&] { DatasetReference::Validate(in_value); }, missing);
    VJsonFields::Require(in_value, Keys::TABLE_ID, missing);
    VJsonFields::ThrowIfMissing(std::move(missing));
}

void TableReference::ReadIds(const VJsonValue& in_value)
{
    DatasetReference::ReadIds(in_value);
    VJsonFields::ReadString(in_value, Keys::TABLE_ID, m_tableId);
}

void TableReference::WriteIds(VJsonValue& io_object) const
{
    DatasetReference::WriteIds(io_object);
    VJsonFields::AddString(io_object, Keys::TABLE_ID, m_tableId);
}

bool operator<(const TableReference& in_left, const TableReference& in_right)
{
    // The first differing id decides: p, a, z sorts before p, b, a because of the dataset.
    // std::tie holds references, so no string is copied.
    return std::tie(in_left.m_projectId, in_left.m_datasetId, in_left.m_tableId) <
           std::tie(in_right.m_projectId, in_right.m_datasetId, in_right.m_tableId);
}

} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
