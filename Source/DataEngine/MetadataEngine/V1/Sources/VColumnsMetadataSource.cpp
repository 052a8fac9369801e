/*
 * Walks the columns of one table after another and outputs the fields of the current one. A move
 * steps through the set already fetched; once that is used up, FetchNextSetOfColumns advances the
 * inherited tables level until the columns fetcher has a set for the current table. When a new
 * page of tables arrives, one task per table is posted before results are asked for. GetMetadata
 * reads through m_currentColumn, so a successful Move has to come first. m_columns and m_ordinals
 * are refilled together for a table, and m_columnPosition minus one indexes both.
 */
#include "Source/DataEngine/MetadataEngine/V1/Sources/VColumnsMetadataSource.h"

#include "DSI/DSIMetadataFilter.h"
#include "DSI/DSITypeUtilities.h"
#include "DSI/IColumn.h"
#include "Source/DataEngine/MetadataEngine/V1/Sources/VMetadataSourceUtils.h"
#include "Source/DataEngine/MetadataEngine/V1/VColumnMetadata.h"
#include "Source/DataEngine/MetadataEngine/V1/VMetadataEngineLog.h"
#include "Support/ILogger.h"
#include "Support/TypedDataWrapper/SqlDataTypeUtilities.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Source/Utils/ColumnHelper/VColumnHelper.h"

#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

