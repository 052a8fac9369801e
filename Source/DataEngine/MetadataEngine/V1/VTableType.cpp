/*
 * Converts between table-type enumerators and names through two constant maps. Both constructors
 * and both assignments set enumerator and name together; input that is not known becomes
 * UNSUPPORTED instead of raising an error.
 */
#include "VTableType.h"

namespace Orvex {
namespace Vantu {
namespace MetadataEngine {
namespace V1 {

// The names must stay above the maps: statics of one source file are initialised in order of
// definition, and the maps copy these strings.
const std::string VTableType::TypeNames::TABLE = "TABLE";
const std::string VTableType::TypeNames::VIEW = "VIEW";
const std::string VTableType::TypeNames::EXTERNAL = "EXTERNAL";
const std::string VTableType::TypeNames::MATERIALIZED_VIEW = "MATERIALIZED_VIEW";
const std::string VTableType::TypeNames::SNAPSHOT = "SNAPSHOT";
const std::string VTableType::TypeNames::UNSUPPORTED = "UNSUPPORTED";

const std::map<TableTypeEnum, std::string> VTableType::s_enumToNameMap = {
    {TABLE, TypeNames::TABLE},
    {VIEW, TypeNames::VIEW},
    {EXTERNAL, TypeNames::EXTERNAL},
    {MATERIALIZED_VIEW, TypeNames::MATERIALIZED_VIEW},
    {SNAPSHOT, TypeNames::SNAPSHOT},
    {UNSUPPORTED, TypeNames::UNSUPPORTED}};

const std::map<std::string, TableTypeEnum> VTableType::s_nameToEnumMap = {
    {TypeNames::TABLE, TABLE},
    {TypeNames::VIEW, VIEW},
    {TypeNames::EXTERNAL, EXTERNAL},
    {TypeNames::MATERIALIZED_VIEW, MATERIALIZED_VIEW},
    {TypeNames::SNAPSHOT, SNAPSHOT},
    {TypeNames::UNSUPPORTED, UNSUPPORTED}};

const std::set<TableTypeEnum> VTableType::s_supportedTableTypes = {TABLE, VIEW, EXTERNAL, MATERIALIZED_VIEW, SNAPSHOT};

namespace {
TableTypeEnum KnownOrUnsupported(TableTypeEnum in_value)
{
    // The unsigned cast lets one comparison reject both ends: -1 becomes 4294967295 and gives
    // UNSUPPORTED. A new enumerator needs a higher bound and an entry in s_enumToNameMap, whose
    // at() throws for a missing key.
    return (static_cast<std::uint32_t>(in_value) < 6u) ? in_value : UNSUPPORTED;
}

TableTypeEnum EnumOfName(const std::string& in_name)
{
    // The match is exact and case-sensitive, so "table" gives UNSUPPORTED.
    const auto found = VTableType::s_nameToEnumMap.find(in_name);
    return (VTableType::s_nameToEnumMap.end() == found) ? UNSUPPORTED : found->second;
}
} // namespace

// The base class is initialised before m_name, so the lookup uses the value already limited to
// known enumerators.
VTableType::VTableType(TableTypeEnum in_value) :
    VAbstractEnumType<TableTypeEnum>(KnownOrUnsupported(in_value)), m_name(s_enumToNameMap.at(m_value))
{
}

// The name stays as given even when unknown: "OTHER" has the enumerator UNSUPPORTED but the type
// name "OTHER".
VTableType::VTableType(const std::string& in_name) : VAbstractEnumType<TableTypeEnum>(EnumOfName(in_name)), m_name(in_name)
{
}

VTableType& VTableType::operator=(TableTypeEnum in_value)
{
    m_value = KnownOrUnsupported(in_value);
    m_name = s_enumToNameMap.at(m_value);
    return *this;
}

VTableType& VTableType::operator=(const std::string& in_name)
{
    if (in_name != m_name)
    {
        m_value = EnumOfName(in_name);
        m_name = in_name;
    }
    return *this;
}

} // namespace V1
} // namespace MetadataEngine
} // namespace Vantu
} // namespace Orvex
