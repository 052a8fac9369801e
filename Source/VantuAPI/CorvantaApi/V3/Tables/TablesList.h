// One tables.list page: the tables of one dataset in the page's order, the next page's token and the
// count. An entry carries only its reference, friendly name, type, labels and view flags.
#pragma once

#include "Source/VantuAPI/CorvantaApi/V3/Models/Table.h"
#include "Source/VantuAPI/CorvantaApi/V3/Models/ViewDefinition.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {

class TablesList : public YcpResource
{
public:
    class Table : public CorvantaApi::Table
    {
    public:
        // The view of an entry: its legacy-SQL flag and its privacy policy.
        class View : public ViewDefinition
        {
        public:
            View& ParseJson(const VJsonValue& in_value) override;
            VJsonValue ToJson() const override;
        };

        // Checks its reference itself (runtime errors, as the table resource does) and runs no Validate.
        Table& ParseJson(const VJsonValue& in_value) override;
        VJsonValue ToJson() const override;
    };

    TablesList& ParseJson(const VJsonValue& in_value) override;
    VJsonValue ToJson() const override;

    std::vector<Table> m_tables;
    std::string m_nextPageToken;
    std::int64_t m_totalItems = 0;
};

} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
