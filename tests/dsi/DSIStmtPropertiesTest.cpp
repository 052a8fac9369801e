/*
 * Holds the static catalogue of statement properties against tables written out by hand. The first
 * test compares the name, type and default of each property and the behaviour of the key that
 * stands for all of them. The second follows the lookups from an attribute number to a property
 * key and from a property to its pair of limits, then the property list. Output parameters are
 * filled with known values beforehand, so that a failed lookup which still writes to them is
 * noticed.
 */
#include "DSI/DSIStmtProperties.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace Orvex::DSI;
using namespace Orvex::Support;

namespace {

// One expected catalogue entry. A property added to the catalogue needs a row here and a higher
// count in the first test.
struct StmtRow
{
    DSIStmtPropertyKey m_key;
    const char* m_name;
    AttributeType m_type;
    // Wide enough for both the 16-bit and the native values, so one column serves all the rows.
    unsigned long long m_default;
};

// The statement properties as the catalogue must give them.
const StmtRow s_expected[] = {
    {DSI_STMT_MAX_LENGTH, "DSI_STMT_MAX_LENGTH", ATTR_UINT_NATIVE, 0},
    {DSI_STMT_MAX_ROWS, "DSI_STMT_MAX_ROWS", ATTR_UINT_NATIVE, 0},
    {DSI_STMT_QUERY_TIMEOUT, "DSI_STMT_QUERY_TIMEOUT", ATTR_UINT_NATIVE, 0},
    {DSI_STMT_ADVANCED_CURSOR_TYPES, "DSI_STMT_ADVANCED_CURSOR_TYPES", ATTR_UINT16, 0},
    {DSI_STMT_RETRIEVE_DATA, "DSI_STMT_RETRIEVE_DATA", ATTR_UINT_NATIVE, 1},
    {DSI_STMT_ROWSET_SIZE, "DSI_STMT_ROWSET_SIZE", ATTR_UINT_NATIVE, 1},
    {DSI_STMT_MAX_LENGTH_MAX_LIMIT, "DSI_STMT_MAX_LENGTH_MAX_LIMIT", ATTR_UINT_NATIVE, 4294967295ull},
    {DSI_STMT_MAX_LENGTH_MIN_LIMIT, "DSI_STMT_MAX_LENGTH_MIN_LIMIT", ATTR_UINT_NATIVE, 0},
    {DSI_STMT_MAX_ROWS_MAX_LIMIT, "DSI_STMT_MAX_ROWS_MAX_LIMIT", ATTR_UINT_NATIVE, 0},
    {DSI_STMT_MAX_ROWS_MIN_LIMIT, "DSI_STMT_MAX_ROWS_MIN_LIMIT", ATTR_UINT_NATIVE, 0},
    {DSI_STMT_QUERY_TIMEOUT_MAX_LIMIT, "DSI_STMT_QUERY_TIMEOUT_MAX_LIMIT", ATTR_UINT_NATIVE, 0},
    {DSI_STMT_QUERY_TIMEOUT_MIN_LIMIT, "DSI_STMT_QUERY_TIMEOUT_MIN_LIMIT", ATTR_UINT_NATIVE, 0},
    {DSI_STMT_ROWSET_SIZE_MAX_LIMIT, "DSI_STMT_ROWSET_SIZE_MAX_LIMIT", ATTR_UINT_NATIVE, 0},
    {DSI_STMT_ROWSET_SIZE_MIN_LIMIT, "DSI_STMT_ROWSET_SIZE_MIN_LIMIT", ATTR_UINT_NATIVE, 0},
    {DSI_STMT_NOSCAN, "DSI_STMT_NOSCAN", ATTR_UINT_NATIVE, 0},
};

} // namespace

TEST(DSIStmtPropertiesTable, NamesTypesAndDefaults)
{
    const DSIStmtDefaultPropertyMap& defaults = DSIStmtProperties::GetDefaultStatementProperties();
    // Together with the lookup of each of the 15 different keys below, this count also rules out
    // entries that the table does not list.
    ASSERT_EQ(15u, defaults.size());
    for (const StmtRow& row : s_expected)
    {
        SCOPED_TRACE(row.m_name);
        EXPECT_EQ(row.m_name, DSIStmtProperties::GetPropertyName(row.m_key).GetAsUTF8());
        EXPECT_EQ(row.m_type, DSIStmtProperties::GetPropertyType(row.m_key));
        DSIStmtDefaultPropertyMap::const_iterator it = defaults.find(row.m_key);
        // A fatal check, because the lines below dereference the iterator.
        ASSERT_NE(defaults.end(), it);
        EXPECT_EQ(row.m_type, it->second->GetType());
        // The getter has to match the stored type: the cursor types property is 16 bits wide, and
        // the other rows are read as native numbers.
        const unsigned long long value = (ATTR_UINT16 == row.m_type) ? it->second->GetUInt16Value()
                                                                     : it->second->GetUIntNativeValue();
        EXPECT_EQ(row.m_default, value);
    }
    // The key for all properties has a name but neither a type nor a default, so it must not
    // appear in the default map.
    EXPECT_EQ("DSI_STMT_ALL", DSIStmtProperties::GetPropertyName(DSI_STMT_ALL).GetAsUTF8());
    EXPECT_EQ(0u, defaults.count(DSI_STMT_ALL));
    // Caught by hand because the exact message is checked and not just the exception type. If
    // nothing is thrown, FAIL ends the test at once and the checks after it do not run.
    try
    {
        DSIStmtProperties::GetPropertyType(DSI_STMT_ALL);
        FAIL() << "DSI_STMT_ALL has no type";
    }
    catch (const std::runtime_error& e)
    {
        EXPECT_STREQ("Orvex::DSI::DSIStmtProperties::GetPropertyType(): DSI_STMT_ALL does not have a type!", e.what());
    }
    // A key that is not in the tables is a programming error.
    EXPECT_THROW(DSIStmtProperties::GetPropertyName(static_cast<DSIStmtPropertyKey>(7)), std::runtime_error);
    EXPECT_THROW(DSIStmtProperties::GetPropertyType(static_cast<DSIStmtPropertyKey>(109)), std::runtime_error);
}

