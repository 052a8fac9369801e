#include "DSI/DSIDataEngine.h"

#include "DSI/DSIDriverPropertyKey.h"
#include "DSI/DSIEmptyMetadataSource.h"
#include "DSI/DSIEnvPropertyKey.h"
#include "DSI/DSIMetadataFilter.h"
#include "DSI/DSIMetadataFilterFactory.h"
#include "DSI/DSIMetadataRestrictionGenerator.h"
#include "DSI/DSIMetadataSource.h"
#include "DSI/DSIOutputMetadataColumn.h"
#include "DSI/DSIOutputMetadataColumnFactory.h"
#include "DSI/FilteredMetadataResult.h"
#include "DSI/IConnection.h"
#include "DSI/IDriver.h"
#include "DSI/IEnvironment.h"
#include "DSI/IStatement.h"
#include "DSI/OLEDB/OLEDBResultAdaptation.h"
#include "Support/AttributeData.h"
#include "Support/ILogger.h"
#include "Support/OrvexAbort.h"

using namespace Orvex::Support;

namespace Orvex {
namespace DSI {

namespace {

const std::int32_t DSI_OLEDB_API = 3;

IConnection& ConnectionOf(IStatement* in_statement)
{
    ORVEX_ASSERT_THROW(in_statement);
    IConnection* connection = in_statement->GetParentConnection();
    ORVEX_ASSERT_THROW(connection);
    return *connection;
}

std::int32_t EnvironmentProperty(IStatement* in_statement, DSIEnvPropertyKey in_key)
{
    return ConnectionOf(in_statement).GetParentEnvironment()->GetProperty(in_key)->GetInt32Value();
}

// Pointers owned until they are handed on; whatever is left is destroyed.
template <class T>
struct OwnedPointers
{
    OwnedPointers() = default;
    OwnedPointers(const OwnedPointers&) = delete;
    OwnedPointers& operator=(const OwnedPointers&) = delete;
    ~OwnedPointers()
    {
        for (T* item : m_items)
        {
            delete item;
        }
    }
    std::vector<T*> m_items;
};

// The ODBC 2 and ODBC 3 codes of the date, time and timestamp types.
std::int16_t MapDateTimeCode(std::int16_t in_code, bool in_toODBC3)
{
    static const std::int16_t s_pairs[][2] = {{9, 91}, {10, 92}, {11, 93}};
    for (const auto& pair : s_pairs)
    {
        if (in_toODBC3 && (pair[0] == in_code))
        {
            return pair[1];
        }
        if (!in_toODBC3 && (pair[1] == in_code))
        {
            return pair[0];
        }
    }
    return in_code;
}

} // namespace

DSIDataEngine::CatalogFunctionHelper::CatalogFunctionHelper(IConnection& in_connection) : m_connection(&in_connection) {}

DSIDataEngine::CatalogFunctionHelper::~CatalogFunctionHelper() = default;

DSIDataEngine::DSIDataEngine(IStatement* in_statement) :
    m_statement(in_statement),
    m_isDirectExecute(false),
    m_dataAccessApi(EnvironmentProperty(in_statement, DSI_ENV_DATA_ACCESS_API)),
    m_isODBCVersion3(2 != EnvironmentProperty(in_statement, DSI_ENV_ODBC_VERSION)),
    m_catalogFunctionHelper(ConnectionOf(in_statement))
{
}

DSIDataEngine::~DSIDataEngine() = default;

AutoPtr<IResult> DSIDataEngine::MakeNewMetadataResult(
    DSIMetadataTableID in_tableId,
    const std::vector<Variant>& in_restrictions,
    const orvex_wstring& in_escapeChar,
    const orvex_wstring& in_identifierQuoteChar,
    bool in_filterAsIdentifier)
{
    ENTRANCE_LOG(GetLog(), "Orvex::DSI", "DSIDataEngine", "MakeNewMetadataResult");
    const std::int32_t dataAccessApi = in_filterAsIdentifier ? m_dataAccessApi : 0;
    const std::vector<Variant> restrictions = (DSI_TYPE_INFO_METADATA == in_tableId)
        ? MapTypeValuesIfNecessary(in_restrictions, dataAccessApi)
        : in_restrictions;

    OwnedPointers<DSIMetadataFilter> filters;
    DSIMetadataFilterFactory::PopulateDSIMetadataFilterList(restrictions, in_tableId, in_escapeChar,
        in_identifierQuoteChar, in_filterAsIdentifier, IsODBCVersion3(), filters.m_items,
        m_statement->GetParentConnection());

    DSIMetadataRestrictions restrictionMap;
    DSIMetadataRestrictionGenerator generator(restrictionMap, ShouldPerformFiltering());
    generator.PopulateDSIInputFilterMap(in_tableId, restrictions, filters.m_items);

    AutoPtr<DSIMetadataSource> source = MakeNewMetadataTable(
        in_tableId, restrictionMap, filters.m_items, in_escapeChar, in_identifierQuoteChar, in_filterAsIdentifier);

    OwnedPointers<DSIOutputMetadataColumn> columns;
    DSIOutputMetadataColumnFactory::PopulateDSIOutputMetadataColumnList(m_statement, in_tableId, IsOLEDB(),
        IsODBCVersion3(), columns.m_items, GetCatalogFunctionHelper(), source.Get());

    AutoPtr<IResult> result = GetMetadataResultImplementation(
        in_tableId, restrictionMap, std::move(source), columns.m_items, filters.m_items);
    return AdaptResultForAPI(static_cast<std::uint32_t>(dataAccessApi), in_tableId, in_restrictions, std::move(result));
}

void DSIDataEngine::SetDirectExecute()
{
    m_isDirectExecute = true;
}

const DSIDataEngine::CatalogFunctionHelper& DSIDataEngine::GetCatalogFunctionHelper() const
{
    return m_catalogFunctionHelper;
}

AutoPtr<IResult> DSIDataEngine::GetMetadataResultImplementation(
    DSIMetadataTableID,
    const DSIMetadataRestrictions& in_restrictions,
    AutoPtr<DSIMetadataSource> in_source,
    std::vector<DSIOutputMetadataColumn*>& io_columns,
    std::vector<DSIMetadataFilter*>& io_filters)
{
    bool isFilteringRows = false;
    if (in_source.IsNull())
    {
        in_source.Reset(new DSIEmptyMetadataSource(in_restrictions));
    }
    else
    {
        isFilteringRows = ShouldPerformFiltering();
    }
    return AutoPtr<IResult>(new FilteredMetadataResult(std::move(in_source), io_columns, io_filters, GetLog(), isFilteringRows));
}

bool DSIDataEngine::IsODBCVersion3()
{
    return m_isODBCVersion3;
}

ILogger* DSIDataEngine::GetLog()
{
    return m_statement->GetLog();
}

bool DSIDataEngine::IsOLEDB() const
{
    return DSI_OLEDB_API == m_dataAccessApi;
}

bool DSIDataEngine::ShouldPerformFiltering() const
{
    IDriver* driver = ConnectionOf(m_statement).GetParentEnvironment()->GetParentDriver();
    return 1 == driver->GetProperty(DSI_DRIVER_FILTER_METADATA_IN_DATA_ENGINE)->GetUInt32Value();
}

std::vector<Variant> DSIDataEngine::MapTypeValuesIfNecessary(
    const std::vector<Variant>& in_restrictions,
    std::int32_t in_dataAccessApi)
{
    std::vector<Variant> mapped;
    if (DSI_OLEDB_API == in_dataAccessApi)
    {
        mapped.emplace_back(static_cast<std::int16_t>(0));
        return mapped;
    }
    mapped.reserve(in_restrictions.size());
    for (const Variant& filterValue : in_restrictions)
    {
        if (Variant::TYPE_INT16 != filterValue.GetValueType())
        {
            ORVEX_THROW_ASSERTION("%s", "Variant::TYPE_INT16 == filterValue.GetValueType()");
        }
        mapped.emplace_back(MapDateTimeCode(filterValue.GetInt16Value(), m_isODBCVersion3));
    }
    return mapped;
}

AutoPtr<IResult> DSIDataEngine::AdaptResultForAPI(
    std::uint32_t in_dataAccessApi,
    DSIMetadataTableID in_tableId,
    const std::vector<Variant>& in_restrictions,
    AutoPtr<IResult> in_result)
{
    if (static_cast<std::uint32_t>(DSI_OLEDB_API) != in_dataAccessApi)
    {
        return in_result;
    }
    return OLEDBResultAdaptation::Adapt(in_tableId, in_restrictions, std::move(in_result));
}

} // namespace DSI
} // namespace Orvex
