#pragma once

#include "DSI/DSIStmtPropertyKey.h"
#include "Support/AttributeData.h"
#include "Support/AutoValueMap.h"
#include "Support/orvex_wstring.h"

#include <vector>

namespace Orvex {
namespace DSI {

typedef Support::AutoValueMap<DSIStmtPropertyKey, Support::AttributeData> DSIStmtDefaultPropertyMap;

// The process-wide tables of statement properties: which ODBC statement attribute stands for
// which property, which properties have limits, names, value types and defaults. Built while the
// library loads and read-only afterwards.
class DSIStmtProperties
{
public:
    static DSIStmtProperties& GetInstance();

    // True and the key when the statement attribute has a property; false and out_key untouched
    // otherwise.
    static bool MapStmtAttrKeyToDSIStmtPropKey(long in_attribute, DSIStmtPropertyKey& out_key);

    // True and the (maximum, minimum) keys when the property has limits.
    static bool MapDSIStmtPropKeyToDSIStmtPropLimitations(
        DSIStmtPropertyKey in_key,
        DSIStmtPropertyLimitKeys& out_limits);

    // The properties that a statement answers: every key but the rowset-size limits.
    static const std::vector<DSIStmtPropertyKey>& GetPropertyList();

    // Keys 1 to 6 and 100 to 108 with their defaults.
    static const DSIStmtDefaultPropertyMap& GetDefaultStatementProperties();

    // A key without a name or a type is an assertion failure; DSI_STMT_ALL has a name but no type
    // and raises std::runtime_error.
    static const Support::orvex_wstring& GetPropertyName(DSIStmtPropertyKey in_key);
    static Support::AttributeType GetPropertyType(DSIStmtPropertyKey in_key);

private:
    DSIStmtProperties() {}
};

} // namespace DSI
} // namespace Orvex
