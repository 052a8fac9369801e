/*
 * Flattens foreign keys into one output row per column pair and serves those rows through a
 * forward-only cursor. ListCandidateTables turns the call's restrictions into tables by way of the
 * project, dataset and table providers, and AppendKeyRows adds a key's rows to m_rows. Move
 * advances m_currentRow over that vector, and GetMetadata reads single columns of the row it
 * points at. GetMetadata is valid only after a Move that returned true.
 */
#include "Source/DataEngine/MetadataEngine/V1/Sources/AbstractForeignKeysMetadataSource.h"

#include "Source/DataEngine/MetadataEngine/V1/Sources/VMetadataSourceUtils.h"
#include "Source/DataEngine/MetadataEngine/V1/VMetadataEngineLog.h"
#include "Support/ILogger.h"
#include "Source/VantuAPI/CorvantaApi/V3/Models/TableReference.h"

namespace Orvex {
namespace Vantu {
namespace MetadataEngine {
namespace V1 {

// The parameter is moved into m_clientManager, so the providers are built from the member; the
// parameter is null by then. This needs m_clientManager to be declared ahead of the providers, as
// members are initialised in declaration order.
AbstractForeignKeysMetadataSource::AbstractForeignKeysMetadataSource(
    Support::ILogger* in_log, std::shared_ptr<CorvantaApi::V3::VClientManager> in_clientManager,
    const VantuSettings& in_settings, const DSI::DSIMetadataRestrictions& in_restrictions, bool in_metadataId) :
    VAbstractMetadataSource(in_log, in_restrictions),
    m_metadataId(in_metadataId),
    m_clientManager(std::move(in_clientManager)),
    m_started(false),
    m_currentRow(0),
    m_projectsProvider(std::make_shared<ProjectsListProvider>(in_log, m_clientManager, in_settings)),
    m_datasetsProvider(std::make_shared<DatasetsListProvider>(in_log, m_clientManager, in_settings)),
    m_tablesProvider(std::make_shared<TablesListProvider>(in_log, m_clientManager, in_settings)),
    m_foreignKeysProvider(std::make_shared<ForeignKeysProvider>(in_log, m_clientManager, in_settings))
{
}

AbstractForeignKeysMetadataSource::~AbstractForeignKeysMetadataSource() = default;

// The tags select which three restrictions apply, so the same lookup can serve the primary-key
// side or the foreign-key side of a call.
TablesListProvider::Tables AbstractForeignKeysMetadataSource::ListCandidateTables(
    DSI::DSIOutputMetadataColumnTag in_catalogTag, DSI::DSIOutputMetadataColumnTag in_schemaTag,
    DSI::DSIOutputMetadataColumnTag in_tableTag)
{
    // Names are exact unless the call is in identifier mode.
    return VMetadataSourceUtils::ResolveTables(*m_projectsProvider, *m_datasetsProvider, *m_tablesProvider,
                                               VMetadataSourceUtils::RestrictionOf(m_restrictions, in_catalogTag),
                                               VMetadataSourceUtils::RestrictionOf(m_restrictions, in_schemaTag),
                                               VMetadataSourceUtils::RestrictionOf(m_restrictions, in_tableTag),
                                               !m_metadataId);
}

// A key over two columns, a to x and b to y, gives two rows: a with x under sequence 1, and b with
// y under sequence 2. Table names and key name repeat on both. A key without column references
// adds no row.
void AbstractForeignKeysMetadataSource::AppendKeyRows(const CorvantaApi::TableReference& in_table,
                                                      const CorvantaApi::ForeignKey& in_key)
{
    // A key without a referenced table still produces its rows; their primary-key table columns
    // then come from a default-constructed reference.
    const CorvantaApi::TableReference referenced =
        in_key.m_referencedTable ? *in_key.m_referencedTable : CorvantaApi::TableReference();
    std::int32_t sequence = 0;
    for (const CorvantaApi::ColumnReference& column : in_key.m_columnReferences)
    {
        ForeignKeyOutputRow row;
        row.m_pkCatalog = referenced.m_projectId;
        row.m_pkSchema = referenced.m_datasetId;
        row.m_pkTable = referenced.m_tableId;
        row.m_pkColumn = column.m_referencedColumn;
        row.m_pkName = in_key.m_name;
        row.m_fkCatalog = in_table.m_projectId;
        row.m_fkSchema = in_table.m_datasetId;
        row.m_fkTable = in_table.m_tableId;
        row.m_fkColumn = column.m_referencingColumn;
        row.m_fkName = in_key.m_name;
        // Incremented before use, so numbering starts at 1, as ODBC defines KEY_SEQ, and restarts
        // for every key. It follows the order of the key's column references.
        row.m_keySequence = ++sequence;
        m_rows.push_back(std::move(row));
    }
}

// Direction and offset are ignored: every call goes one row forward.
bool AbstractForeignKeysMetadataSource::Move(DSI::DSIDirection, std::int32_t)
{
    ENTRANCE_LOG(m_log, METADATA_LOG_NAMESPACE, "AbstractForeignKeysMetadataSource", "Move");
    return MoveToNextConstraint();
}

// Steps by row, not by constraint, so a key over two columns takes two calls. With two rows in
// m_rows, successive calls leave the index at 0, 1 and 2 and return true, true and false; further
// calls stay at 2 and return false.
bool AbstractForeignKeysMetadataSource::MoveToNextConstraint()
{
    // The first call only places the cursor on row 0. Incrementing here as well would skip that
    // row.
    if (!m_started)
    {
        m_started = true;
        m_currentRow = 0;
    }
    else if (m_currentRow < m_rows.size())
    {
        // Guarded so that the index stops at the row count, which is the "past the end" position.
        ++m_currentRow;
    }
    return m_currentRow < m_rows.size();
}

bool AbstractForeignKeysMetadataSource::GetMetadata(DSI::DSIOutputMetadataColumnTag in_columnTag,
                                                    Support::SqlData* io_data, std::int32_t in_offset,
                                                    std::int32_t in_maxSize)
{
    ENTRANCE_LOG(m_log, METADATA_LOG_NAMESPACE, "AbstractForeignKeysMetadataSource", "GetMetadata");
    // The index is not checked, so calling this before the first Move with no rows, or after Move
    // returned false, would read outside the vector.
    const ForeignKeyOutputRow& row = m_rows[m_currentRow];
    // Text columns only choose a string here and share the one output call at the end; the other
    // columns return from inside the switch.
    const std::string* text = nullptr;
    switch (in_columnTag)
    {
        case DSI::DSI_PKTABLE_CAT_COLUMN_TAG:
            text = &row.m_pkCatalog;
            break;
        case DSI::DSI_PKTABLE_SCHEM_COLUMN_TAG:
            text = &row.m_pkSchema;
            break;
        case DSI::DSI_PKTABLE_NAME_COLUMN_TAG:
            text = &row.m_pkTable;
            break;
        case DSI::DSI_PKCOLUMN_NAME_COLUMN_TAG:
            text = &row.m_pkColumn;
            break;
        case DSI::DSI_PK_NAME_COLUMN_TAG:
            text = &row.m_pkName;
            break;
        case DSI::DSI_FKTABLE_CAT_COLUMN_TAG:
            text = &row.m_fkCatalog;
            break;
        case DSI::DSI_FKTABLE_SCHEM_COLUMN_TAG:
            text = &row.m_fkSchema;
            break;
        case DSI::DSI_FKTABLE_NAME_COLUMN_TAG:
            text = &row.m_fkTable;
            break;
        case DSI::DSI_FKCOLUMN_NAME_COLUMN_TAG:
            text = &row.m_fkColumn;
            break;
        case DSI::DSI_FK_NAME_COLUMN_TAG:
            text = &row.m_fkName;
            break;
        case DSI::DSI_KEY_SEQ_COLUMN_TAG:
            return OutputInteger(row.m_keySequence, io_data);
        // These three are reported as null for every key, whatever the row holds.
        case DSI::DSI_UPDATE_RULE_COLUMN_TAG:
        case DSI::DSI_DELETE_RULE_COLUMN_TAG:
        case DSI::DSI_DEFERRABILITY_COLUMN_TAG:
            return OutputNull(io_data);
        default:
            // Has to leave by throwing: text is still null here and is dereferenced right after
            // the switch.
            ThrowBadColumn(in_columnTag);
    }
    // Only text output takes the offset and maximum size; the integer and null columns above do
    // without them.
    return OutputText(*text, io_data, in_offset, in_maxSize);
}

} // namespace V1
} // namespace MetadataEngine
} // namespace Vantu
} // namespace Orvex
