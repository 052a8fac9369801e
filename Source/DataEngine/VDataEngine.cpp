/*
 * Serves a statement in two ways: it builds the sources behind the ODBC catalog functions, and it
 * prepares SQL text into an executor. MakeNewMetadataTable chooses a source through MakeSource,
 * while Prepare rewrites the ODBC escapes and picks an executor by schema mode and dialect. Both
 * first give the statement's query time-out to the shared m_catalogControl and then open a scope
 * on it, so service calls made during construction are bounded and can be cancelled. Apart from
 * two metadata tables, all of this needs a client manager.
 */
#include "VDataEngine.h"

#include "DSI/DSIEmptyMetadataSource.h"
#include "DSI/DSIMetadataFilter.h"
#include "DSI/DSIStmtPropertyKey.h"
#include "Source/DataEngine/MetadataEngine/V1/VCatalogControl.h"
#include "Support/AttributeData.h"
#include "Source/DataEngine/MetadataEngine/V1/Sources/ForeignKeysMetadataSourceFactory.h"
#include "Source/DataEngine/MetadataEngine/V1/Sources/PrimaryKeysMetadataSource.h"
#include "Source/DataEngine/MetadataEngine/V1/Sources/VColumnsMetadataSource.h"
#include "Source/DataEngine/MetadataEngine/V1/Sources/VProcedureColumnsMetadataSource.h"
#include "Source/DataEngine/MetadataEngine/V1/Sources/VTableTypeMetadataSource.h"
#include "Source/DataEngine/MetadataEngine/V1/Sources/VTypeInfoMetadataSource.h"

#include "Source/Core/VantuSettings.h"
#include "DSI/IQueryExecutor.h"
#include "DSI/IResult.h"
#include "DSI/IStatement.h"
#include "Support/ILogger.h"
#include "Support/OrvexThrow.h"
#include "Source/DataEngine/QueryEngine/V1/QueryExecutors/VLegacyQueryExecutor.h"
#include "Source/DataEngine/QueryEngine/V1/QueryExecutors/VSchemaOnlyQueryExecutor.h"
#include "Source/DataEngine/QueryEngine/V1/QueryExecutors/VStandardQueryExecutor.h"
#include "Source/DataEngine/VLegacyReplacer.h"
#include "Source/DataEngine/VStandardReplacer.h"
#include "Support/ODBCEscaper.h"
#include "Source/Utils/ICodec.h"
#include "Source/Utils/VNotImplementedException.h"
#include "Source/VantuAPI/CorvantaApi/V3/Client/VClientManager.h"

#include <sqlext.h>

using namespace Orvex::Support;
using namespace Orvex::DSI;

