/*
 * Delivers foreign keys in both directions. For a table's own keys, GetForeignKeys reads the
 * constraints of the table resource and keeps them in m_foreignKeys. For the keys that refer to a
 * table, GetExportedKeys has ExportedKeysQuery fill in the query template, runs the text, and
 * turns each result row into a ForeignKeyOutputRow; nothing of this is cached. Result columns are
 * read by position, so the template's select lists, EXPORTED_KEYS_COLUMNS and the cell indexes
 * must change together. Neither method locks m_mutex.
 */
#include "Source/DataEngine/MetadataEngine/V1/MetadataProviders/ForeignKeysProvider.h"

#include "Source/Core/VantuConnectionContext.h"
#include "DSI/IColumn.h"
#include "DSI/IColumns.h"
#include "Source/DataEngine/QueryEngine/V1/QueryExecutors/VStandardQueryExecutor.h"
#include "Source/DataEngine/QueryEngine/V1/ResultSets/VResultSet.h"
#include "Source/DataEngine/QueryEngine/V1/Utils/VantuExecutionContext.h"
#include "Source/DataEngine/QueryEngine/V2/Clients/IQueryClient.h"
#include "Support/AutoVector.h"
#include "Source/DataEngine/MetadataEngine/V1/VCatalogControl.h"
#include "Source/DataEngine/MetadataEngine/V1/VMetadataEngineLog.h"
#include "Support/ILogger.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Source/Utils/Factories/VSqlDataFactory.h"
#include "Source/VantuAPI/CorvantaApi/V3/Models/TableConstraints.h"
#include "Source/VantuAPI/Exceptions/VApiErrorException.h"

#include <cstring>