TEST(DSIStmtPropertiesTable, AttributeLimitAndListMaps)
{
    struct
    {
        // The raw ODBC attribute number, as an application would pass it.
        long m_attribute;
        bool m_mapped;
        DSIStmtPropertyKey m_key;
    } attributes[] = {
        {0, true, DSI_STMT_QUERY_TIMEOUT},
        {1, true, DSI_STMT_MAX_ROWS},
        {2, true, DSI_STMT_NOSCAN},
        {3, true, DSI_STMT_MAX_LENGTH},
        {11, true, DSI_STMT_RETRIEVE_DATA},
        {27, false, DSI_STMT_ALL}, // SQL_ATTR_ROW_ARRAY_SIZE
        {9, false, DSI_STMT_ALL},  // SQL_ATTR_ROWSET_SIZE
        {-1, false, DSI_STMT_ALL},
    };
    for (const auto& c : attributes)
    {
        // The 77 marks the output as unwritten. Attribute 1 must turn it into the key for the
        // maximum rows, while attribute 27 must return false and leave the 77 in place.
        DSIStmtPropertyKey key = static_cast<DSIStmtPropertyKey>(77);
        EXPECT_EQ(c.m_mapped, DSIStmtProperties::MapStmtAttrKeyToDSIStmtPropKey(c.m_attribute, key)) << c.m_attribute;
        EXPECT_EQ(c.m_mapped ? c.m_key : static_cast<DSIStmtPropertyKey>(77), key) << c.m_attribute;
    }

    // Properties without limits expect the starting value in both places. The last row shows that
    // a limit is a property too but has no limits of its own.
    struct
    {
        DSIStmtPropertyKey m_key;
        bool m_limited;
        DSIStmtPropertyKey m_max;
        DSIStmtPropertyKey m_min;
    } limits[] = {
        {DSI_STMT_MAX_LENGTH, true, DSI_STMT_MAX_LENGTH_MAX_LIMIT, DSI_STMT_MAX_LENGTH_MIN_LIMIT},
        {DSI_STMT_MAX_ROWS, true, DSI_STMT_MAX_ROWS_MAX_LIMIT, DSI_STMT_MAX_ROWS_MIN_LIMIT},
        {DSI_STMT_QUERY_TIMEOUT, true, DSI_STMT_QUERY_TIMEOUT_MAX_LIMIT, DSI_STMT_QUERY_TIMEOUT_MIN_LIMIT},
        {DSI_STMT_ROWSET_SIZE, true, DSI_STMT_ROWSET_SIZE_MAX_LIMIT, DSI_STMT_ROWSET_SIZE_MIN_LIMIT},
        {DSI_STMT_ADVANCED_CURSOR_TYPES, false, DSI_STMT_ALL, DSI_STMT_ALL},
        {DSI_STMT_RETRIEVE_DATA, false, DSI_STMT_ALL, DSI_STMT_ALL},
        {DSI_STMT_NOSCAN, false, DSI_STMT_ALL, DSI_STMT_ALL},
        {DSI_STMT_MAX_ROWS_MAX_LIMIT, false, DSI_STMT_ALL, DSI_STMT_ALL},
    };
    for (const auto& c : limits)
    {
        // Both halves start as DSI_STMT_ALL, so a limited property must overwrite both of them,
        // the maximum first and the minimum second, and one without limits must leave both alone.
        DSIStmtPropertyLimitKeys keys(DSI_STMT_ALL, DSI_STMT_ALL);
        EXPECT_EQ(c.m_limited, DSIStmtProperties::MapDSIStmtPropKeyToDSIStmtPropLimitations(c.m_key, keys)) << c.m_key;
        EXPECT_EQ(c.m_max, keys.first) << c.m_key;
        EXPECT_EQ(c.m_min, keys.second) << c.m_key;
    }

    // The list has 13 keys against the 15 of the default map: the two limits of the rowset size
    // are not in it. Vectors are compared element by element, so the order counts as well, with
    // DSI_STMT_NOSCAN last.
    const std::vector<DSIStmtPropertyKey> expectedList = {DSI_STMT_MAX_LENGTH, DSI_STMT_MAX_ROWS,
        DSI_STMT_QUERY_TIMEOUT, DSI_STMT_ADVANCED_CURSOR_TYPES, DSI_STMT_RETRIEVE_DATA, DSI_STMT_ROWSET_SIZE,
        DSI_STMT_MAX_LENGTH_MAX_LIMIT, DSI_STMT_MAX_LENGTH_MIN_LIMIT, DSI_STMT_MAX_ROWS_MAX_LIMIT,
        DSI_STMT_MAX_ROWS_MIN_LIMIT, DSI_STMT_QUERY_TIMEOUT_MAX_LIMIT, DSI_STMT_QUERY_TIMEOUT_MIN_LIMIT,
        DSI_STMT_NOSCAN};
    EXPECT_EQ(expectedList, DSIStmtProperties::GetPropertyList());
}