namespace Orvex {
namespace Vantu {

namespace {
// Log lines carry this name, which differs from the C++ namespace Orvex::Vantu; searches and
// filters on the log have to use it.
const char* const LOG_NAMESPACE = "Orvex::Corvanta";
const char* const LOG_CLASS = "VDataEngine";
const char* const FN_METADATA = "MakeNewMetadataTable";
const char* const FN_PREPARE = "Prepare";
} // namespace

// Built during static initialization and shared by all engines, so its construction must not
// depend on globals of other source files.
const VColumnHelperFactory VDataEngine::s_columnHelperFactory = VColumnHelperFactory::InitializeFactory();

VDataEngine::VCatalogFunctionHelper::VCatalogFunctionHelper(IConnection& in_connection, const VantuSettings& in_settings) :
    DSIDataEngine::CatalogFunctionHelper(in_connection), m_settings(in_settings)
{
}

// Widens only the remarks column, and only when extended remarks are switched on: it then reports
// 65534, which still fits the 16-bit return type. Other columns, and remarks without the setting,
// keep the base class's size.
std::uint16_t VDataEngine::VCatalogFunctionHelper::GetColumnSize(DSIOutputMetadataColumnTag in_tag,
                                                                 DSIMetadataTableID in_tableId) const
{
    return ((DSI_REMARKS_COLUMN_TAG == in_tag) && m_settings.m_extendedRemarksMetadata)
               ? 65534
               : DSIDataEngine::CatalogFunctionHelper::GetColumnSize(in_tag, in_tableId);
}

// A null catalog control is replaced by a new one, so the other methods use m_catalogControl
// without a test. The client manager may stay null; Prepare and MakeSource check for that
// themselves.
VDataEngine::VDataEngine(
    IStatement* in_statement,
    const VantuSettings& in_settings,
    VantuConnectionContext& in_context,
    std::shared_ptr<CorvantaApi::V3::VClientManager> in_clientManager,
    std::shared_ptr<ICodec> in_codec,
    std::shared_ptr<MetadataEngine::V1::VCatalogControl> in_catalogControl) :
    DSIDataEngine(in_statement),
    m_log(in_statement->GetLog()),
    m_settings(in_settings),
    m_context(in_context),
    m_clientManager(std::move(in_clientManager)),
    m_codec(std::move(in_codec)),
    m_vantuCatalogFunctionHelper(*in_statement->GetParentConnection(), in_settings),
    m_catalogControl(in_catalogControl ? std::move(in_catalogControl)
                                       : std::make_shared<MetadataEngine::V1::VCatalogControl>())
{
    ENTRANCE_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "VDataEngine");
}

VDataEngine::~VDataEngine() = default;

// Gives the base class the helper of this driver, without which the wider remarks column would
// have no effect.
const DSIDataEngine::CatalogFunctionHelper& VDataEngine::GetCatalogFunctionHelper() const
{
    return m_vantuCatalogFunctionHelper;
}

// Returns 0 when the statement has no time-out property. The property is 64 bits wide and the
// result 32, so larger values are capped: 5000000000 becomes 4294967295.
std::uint32_t VDataEngine::QueryTimeoutSeconds() const
{
    const AttributeData* const value = m_statement->GetProperty(DSI_STMT_QUERY_TIMEOUT);
    if (nullptr == value)
    {
        return 0;
    }
    const std::uint64_t seconds = value->GetUIntNativeValue();
    // A plain cast would wrap instead: 4294967296 would turn into 0, the same result as a missing
    // property.
    return (seconds > 0xFFFFFFFFull) ? 0xFFFFFFFFu : static_cast<std::uint32_t>(seconds);
}

// A missing statement or property counts as scanning being on, so escapes are rewritten unless
// SQL_NOSCAN_ON was set explicitly.
bool VDataEngine::NoScan() const
{
    const AttributeData* const value = m_statement ? m_statement->GetProperty(DSI_STMT_NOSCAN) : nullptr;
    return (nullptr != value) && (SQL_NOSCAN_ON == value->GetUIntNativeValue());
}

// The order matters: the time-out is set first, then the scope opens, and only then is the source
// built, because building it may already call the service. The filters are not used here.
AutoPtr<DSIMetadataSource> VDataEngine::MakeNewMetadataTable(
    DSIMetadataTableID in_tableId,
    const DSIMetadataRestrictions& in_restrictions,
    const std::vector<DSIMetadataFilter*>&,
    const orvex_wstring&,
    const orvex_wstring&,
    bool in_filterAsIdentifier)
{
    ENTRANCE_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "MakeNewMetadataTable");
    m_catalogControl->SetTimeoutSeconds(QueryTimeoutSeconds());
    // The key sources read all their rows here.
    const MetadataEngine::V1::VCatalogControl::Scope scope(m_catalogControl.get());
    AutoPtr<DSIMetadataSource> source = MakeSource(in_tableId, in_restrictions, in_filterAsIdentifier);
    // The scope ends with this method, but these sources go on calling the service while rows are
    // fetched. They therefore keep a share of the control; sources of other types have no such
    // setter and are returned as they are.
    if (auto* walking = dynamic_cast<MetadataEngine::V1::VAbstractMetadataSource*>(source.Get()))
    {
        walking->SetCallControl(m_catalogControl);
    }
    return source;
}

