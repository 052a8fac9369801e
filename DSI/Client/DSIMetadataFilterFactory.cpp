#include "DSI/DSIMetadataFilterFactory.h"

#include "../Core/DSIErrorSites.h"
#include "DSI/DSIEnvPropertyKey.h"
#include "DSI/DSIMetadataFilter.h"
#include "DSI/IConnection.h"
#include "DSI/IEnvironment.h"
#include "DSI/IMetadataFilterFactory.h"
#include "Support/AttributeData.h"
#include "Support/NumberConverter.h"
#include "Support/OrvexAbort.h"

using namespace Orvex::Support;

namespace Orvex {
namespace DSI {

namespace {

// Walks the arguments of one call and builds their filters.
class FilterCreator
{
public:
    FilterCreator(
        const std::vector<Variant>& in_restrictions,
        DSIMetadataTableID in_tableId,
        const orvex_wstring& in_escape,
        const orvex_wstring& in_quote,
        bool in_isMetadataId,
        IConnection* in_connection) :
        m_tableId(in_tableId),
        m_escape(in_escape),
        m_quote(in_quote),
        m_connection(in_connection),
        m_isMetadataId(in_isMetadataId),
        m_current(in_restrictions.begin()),
        m_end(in_restrictions.end())
    {
        IEnvironment* environment = in_connection->GetParentEnvironment();
        m_dataAccessApi = environment->GetProperty(DSI_ENV_DATA_ACCESS_API)->GetInt32Value();
        m_odbcVersion = environment->GetProperty(DSI_ENV_ODBC_VERSION)->GetInt32Value();
        m_factory = in_connection->GetMetadataFilterFactory();
    }

    // The catalog argument of SQLTables and its kin is a pattern for an ODBC 3 application.
    bool CatalogIsPattern() const { return (0 == m_dataAccessApi) && (2 != m_odbcVersion); }

    void AddPatternFilter(DSIOutputMetadataColumnTag in_tag)
    {
        const orvex_wstring& value = Next().GetWStringValue();
        Add(m_isMetadataId ? Identifier(value, in_tag) : Pattern(value, in_tag));
    }

    void AddOrdinaryFilter(DSIOutputMetadataColumnTag in_tag)
    {
        const orvex_wstring& value = Next().GetWStringValue();
        Add(m_isMetadataId ? Identifier(value, in_tag) : Ordinary(value, in_tag));
    }

    // An empty name selects the rows without one, whatever SQL_ATTR_METADATA_ID says.
    void AddCatalogOrSchemaFilter(DSIOutputMetadataColumnTag in_tag, bool in_isPattern)
    {
        const orvex_wstring& peeked = Peek().GetWStringValue();
        if (!peeked.IsNull() && (0 == peeked.GetLength()))
        {
            Next();
            Add(m_factory->CreateIsNullOrEmptyFilter(m_connection, m_tableId, in_tag, true));
            return;
        }
        const orvex_wstring& value = Next().GetWStringValue();
        if (m_isMetadataId)
        {
            Add(Identifier(value, in_tag));
        }
        else
        {
            Add(in_isPattern ? Pattern(value, in_tag) : Ordinary(value, in_tag));
        }
    }

    void AddValueListFilter(DSIOutputMetadataColumnTag in_tag)
    {
        const orvex_wstring& value = Next().GetWStringValue();
        Add(m_factory->CreateValueListFilter(value, m_escape, m_quote, m_tableId, in_tag, true));
    }

    void AddSmallIntFilter(DSIOutputMetadataColumnTag in_tag)
    {
        Add(m_factory->CreateSmallIntFilter(m_tableId, in_tag, Next().GetInt16Value()));
    }

    // SQLGetTypeInfo: a filter unless the data type is SQL_ALL_TYPES.
    void AddDataTypeFilter(DSIOutputMetadataColumnTag in_tag)
    {
        if (0 != Peek().GetInt16Value())
        {
            AddSmallIntFilter(in_tag);
        }
    }

    void AddIntegerSetFilter(DSIOutputMetadataColumnTag in_tag)
    {
        std::vector<std::int32_t> values;
        for (; m_current != m_end; ++m_current)
        {
            values.push_back(m_current->GetInt32Value());
        }
        Add(m_factory->CreateIntegerSetFilter(m_tableId, in_tag, values));
    }

    // Arguments that must be there but get no filter.
    void Skip(std::size_t in_count)
    {
        for (std::size_t i = 0; i < in_count; ++i)
        {
            Next();
        }
    }
    void Require() { Peek(); }

