/*
 * Maps the service's numeric statement types to their names and back. One macro list fills both
 * maps, and construction by name, assignment by name and ToString are plain lookups in them. A
 * lookup without an entry raises std::out_of_range; there is no fallback to UNKNOWN.
 */
#include "VJobStatementType.h"

namespace Orvex {
namespace Vantu {

namespace {

// The statement types the service names; 12 has no name.
#define ORVEX_JOB_STATEMENT_TYPES(X) \
    X(0, "UNKNOWN") \
    X(1, "SELECT") \
    X(2, "INSERT") \
    X(3, "UPDATE") \
    X(4, "DELETE") \
    X(5, "CREATE_TABLE") \
    X(6, "CREATE_TABLE_AS_SELECT") \
    X(7, "CREATE_VIEW") \
    X(8, "DROP_TABLE") \
    X(9, "DROP_VIEW") \
    X(10, "MERGE") \
    X(11, "CREATE_MODEL") \
    X(13, "DROP_MODEL") \
    X(14, "CREATE_FUNCTION") \
    X(15, "DROP_FUNCTION") \
    X(16, "ALTER_TABLE") \
    X(17, "SCRIPT") \
    X(18, "CREATE_MATERIALIZED_VIEW") \
    X(19, "DROP_MATERIALIZED_VIEW") \
    X(20, "ALTER_VIEW") \
    X(21, "CREATE_PROCEDURE") \
    X(22, "DROP_PROCEDURE") \
    X(23, "ALTER_MATERIALIZED_VIEW") \
    X(24, "ASSERT") \
    X(25, "CREATE_ROW_ACCESS_POLICY") \
    X(26, "DROP_ROW_ACCESS_POLICY") \
    X(27, "TRUNCATE_TABLE") \
    X(28, "CREATE_EXTERNAL_TABLE") \
    X(29, "EXPORT_DATA") \
    X(30, "CALL") \
    X(31, "BEGIN_TRANSACTION") \
    X(32, "COMMIT_TRANSACTION") \
    X(33, "ROLLBACK_TRANSACTION") \
    X(34, "DROP_EXTERNAL_TABLE") \
    X(35, "EXPORT_MODEL") \
    X(36, "GRANT") \
    X(37, "REVOKE") \
    X(38, "GRANT_ON_SCHEMA") \
    X(39, "REVOKE_ON_SCHEMA") \
    X(40, "ALTER_BI_CAPACITY") \
    X(41, "CREATE_RESERVATION") \
    X(42, "ALTER_RESERVATION") \
    X(43, "DROP_RESERVATION") \
    X(44, "CREATE_ASSIGNMENT") \
    X(45, "DROP_ASSIGNMENT") \
    X(46, "CREATE_CAPACITY") \
    X(47, "ALTER_CAPACITY") \
    X(48, "DROP_CAPACITY") \
    X(49, "GRANT_ON_TABLE") \
    X(50, "REVOKE_ON_TABLE") \
    X(51, "GRANT_ON_VIEW") \
    X(52, "REVOKE_ON_VIEW") \
    X(53, "CREATE_SCHEMA") \
    X(54, "ALTER_SCHEMA") \
    X(55, "DROP_SCHEMA") \
    X(56, "CREATE_TABLE_FUNCTION") \
    X(57, "DROP_TABLE_FUNCTION") \
    X(58, "CLONE_DATA") \
    X(59, "CREATE_SNAPSHOT_TABLE") \
    X(60, "DROP_SEARCH_INDEX") \
    X(61, "CREATE_SEARCH_INDEX") \
    X(62, "DROP_SNAPSHOT_TABLE") \
    X(63, "CREATE_EXPLORE") \
    X(64, "DROP_EXPLORE") \
    X(65, "LOAD_DATA") \

// The last row of the list ends in a backslash, so the blank line after it closes the macro.
// Without that line this function's first line would become part of the macro.
std::map<JobStatementTypeEnum, std::string> BuildByValue()
{
    std::map<JobStatementTypeEnum, std::string> map;
#define ORVEX_JST_ROW(value, name) map.emplace(value, name);
    ORVEX_JOB_STATEMENT_TYPES(ORVEX_JST_ROW)
#undef ORVEX_JST_ROW
    return map;
}

// Names must be unique in the list: emplace keeps the first row of a repeated name, and the later
// number could no longer be reached by name.
std::map<std::string, JobStatementTypeEnum> BuildByName()
{
    std::map<std::string, JobStatementTypeEnum> map;
#define ORVEX_JST_ROW(value, name) map.emplace(name, value);
    ORVEX_JOB_STATEMENT_TYPES(ORVEX_JST_ROW)
#undef ORVEX_JST_ROW
    return map;
}

} // namespace

// These spellings are separate from the list, so a change to one of the three names has to be made
// in both places.
const std::string VJobStatementType::TypeStrings::UNKNOWN = "UNKNOWN";
const std::string VJobStatementType::TypeStrings::SELECT = "SELECT";
const std::string VJobStatementType::TypeStrings::SCRIPT = "SCRIPT";

// Both maps are filled during static initialization; a static object in another source file may
// run before them and must not look names up.
const std::map<JobStatementTypeEnum, std::string> VJobStatementType::s_typeToStringMap = BuildByValue();
const std::map<std::string, JobStatementTypeEnum> VJobStatementType::s_stringToTypeMap = BuildByName();

// The match is exact: "SELECT" gives 1, while "select" throws before the object exists.
VJobStatementType::VJobStatementType(const std::string& in_name) : VAbstractEnumType(s_stringToTypeMap.at(in_name)) {}

VJobStatementType& VJobStatementType::operator=(const std::string& in_name)
{
    // at() throws before the assignment, so an unknown name leaves the former type in place.
    m_value = s_stringToTypeMap.at(in_name);
    return *this;
}

const std::string& VJobStatementType::ToString() const
{
    // 17 gives "SCRIPT"; a held 12 has no row and throws. The returned reference points into the
    // static map and outlives this object.
    return s_typeToStringMap.at(m_value);
}

} // namespace Vantu
} // namespace Orvex