// For the type info table the filters are removed before the base class sees them; its source was
// given the restrictions when it was built. For other tables the call passes through unchanged.
AutoPtr<IResult> VDataEngine::GetMetadataResultImplementation(DSIMetadataTableID in_tableId,
                                                              const DSIMetadataRestrictions& in_restrictions,
                                                              AutoPtr<DSIMetadataSource> in_source,
                                                              std::vector<DSIOutputMetadataColumn*>& io_columns,
                                                              std::vector<DSIMetadataFilter*>& io_filters)
{
    if (DSI_TYPE_INFO_METADATA == in_tableId)
    {
        for (DSIMetadataFilter* filter : io_filters)
        {
            delete filter;
        }
        // The pointers were just deleted, so the vector must be emptied before it is passed on;
        // otherwise the base class would use freed filters.
        io_filters.clear();
    }
    return DSIDataEngine::GetMetadataResultImplementation(in_tableId, in_restrictions, std::move(in_source), io_columns,
                                                          io_filters);
}

// Chooses in two steps, so that the tables that need no service also work without a client. The
// table types and type info return from the first switch; the remaining ids pass the client check
// before the second.
AutoPtr<DSIMetadataSource> VDataEngine::MakeSource(DSIMetadataTableID in_tableId,
                                                   const DSIMetadataRestrictions& in_restrictions,
                                                   bool in_filterAsIdentifier)
{
    using namespace MetadataEngine::V1;
    // Puts a raw new object into the owning pointer that this method returns, so each case stays
    // one expression.
    const auto made = [](DSIMetadataSource* in_source) { return AutoPtr<DSIMetadataSource>(in_source); };
    switch (in_tableId)
    {
        case DSI_TABLETYPEONLY_METADATA:
            return made(new VTableTypeMetadataSource(in_restrictions, m_log));
        case DSI_TYPE_INFO_METADATA:
            return made(new VTypeInfoMetadataSource(in_restrictions, m_log, m_settings, IsODBCVersion3()));
        default:
            break;
    }
    if (!m_clientManager)
    {
        // Only a connected statement reaches the service.
        ORVEX_THROW(VNotImplementedException(LOG_CLASS, FN_METADATA, "The connection has no client of the service."));
    }
    switch (in_tableId)
    {
        case DSI_TABLES_METADATA:
            return made(new VTablesMetadataSource(m_log, m_clientManager, in_restrictions, in_filterAsIdentifier, m_settings));
        case DSI_CATALOGONLY_METADATA:
            return made(new VProjectsMetadataSource(m_log, m_clientManager, in_restrictions, in_filterAsIdentifier, m_settings));
        case DSI_SCHEMAONLY_METADATA:
            return made(new VDatasetsMetadataSource(m_log, m_clientManager, in_restrictions, in_filterAsIdentifier, m_settings));
        case DSI_COLUMNS_METADATA:
            return made(new VColumnsMetadataSource(m_log, m_clientManager, in_restrictions, in_filterAsIdentifier, m_settings));
        case DSI_FOREIGN_KEYS_METADATA:
            // The factory already returns an owning pointer, so its result is not wrapped by the
            // helper above.
            return ForeignKeysMetadataSourceFactory(m_log, m_clientManager, m_settings).Build(in_restrictions, in_filterAsIdentifier);
        case DSI_PRIMARY_KEYS_METADATA:
            return made(new PrimaryKeysMetadataSource(m_log, m_clientManager, in_restrictions, in_filterAsIdentifier, m_settings));
        case DSI_PROCEDURES_METADATA:
            return made(new VProceduresMetadataSource(m_log, m_clientManager, in_restrictions, in_filterAsIdentifier, m_settings));
        case DSI_PROCEDURE_COLUMNS_METADATA:
            return made(new VProcedureColumnsMetadataSource(m_log, m_clientManager, in_restrictions, in_filterAsIdentifier, m_settings));
        // An id without a source of its own yields an empty result instead of an error, though
        // only after the client check has passed.
        default:
            return made(new DSIEmptyMetadataSource(in_restrictions));
    }
}

