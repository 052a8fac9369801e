#include "DSI/DSIPropertyUtilities.h"

#include "DSI/IConnection.h"
#include "Support/OrvexAbort.h"

#include <cstddef>
#include <cstdint>

namespace Orvex {
namespace DSI {

using namespace Orvex::Support;

namespace {

const orvex_wstring& Text(IConnection* in_connection, DSIConnPropertyKey in_key)
{
    return in_connection->GetProperty(in_key)->GetWStringValue();
}

bool IsExactly(IConnection* in_connection, DSIConnPropertyKey in_key, const wchar_t* in_text)
{
    return Text(in_connection, in_key) == orvex_wstring(in_text);
}

void SetText(IConnection* in_connection, DSIConnPropertyKey in_key, const wchar_t* in_text)
{
    in_connection->SetProperty(in_key, AttributeData::MakeNewWStringAttributeData(orvex_wstring(in_text)));
}

void SetUInt32(IConnection* in_connection, DSIConnPropertyKey in_key, std::uint32_t in_value)
{
    in_connection->SetProperty(in_key, AttributeData::MakeNewUInt32AttributeData(in_value));
}

void SetUInt16(IConnection* in_connection, DSIConnPropertyKey in_key, std::uint16_t in_value)
{
    in_connection->SetProperty(in_key, AttributeData::MakeNewUInt16AttributeData(in_value));
}

} // namespace

bool DSIPropertyUtilities::HasCatalogSupport(IConnection* in_connection)
{
    ORVEX_ASSERT_THROW(in_connection);
    if (IsExactly(in_connection, DSI_CONN_CATALOG_NAME, L"N") || Text(in_connection, DSI_CONN_CATALOG_TERM).IsEmpty())
    {
        return false;
    }
    return 0 != in_connection->GetProperty(DSI_CONN_CATALOG_USAGE)->GetUInt32Value();
}

bool DSIPropertyUtilities::HasSchemaSupport(IConnection* in_connection)
{
    ORVEX_ASSERT_THROW(in_connection);
    if (Text(in_connection, DSI_CONN_SCHEMA_TERM).IsEmpty())
    {
        return false;
    }
    return 0 != in_connection->GetProperty(DSI_CONN_SCHEMA_USAGE)->GetUInt32Value();
}

bool DSIPropertyUtilities::HasStoredProcedureSupport(IConnection* in_connection)
{
    ORVEX_ASSERT_THROW(in_connection);
    return !Text(in_connection, DSI_CONN_PROCEDURE_TERM).IsEmpty() && IsExactly(in_connection, DSI_CONN_PROCEDURES, L"Y");
}

bool DSIPropertyUtilities::HasTransactionSupport(IConnection* in_connection)
{
    ORVEX_ASSERT_THROW(in_connection);
    const AttributeData* attrData = in_connection->GetProperty(DSI_CONN_TXN_CAPABLE);
    ORVEX_ASSERT_THROW(attrData);
    return 0 != attrData->GetUInt32Value();
}

bool DSIPropertyUtilities::IsReadOnly(IConnection* in_connection)
{
    ORVEX_ASSERT_THROW(in_connection);
    return IsExactly(in_connection, DSI_CONN_DATA_SOURCE_READ_ONLY, L"Y")
        || (1 == in_connection->GetProperty(DSI_CONN_ACCESS_MODE)->GetUInt32Value());
}

void DSIPropertyUtilities::SetCatalogSupport(IConnection* in_connection, bool in_hasSupport)
{
    ORVEX_ASSERT_THROW(NULL != in_connection);
    SetText(in_connection, DSI_CONN_CATALOG_NAME, in_hasSupport ? L"Y" : L"N");
    SetText(in_connection, DSI_CONN_CATALOG_TERM, in_hasSupport ? L"catalog" : L"");
    SetUInt32(in_connection, DSI_CONN_CATALOG_USAGE, in_hasSupport ? 31 : 0);
}

void DSIPropertyUtilities::SetReadOnly(IConnection* in_connection, bool in_isReadOnly)
{
    ORVEX_ASSERT_THROW(NULL != in_connection);
    SetUInt32(in_connection, DSI_CONN_ACCESS_MODE, 0);
    SetText(in_connection, DSI_CONN_DATA_SOURCE_READ_ONLY, in_isReadOnly ? L"Y" : L"N");
}

void DSIPropertyUtilities::SetSchemaSupport(IConnection* in_connection, bool in_hasSupport)
{
    ORVEX_ASSERT_THROW(NULL != in_connection);
    SetText(in_connection, DSI_CONN_SCHEMA_TERM, in_hasSupport ? L"schema" : L"");
    SetUInt32(in_connection, DSI_CONN_SCHEMA_USAGE, in_hasSupport ? 31 : 0);
    SetUInt16(in_connection, DSI_CONN_MAX_SCHEMA_NAME_LEN, in_hasSupport ? 256 : 0);
}

void DSIPropertyUtilities::SetStoredProcedureSupport(IConnection* in_connection, bool in_hasSupport)
{
    ORVEX_ASSERT_THROW(NULL != in_connection);
    SetText(in_connection, DSI_CONN_PROCEDURE_TERM, in_hasSupport ? L"procedure" : L"");
    SetText(in_connection, DSI_CONN_PROCEDURES, in_hasSupport ? L"Y" : L"N");
}

void DSIPropertyUtilities::SetTransactionSupport(IConnection* in_connection, unsigned int in_txnLevel)
{
    ORVEX_ASSERT_THROW(NULL != in_connection);
    ORVEX_ASSERT_THROW((DSI_TC_NONE == in_txnLevel) || (DSI_TC_DML == in_txnLevel) || (DSI_TC_DDL_COMMIT == in_txnLevel) || (DSI_TC_DDL_IGNORE == in_txnLevel) || (DSI_TC_ALL == in_txnLevel));
    SetUInt16(in_connection, DSI_CONN_TXN_CAPABLE, static_cast<std::uint16_t>(in_txnLevel));
}

} // namespace DSI
} // namespace Orvex
