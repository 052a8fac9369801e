#include <sqlext.h>

#include "DSI/DSIStmtProperties.h"

#include "Support/OrvexAbort.h"
#include "Support/OrvexThrow.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <stdexcept>

namespace Orvex {
namespace DSI {

using namespace Orvex::Support;

namespace {

const long NO_ATTRIBUTE = -1;

// X(key, value type, default, maximum key, minimum key, ODBC attribute, listed); a property without
// limits names DSI_STMT_ALL for both limit keys.
#define ORVEX_DSI_STMT_PROPERTIES(X)                                                                              \
    X(DSI_STMT_MAX_LENGTH, UINT_NATIVE, 0, DSI_STMT_MAX_LENGTH_MAX_LIMIT, DSI_STMT_MAX_LENGTH_MIN_LIMIT,          \
        SQL_ATTR_MAX_LENGTH, true)                                                                                \
    X(DSI_STMT_MAX_ROWS, UINT_NATIVE, 0, DSI_STMT_MAX_ROWS_MAX_LIMIT, DSI_STMT_MAX_ROWS_MIN_LIMIT,                \
        SQL_ATTR_MAX_ROWS, true)                                                                                  \
    X(DSI_STMT_QUERY_TIMEOUT, UINT_NATIVE, 0, DSI_STMT_QUERY_TIMEOUT_MAX_LIMIT,                                   \
        DSI_STMT_QUERY_TIMEOUT_MIN_LIMIT, SQL_ATTR_QUERY_TIMEOUT, true)                                           \
    X(DSI_STMT_ADVANCED_CURSOR_TYPES, UINT16, 0, DSI_STMT_ALL, DSI_STMT_ALL, NO_ATTRIBUTE, true)                  \
    X(DSI_STMT_RETRIEVE_DATA, UINT_NATIVE, 1, DSI_STMT_ALL, DSI_STMT_ALL, SQL_ATTR_RETRIEVE_DATA, true)           \
    X(DSI_STMT_ROWSET_SIZE, UINT_NATIVE, 1, DSI_STMT_ROWSET_SIZE_MAX_LIMIT, DSI_STMT_ROWSET_SIZE_MIN_LIMIT,       \
        NO_ATTRIBUTE, true)                                                                                       \
    X(DSI_STMT_MAX_LENGTH_MAX_LIMIT, UINT_NATIVE, 4294967295u, DSI_STMT_ALL, DSI_STMT_ALL, NO_ATTRIBUTE, true)    \
    X(DSI_STMT_MAX_LENGTH_MIN_LIMIT, UINT_NATIVE, 0, DSI_STMT_ALL, DSI_STMT_ALL, NO_ATTRIBUTE, true)              \
    X(DSI_STMT_MAX_ROWS_MAX_LIMIT, UINT_NATIVE, 0, DSI_STMT_ALL, DSI_STMT_ALL, NO_ATTRIBUTE, true)                \
    X(DSI_STMT_MAX_ROWS_MIN_LIMIT, UINT_NATIVE, 0, DSI_STMT_ALL, DSI_STMT_ALL, NO_ATTRIBUTE, true)                \
    X(DSI_STMT_QUERY_TIMEOUT_MAX_LIMIT, UINT_NATIVE, 0, DSI_STMT_ALL, DSI_STMT_ALL, NO_ATTRIBUTE, true)           \
    X(DSI_STMT_QUERY_TIMEOUT_MIN_LIMIT, UINT_NATIVE, 0, DSI_STMT_ALL, DSI_STMT_ALL, NO_ATTRIBUTE, true)           \
    X(DSI_STMT_ROWSET_SIZE_MAX_LIMIT, UINT_NATIVE, 0, DSI_STMT_ALL, DSI_STMT_ALL, NO_ATTRIBUTE, false)            \
    X(DSI_STMT_ROWSET_SIZE_MIN_LIMIT, UINT_NATIVE, 0, DSI_STMT_ALL, DSI_STMT_ALL, NO_ATTRIBUTE, false)            \
    X(DSI_STMT_NOSCAN, UINT_NATIVE, 0, DSI_STMT_ALL, DSI_STMT_ALL, SQL_ATTR_NOSCAN, true)

struct StmtRow
{
    DSIStmtPropertyKey m_key;
    const char* m_name;
    AttributeType m_type;
    std::uint64_t m_default;
    DSIStmtPropertyKey m_maxKey;
    DSIStmtPropertyKey m_minKey;
    long m_attribute;
    bool m_listed;
};

const StmtRow s_rows[] = {
#define ORVEX_DSI_STMT_ROW_(key, type, value, maxKey, minKey, attr, listed) \
    {key, #key, ATTR_##type, value, maxKey, minKey, attr, listed},
    ORVEX_DSI_STMT_PROPERTIES(ORVEX_DSI_STMT_ROW_)
#undef ORVEX_DSI_STMT_ROW_
};

AttributeData* MakeValue(AttributeType in_type, std::uint64_t in_value)
{
    if (ATTR_UINT16 == in_type)
    {
        return AttributeData::MakeNewUInt16AttributeData(static_cast<std::uint16_t>(in_value));
    }
    return AttributeData::MakeNewUIntNativeAttributeData(static_cast<AttributeData::UIntNative>(in_value));
}

// A vector of (key, value) pairs sorted by key; a missing key is a programming error.
template <class Value>
class SortedTable
{
public:
    typedef std::pair<DSIStmtPropertyKey, Value> Entry;

    void Add(DSIStmtPropertyKey in_key, Value in_value) { m_entries.emplace_back(in_key, std::move(in_value)); }
    void Sort()
    {
        std::sort(m_entries.begin(), m_entries.end(),
            [](const Entry& in_a, const Entry& in_b) { return in_a.first < in_b.first; });
    }
    const Value& Get(DSIStmtPropertyKey in_key) const
    {
        typename std::vector<Entry>::const_iterator it = LowerBound(in_key);
        ORVEX_ASSERT_THROW(m_entries.end() != it);
        ORVEX_ASSERT_THROW(it->first == in_key);
        return it->second;
    }

private:
    typename std::vector<Entry>::const_iterator LowerBound(DSIStmtPropertyKey in_key) const
    {
        return std::lower_bound(m_entries.begin(), m_entries.end(), in_key,
            [](const Entry& in_entry, DSIStmtPropertyKey in_k) { return in_entry.first < in_k; });
    }

    std::vector<Entry> m_entries;
};

struct Tables
{
    std::map<long, DSIStmtPropertyKey> m_propMap;
    std::map<DSIStmtPropertyKey, DSIStmtPropertyLimitKeys> m_limitMap;
    std::vector<DSIStmtPropertyKey> m_propVec;
    DSIStmtDefaultPropertyMap m_defaults;
    SortedTable<orvex_wstring> m_names;
    SortedTable<AttributeType> m_types;

    Tables()
    {
        for (const StmtRow& row : s_rows)
        {
            if (NO_ATTRIBUTE != row.m_attribute)
            {
                m_propMap.emplace(row.m_attribute, row.m_key);
            }
        }
        for (const StmtRow& row : s_rows)
        {
            if (DSI_STMT_ALL != row.m_maxKey)
            {
                m_limitMap.emplace(row.m_key, DSIStmtPropertyLimitKeys(row.m_maxKey, row.m_minKey));
            }
        }
        for (const StmtRow& row : s_rows)
        {
            if (row.m_listed)
            {
                m_propVec.push_back(row.m_key);
            }
        }
        for (const StmtRow& row : s_rows)
        {
            m_defaults.TakeOwnership(row.m_key, MakeValue(row.m_type, row.m_default));
        }
        m_names.Add(DSI_STMT_ALL, orvex_wstring("DSI_STMT_ALL", ORVEX_NTS, ENC_UTF8));
        for (const StmtRow& row : s_rows)
        {
            m_names.Add(row.m_key, orvex_wstring(row.m_name, ORVEX_NTS, ENC_UTF8));
            m_types.Add(row.m_key, row.m_type);
        }
        m_names.Sort();
        m_types.Sort();
        for (DSIStmtPropertyKey key : m_propVec)
        {
            m_names.Get(key);
        }
    }
};

const Tables& GetTables()
{
    static const Tables s_tables;
    return s_tables;
}

// Built while the library loads.
struct TablesLoader
{
    TablesLoader() { GetTables(); }
} s_loader;

} // namespace

DSIStmtProperties& DSIStmtProperties::GetInstance()
{
    static DSIStmtProperties s_instance;
    return s_instance;
}

bool DSIStmtProperties::MapStmtAttrKeyToDSIStmtPropKey(long in_attribute, DSIStmtPropertyKey& out_key)
{
    const std::map<long, DSIStmtPropertyKey>& map = GetTables().m_propMap;
    std::map<long, DSIStmtPropertyKey>::const_iterator it = map.find(in_attribute);
    if (map.end() == it)
    {
        return false;
    }
    out_key = it->second;
    return true;
}

bool DSIStmtProperties::MapDSIStmtPropKeyToDSIStmtPropLimitations(
    DSIStmtPropertyKey in_key,
    DSIStmtPropertyLimitKeys& out_limits)
{
    const std::map<DSIStmtPropertyKey, DSIStmtPropertyLimitKeys>& map = GetTables().m_limitMap;
    std::map<DSIStmtPropertyKey, DSIStmtPropertyLimitKeys>::const_iterator it = map.find(in_key);
    if (map.end() == it)
    {
        return false;
    }
    out_limits = it->second;
    return true;
}

const std::vector<DSIStmtPropertyKey>& DSIStmtProperties::GetPropertyList()
{
    return GetTables().m_propVec;
}

const DSIStmtDefaultPropertyMap& DSIStmtProperties::GetDefaultStatementProperties()
{
    return GetTables().m_defaults;
}

const orvex_wstring& DSIStmtProperties::GetPropertyName(DSIStmtPropertyKey in_key)
{
    return GetTables().m_names.Get(in_key);
}

AttributeType DSIStmtProperties::GetPropertyType(DSIStmtPropertyKey in_key)
{
    if (DSI_STMT_ALL == in_key)
    {
        ORVEX_THROW(std::runtime_error(
            "Orvex::DSI::DSIStmtProperties::GetPropertyType(): DSI_STMT_ALL does not have a type!"));
    }
    return GetTables().m_types.Get(in_key);
}

} // namespace DSI
} // namespace Orvex