std::string VDataEngine::RewriteEscapes(const orvex_wstring& in_sqlQuery) const
{
    return RewriteEscapes(m_settings, in_sqlQuery);
}

// Static, so the rewriting can be done with settings alone, without an engine. Dialect 1 uses the
// standard replacer and any other value the legacy one. Prepare makes the same test, so text and
// executor agree; a change to one must be made in both.
std::string VDataEngine::RewriteEscapes(const VantuSettings& in_settings, const orvex_wstring& in_sqlQuery)
{
    ODBCEscaper escaper;
    orvex_wstring rewritten;
    if (1 == in_settings.m_sqlDialect)
    {
        // The standard replacer also depends on the wide-character and ODBC 3 settings, so the
        // same escape can be rewritten differently under different settings.
        VStandardReplacer replacer(in_settings.m_useWVarChar, in_settings.m_odbc3Behavior);
        rewritten = escaper.Apply(replacer, in_sqlQuery);
    }
    else
    {
        VLegacyReplacer replacer;
        rewritten = escaper.Apply(replacer, in_sqlQuery);
    }
    return rewritten.GetAsUTF8();
}

namespace {
// The raw pointer is owned before SetStatement runs, so an exception there does not leak the
// executor. The statement is set through the concrete base type because the result is returned as
// the plain interface.
AutoPtr<IQueryExecutor> WithStatementOf(QueryEngine::V1::VAbstractQueryExecutor* in_executor, IStatement* in_statement)
{
    AutoPtr<IQueryExecutor> executor(in_executor);
    in_executor->SetStatement(in_statement);
    return executor;
}
} // namespace

// Turns SQL text into an executor. The client check comes first, since the executors all need the
// client manager. The second argument is ignored.
AutoPtr<IQueryExecutor> VDataEngine::Prepare(const orvex_wstring& in_sqlQuery, bool)
{
    ENTRANCE_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, FN_PREPARE);
    if (!m_clientManager)
    {
        // Only a connected statement reaches the service.
        ORVEX_THROW(VNotImplementedException(LOG_CLASS, FN_PREPARE, "The connection has no client of the service."));
    }
    // With SQL_NOSCAN_ON the text goes to the service as the application wrote it.
    const std::string query = NoScan() ? in_sqlQuery.GetAsUTF8() : RewriteEscapes(in_sqlQuery);
    // Statement text can carry secrets in its literals: never at INFO.
    DEBUG_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, FN_PREPARE, "Query after escape: %s", query.c_str());

    // A cancel of the statement ends the executor's dry run, and the query time-out bounds it, as
    // it bounds the execution.
    m_catalogControl->SetTimeoutSeconds(QueryTimeoutSeconds());
    // Must stay open until the return expressions below have run: the executor is constructed
    // there, and local objects are destroyed only after the returned value has been made.
    const MetadataEngine::V1::VCatalogControl::Scope scope(m_catalogControl.get());

    using namespace QueryEngine::V1;
    // Tested before the dialect, so schema-only mode wins over both. The text has already been
    // rewritten for the dialect by then, unless scanning is off.
    if (SCHEMA_ONLY == m_settings.m_schemaMode.GetValue())
    {
        return WithStatementOf(new VSchemaOnlyQueryExecutor(
            m_log, query, m_settings, m_context, m_clientManager, m_codec, m_isDirectExecute), m_statement);
    }
    if (1 == m_settings.m_sqlDialect)
    {
        return WithStatementOf(new VStandardQueryExecutor(
            m_log, query, m_settings, m_context, m_clientManager, m_codec, m_isDirectExecute), m_statement);
    }
    // Reached for every dialect value other than 1, as in RewriteEscapes.
    return WithStatementOf(new VLegacyQueryExecutor(
        m_log, query, m_settings, m_context, m_clientManager, m_codec, m_isDirectExecute), m_statement);
}


} // namespace Vantu
} // namespace Orvex
