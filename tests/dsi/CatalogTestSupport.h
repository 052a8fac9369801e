// The catalog frame's tests: a connection and a statement of the test data store with the
// environment properties a catalog call reads, the platform's text converters, a data engine
// whose sources come from an inline fixture, and short texts of filter lists and maps.
#pragma once

#include "DSIConnectionTestSupport.h"
#include "DSICoreTestSupport.h"
#include "Fixture.h"
#include "FixtureMetadataSource.h"

#include "DSI/DSIDataEngine.h"
#include "DSI/DSIEnvPropertyKey.h"
#include "DSI/DSIMetadataFilter.h"
#include "DSI/DSIMetadataRestrictions.h"
#include "DSI/DSIResultSetColumn.h"
#include "DSI/IDMetadataFilter.h"
#include "DSI/IColumn.h"
#include "DSI/IColumns.h"
#include "DSI/IResult.h"
#include "DSI/IntegerSetMetadataFilter.h"
#include "DSI/IsNullOrEmptyMetadataFilter.h"
#include "DSI/OAMetadataFilter.h"
#include "DSI/PVMetadataFilter.h"
#include "DSI/SmallIntMetadataFilter.h"
#include "DSI/VLMetadataFilter.h"
#include "Support/Platform.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlDataFactory.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"

#include <sql.h>
#include <sqlext.h>

#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace CatalogTest {

using namespace Orvex::DSI;
using namespace Orvex::Support;
using DSICoreTest::CatchAssertion;
using DSICoreTest::CatchError;
using OrvexTest::Fixture;
using OrvexTest::TestDataStore::FixtureMetadataSource;

// The platform's text converters for the life of a scope.
struct PlatformScope
{
    PlatformScope() { Platform::InitializePlatform(false, Platform::ODBC); }
    ~PlatformScope() { Platform::UninitializePlatform(); }
    PlatformScope(const PlatformScope&) = delete;
    PlatformScope& operator=(const PlatformScope&) = delete;
};

// A null argument for nullptr.
inline Variant Arg(const char* in_text)
{
    return in_text ? Variant(orvex_wstring(in_text)) : Variant(orvex_wstring());
}

inline std::vector<Variant> Args(std::initializer_list<const char*> in_texts)
{
    std::vector<Variant> args;
    for (const char* text : in_texts)
    {
        args.push_back(Arg(text));
    }
    return args;
}

// A catalog data engine whose sources are the catalog entries of a fixture text; a kind without
// an entry gives no source. It keeps the last source it made and what it was given.
class TestDataEngine : public DSIDataEngine
{
public:
    TestDataEngine(IStatement* in_statement, const std::string& in_fixture) :
        DSIDataEngine(in_statement),
        m_fixture(Fixture::Parse(in_fixture))
    {
    }

    AutoPtr<IQueryExecutor> Prepare(const orvex_wstring&, bool) override { return AutoPtr<IQueryExecutor>(); }

    AutoPtr<DSIMetadataSource> MakeNewMetadataTable(DSIMetadataTableID in_tableId,
        const DSIMetadataRestrictions& in_restrictions, const std::vector<DSIMetadataFilter*>& in_filters,
        const orvex_wstring&, const orvex_wstring&, bool) override
    {
        m_restrictions = in_restrictions;
        m_filterCount = in_filters.size();
        m_source = nullptr;
        const OrvexTest::FixtureEntry* entry = m_fixture.FindCatalog(in_tableId);
        if (nullptr == entry)
        {
            return AutoPtr<DSIMetadataSource>();
        }
        m_source = new FixtureMetadataSource(in_restrictions, *entry);
        return AutoPtr<DSIMetadataSource>(m_source);
    }

    Fixture m_fixture;
    DSIMetadataRestrictions m_restrictions;
    std::size_t m_filterCount = 0;
    // Owned by the last result.
    FixtureMetadataSource* m_source = nullptr;
};

// A connection and a statement whose environment has the API kind and the ODBC version given.
struct CatalogStore
{
    explicit CatalogStore(std::int32_t in_odbcVersion = 3, std::int32_t in_dataAccessApi = 0)
    {
        m_store.m_environment.SetProperty(DSI_ENV_ODBC_VERSION, AttributeData::MakeNewInt32AttributeData(in_odbcVersion));
        m_store.m_environment.SetProperty(DSI_ENV_DATA_ACCESS_API, AttributeData::MakeNewInt32AttributeData(in_dataAccessApi));
    }

    IConnection* Connection() { return &m_store.m_connection; }
    IStatement* Statement() { return &m_statement; }

    // A new holder of the SQL type.
    AutoPtr<SqlData> Holder(std::int16_t in_sqlType)
    {
        m_types.push_back(Connection()->GetSqlTypeMetadataFactory()->CreateNewSqlTypeMetadata(in_sqlType));
        return Connection()->GetSqlDataFactory()->CreateNewSqlData(*m_types.back());
    }

    PlatformScope m_platform;
    ConnTest::DataStore m_store;
    OrvexTest::TestDataStore::TestStatement m_statement{&m_store.m_connection, true};
    std::vector<AutoPtr<SqlTypeMetadata>> m_types;
};

