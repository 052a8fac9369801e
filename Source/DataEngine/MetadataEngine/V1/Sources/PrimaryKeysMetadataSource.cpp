/*
 * Serves primary-key columns as rows from a map of table reference to key. The constructor
 * resolves the tables and fills the map; after that nothing is fetched, and the walk moves two
 * iterators, one over the tables and one over the current key's columns. The cell getter reads
 * straight from those iterators, so it needs a move that returned true before it. Rows come
 * grouped by table in the map's order, and within a table in the key's column order.
 */
#include "Source/DataEngine/MetadataEngine/V1/Sources/PrimaryKeysMetadataSource.h"

#include "Source/DataEngine/MetadataEngine/V1/Sources/VMetadataSourceUtils.h"
#include "Source/DataEngine/MetadataEngine/V1/VMetadataEngineLog.h"
#include "Support/ILogger.h"
#include "Source/VantuAPI/CorvantaApi/V3/Models/TableConstraints.h"

#include <stdexcept>

namespace Orvex {
namespace Vantu {
namespace MetadataEngine {
namespace V1 {

namespace {
const char* const PRIMARY_KEYS_SOURCE_CLASS = "PrimaryKeysMetadataSource";
} // namespace

// The client manager is moved into its member before the providers are built, and they take the
// member, as the parameter is empty by then. This relies on the member being declared ahead of the
// providers.
PrimaryKeysMetadataSource::PrimaryKeysMetadataSource(Support::ILogger* in_log,
                                                     std::shared_ptr<CorvantaApi::V3::VClientManager> in_clientManager,
                                                     const DSI::DSIMetadataRestrictions& in_restrictions,
                                                     bool in_metadataId, const VantuSettings& in_settings) :
    VAbstractMetadataSource(in_log, in_restrictions),
    m_exactNames(!in_metadataId),
    m_started(false),
    m_clientManager(std::move(in_clientManager)),
    m_projectsProvider(std::make_shared<ProjectsListProvider>(in_log, m_clientManager, in_settings)),
    m_datasetsProvider(std::make_shared<DatasetsListProvider>(in_log, m_clientManager, in_settings)),
    m_tablesProvider(std::make_shared<TablesListProvider>(in_log, m_clientManager, in_settings)),
    m_primaryKeyProvider(std::make_shared<PrimaryKeyProvider>(
        in_log, m_clientManager, in_settings, std::make_shared<TablesGetProvider>(in_log, m_clientManager, in_settings)))
{
    ENTRANCE_LOG(m_log, METADATA_LOG_NAMESPACE, PRIMARY_KEYS_SOURCE_CLASS, PRIMARY_KEYS_SOURCE_CLASS);
    if (!FetchConstraints())
    {
        WARNING_LOG(m_log, METADATA_LOG_NAMESPACE, PRIMARY_KEYS_SOURCE_CLASS, PRIMARY_KEYS_SOURCE_CLASS,
                    "No primary keys found for the given table restrictions.");
    }
    // Puts the walk before its first row in a defined state; m_started tells this apart from a
    // walk that has run out, which also stands at the end.
    m_currentKey = m_primaryKeys.end();
}

PrimaryKeysMetadataSource::~PrimaryKeysMetadataSource() = default;

bool PrimaryKeysMetadataSource::FetchConstraints()
{
    ENTRANCE_LOG(m_log, METADATA_LOG_NAMESPACE, PRIMARY_KEYS_SOURCE_CLASS, "FetchConstraints");
    // Only the table name is mandatory. As the constructor calls this method, the throw means that
    // no source comes into being.
    if (0 == m_restrictions.count(DSI::DSI_PKTABLE_NAME_COLUMN_TAG))
    {
        throw std::runtime_error("Table restriction is required.");
    }
    const TablesListProvider::Tables tables = VMetadataSourceUtils::ResolveTables(
        *m_projectsProvider, *m_datasetsProvider, *m_tablesProvider,
        VMetadataSourceUtils::RestrictionOf(m_restrictions, DSI::DSI_PKTABLE_CAT_COLUMN_TAG),
        VMetadataSourceUtils::RestrictionOf(m_restrictions, DSI::DSI_PKTABLE_SCHEM_COLUMN_TAG),
        VMetadataSourceUtils::RestrictionOf(m_restrictions, DSI::DSI_PKTABLE_NAME_COLUMN_TAG), m_exactNames);
    for (const CorvantaApi::Table& table : tables)
    {
        if (!table.m_tableReference)
        {
            continue;
        }
        // Constraints that came with the listing save a separate request. If they are present but
        // hold no primary key, the key is null and the table is dropped without asking the
        // provider.
        std::shared_ptr<const CorvantaApi::PrimaryKey> key =
            table.m_tableConstraints ? table.m_tableConstraints->m_primaryKey
                                     : m_primaryKeyProvider->GetPrimaryKey(*table.m_tableReference, false);
        // A key without columns has no row.
        if (key && !key->m_columns.empty())
        {
            // A table listed twice keeps one entry, so its rows are not doubled. The map shares
            // ownership of the key, which keeps its column list alive for the column iterator.
            m_primaryKeys[*table.m_tableReference] = std::move(key);
        }
    }
    return !m_primaryKeys.empty();
}

// Direction and offset are ignored: every move goes one row forward.
bool PrimaryKeysMetadataSource::Move(DSI::DSIDirection, std::int32_t)
{
    ENTRANCE_LOG(m_log, METADATA_LOG_NAMESPACE, PRIMARY_KEYS_SOURCE_CLASS, "Move");
    return MoveToNextConstraint();
}

// For a key (x, y) on table A and a key (z) on table B, successive calls stand on A.x, A.y and
// B.z, then return false. Further calls also return false, because the end is checked before
// either iterator is advanced.
bool PrimaryKeysMetadataSource::MoveToNextConstraint()
{
    if (!m_started)
    {
        m_started = true;
        m_currentKey = m_primaryKeys.begin();
    }
    else if (m_primaryKeys.end() != m_currentKey)
    {
        if (++m_currentColumn != m_currentKey->second->m_columns.end())
        {
            return true;
        }
        ++m_currentKey;
    }
    if (m_primaryKeys.end() == m_currentKey)
    {
        return false;
    }
    // Taken without an end check, which holds because the fetch stores only keys with at least one
    // column.
    m_currentColumn = m_currentKey->second->m_columns.begin();
    return true;
}

bool PrimaryKeysMetadataSource::GetMetadata(DSI::DSIOutputMetadataColumnTag in_columnTag, Support::SqlData* io_data,
                                            std::int32_t in_offset, std::int32_t in_maxSize)
{
    ENTRANCE_LOG(m_log, METADATA_LOG_NAMESPACE, PRIMARY_KEYS_SOURCE_CLASS, "GetMetadata");
    const CorvantaApi::TableReference& table = m_currentKey->first;
    switch (in_columnTag)
    {
        case DSI::DSI_PKTABLE_CAT_COLUMN_TAG:
            return OutputText(table.m_projectId, io_data, in_offset, in_maxSize);
        case DSI::DSI_PKTABLE_SCHEM_COLUMN_TAG:
            return OutputText(table.m_datasetId, io_data, in_offset, in_maxSize);
        case DSI::DSI_PKTABLE_NAME_COLUMN_TAG:
            return OutputText(table.m_tableId, io_data, in_offset, in_maxSize);
        case DSI::DSI_PKCOLUMN_NAME_COLUMN_TAG:
            return OutputText(*m_currentColumn, io_data, in_offset, in_maxSize);
        case DSI::DSI_PK_NAME_COLUMN_TAG:
            return OutputNull(io_data);
        case DSI::DSI_KEY_SEQ_COLUMN_TAG:
            // The position is counted from 0 in the column list, so 1 is added: the second column
            // of a key reports 2.
            return OutputInteger(1 + (m_currentColumn - m_currentKey->second->m_columns.begin()), io_data);
        default:
            // Never returns, so this branch needs no value.
            ThrowBadColumn(in_columnTag);
    }
}

} // namespace V1
} // namespace MetadataEngine
} // namespace Vantu
} // namespace Orvex