namespace Orvex {
namespace Vantu {
namespace MetadataEngine {
namespace V1 {

namespace {
const char* const FOREIGN_KEYS_PROVIDER_CLASS = "ForeignKeysProvider";
// The width of the query's final select: 5 columns from pk_constraint (positions 0 to 4), 3 for
// the referring constraint (5 to 7) and 3 for the referring column (8 to 10).
const std::uint16_t EXPORTED_KEYS_COLUMNS = 11;

// The query, "{p}", "{d}", "{t}" and "{l}" standing for the project, dataset and table ids and the
// location; its lines are joined by CR LF.
const char* const EXPORTED_KEYS_QUERY[] = {
    "with pk_constraint as (",
    "select key_column_usage.constraint_catalog as pk_project,",
    "    key_column_usage.constraint_schema as pk_dataset,",
    "    key_column_usage.table_name as pk_table,",
    "    key_column_usage.column_name as pk_column,",
    "    key_column_usage.ordinal_position as pk_column_ordinal_position",
    "from `{p}.{d}.INFORMATION_SCHEMA.KEY_COLUMN_USAGE` key_column_usage",
    "    inner join `{p}.{d}.INFORMATION_SCHEMA.TABLE_CONSTRAINTS` table_constraints",
    "        on table_constraints.table_name = key_column_usage.table_name",
    "        and table_constraints.constraint_name = key_column_usage.constraint_name",
    "        and table_constraints.constraint_schema = key_column_usage.constraint_schema",
    "    where table_constraints.CONSTRAINT_TYPE = 'PRIMARY KEY'",
    "    and TRIM(table_constraints.table_name) = '{t}'), ",
    "pk_references as (",
    "select pk_constraint.*,",
    "    constraints_column_usage.constraint_catalog as fk_constraint_catalog,",
    "    constraints_column_usage.constraint_schema as fk_constraint_schema,",
    "    constraints_column_usage.constraint_name as fk_constraint_name",
    "from pk_constraint",
    "    join `{p}.{d}.INFORMATION_SCHEMA.CONSTRAINT_COLUMN_USAGE` constraints_column_usage",
    "    on pk_constraint.pk_table = constraints_column_usage.table_name",
    "    and pk_constraint.pk_column = constraints_column_usage.column_name",
    "    and pk_constraint.pk_dataset = constraints_column_usage.TABLE_SCHEMA)",
    "select pk_references.*,",
    "    key_column_usage.table_name as fk_table_name, ",
    "    key_column_usage.column_name as fk_column_name,",
    "    key_column_usage.ordinal_position as fk_column_ordinal_position",
    "from `{p}.region-{l}`.INFORMATION_SCHEMA.KEY_COLUMN_USAGE key_column_usage",
    "join pk_references",
    "    on pk_references.fk_constraint_name = key_column_usage.constraint_name",
    "    and pk_references.fk_constraint_schema = key_column_usage.constraint_schema",
    "    and pk_references.pk_column_ordinal_position = key_column_usage.POSITION_IN_UNIQUE_CONSTRAINT",
    "order by fk_constraint_catalog ASC, fk_constraint_schema ASC, fk_table_name ASC, fk_column_ordinal_position ASC"};

// The text with a backslash before every backslash and every character of in_quoted, so that it
// stays inside its quotes: a quoted name or a string literal of standard SQL.
std::string Quoted(const std::string& in_text, char in_quote)
{
    std::string out;
    out.reserve(in_text.size());
    for (const char c : in_text)
    {
        // With a backtick as the quote, a`b becomes a\`b, while an apostrophe stays as it is. The
        // backslash itself must be doubled, or one at the end of the text would escape the closing
        // quote.
        if (('\\' == c) || (in_quote == c))
        {
            out += '\\';
        }
        out += c;
    }
    return out;
}

// The location goes into the query between backticks without passing through Quoted, so its
// characters are restricted here instead. "EU" and "us-east1" pass; an empty text, "us east" and
// "us.x" do not.
bool IsRegionName(const std::string& in_location)
{
    if (in_location.empty())
    {
        return false;
    }
    for (const char c : in_location)
    {
        // Plain ranges are used because isalpha depends on the locale and is undefined for a
        // negative char, which a byte of a non-ASCII character may be.
        const bool letter = ((c >= 'a') && (c <= 'z')) || ((c >= 'A') && (c <= 'Z'));
        if (!letter && !((c >= '0') && (c <= '9')) && ('-' != c))
        {
            return false;
        }
    }
    return true;
}

// The text of a string cell; a NULL cell reads as empty text.
std::string CellText(Support::SqlData& in_cell)
{
    if (in_cell.IsNull())
    {
        return std::string();
    }
    const unsigned char* bytes = in_cell.GetBuffer();
    const int length = static_cast<int>(in_cell.GetLength());
    // A wide cell is converted to UTF-8, a narrow one is copied byte for byte. Both pass the
    // length explicitly, so no terminator is relied on.
    if (in_cell.GetMetadata()->IsWideType())
    {
        return Support::orvex_wstring(bytes, length).GetAsUTF8();
    }
    return std::string(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(length));
}

// The cell must hold a 64-bit integer: eight bytes are copied, by memcpy because a byte buffer
// promises no alignment for an int64. A NULL cell gives 0. The narrowing to 32 bits suits column
// positions, which are small.
std::int32_t CellInteger(Support::SqlData& in_cell)
{
    std::int64_t value = 0;
    if (!in_cell.IsNull())
    {
        std::memcpy(&value, in_cell.GetBuffer(), sizeof(value));
    }
    return static_cast<std::int32_t>(value);
}
} // namespace

ForeignKeysProvider::ForeignKeysProvider(Support::ILogger* in_logger,
                                         std::shared_ptr<CorvantaApi::V3::VClientManager> in_clientManager,
                                         const VantuSettings& in_settings, std::shared_ptr<TablesGetProvider> in_tables) :
    MetadataProviderBase<TablesGetProvider>(
        in_logger, in_clientManager, in_settings,
        TablesGetProviderOrOwn(in_logger, in_clientManager, in_settings, std::move(in_tables)))
{
    ENTRANCE_LOG(m_logger, METADATA_LOG_NAMESPACE, FOREIGN_KEYS_PROVIDER_CLASS, FOREIGN_KEYS_PROVIDER_CLASS);
}

// Moving the client manager is fine here, as it is read just once in this argument list; the
// constructor called uses it twice and therefore copies it.
ForeignKeysProvider::ForeignKeysProvider(Support::ILogger* in_logger,
                                         std::shared_ptr<CorvantaApi::V3::VClientManager> in_clientManager,
                                         const VantuSettings& in_settings) :
    ForeignKeysProvider(in_logger, std::move(in_clientManager), in_settings, nullptr)
{
}

// Defined here, where VantuExecutionContext is a complete type: the header merely declares it, and
// the unique_ptr member needs the full definition to delete it.
ForeignKeysProvider::~ForeignKeysProvider() = default;

std::vector<CorvantaApi::ForeignKey> ForeignKeysProvider::GetForeignKeys(const CorvantaApi::TableReference& in_table,
                                                                         bool in_forceRefresh)
{
    ENTRANCE_LOG(m_logger, METADATA_LOG_NAMESPACE, FOREIGN_KEYS_PROVIDER_CLASS, "GetForeignKeys");
    if (in_forceRefresh)
    {
        // The old entry goes before the fetch, so that no outdated keys stay behind if GetTable
        // throws or the table no longer has constraints.
        m_foreignKeys.erase(in_table);
    }
    else
    {
        const auto cached = m_foreignKeys.find(in_table);
        if (m_foreignKeys.end() != cached)
        {
            return cached->second;
        }
    }
    // The refresh flag is passed on, because dropping the entry here does not touch what the
    // table-resource provider itself may hold.
    const TablesGetProvider::TablePtr table = m_fetcher->GetTable(in_table, in_forceRefresh);
    // Nothing is stored on this path. A table that has constraints but no foreign keys takes the
    // path below instead, and its empty list is cached.
    if (!table || !table->m_tableConstraints)
    {
        return std::vector<CorvantaApi::ForeignKey>();
    }
    return m_foreignKeys[in_table] = table->m_tableConstraints->m_foreignKeys;
}

std::string ForeignKeysProvider::ExportedKeysQuery(const CorvantaApi::TableReference& in_table,
                                                   const std::string& in_location)
{
    if (!IsRegionName(in_location))
    {
        throw VantuApiExceptions::VApiErrorException(
            ("The location '" + in_location + "' of a table is not a region name.").c_str(), Support::DIAG_GENERAL_ERROR);
    }
    // The quote character follows the place in the template: project and dataset stand inside
    // backticks, the table id inside an apostrophe-quoted literal compared with table_name.
    const std::string project = Quoted(in_table.m_projectId, '`');
    const std::string dataset = Quoted(in_table.m_datasetId, '`');
    const std::string table = Quoted(in_table.m_tableId, '\'');
    std::string query;
    for (const char* line : EXPORTED_KEYS_QUERY)
    {
        if (!query.empty())
        {
            query += "\r\n";
        }
        for (const char* c = line; *c; ++c)
        {
            // The tests run left to right and stop at the terminator, so c[2] is read only when
            // c[1] is a character. Just the template is scanned, never an inserted value: a table
            // id that contains "{p}" comes through unchanged.
            if (('{' == c[0]) && c[1] && ('}' == c[2]))
            {
                const char key = c[1];
                // Any letter other than p, d and t yields the location, so a new placeholder needs
                // a branch of its own. With the location "us", "region-{l}" becomes "region-us".
                query += ('p' == key) ? project : ('d' == key) ? dataset : ('t' == key) ? table : in_location;
                // Skips two of the three placeholder characters; the loop's own increment skips
                // the third.
                c += 2;
            }
            else
            {
                query += *c;
            }
        }
    }
    return query;
}

std::vector<ForeignKeyOutputRow> ForeignKeysProvider::GetExportedKeys(
    const CorvantaApi::TableReference& in_table,
    const std::string& in_location,
    const VantuSettings& in_settings,
    VantuConnectionContext& in_connectionContext,
    std::shared_ptr<CorvantaApi::V3::VClientManager> in_clientManager)
{
    ENTRANCE_LOG(m_logger, METADATA_LOG_NAMESPACE, FOREIGN_KEYS_PROVIDER_CLASS, "GetExportedKeys");
    std::vector<ForeignKeyOutputRow> rows;
    // Decided before the query text is built, so the location is not checked for such a dataset.
    if (in_table.IsPcntDataset())
    {
        DEBUG_LOG(m_logger, METADATA_LOG_NAMESPACE, FOREIGN_KEYS_PROVIDER_CLASS, "GetExportedKeys",
                  "Exported keys are not supported for PCNT dataset '%s'; returning empty set.",
                  in_table.m_datasetId.c_str());
        return rows;
    }
    const std::string query = ExportedKeysQuery(in_table, in_location);
    // Replaces the state of the previous query. The context must exist before the link below,
    // which is tied to its m_isCancelled flag, and before ExecuteQuery and the result set, which
    // both work on it.
    m_executionContext.reset(new VantuExecutionContext(query, m_settings));
    // A cancel of the catalog call ends the query's exchanges and its job.
    const VCatalogControl::Link cancel(m_executionContext->m_isCancelled);
    auto executor = std::make_shared<QueryEngine::V1::VStandardQueryExecutor>(
        m_logger, query, in_settings, in_connectionContext, in_clientManager, std::shared_ptr<ICodec>(), false);
    // The executor's dry run has a cancel flag of its own: after a cancel during it, no query is sent.
    VCatalogControl::CheckCancelled();
    executor->GetQueryClient()->ExecuteQuery(*m_executionContext);
    auto result = std::make_shared<QueryEngine::V1::VResultSet>(m_logger, in_clientManager, in_settings,
                                                                *m_executionContext, false);
    VSqlDataFactory factory(m_logger);
    DSI::IColumns* columns = result->GetSelectColumns();
    // Checked before any column is touched, since the loops below index positions 0 to 10 without
    // further tests.
    if ((nullptr == columns) || (EXPORTED_KEYS_COLUMNS != columns->GetColumnCount()))
    {
        throw VantuApiExceptions::VApiErrorException(
            "The foreign keys INFORMATION_SCHEMA query returned an incorrect number of columns.",
            Support::DIAG_GENERAL_ERROR);
    }
    // One cell per column, built from the column's metadata and refilled for each row. Values must
    // therefore be copied out before the next Move, as CellText and CellInteger do.
    Support::AutoVector<Support::SqlData> cells;
    for (std::uint16_t i = 0; i < EXPORTED_KEYS_COLUMNS; ++i)
    {
        cells.push_back(factory.CreateNewSqlData(*columns->GetColumn(i)->GetMetadata()));
    }
    while (result->Move(DSI::DSI_DIR_NEXT, 0))
    {
        for (std::uint16_t i = 0; i < EXPORTED_KEYS_COLUMNS; ++i)
        {
            result->RetrieveData(i, cells[i], 0, -1);
        }
        ForeignKeyOutputRow row;
        // Position 4, the primary-key column's ordinal, is fetched but not used: it serves the
        // query's join, which pairs each referring column with the key column it points to.
        row.m_pkCatalog = CellText(*cells[0]);
        row.m_pkSchema = CellText(*cells[1]);
        row.m_pkTable = CellText(*cells[2]);
        row.m_pkColumn = CellText(*cells[3]);
        // Position 7 is the name of the referring constraint; the query selects no name for the
        // primary key. Positions 5 and 6 likewise are that constraint's catalog and schema.
        row.m_pkName = CellText(*cells[7]);
        row.m_fkCatalog = CellText(*cells[5]);
        row.m_fkSchema = CellText(*cells[6]);
        row.m_fkTable = CellText(*cells[8]);
        row.m_fkColumn = CellText(*cells[9]);
        row.m_fkName = row.m_pkName;
        // The sequence counts along the foreign key, not the primary key. For a primary key (a, b)
        // and a foreign key (y, x) that references (b, a), the row pairing y with b has sequence
        // 1, although b is the second column of the primary key.
        row.m_keySequence = CellInteger(*cells[10]);
        rows.push_back(std::move(row));
    }
    return rows;
}

} // namespace V1
} // namespace MetadataEngine
} // namespace Vantu
} // namespace Orvex
