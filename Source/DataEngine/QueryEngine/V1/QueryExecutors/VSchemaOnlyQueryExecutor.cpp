/*
 * Answers a query with the description of its result instead of its rows. Construction refuses
 * text that is not a plain query, then builds a one-column description that m_schemaColumns keeps
 * for the life of the executor. Execute stores the service's answer in m_lastAnswer, and
 * ManageResultsAndAdd turns that answer's "schema" member into a result set of JSON text. The
 * results work with the description through a plain pointer or reference, so it has to outlive
 * them.
 */
#include "VSchemaOnlyQueryExecutor.h"

#include "Source/Core/VantuErrorComponents.h"
#include "Source/Core/VantuSettings.h"
#include "DSI/DSIColumnMetadata.h"
#include "DSI/DSIResultSetColumn.h"
#include "Source/DataEngine/QueryEngine/V1/ResultSets/VPlaceholderResult.h"
#include "Source/DataEngine/QueryEngine/V1/ResultSets/VSchemaOnlyResultSet.h"
#include "Source/DataEngine/QueryEngine/V2/Clients/IQueryClient.h"
#include "Support/ErrorException.h"
#include "Source/Utils/ColumnHelper/VColumnHelper.h"
#include "Source/Utils/VStatementKindScanner.h"
#include "Support/ILogger.h"
#include "Support/OrvexThrow.h"
#include "Support/TypedDataWrapper/SqlDataTypeUtilities.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"
#include "Source/Utils/VUtilities.h"
#include "Source/VantuAPI/CorvantaApi/V3/Jobs/VJobResponse.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

using namespace Orvex::Support;
using namespace Orvex::DSI;

