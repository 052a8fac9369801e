// One column of a table schema, or one field of a record column (with fields of its own).
#pragma once

#include "Source/VantuAPI/CorvantaApi/V3/Common/IJsonModel.h"

#include <memory>
#include <string>
#include <vector>

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {

class TablePolicyTags;

class TableFieldSchema : public IJsonModel
{
public:
    struct Keys
    {
        static const char* const NAME; // "name"
        static const char* const TYPE; // "type"
    };

    TableFieldSchema();
    TableFieldSchema(const TableFieldSchema&);
    TableFieldSchema(TableFieldSchema&&) noexcept;
    TableFieldSchema& operator=(const TableFieldSchema&);
    TableFieldSchema& operator=(TableFieldSchema&&) noexcept;
    ~TableFieldSchema() override;

    TableFieldSchema& ParseJson(const VJsonValue& in_value) override;
    VJsonValue ToJson() const override;
    void Validate() const override;
    void Validate(const VJsonValue& in_value) const override;

    std::string m_name;
    std::string m_type;
    std::string m_mode;
    std::string m_collation;
    std::string m_defaultValueExpression;
    std::string m_description;
    // 64-bit integers as the service sends them, as text.
    std::string m_maxLength;
    std::string m_precision;
    std::string m_scale;
    std::string m_roundingMode;
    std::vector<TableFieldSchema> m_fields;
    std::shared_ptr<TablePolicyTags> m_policyTags;
};

} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
