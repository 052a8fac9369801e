// The key constraints of a table: an optional primary key and the foreign keys.
#pragma once

#include "Source/VantuAPI/CorvantaApi/V3/Models/ForeignKey.h"

#include <memory>
#include <vector>

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {

class PrimaryKey;

class TableConstraints : public IJsonModel
{
public:
    TableConstraints& ParseJson(const VJsonValue& in_value) override;
    VJsonValue ToJson() const override;

    std::shared_ptr<PrimaryKey> m_primaryKey;
    std::vector<ForeignKey> m_foreignKeys;
};

} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