namespace Orvex {
namespace Vantu {
namespace QueryEngine {
namespace V1 {

namespace {
const char* const LOG_NAMESPACE = "Orvex::Vantu::QueryEngine::V1";
const char* const LOG_CLASS = "VSchemaOnlyQueryExecutor";

// Puts the given text into the message as its single parameter. Because it does not return, code
// after a call can rely on the condition that was checked, as ManageResultsAndAdd does when it
// dereferences schema.
[[noreturn]] void Refuse(DiagState in_state, const char* in_key, const std::string& in_text)
{
    ORVEX_THROW(ErrorException(in_state, V_ERROR, orvex_wstring(in_key),
                               std::vector<orvex_wstring>{ orvex_wstring(in_text) }));
}
} // namespace

VSchemaOnlyQueryExecutor::VSchemaOnlyQueryExecutor(
    ILogger* in_log,
    const std::string& in_query,
    const VantuSettings& in_settings,
    VantuConnectionContext& in_connectionContext,
    std::shared_ptr<CorvantaApi::V3::VClientManager> in_clientManager,
    std::shared_ptr<ICodec> in_codec,
    bool in_isDirectExecute) :
    VAbstractQueryExecutor(in_log, in_query, in_settings, in_connectionContext, std::move(in_clientManager), std::move(in_codec)),
    m_addPrepareResult(!in_isDirectExecute)
{
    ENTRANCE_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "VSchemaOnlyQueryExecutor");
    const std::string& text = m_context.m_query;
    const orvex_wstring wide(text);
    const VStatementKindScanner kinds(wide);
    // The check comes before PrepareColumnMetadata, so refused text does not reach the dry run
    // there.
    if (kinds.IsScript() || kinds.IsDml() || kinds.IsDdl() || IsParameterizedQueryCandidate(text))
    {
        Refuse(DIAG_SYNTAX_ERR_OR_ACCESS_VIOLATION, "VInvalidSchemaOnlyQuery", text);
    }
    // Large results mode asks for the dry run and the placeholder even on direct execution, where
    // the flag started as false.
    if (IsLargeResultsMode(m_settings))
    {
        m_addPrepareResult = true;
    }
    // PrepareColumnMetadata reads m_addPrepareResult to decide on the dry run, so the flag must
    // have its final value before this call and may be cleared only after it.
    IColumns* columns = PrepareColumnMetadata();
    if (m_addPrepareResult)
    {
        m_results.AddResult(new VPlaceholderResult(columns));
        m_addPrepareResult = false;
    }
}

VSchemaOnlyQueryExecutor::~VSchemaOnlyQueryExecutor()
{
    // The results refer to the schema columns: they go first.
    m_results.Clear();
}

IColumns* VSchemaOnlyQueryExecutor::PrepareColumnMetadata()
{
    // The constructor has already filled the cache, so the call from ManageResultsAndAdd ends
    // here: it sends no second dry run, and the pointer held by earlier results stays valid.
    if (!m_schemaColumns.IsNull())
    {
        return m_schemaColumns.Get();
    }
    if (m_addPrepareResult)
    {
        GetQueryClient()->ExecuteDryRun(m_context);
    }
    std::int16_t sqlType = VUtilities::GetSQLTypeFromCVType("STRING", m_settings.m_odbc3Behavior);
    // Only a plain SQL_VARCHAR is widened; another type that the lookup may return is kept as it
    // is.
    if (m_settings.m_useWVarChar && SQL_VARCHAR == sqlType)
    {
        sqlType = SQL_WVARCHAR;
    }
    AutoPtr<SqlTypeMetadata> typeMetadata = VColumnHelper::MetadataFactory().CreateNewSqlTypeMetadata(sqlType);
    typeMetadata->SetLength(m_settings.m_defaultStringColumnLength);
    typeMetadata->SetTypeName(orvex_wstring("STRING"));
    typeMetadata->SetLocalTypeName(orvex_wstring("STRING"));

    const MetadataEngine::V1::VTableIdentifier& table = m_context.m_currentJob->m_destinationTable;
    AutoPtr<DSIColumnMetadata> columnMetadata(new DSIColumnMetadata());
    columnMetadata->m_label = orvex_wstring("SCHEMA");
    columnMetadata->m_name = orvex_wstring("SCHEMA");
    columnMetadata->m_catalogName.SetFromUTF8(table.GetProject());
    columnMetadata->m_schemaName.SetFromUTF8(table.GetDataset());
    columnMetadata->m_tableName.SetFromUTF8(table.GetTable());
    columnMetadata->m_nullable = DSI_NULLABLE;
    columnMetadata->m_updatable = DSI_READONLY;
    columnMetadata->m_collatingCoercibility = 2;
    columnMetadata->m_autoUnique = false;
    SqlDataTypeUtilities utilities;
    columnMetadata->m_caseSensitive = utilities.IsAnyCharacterType(sqlType);
    columnMetadata->m_unnamed = false;
    columnMetadata->m_sortable = true;

    // The list is owned by m_schemaColumns and callers get a bare pointer, so they must not delete
    // it.
    m_schemaColumns = AutoPtr<DSIResultSetColumns>(new DSIResultSetColumns(true));
    // Both metadata objects are moved into the column here and are empty afterwards, so every
    // setting has to be made above this line.
    m_schemaColumns->AddColumn(AutoPtr<IColumn>(new DSIResultSetColumn(std::move(typeMetadata), std::move(columnMetadata))));
    return m_schemaColumns.Get();
}

void VSchemaOnlyQueryExecutor::Execute(
    IWarningListener*,
    IParameterSetIter*,
    IParameterSetIter*,
    IParameterSetStatusSet* in_paramSetStatusSet)
{
    ENTRANCE_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "Execute");
    ResetExecute(in_paramSetStatusSet);
    // The answer travels to ManageResultsAndAdd through the member, since that method takes no
    // arguments.
    m_lastAnswer = GetQueryClient()->ExecuteQuery(m_context);
    ManageResultsAndAdd();
}

void VSchemaOnlyQueryExecutor::ManageResultsAndAdd()
{
    ENTRANCE_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "ManageResultsAndAdd");
    const VJsonValue* schema = nullptr;
    // A null answer, a document that is not an object and a missing "schema" member all leave
    // schema null and end in the same refusal below.
    if (m_lastAnswer && m_lastAnswer->GetDocument().IsObject())
    {
        const VJsonDocument& document = m_lastAnswer->GetDocument();
        VJsonDocument::ConstMemberIterator it = document.FindMember("schema");
        if (it != document.MemberEnd())
        {
            schema = &it->value;
        }
    }
    if (!schema)
    {
        Refuse(DIAG_GENERAL_ERROR, "VNoSchemaInResponse", m_context.m_query);
    }
    // 256 is only the starting capacity; the buffer grows with longer schemas.
    rapidjson::StringBuffer buffer(nullptr, 256);
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    schema->Accept(writer);
    // The text is copied out with its explicit size, because the buffer is local and ends with
    // this method.
    m_results.AddResult(new VSchemaOnlyResultSet(*PrepareColumnMetadata(),
                                                 std::string(buffer.GetString(), buffer.GetSize())));
}

} // namespace V1
} // namespace QueryEngine
} // namespace Vantu
} // namespace Orvex
