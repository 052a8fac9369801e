#include <sqlext.h>

#include "DSI/DSIConnProperties.h"

#include "Support/OrvexAbort.h"
#include "Support/OrvexThrow.h"

#include <array>
#include <map>
#include <stdexcept>

namespace Orvex {
namespace DSI {

using namespace Orvex::Support;

namespace {

// The default column of a row holds either a number or a text.
struct DefaultValue
{
    std::int64_t m_number;
    const char* m_text;
};

constexpr DefaultValue MakeDefault(int in_number) { return DefaultValue{in_number, nullptr}; }
constexpr DefaultValue MakeDefault(const char* in_text) { return DefaultValue{0, in_text}; }

constexpr DSIConnPropertyDefinition MakeDefinition(
    int in_key,
    const char* in_name,
    AttributeType in_type,
    DSIConnPropertyDefault in_kind,
    DefaultValue in_default,
    std::int32_t in_infoItem,
    std::int32_t in_attribute)
{
    return DSIConnPropertyDefinition{static_cast<DSIConnPropertyKey>(in_key), in_name, in_type, in_kind,
        in_default.m_number, in_default.m_text, in_infoItem, in_attribute};
}

// Row i holds key i; row 0 stands for DSI_CONN_ALL and is never handed out.
constexpr std::array<DSIConnPropertyDefinition, DSI_CONN_MAX + 1> s_definitions = {{
    {DSI_CONN_ALL, "DSI_CONN_ALL", ATTR_POINTER, DSIConnPropertyDefault::NUMBER, 0, nullptr, -1, -1},
#define ORVEX_DSI_CONN_ROW_(key, suffix, type, kind, value, info, attr) \
    MakeDefinition(key, "DSI_CONN_" #suffix, ATTR_##type, DSIConnPropertyDefault::kind, MakeDefault(value), info, attr),
    ORVEX_DSI_CONN_PROPERTIES(ORVEX_DSI_CONN_ROW_)
#undef ORVEX_DSI_CONN_ROW_
}};

constexpr bool RowsAreInKeyOrder()
{
    for (std::size_t i = 0; i < s_definitions.size(); ++i)
    {
        if (static_cast<std::size_t>(s_definitions[i].m_key) != i)
        {
            return false;
        }
    }
    return true;
}
static_assert(RowsAreInKeyOrder(), "the property rows must hold the keys 1 to DSI_CONN_MAX in order");

typedef std::map<long, DSIConnPropertyKey> NumberMap;

NumberMap BuildMap(std::int32_t DSIConnPropertyDefinition::*in_column)
{
    NumberMap map;
    for (std::size_t i = 1; i < s_definitions.size(); ++i)
    {
        const DSIConnPropertyDefinition& row = s_definitions[i];
        if (0 <= row.*in_column)
        {
            map.emplace(row.*in_column, row.m_key);
        }
    }
    return map;
}

const NumberMap& AttributeMap()
{
    static const NumberMap s_map = BuildMap(&DSIConnPropertyDefinition::m_attribute);
    return s_map;
}

const NumberMap& InfoMap()
{
    static const NumberMap s_map = BuildMap(&DSIConnPropertyDefinition::m_infoItem);
    return s_map;
}

const std::vector<orvex_wstring>& NameTable()
{
    static const std::vector<orvex_wstring> s_names = [] {
        std::vector<orvex_wstring> names;
        names.reserve(s_definitions.size());
        for (const DSIConnPropertyDefinition& row : s_definitions)
        {
            names.emplace_back(row.m_name, ORVEX_NTS, ENC_UTF8);
        }
        return names;
    }();
    return s_names;
}

bool Lookup(const NumberMap& in_map, long in_number, DSIConnPropertyKey& out_key)
{
    NumberMap::const_iterator it = in_map.lower_bound(in_number);
    if ((in_map.end() == it) || (it->first != in_number))
    {
        return false;
    }
    out_key = it->second;
    return true;
}

// Built while the library loads, so that no first use pays for them.
struct CatalogueLoader
{
    CatalogueLoader()
    {
        AttributeMap();
        InfoMap();
        DSIConnProperties::GetPropertyList();
        NameTable();
    }
} s_loader;

} // namespace

DSIConnProperties& DSIConnProperties::GetInstance()
{
    static DSIConnProperties s_instance;
    return s_instance;
}

const std::vector<DSIConnPropertyKey>& DSIConnProperties::GetPropertyList()
{
    static const std::vector<DSIConnPropertyKey> s_list = [] {
        std::vector<DSIConnPropertyKey> keys;
        keys.reserve(DSI_CONN_MAX);
        for (int key = 1; key <= DSI_CONN_MAX; ++key)
        {
            keys.push_back(static_cast<DSIConnPropertyKey>(key));
        }
        return keys;
    }();
    return s_list;
}

const orvex_wstring& DSIConnProperties::GetPropertyName(DSIConnPropertyKey in_property)
{
    if ((in_property < DSI_CONN_ALL) || (in_property > DSI_CONN_MAX))
    {
        return orvex_wstring::Empty();
    }
    return NameTable()[static_cast<std::size_t>(in_property)];
}

AttributeType DSIConnProperties::GetPropertyType(DSIConnPropertyKey in_property)
{
    if (DSI_CONN_ALL == in_property)
    {
        ORVEX_THROW(std::runtime_error(
            "Orvex::DSI::DSIConnProperties::GetPropertyType(): DSI_CONN_ALL does not have a type!"));
    }
    return GetDefinition(in_property).m_type;
}

const DSIConnPropertyDefinition& DSIConnProperties::GetDefinition(DSIConnPropertyKey in_property)
{
    ORVEX_ASSERT_THROW(in_property <= DSI_CONN_MAX);
    ORVEX_ASSERT_THROW(in_property > DSI_CONN_ALL);
    return s_definitions[static_cast<std::size_t>(in_property)];
}

bool DSIConnProperties::MapConnAttrKeyToDSIConnPropKey(long in_attribute, DSIConnPropertyKey& out_key)
{
    return Lookup(AttributeMap(), in_attribute, out_key);
}

bool DSIConnProperties::MapConnInfoKeyToDSIConnPropKey(long in_infoItem, DSIConnPropertyKey& out_key)
{
    return Lookup(InfoMap(), in_infoItem, out_key);
}

} // namespace DSI
} // namespace Orvex
