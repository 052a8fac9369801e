#include "VDataEngine.h"

#include "Core/VantuSettings.h"
#include "DSI/IQueryExecutor.h"
#include "DSI/IResult.h"
#include "DSI/IStatement.h"
#include "Support/ILogger.h"
#include "Support/OrvexThrow.h"
#include "DataEngine/QueryEngine/V1/QueryExecutors/VLegacyQueryExecutor.h"
#include "DataEngine/QueryEngine/V1/QueryExecutors/VSchemaOnlyQueryExecutor.h"
#include "DataEngine/QueryEngine/V1/QueryExecutors/VStandardQueryExecutor.h"
#include "DataEngine/VLegacyReplacer.h"
#include "DataEngine/VStandardReplacer.h"
#include "Support/ODBCEscaper.h"
#include "Utils/ICodec.h"
#include "Utils/VNotImplementedException.h"
#include "VantuAPI/CorvantaApi/V3/Client/VClientManager.h"

using namespace Orvex::Support;
using namespace Orvex::DSI;

namespace Orvex {
namespace Vantu {

namespace {
const char* const LOG_NAMESPACE = "Orvex::Corvanta";
const char* const LOG_CLASS = "VDataEngine";
const char* const FN_METADATA = "MakeNewMetadataResult";
const char* const FN_PREPARE = "Prepare";
} // namespace

VDataEngine::VDataEngine(
    IStatement* in_statement,
    const VantuSettings& in_settings,
    VantuConnectionContext& in_context,
    std::shared_ptr<CorvantaApi::V3::VClientManager> in_clientManager,
    std::shared_ptr<ICodec> in_codec) :
    m_statement(in_statement),
    m_log(in_statement ? in_statement->GetLog() : nullptr),
    m_settings(in_settings),
    m_context(in_context),
    m_clientManager(std::move(in_clientManager)),
    m_codec(std::move(in_codec)),
    m_isDirectExecute(false)
{
    ENTRANCE_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "VDataEngine");
}

VDataEngine::~VDataEngine() = default;

AutoPtr<IResult> VDataEngine::MakeNewMetadataResult(
    DSIMetadataTableID,
    const std::vector<Variant>&,
    const orvex_wstring&,
    const orvex_wstring&,
    bool)
{
    ENTRANCE_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "MakeNewMetadataResult");
    ORVEX_THROW(VNotImplementedException(LOG_CLASS, FN_METADATA, "The catalog engine is not available."));
}

std::string VDataEngine::RewriteEscapes(const orvex_wstring& in_sqlQuery) const
{
    return RewriteEscapes(m_settings, in_sqlQuery);
}

std::string VDataEngine::RewriteEscapes(const VantuSettings& in_settings, const orvex_wstring& in_sqlQuery)
{
    ODBCEscaper escaper;
    orvex_wstring rewritten;
    if (1 == in_settings.m_sqlDialect)
    {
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
AutoPtr<IQueryExecutor> WithStatementOf(QueryEngine::V1::VAbstractQueryExecutor* in_executor, IStatement* in_statement)
{
    AutoPtr<IQueryExecutor> executor(in_executor);
    in_executor->SetStatement(in_statement);
    return executor;
}
} // namespace

AutoPtr<IQueryExecutor> VDataEngine::Prepare(const orvex_wstring& in_sqlQuery, bool)
{
    ENTRANCE_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, FN_PREPARE);
    if (!m_clientManager)
    {
        // Only a connected statement reaches the service.
        ORVEX_THROW(VNotImplementedException(LOG_CLASS, FN_PREPARE, "The connection has no client of the service."));
    }
    const std::string query = RewriteEscapes(in_sqlQuery);
    // Statement text can carry secrets in its literals: never at INFO.
    DEBUG_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, FN_PREPARE, "Query after escape: %s", query.c_str());

    using namespace QueryEngine::V1;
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
    return WithStatementOf(new VLegacyQueryExecutor(
        m_log, query, m_settings, m_context, m_clientManager, m_codec, m_isDirectExecute), m_statement);
}

std::int32_t VDataEngine::GetColumnSize(std::int32_t in_columnTag, std::int32_t in_baseSize) const
{
    return (4 == in_columnTag && m_settings.m_extendedRemarksMetadata) ? -2 : in_baseSize;
}

} // namespace Vantu
} // namespace Orvex
