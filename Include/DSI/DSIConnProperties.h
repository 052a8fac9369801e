#pragma once

#include "DSI/DSIConnPropertyKey.h"
#include "Support/AttributeData.h"
#include "Support/orvex_wstring.h"

#include <cstdint>
#include <vector>

namespace Orvex {
namespace DSI {

// Where the default of a connection property comes from.
enum class DSIConnPropertyDefault
{
    NUMBER,
    TEXT,
    // Written by the catalog, schema, procedure and read-only switches of DSIPropertyUtilities.
    UTILITY,
    // A copy of the parent driver's property m_number.
    DRIVER,
    // DSIConnection::FindDefaultCollationSeq.
    COLLATION,
    // The application's character encoding.
    APP_ENCODING
};

// One row of the property catalogue.
struct DSIConnPropertyDefinition
{
    DSIConnPropertyKey m_key;
    // The enumerator's name.
    const char* m_name;
    Support::AttributeType m_type;
    DSIConnPropertyDefault m_defaultKind;
    // The number of a NUMBER or numeric UTILITY default, or the driver key of a DRIVER default.
    std::int64_t m_number;
    // The text of a TEXT or text UTILITY default; null otherwise.
    const char* m_text;
    // The SQLGetInfo item and the connection attribute that lead to the key; -1 for none.
    std::int32_t m_infoItem;
    std::int32_t m_attribute;
};

// The process-wide catalogue of connection properties: names, value types, defaults and the
// ODBC numbers that lead to them. Immutable, so read without locks.
class DSIConnProperties
{
public:
    static DSIConnProperties& GetInstance();

    // The keys 1 to DSI_CONN_MAX, ascending.
    static const std::vector<DSIConnPropertyKey>& GetPropertyList();

    // The enumerator's name, for 0 to DSI_CONN_MAX; the empty string for any other key.
    static const Support::orvex_wstring& GetPropertyName(DSIConnPropertyKey in_property);

    // DSI_CONN_ALL raises std::runtime_error; a key outside 1 to DSI_CONN_MAX is an assertion
    // failure.
    static Support::AttributeType GetPropertyType(DSIConnPropertyKey in_property);

    // The catalogue row of a key of 1 to DSI_CONN_MAX; another key is an assertion failure.
    static const DSIConnPropertyDefinition& GetDefinition(DSIConnPropertyKey in_property);

    // True and the key when the connection attribute (SQLSetConnectAttr number) leads to a
    // property; false and out_key untouched otherwise.
    static bool MapConnAttrKeyToDSIConnPropKey(long in_attribute, DSIConnPropertyKey& out_key);

    // The same for SQLGetInfo items.
    static bool MapConnInfoKeyToDSIConnPropKey(long in_infoItem, DSIConnPropertyKey& out_key);

private:
    DSIConnProperties() {}
};

} // namespace DSI
} // namespace Orvex
