#include "DSI/DSIDataEngine.h"

#include "../Core/DSIErrorSites.h"
#include "DSI/DSIColumnMetadata.h"
#include "DSI/DSIConnPropertyKey.h"
#include "DSI/IConnection.h"
#include "Support/AttributeData.h"
#include "Support/NumberConverter.h"

using namespace Orvex::Support;

namespace Orvex {
namespace DSI {

namespace {

// The size of a string column: a connection's maximum name length, or a fixed size.
struct ColumnSizeRule
{
    DSIConnPropertyKey m_property;  // DSI_CONN_ALL: the fixed size
    std::uint16_t m_size;
};

const std::uint16_t DSI_NO_COLUMN = 0xFFFF;

// Indexed by tag; DSI_NO_COLUMN marks the tags without a column.
struct ColumnSizeTable
{
    ColumnSizeRule m_rules[DSI_MAX_COLUMN_TAG + 1];

    ColumnSizeTable() : m_rules()
    {
        const auto set = [this](std::initializer_list<std::uint16_t> in_tags, DSIConnPropertyKey in_property,
                             std::uint16_t in_size) {
            for (std::uint16_t tag : in_tags)
            {
                m_rules[tag] = {in_property, in_size};
            }
        };
        set({0, 29, 34, 82, 84, 87, 104, 113, 116, 126}, DSI_CONN_MAX_CATALOG_NAME_LEN, 0);
        set({1, 30, 35, 83, 85, 88, 105, 114, 117, 127}, DSI_CONN_MAX_SCHEMA_NAME_LEN, 0);
        set({2, 31, 36, 112, 128}, DSI_CONN_MAX_TABLE_NAME_LEN, 0);
        set({5, 73}, DSI_CONN_MAX_PROCEDURE_NAME_LEN, 0);
        set({10, 32, 33, 37, 41, 45, 50, 122}, DSI_CONN_MAX_COLUMN_NAME_LEN, 0);
        set({11, 12, 92}, DSI_CONN_MAX_USER_NAME_LEN, 0);
        set({44}, DSI_CONN_MAX_IDENTIFIER_LEN, 0);
        set({47}, DSI_CONN_ALL, 1);
        set({14}, DSI_CONN_ALL, 3);
        set({3, 13, 53, 54, 55}, DSI_CONN_ALL, 32);
        set({16, 61, 86, 89, 90, 102, 103, 106, 107, 115, 118, 120, 123}, DSI_CONN_ALL, 128);
        set({4, 27, 110, 111}, DSI_CONN_ALL, 254);
        set({22, 91, 125}, DSI_CONN_ALL, 4000);
        set({51, 52, 67, 68, 69, 70, 74}, DSI_CONN_ALL, DSI_NO_COLUMN);
    }
};

// A connection's maximum that is 0 (no limit known) gives this size.
const std::uint16_t DSI_UNLIMITED_NAME_SIZE = 1024;

} // namespace

std::uint16_t DSIDataEngine::CatalogFunctionHelper::GetColumnSize(
    DSIOutputMetadataColumnTag in_tag,
    DSIMetadataTableID) const
{
    static const ColumnSizeTable s_table;
    if ((in_tag > DSI_MAX_COLUMN_TAG) || (DSI_NO_COLUMN == s_table.m_rules[in_tag].m_size))
    {
        ErrorSites::Raise("InvalidColumnTag", {NumberConverter::ConvertUInt16ToWString(in_tag)});
    }
    const ColumnSizeRule& rule = s_table.m_rules[in_tag];
    if (DSI_CONN_ALL == rule.m_property)
    {
        return rule.m_size;
    }
    const std::uint16_t maximum = m_connection->GetProperty(rule.m_property)->GetUInt16Value();
    return (0 == maximum) ? DSI_UNLIMITED_NAME_SIZE : maximum;
}

SharedPtr<ICollation> DSIDataEngine::CatalogFunctionHelper::GetStringCollation(
    DSIOutputMetadataColumnTag,
    DSIMetadataTableID) const
{
    return DSIColumnMetadata::GetDefaultCollation();
}

} // namespace DSI
} // namespace Orvex