// "OA 0 proj": the class, the tag and the value of each filter; "<null>" for a null value.
inline std::string Describe(const DSIMetadataFilter& in_filter)
{
    std::string kind;
    orvex_wstring value;
    bool hasValue = true;
    if (const OAMetadataFilter* oa = dynamic_cast<const OAMetadataFilter*>(&in_filter))
    {
        kind = "OA";
        oa->GetStringFilterValue(value);
    }
    else if (const PVMetadataFilter* pv = dynamic_cast<const PVMetadataFilter*>(&in_filter))
    {
        kind = "PV";
        pv->GetStringFilterValue(value);
    }
    else if (const IDMetadataFilter* id = dynamic_cast<const IDMetadataFilter*>(&in_filter))
    {
        kind = "ID";
        id->GetStringFilterValue(value);
    }
    else if (const VLMetadataFilter* vl = dynamic_cast<const VLMetadataFilter*>(&in_filter))
    {
        kind = "VL";
        vl->GetStringFilterValue(value);
    }
    else if (dynamic_cast<const IsNullOrEmptyMetadataFilter*>(&in_filter))
    {
        kind = "NE";
        hasValue = false;
    }
    else if (const SmallIntMetadataFilter* si = dynamic_cast<const SmallIntMetadataFilter*>(&in_filter))
    {
        kind = "SI";
        value = orvex_wstring(std::to_string(si->GetInt16FilterValue()));
    }
    else if (const IntegerSetMetadataFilter* is = dynamic_cast<const IntegerSetMetadataFilter*>(&in_filter))
    {
        kind = "IS";
        is->GetStringFilterValue(value);
    }
    std::string text = kind + " " + std::to_string(in_filter.GetTag());
    if (hasValue)
    {
        text += " " + (value.IsNull() ? std::string("<null>") : value.GetAsUTF8());
    }
    return text;
}

inline std::vector<std::string> Describe(const std::vector<DSIMetadataFilter*>& in_filters)
{
    std::vector<std::string> out;
    for (const DSIMetadataFilter* filter : in_filters)
    {
        out.push_back(Describe(*filter));
    }
    return out;
}

// "0=proj;1=<null>".
inline std::string Describe(const DSIMetadataRestrictions& in_restrictions)
{
    std::string text;
    for (const auto& entry : in_restrictions)
    {
        text += (text.empty() ? "" : ";") + std::to_string(entry.first) + "=" +
            (entry.second.IsNull() ? std::string("<null>") : entry.second.GetAsUTF8());
    }
    return text;
}

// Owns the filters of a list.
struct FilterList
{
    ~FilterList()
    {
        for (DSIMetadataFilter* filter : m_filters)
        {
            delete filter;
        }
    }
    std::vector<DSIMetadataFilter*> m_filters;
};

// The cells of every row of a result as text, NULL as "NULL"; integer cells in decimal.
inline std::vector<std::vector<std::string>> ReadAll(IResult& io_result)
{
    std::vector<std::vector<std::string>> rows;
    IColumns* columns = io_result.GetSelectColumns();
    std::vector<AutoPtr<SqlData>> holders;
    for (std::uint16_t i = 0; i < columns->GetColumnCount(); ++i)
    {
        holders.push_back(SqlDataFactory().CreateNewSqlData(*columns->GetColumn(i)->GetMetadata()));
    }
    while (io_result.Move(DSI_DIR_NEXT, 0))
    {
        std::vector<std::string> row;
        for (std::uint16_t i = 0; i < columns->GetColumnCount(); ++i)
        {
            SqlData& cell = *holders[i];
            io_result.RetrieveData(i, &cell, 0, -1);
            if (cell.IsNull())
            {
                row.push_back("NULL");
            }
            else if (SQL_BIT == cell.GetMetadata()->GetSqlType())
            {
                row.push_back(std::to_string(static_cast<int>(cell.GetBuffer()[0])));
            }
            else if (SQL_SMALLINT == cell.GetMetadata()->GetSqlType())
            {
                std::int16_t value = 0;
                std::memcpy(&value, cell.GetBuffer(), sizeof(value));
                row.push_back(cell.GetMetadata()->IsUnsigned() ? std::to_string(static_cast<std::uint16_t>(value))
                                                               : std::to_string(value));
            }
            else if (SQL_INTEGER == cell.GetMetadata()->GetSqlType())
            {
                std::int32_t value = 0;
                std::memcpy(&value, cell.GetBuffer(), sizeof(value));
                row.push_back(cell.GetMetadata()->IsUnsigned() ? std::to_string(static_cast<std::uint32_t>(value))
                                                               : std::to_string(value));
            }
            else
            {
                row.push_back(orvex_wstring(cell.GetBuffer(), static_cast<int>(cell.GetLength()),
                    cell.GetMetadata()->GetEncoding()).GetAsUTF8());
            }
        }
        rows.push_back(row);
    }
    return rows;
}

} // namespace CatalogTest
