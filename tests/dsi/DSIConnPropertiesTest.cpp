/*
 * Checks the connection property catalogue by expanding the same macro table that describes it and
 * comparing each row with what the static lookups of DSIConnProperties return. Rows() turns the
 * table into plain data, which both tests walk. The first test covers key order, names, types and
 * the error paths at either end of the key range. The second follows the ODBC information and
 * attribute numbers back to their keys, then sweeps a wide range of numbers to show that nothing
 * else is mapped. Literal counts and numbers are kept beside the table, so an edit to the table
 * alone makes a test fail.
 */
#include <sqlext.h>

#include "DSI/DSIConnProperties.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <stdexcept>
#include <string>

using namespace Orvex::DSI;
using namespace Orvex::Support;

namespace {

// The catalogue rows with the names of their ODBC items, as the table spells them.
struct Row
{
    int m_key;
    std::string m_suffix;
    AttributeType m_type;
    // Holds -1 when the property answers no ODBC information item; m_attribute uses the same mark
    // for connection attributes. The test must skip such rows, because -1 itself is not a mapped
    // number.
    long m_info;
    std::string m_infoName;
    long m_attribute;
    std::string m_attributeName;
};

// Builds the rows on the first call and keeps them for the run. In the macro below, info is
// expanded to its number while #info keeps the spelling written in the table, so a row carries
// both 16 and "SQL_DATABASE_NAME". The kind and value columns are dropped here.
const std::vector<Row>& Rows()
{
    static const std::vector<Row> s_rows = {
#define CONN_TEST_ROW_(key, suffix, type, kind, value, info, attr) \
    {key, #suffix, ATTR_##type, info, #info, attr, #attr},
        ORVEX_DSI_CONN_PROPERTIES(CONN_TEST_ROW_)
#undef CONN_TEST_ROW_
    };
    return s_rows;
}

// A text shorter than the prefix gives false without an exception, because compare() clamps the
// length to what is there and position 0 is valid even for an empty text.
bool StartsWith(const std::string& in_text, const std::string& in_prefix)
{
    return 0 == in_text.compare(0, in_prefix.size(), in_prefix);
}

} // namespace

TEST(DSIConnPropertiesCatalogue, KeysNamesAndTypes)
{
    // Stops the test when the count is wrong, since the loop below uses the row index to read the
    // property list as well.
    ASSERT_EQ(186u, Rows().size());
    ASSERT_EQ(186, DSI_CONN_MAX);
    EXPECT_EQ(186u, DSIConnProperties::GetPropertyList().size());

    std::map<AttributeType, int> typeCounts;
    for (std::size_t i = 0; i < Rows().size(); ++i)
    {
        const Row& row = Rows()[i];
        SCOPED_TRACE(row.m_suffix);
        const DSIConnPropertyKey key = static_cast<DSIConnPropertyKey>(row.m_key);
        // Keys are dense and start at 1: row 0 has key 1 and row 185 has key 186. A property
        // inserted in the middle therefore has to renumber those after it.
        EXPECT_EQ(static_cast<int>(i) + 1, row.m_key);
        EXPECT_EQ(key, DSIConnProperties::GetPropertyList()[i]);
        EXPECT_EQ("DSI_CONN_" + row.m_suffix, DSIConnProperties::GetPropertyName(key).GetAsUTF8());
        EXPECT_EQ(row.m_type, DSIConnProperties::GetPropertyType(key));
        ++typeCounts[row.m_type];
    }
    // The six counts add up to 186 (115 + 35 + 28 + 5 + 2 + 1), so no row can have a type other
    // than these.
    EXPECT_EQ(115, typeCounts[ATTR_UINT32]);
    EXPECT_EQ(35, typeCounts[ATTR_WSTRING]);
    EXPECT_EQ(28, typeCounts[ATTR_UINT16]);
    EXPECT_EQ(5, typeCounts[ATTR_INT16]);
    EXPECT_EQ(2, typeCounts[ATTR_UINT_NATIVE]);
    EXPECT_EQ(1, typeCounts[ATTR_INT32]);

    EXPECT_EQ("DSI_CONN_ALL", DSIConnProperties::GetPropertyName(DSI_CONN_ALL).GetAsUTF8());
    EXPECT_EQ("DSI_CONN_WIDE_STRING_DATA_ENCODING", DSIConnProperties::GetPropertyName(DSI_CONN_MAX).GetAsUTF8());
    EXPECT_EQ(ATTR_INT16, DSIConnProperties::GetPropertyType(DSI_CONN_ODBC_SQL_CONFORMANCE));
    EXPECT_EQ(ATTR_UINT_NATIVE, DSIConnProperties::GetPropertyType(DSI_CONN_QUIET_MODE));
    EXPECT_EQ(ATTR_UINT_NATIVE, DSIConnProperties::GetPropertyType(DSI_CONN_CURSOR_SENSITIVITY));
    // One past the last key, the name lookup answers with an empty string, while the type lookup
    // further down throws for the same key.
    EXPECT_TRUE(DSIConnProperties::GetPropertyName(static_cast<DSIConnPropertyKey>(187)).IsEmpty());

    try
    {
        DSIConnProperties::GetPropertyType(DSI_CONN_ALL);
        FAIL() << "DSI_CONN_ALL has no type";
    }
    catch (const std::runtime_error& e)
    {
        EXPECT_STREQ("Orvex::DSI::DSIConnProperties::GetPropertyType(): DSI_CONN_ALL does not have a type!", e.what());
    }
    try
    {
        DSIConnProperties::GetPropertyType(static_cast<DSIConnPropertyKey>(187));
        FAIL() << "187 is beyond the last key";
    }
    catch (const std::runtime_error& e)
    {
        EXPECT_NE(std::string::npos, std::string(e.what()).find("in_property <= DSI_CONN_MAX")) << e.what();
    }
}

// Every ODBC number of a row leads back to its key, an item of another name is one of the few
// the catalogue renames, and nothing else is mapped.
TEST(DSIConnPropertiesCatalogue, InfoAndAttributeMaps)
{
    std::set<int> infoKeys;
    int attributes = 0;
    for (const Row& row : Rows())
    {
        SCOPED_TRACE(row.m_suffix);
        if (-1 != row.m_info)
        {
            infoKeys.insert(row.m_key);
            DSIConnPropertyKey key = DSI_CONN_ALL;
            EXPECT_TRUE(DSIConnProperties::MapConnInfoKeyToDSIConnPropKey(row.m_info, key));
            EXPECT_EQ(row.m_key, key);
            const std::string conversions = "SUPPORTED_SQL_";
            if (StartsWith(row.m_suffix, conversions))
            {
                // SUPPORTED_SQL_<type>_CONVERSIONS answers SQL_CONVERT_<type>.
                const std::string type = row.m_suffix.substr(
                    conversions.size(), row.m_suffix.size() - conversions.size() - std::string("_CONVERSIONS").size());
                // For SUPPORTED_SQL_BIGINT_CONVERSIONS the length is 32 - 14 - 12 = 6, which
                // leaves BIGINT and so expects SQL_CONVERT_BIGINT.
                EXPECT_EQ("SQL_CONVERT_" + type, row.m_infoName);
            }
            else if (DSI_CONN_CURRENT_CATALOG == row.m_key)
            {
                EXPECT_EQ("SQL_DATABASE_NAME", row.m_infoName);
            }
            else
            {
                EXPECT_EQ("SQL_" + row.m_suffix, row.m_infoName);
            }
        }
        if (-1 != row.m_attribute)
        {
            ++attributes;
            DSIConnPropertyKey key = DSI_CONN_ALL;
            EXPECT_TRUE(DSIConnProperties::MapConnAttrKeyToDSIConnPropKey(row.m_attribute, key));
            EXPECT_EQ(row.m_key, key);
        }
    }

    // The keys 1 to 164 but the advanced cursor types and the ten attribute keys, and the driver's
    // name and version.
    std::set<int> expectedInfoKeys;
    // Of the 164 keys, key 3 and the ten attribute keys (16 to 21 and 23 to 26) drop out, which
    // leaves 153; the two keys added after the loop make 155.
    for (int key = 1; key <= 164; ++key)
    {
        const bool attributeKey = ((16 <= key) && (key <= 21)) || ((23 <= key) && (key <= 26));
        if ((3 != key) && !attributeKey)
        {
            expectedInfoKeys.insert(key);
        }
    }
    expectedInfoKeys.insert(169);
    expectedInfoKeys.insert(170);
    EXPECT_EQ(155u, expectedInfoKeys.size());
    EXPECT_EQ(expectedInfoKeys, infoKeys);
    EXPECT_EQ(15, attributes);

    // No other number of either kind is mapped.
    int mappedInfo = 0;
    int mappedAttributes = 0;
    // Every row has already been mapped to its own key, so finding exactly 155 and 15 hits in this
    // range leaves no room for an extra number. The range includes -1, the mark for a missing
    // number, which must not be mapped either.
    for (long number = -2000; number <= 70000; ++number)
    {
        // 999 is no catalogue key, so it reveals whether a failed lookup wrote to its output
        // argument. It is set again before the second lookup because a hit in the first one
        // overwrites it.
        DSIConnPropertyKey key = static_cast<DSIConnPropertyKey>(999);
        if (DSIConnProperties::MapConnInfoKeyToDSIConnPropKey(number, key))
        {
            ++mappedInfo;
        }
        else
        {
            EXPECT_EQ(999, key);
        }
        key = static_cast<DSIConnPropertyKey>(999);
        if (DSIConnProperties::MapConnAttrKeyToDSIConnPropKey(number, key))
        {
            ++mappedAttributes;
        }
        else
        {
            EXPECT_EQ(999, key);
        }
    }
    EXPECT_EQ(155, mappedInfo);
    EXPECT_EQ(15, mappedAttributes);

    // The attribute map in full.
    const std::pair<long, DSIConnPropertyKey> attributeMap[] = {
        {101, DSI_CONN_ACCESS_MODE},
        {115, DSI_CONN_ANSI_APP},
        {10001, DSI_CONN_AUTO_IPD},
        {102, DSI_CONN_AUTOCOMMIT},
        {1209, DSI_CONN_CONNECTION_DEAD},
        {113, DSI_CONN_CONNECTION_TIMEOUT},
        {109, DSI_CONN_CURRENT_CATALOG},
        {103, DSI_CONN_LOGIN_TIMEOUT},
        {112, DSI_CONN_PACKET_SIZE},
        {111, DSI_CONN_QUIET_MODE},
        {108, DSI_CONN_TRANSACTION_ISOLATION},
        {122, DSI_CONN_CONNECTION_STRING},
        {123, DSI_CONN_REFRESH_MODEL},
        {106, DSI_CONN_TRANSLATE_LIB},
        {107, DSI_CONN_TRANSLATE_OPTION},
    };
    // These numbers are written out rather than taken from the table, so a row that names the
    // wrong ODBC constant is caught here although it would pass the round trip above.
    for (const auto& entry : attributeMap)
    {
        DSIConnPropertyKey key = DSI_CONN_ALL;
        EXPECT_TRUE(DSIConnProperties::MapConnAttrKeyToDSIConnPropKey(entry.first, key)) << entry.first;
        EXPECT_EQ(entry.second, key) << entry.first;
    }

    // Items of the information map that the table names by number.
    const std::pair<long, DSIConnPropertyKey> infoItems[] = {
        {16, DSI_CONN_CURRENT_CATALOG},
        {6, DSI_CONN_DRIVER_NAME},
        {7, DSI_CONN_DRIVER_VER},
        {29, DSI_CONN_IDENTIFIER_QUOTE_CHAR},
        {14, DSI_CONN_SEARCH_PATTERN_ESCAPE},
        {46, DSI_CONN_TXN_CAPABLE},
        {10005, DSI_CONN_MAX_IDENTIFIER_LEN},
        {53, DSI_CONN_SUPPORTED_SQL_BIGINT_CONVERSIONS},
        {10022, DSI_CONN_MAX_ASYNC_CONCURRENT_STATEMENTS},
    };
    for (const auto& entry : infoItems)
    {
        DSIConnPropertyKey key = DSI_CONN_ALL;
        EXPECT_TRUE(DSIConnProperties::MapConnInfoKeyToDSIConnPropKey(entry.first, key)) << entry.first;
        EXPECT_EQ(entry.second, key) << entry.first;
    }
    // Starts from a real key other than DSI_CONN_ALL to show that a caller's value survives a
    // lookup that finds nothing.
    DSIConnPropertyKey untouched = DSI_CONN_USER_NAME;
    EXPECT_FALSE(DSIConnProperties::MapConnInfoKeyToDSIConnPropKey(SQL_DRIVER_ODBC_VER, untouched));
    EXPECT_EQ(DSI_CONN_USER_NAME, untouched);
}