    void MoveFiltersInto(std::vector<DSIMetadataFilter*>& io_filters)
    {
        io_filters.reserve(io_filters.size() + m_filters.size());
        for (AutoPtr<DSIMetadataFilter>& filter : m_filters)
        {
            io_filters.push_back(filter.Release());
        }
        m_filters.clear();
    }

private:
    const Variant& Peek() const
    {
        if (m_current == m_end)
        {
            ErrorSites::Raise("CatFnTooFewFilters");
        }
        return *m_current;
    }

    const Variant& Next()
    {
        const Variant& value = Peek();
        ++m_current;
        return value;
    }

    AutoPtr<DSIMetadataFilter> Identifier(const orvex_wstring& in_value, DSIOutputMetadataColumnTag in_tag)
    {
        return m_factory->CreateIdentifierFilter(in_value, m_escape, m_quote, m_tableId, in_tag, true);
    }
    AutoPtr<DSIMetadataFilter> Pattern(const orvex_wstring& in_value, DSIOutputMetadataColumnTag in_tag)
    {
        return m_factory->CreatePatternValueFilter(in_value, m_escape, m_quote, m_tableId, in_tag, true);
    }
    AutoPtr<DSIMetadataFilter> Ordinary(const orvex_wstring& in_value, DSIOutputMetadataColumnTag in_tag)
    {
        return m_factory->CreateOrdinaryFilter(in_value, m_escape, m_quote, m_tableId, in_tag, true);
    }

    void Add(AutoPtr<DSIMetadataFilter> in_filter) { m_filters.push_back(std::move(in_filter)); }

