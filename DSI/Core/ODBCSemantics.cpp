#include "DSI/ODBCSemantics.h"

#include "DSI/DSIConnPropertyKey.h"
#include "DSI/IConnection.h"
#include "DSI/IStatement.h"
#include "Support/AttributeData.h"
#include "Support/OrvexAbort.h"

namespace Orvex {
namespace DSI {

using namespace Orvex::Support;

bool ODBCSemantics::CanBeChangedWhileCursorOpened(IStatement*, DSIStmtPropertyKey, const AttributeData*) const
{
    return true;
}

void ODBCSemantics::NotifyConnectionMethod(IConnection*, ConnectionMethod) const {}

void ODBCSemantics::OnSqlDescribeParamReturnsZeroSize(IStatement*) const {}

std::uint64_t ODBCSemantics::GetRowLimit(IStatement*) const
{
    return 0;
}

void ODBCSemantics::GetSensitiveKeyValue(IConnection*, const orvex_wstring&, orvex_wstring&, const DSIConnSettingRequestMap&)
{
}

void ODBCSemantics::OnRowLimitReached(IStatement* in_statement) const
{
    if (0 != GetRowLimit(in_statement))
    {
        ORVEX_THROW_ASSERTION("%s", "OnRowLimitReached must be overriden if GetRowLimit is.");
    }
    ORVEX_THROW_ASSERTION("%s", "Should never be called, unless GetRowLimit is overriden.");
}

bool ODBCSemantics::HandleParameterSetStatuses(IQueryExecutor*, std::uint16_t*, std::uint16_t*, std::uintptr_t)
{
    return false;
}

void ODBCSemantics::SqlBindParameterPostHook(
    IStatement*,
    std::uint16_t,
    DSIParameterType,
    std::int16_t,
    std::int16_t,
    std::uint32_t,
    std::int16_t,
    bool,
    std::intptr_t,
    SqlTypeMetadata*,
    SqlCTypeMetadata*)
{
}

orvex_wstring::CaseInsensitiveBehaviour ODBCSemantics::GetCaseInsensitiveBehaviourForConnSettings(IConnection*)
{
    return orvex_wstring::CASE_INSENSITIVE_DEFAULT;
}

void ODBCSemantics::SqlBindParameterPreHook(
    IStatement*,
    std::uint16_t&,
    std::int16_t&,
    std::int16_t&,
    std::int16_t&,
    std::uintptr_t&,
    std::int16_t&,
    void*&,
    std::intptr_t&,
    std::intptr_t*&)
{
}

void ODBCSemantics::SqlGetDataPreHook(IStatement*, std::uint16_t, SqlTypeMetadata*, SqlCData*) {}

bool ODBCSemantics::HasSqlGetDataPreHook() const
{
    return false;
}

bool ODBCSemantics::AllowFakeTransactions(IConnection*)
{
    return false;
}

orvex_wstring ODBCSemantics::GetFilterForNullCatalog(DSIMetadataTableID, IStatement* in_statement)
{
    return GetCurrentCatalog(in_statement);
}

orvex_wstring ODBCSemantics::GetCurrentCatalog(IStatement* in_statement)
{
    ORVEX_ASSERT(in_statement);
    IConnection* connection = in_statement->GetParentConnection();
    ORVEX_ASSERT(connection);
    const AttributeData* catalog = connection->GetProperty(DSI_CONN_CURRENT_CATALOG);
    return catalog ? catalog->GetWStringValue() : orvex_wstring();
}

bool ODBCSemantics::EnableAutoIPDByDefault(IConnection*)
{
    return true;
}

void ODBCSemantics::SQLColAttributeNumericPostHook(IStatement*, IColumn*, std::uint16_t, std::intptr_t&) {}

void ODBCSemantics::SQLDescribeParamPostHook(
    IStatement*,
    std::uint16_t,
    std::int16_t*,
    std::uintptr_t*,
    std::int16_t*,
    std::int16_t*,
    SqlTypeMetadata*)
{
}

bool ODBCSemantics::StrictFowardOnlyCursorOrientation(IConnection*)
{
    return true;
}

bool ODBCSemantics::FetchAndConvertExtraDataToComputeConvertedLength(FetchAndConvertContext, SqlTypeMetadata*)
{
    return true;
}

void ODBCSemantics::SQLConnectEmptyStringAsNull(bool& out_userNameAsNull, bool& out_authenticationAsNull)
{
    out_userNameAsNull = false;
    out_authenticationAsNull = false;
}

} // namespace DSI
} // namespace Orvex