namespace Orvex {
namespace Vantu {
namespace MetadataEngine {
namespace V1 {

namespace {
const char* const COLUMNS_SOURCE_CLASS = "VColumnsMetadataSource";

// The local static is built on the first call and shared afterwards, so fetching a field does not
// construct the type tests again.
const Support::SqlDataTypeUtilities& ColumnTypeTests()
{
    static const Support::SqlDataTypeUtilities s_utilities;
    return s_utilities;
}
} // namespace

// in_clientManager is moved into the base class, so code here has to use m_clientManager; the
// parameter is empty by the time the body runs.
VColumnsMetadataSource::VColumnsMetadataSource(Support::ILogger* in_log,
                                               std::shared_ptr<CorvantaApi::V3::VClientManager> in_clientManager,
                                               const DSI::DSIMetadataRestrictions& in_restrictions,
                                               bool in_metadataId, const VantuSettings& in_settings) :
    VTablesMetadataSource(in_log, std::move(in_clientManager), in_restrictions, in_metadataId, in_settings),
    m_columnFilter(nullptr),
    m_currentColumn(nullptr),
    m_columnPosition(0)
{
    ENTRANCE_LOG(m_log, METADATA_LOG_NAMESPACE, COLUMNS_SOURCE_CLASS, COLUMNS_SOURCE_CLASS);
    const auto column = m_restrictions.find(DSI::DSI_COLUMN_NAME_COLUMN_TAG);
    // In metadata-id mode m_columnName keeps its default value, the fetcher gets no exact name,
    // and narrowing by name in this class is left to m_columnFilter.
    if (!m_metadataId && (m_restrictions.end() != column))
    {
        m_columnName = column->second;
    }
}

VColumnsMetadataSource::~VColumnsMetadataSource()
{
    ENTRANCE_LOG(m_log, METADATA_LOG_NAMESPACE, COLUMNS_SOURCE_CLASS, "~VColumnsMetadataSource");
    // The fetcher is null if no move was ever made, and already stopped if the walk reached its
    // end; the test covers both.
    if (m_columnsFetcher && !m_columnsFetcher->IsStopped())
    {
        m_columnsFetcher->Stop();
    }
}

void VColumnsMetadataSource::PassdownFilters(const std::vector<DSI::DSIMetadataFilter*>& in_filters)
{
    ENTRANCE_LOG(m_log, METADATA_LOG_NAMESPACE, COLUMNS_SOURCE_CLASS, "PassdownFilters");
    for (DSI::DSIMetadataFilter* filter : in_filters)
    {
        // The tables level has first claim on a filter, and the tag is compared only for those it
        // does not take. The pointer is kept as it is, so the filter must live as long as sets are
        // being fetched. If several COLUMN_NAME filters come, the last one wins.
        if (!TakeTablesFilter(filter) && (DSI::DSI_COLUMN_NAME_COLUMN_TAG == filter->GetTag()))
        {
            m_columnFilter = filter;
        }
    }
}

// Direction and offset are ignored: a call goes one column forward, whatever was asked.
bool VColumnsMetadataSource::Move(DSI::DSIDirection, std::int32_t)
{
    ENTRANCE_LOG(m_log, METADATA_LOG_NAMESPACE, COLUMNS_SOURCE_CLASS, "Move");
    return GuardedMove([this]() { return MoveToNextColumn(); });
}

bool VColumnsMetadataSource::MoveToNextColumn()
{
    ENTRANCE_LOG(m_log, METADATA_LOG_NAMESPACE, COLUMNS_SOURCE_CLASS, "MoveToNextColumn");
    // m_columns is null until the first set arrives; counting that as 0 lets the tests below work
    // without a separate null check.
    const auto count = [this]() -> std::uint16_t { return m_columns.IsNull() ? 0 : m_columns->GetColumnCount(); };
    if (m_columnsFetcher)
    {
        // On the first call there is no fetcher yet, so the position stays 0 and the loop below
        // fetches. Later, with 3 columns and position 3, the increment gives 4, which is past the
        // count and leads to the next set. The position has 16 bits, so 65535 wraps to 0; testing
        // for 0 treats that as the end of the set too.
        ++m_columnPosition;
        if ((0 == m_columnPosition) || (m_columnPosition > count()))
        {
            TRACE_LOG(m_log, METADATA_LOG_NAMESPACE, COLUMNS_SOURCE_CLASS, "MoveToNextColumn",
                      "Reached end of current column set.");
        }
    }
    // This has to be a loop, because a fetched set can be empty after the column filter; such
    // tables are passed over until one yields a column or the tables run out.
    while ((0 == m_columnPosition) || (m_columnPosition > count()))
    {
        TRACE_LOG(m_log, METADATA_LOG_NAMESPACE, COLUMNS_SOURCE_CLASS, "MoveToNextColumn",
                  "Attempting to fetch next set of columns.");
        if (!FetchNextSetOfColumns())
        {
            TRACE_LOG(m_log, METADATA_LOG_NAMESPACE, COLUMNS_SOURCE_CLASS, "MoveToNextColumn",
                      "No more column sets to fetch.");
            // The fetcher cannot be null here: FetchNextSetOfColumns creates it before it can
            // return false.
            m_columnsFetcher->Stop();
            return false;
        }
        // An empty set puts the position back to 0, which keeps the loop going; otherwise the walk
        // starts at the first column.
        m_columnPosition = (0 == count()) ? 0 : 1;
        if (0 != m_columnPosition)
        {
            TRACE_LOG(m_log, METADATA_LOG_NAMESPACE, COLUMNS_SOURCE_CLASS, "MoveToNextColumn", "Column iterator moved.");
        }
    }
    // Position 1 reads index 0. The pointer is borrowed from m_columns and must not be used once
    // that set has been replaced.
    m_currentColumn = m_columns->GetColumn(static_cast<std::uint16_t>(m_columnPosition - 1));
    return true;
}

bool VColumnsMetadataSource::FetchNextSetOfColumns()
{
    ENTRANCE_LOG(m_log, METADATA_LOG_NAMESPACE, COLUMNS_SOURCE_CLASS, "FetchNextSetOfColumns");
    // A stopped fetcher is replaced by a new one, not started again. m_columnName is handed over
    // here, so a later change to it would not reach a running fetcher.
    if (!m_columnsFetcher || m_columnsFetcher->IsStopped())
    {
        m_columnsFetcher.reset(new VTableColumnsFetcher(m_log, m_clientManager, m_settings, m_columnName));
        m_columnsFetcher->Start();
    }
    // IsOnTable is tested first so that CurrentTable is not read without a current table. The
    // current table is asked before moving on; it is the fetcher's false answer that sends the
    // walk to the next table.
    while (!(IsOnTable() && m_columnsFetcher->GetColumnsForTable(CurrentTable(), m_columns)))
    {
        bool newPage = false;
        if (!MoveToNextTable(&newPage))
        {
            TRACE_LOG(m_log, METADATA_LOG_NAMESPACE, COLUMNS_SOURCE_CLASS, "FetchNextSetOfColumns",
                      "No tables remaining, cannot fetch next set of columns.");
            return false;
        }
        if (newPage)
        {
            // The tasks of the whole page are posted before the loop asks for the first table's
            // columns, so the fetcher knows about later tables while earlier ones are being read.
            for (const CorvantaApi::Table& table : m_tables)
            {
                const CorvantaApi::TableReference& reference = *table.m_tableReference;
                TRACE_LOG(m_log, METADATA_LOG_NAMESPACE, COLUMNS_SOURCE_CLASS, "FetchNextSetOfColumns",
                          "Posting tables.get task for table `%s.%s.%s`.", reference.m_projectId.c_str(),
                          reference.m_datasetId.c_str(), reference.m_tableId.c_str());
                m_columnsFetcher->PostTask(reference);
            }
        }
    }
    TRACE_LOG(m_log, METADATA_LOG_NAMESPACE, COLUMNS_SOURCE_CLASS, "FetchNextSetOfColumns",
              "Fetched %u columns for table `%s.%s.%s`.", static_cast<unsigned>(m_columns->GetColumnCount()),
              CurrentTable().m_projectId.c_str(), CurrentTable().m_datasetId.c_str(), CurrentTable().m_tableId.c_str());
    // The ordinals belong to one set. FilterColumns only appends, so without this the previous
    // table's positions would stay in front and be reported for the new columns.
    m_ordinals.clear();
    // With columns a, b, c and b rejected, m_ordinals becomes 1, 3: the second row then reports
    // ordinal 3. Without a filter the positions are simply 1, 2, 3.
    if (m_columnFilter && (0 != m_columns->GetColumnCount()))
    {
        VMetadataSourceUtils::FilterColumns(m_columnFilter, *m_columns, &m_ordinals);
    }
    else
    {
        for (std::uint16_t i = 0; i < m_columns->GetColumnCount(); ++i)
        {
            m_ordinals.push_back(i + 1);
        }
    }
    return true;
}

// Needs a current column. DATETIME is recognized by its type name, not its SQL type, and is sized
// with length 26 in place of the length in its metadata; another type with the same SQL type keeps
// its own length.
void VColumnsMetadataSource::Sizes(std::int32_t& out_columnSize, std::int32_t& out_bufferLength) const
{
    const Support::SqlTypeMetadata& type = *m_currentColumn->GetMetadata();
    VColumnHelper::GetSqlTypeSizes(type.GetSqlType(),
                                   ("DATETIME" == type.GetTypeName().GetAsUTF8()) ? 26
                                                                                   : static_cast<std::int32_t>(type.GetLength()),
                                   type.GetPrecision(), out_columnSize, out_bufferLength);
}

// This and GetBufferLength both compute the pair through Sizes and drop one half, so the two
// fields come from the same inputs.
bool VColumnsMetadataSource::GetColumnSize(Support::SqlData* io_data)
{
    std::int32_t size = 0;
    std::int32_t length = 0;
    Sizes(size, length);
    return OutputInteger(size, io_data);
}

bool VColumnsMetadataSource::GetBufferLength(Support::SqlData* io_data)
{
    std::int32_t size = 0;
    std::int32_t length = 0;
    Sizes(size, length);
    return OutputInteger(length, io_data);
}

// Cases that break leave their result in text for the common string output at the end; cases that
// return write their own integer, text or NULL.
bool VColumnsMetadataSource::GetMetadata(DSI::DSIOutputMetadataColumnTag in_columnTag, Support::SqlData* io_data,
                                         std::int32_t in_offset, std::int32_t in_maxSize)
{
    ENTRANCE_LOG(m_log, METADATA_LOG_NAMESPACE, COLUMNS_SOURCE_CLASS, "GetMetadata");
    const Support::SqlTypeMetadata& type = *m_currentColumn->GetMetadata();
    const std::int16_t sqlType = type.GetSqlType();
    const Support::SqlDataTypeUtilities& tests = ColumnTypeTests();
    // The cast gives null when the column carries another kind of metadata; REMARKS and COLUMN_DEF
    // are then NULL, as they are when the strings are empty.
    const VColumnMetadata* column = dynamic_cast<const VColumnMetadata*>(m_currentColumn->GetColumnMetadata());
    const DSI::DSINullable nullable = m_currentColumn->IsNullable();
    Support::orvex_wstring text;
    switch (in_columnTag)
    {
        case DSI::DSI_TABLE_CAT_COLUMN_TAG:
            m_currentColumn->GetCatalogName(text);
            break;
        case DSI::DSI_TABLE_SCHEM_COLUMN_TAG:
            m_currentColumn->GetSchemaName(text);
            break;
        case DSI::DSI_TABLE_NAME_COLUMN_TAG:
            m_currentColumn->GetTableName(text);
            break;
        case DSI::DSI_COLUMN_NAME_COLUMN_TAG:
            m_currentColumn->GetName(text);
            break;
        case DSI::DSI_TYPE_NAME_COLUMN_TAG:
            text = type.GetTypeName();
            break;
        case DSI::DSI_DATA_TYPE_COLUMN_TAG:
            return OutputInteger(sqlType, io_data);
        case DSI::DSI_COLUMN_SIZE_COLUMN_TAG:
            return GetColumnSize(io_data);
        case DSI::DSI_BUFFER_LENGTH_COLUMN_TAG:
            return GetBufferLength(io_data);
        case DSI::DSI_DECIMAL_DIGITS_COLUMN_TAG:
            // The order of tests matters: integer types answer 0 without their scale being read,
            // other numeric types give their scale, time types give 6, and the rest NULL.
            if (tests.IsIntegerType(sqlType))
            {
                return OutputInteger(0, io_data);
            }
            if (tests.IsNumericType(sqlType))
            {
                return OutputInteger(type.GetScale(), io_data);
            }
            return tests.IsTimeType(sqlType) ? OutputInteger(6, io_data) : OutputNull(io_data);
        case DSI::DSI_NUM_PREC_RADIX_COLUMN_TAG:
            // Approximate types are tested first, so they report radix 2 even if the general
            // numeric test accepts them as well.
            if (tests.IsApproximateNumericType(sqlType))
            {
                return OutputInteger(2, io_data);
            }
            return tests.IsNumericType(sqlType) ? OutputInteger(10, io_data) : OutputNull(io_data);
        case DSI::DSI_NULLABLE_COLUMN_TAG:
            // These are ODBC's codes: 1 for nullable, 0 for no nulls, 2 for unknown.
            return OutputInteger((DSI::DSI_NULLABLE == nullable) ? 1 : (DSI::DSI_NO_NULLS == nullable) ? 0 : 2, io_data);
        case DSI::DSI_REMARKS_COLUMN_TAG:
            return (!column || column->m_remarks.empty()) ? OutputNull(io_data)
                                                           : OutputText(column->m_remarks, io_data, in_offset, in_maxSize);
        case DSI::DSI_COLUMN_DEF_COLUMN_TAG:
            return (!column || column->m_defaultValue.empty())
                       ? OutputNull(io_data)
                       : OutputText(column->m_defaultValue, io_data, in_offset, in_maxSize);
        case DSI::DSI_SQL_DATA_TYPE_COLUMN_TAG:
            return OutputInteger(type.GetVerboseType(), io_data);
        case DSI::DSI_SQL_DATETIME_SUB_COLUMN_TAG:
            // An interval code of 0 is taken as having no subcode and becomes NULL.
            return (0 == type.GetIntervalCode()) ? OutputNull(io_data) : OutputInteger(type.GetIntervalCode(), io_data);
        case DSI::DSI_CHAR_OCTET_LENGTH_COLUMN_TAG:
            return tests.IsCharacterOrBinaryType(sqlType) ? OutputInteger(static_cast<std::int32_t>(type.GetLength()), io_data)
                                                         : OutputNull(io_data);
        case DSI::DSI_ORDINAL_POSITION_COLUMN_TAG:
            // The ordinal comes from m_ordinals and not from m_columnPosition, since the two
            // differ once the filter has removed an earlier column.
            return OutputInteger(m_ordinals.at(m_columnPosition - 1), io_data);
        case DSI::DSI_IS_NULLABLE_COLUMN_TAG:
            // Must agree with the NULLABLE field: YES goes with 1 there, and NO with 0.
            text = Support::orvex_wstring((DSI::DSI_NULLABLE == nullable) ? "YES" : (DSI::DSI_NO_NULLS == nullable) ? "NO" : "");
            break;
        case DSI::DSI_USER_DATA_TYPE_COLUMN_TAG:
            return OutputInteger(0, io_data);
        default:
            ThrowBadColumn(in_columnTag);
    }
    return DSI::DSITypeUtilities::OutputWVarCharStringData(text, io_data, in_offset, in_maxSize);
}

// Stops this level's fetcher, if there is a running one, and then passes the call up, so that the
// levels feeding it are stopped as well. An override that left out the base call would leave those
// running.
void VColumnsMetadataSource::StopFetchers()
{
    if (m_columnsFetcher && !m_columnsFetcher->IsStopped())
    {
        m_columnsFetcher->Stop();
    }
    VTablesMetadataSource::StopFetchers();
}

} // namespace V1
} // namespace MetadataEngine
} // namespace Vantu
} // namespace Orvex
