// A table named by project, dataset and table id.
#pragma once

#include "Source/VantuAPI/CorvantaApi/V3/Models/DatasetReference.h"

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {

class TableReference : public DatasetReference
{
public:
    struct Keys : DatasetReference::Keys
    {
        static const char* const TABLE_ID; // "tableId"
    };

    TableReference() = default;
    TableReference(std::string in_projectId, std::string in_datasetId, std::string in_tableId) :
        DatasetReference(std::move(in_projectId), std::move(in_datasetId)), m_tableId(std::move(in_tableId))
    {
    }

    void Validate() const override;
    void Validate(const VJsonValue& in_value) const override;

    std::string m_tableId;

protected:
    void ReadIds(const VJsonValue& in_value) override;
    void WriteIds(VJsonValue& io_object) const override;
};

// Byte-wise by project id, dataset id, then table id.
bool operator<(const TableReference& in_left, const TableReference& in_right);

} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