    DSIMetadataTableID m_tableId;
    const orvex_wstring& m_escape;
    const orvex_wstring& m_quote;
    IConnection* m_connection;
    std::int32_t m_dataAccessApi = 0;
    std::int32_t m_odbcVersion = 3;
    IMetadataFilterFactory* m_factory = nullptr;
    bool m_isMetadataId;
    std::vector<Variant>::const_iterator m_current;
    std::vector<Variant>::const_iterator m_end;
    std::vector<AutoPtr<DSIMetadataFilter>> m_filters;
};

// Catalog, schema (pattern or not) and the name of tag in_nameTag as a pattern.
void CatalogSchemaPattern(FilterCreator& io_creator, bool in_catalogIsPattern, DSIOutputMetadataColumnTag in_catalogTag,
    DSIOutputMetadataColumnTag in_nameTag)
{
    io_creator.AddCatalogOrSchemaFilter(in_catalogTag, in_catalogIsPattern);
    io_creator.AddCatalogOrSchemaFilter(static_cast<DSIOutputMetadataColumnTag>(in_catalogTag + 1), true);
    io_creator.AddPatternFilter(in_nameTag);
}

// Catalog, schema and table name, none of them a pattern.
void CatalogSchemaTable(FilterCreator& io_creator, DSIOutputMetadataColumnTag in_catalogTag)
{
    io_creator.AddCatalogOrSchemaFilter(in_catalogTag, false);
    io_creator.AddCatalogOrSchemaFilter(static_cast<DSIOutputMetadataColumnTag>(in_catalogTag + 1), false);
    io_creator.AddOrdinaryFilter(static_cast<DSIOutputMetadataColumnTag>(in_catalogTag + 2));
}

} // namespace

void DSIMetadataFilterFactory::PopulateDSIMetadataFilterList(
    const std::vector<Variant>& in_restrictions,
    DSIMetadataTableID in_tableId,
    const orvex_wstring& in_escape,
    const orvex_wstring& in_quote,
    bool in_isMetadataId,
    bool,
    std::vector<DSIMetadataFilter*>& io_filters,
    IConnection* in_parentConnection)
{
    if (nullptr == in_parentConnection)
    {
        ORVEX_THROW_ASSERTION("%s", "in_parentConnection");
    }
    FilterCreator creator(in_restrictions, in_tableId, in_escape, in_quote, in_isMetadataId, in_parentConnection);
    const bool catalogVaries = creator.CatalogIsPattern();
    switch (in_tableId)
    {
        case DSI_TABLES_METADATA:
            CatalogSchemaPattern(creator, catalogVaries, DSI_TABLE_CAT_COLUMN_TAG, DSI_TABLE_NAME_COLUMN_TAG);
            creator.AddValueListFilter(DSI_TABLE_TYPE_COLUMN_TAG);
            break;
        case DSI_CATALOGONLY_METADATA:
        case DSI_SCHEMAONLY_METADATA:
        case DSI_TABLETYPEONLY_METADATA:
            break;
        case DSI_TABLE_PRIVILEGES_METADATA:
            CatalogSchemaPattern(creator, false, DSI_TABLE_CAT_COLUMN_TAG, DSI_TABLE_NAME_COLUMN_TAG);
            break;
        case DSI_COLUMNS_METADATA:
        case DSI_PSEUDO_COLUMNS_METADATA:
            CatalogSchemaPattern(creator, false, DSI_TABLE_CAT_COLUMN_TAG, DSI_TABLE_NAME_COLUMN_TAG);
            creator.AddPatternFilter(DSI_COLUMN_NAME_COLUMN_TAG);
            break;
        case DSI_COLUMN_PRIVILEGES_METADATA:
            CatalogSchemaTable(creator, DSI_TABLE_CAT_COLUMN_TAG);
            creator.AddPatternFilter(DSI_COLUMN_NAME_COLUMN_TAG);
            break;
        case DSI_FOREIGN_KEYS_METADATA:
            CatalogSchemaTable(creator, DSI_PKTABLE_CAT_COLUMN_TAG);
            CatalogSchemaTable(creator, DSI_FKTABLE_CAT_COLUMN_TAG);
            break;
        case DSI_PRIMARY_KEYS_METADATA:
            CatalogSchemaTable(creator, DSI_PKTABLE_CAT_COLUMN_TAG);
            break;
        case DSI_SPECIAL_COLUMNS_METADATA:
            creator.Skip(1);
            CatalogSchemaTable(creator, DSI_TABLE_CAT_COLUMN_TAG);
            creator.AddSmallIntFilter(DSI_SCOPE_COLUMN_TAG);
            creator.Require();
            break;
        case DSI_STATISTICS_METADATA:
            CatalogSchemaTable(creator, DSI_TABLE_CAT_COLUMN_TAG);
            creator.Skip(2);
            break;
        case DSI_PROCEDURES_METADATA:
        case DSI_FUNCTIONS_METADATA:
            CatalogSchemaPattern(creator, false, DSI_PROCEDURE_CAT_COLUMN_TAG, DSI_PROCEDURE_NAME_COLUMN_TAG);
            break;
        case DSI_PROCEDURE_COLUMNS_METADATA:
        case DSI_FUNCTION_COLUMNS_METADATA:
            CatalogSchemaPattern(creator, false, DSI_PROCEDURE_CAT_COLUMN_TAG, DSI_PROCEDURE_NAME_COLUMN_TAG);
            creator.AddPatternFilter(DSI_COLUMN_NAME_COLUMN_TAG);
            break;
        case DSI_TYPE_INFO_METADATA:
            creator.AddDataTypeFilter(DSI_DATA_TYPE_COLUMN_TAG);
            break;
        case DSI_CATALOGSCHEMAONLY_METADATA:
            creator.AddCatalogOrSchemaFilter(DSI_TABLE_CAT_COLUMN_TAG, false);
            creator.AddCatalogOrSchemaFilter(DSI_TABLE_SCHEM_COLUMN_TAG, true);
            break;
        case DSI_ATTRIBUTES_METADATA:
            CatalogSchemaPattern(creator, catalogVaries, DSI_TYPE_CAT_COLUMN_TAG, DSI_UDT_TYPE_NAME_COLUMN_TAG);
            creator.AddPatternFilter(DSI_ATTR_NAME_COLUMN_TAG);
            break;
        case DSI_SUPERTABLES_METADATA:
            CatalogSchemaPattern(creator, catalogVaries, DSI_TABLE_CAT_COLUMN_TAG, DSI_TABLE_NAME_COLUMN_TAG);
            break;
        case DSI_SUPERTYPES_METADATA:
            CatalogSchemaPattern(creator, catalogVaries, DSI_TYPE_CAT_COLUMN_TAG, DSI_UDT_TYPE_NAME_COLUMN_TAG);
            break;
        case DSI_UDT_METADATA:
            CatalogSchemaPattern(creator, catalogVaries, DSI_TYPE_CAT_COLUMN_TAG, DSI_UDT_TYPE_NAME_COLUMN_TAG);
            creator.AddIntegerSetFilter(DSI_UDT_DATA_TYPE_COLUMN_TAG);
            break;
        default:
            ErrorSites::Raise("InvalidMetadataTableID",
                {NumberConverter::ConvertInt32ToWString(static_cast<std::int32_t>(in_tableId))});
    }
    creator.MoveFiltersInto(io_filters);
}

} // namespace DSI
} // namespace Orvex
