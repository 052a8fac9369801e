#include "Statement/StatementState3.h"

#include "DSI/DSIDriverPropertyKey.h"
#include "QueryManager/QueryManager.h"
#include "Statement/Statement.h"
#include "Statement/StatementState4.h"
#include "Statement/StatementState5.h"
#include "Statement/StatementState8.h"

#include <stdexcept>
#include <string>

namespace Orvex {
namespace ODBC {

namespace {
const char* const CLASS_NAME = "StatementState3";
} // namespace

StatementState3::StatementState3(Statement& in_statement) : StatementStatePrepared(in_statement)
{
}

StatementState3::~StatementState3()
{
}

StatementStateResult StatementState3::SQLColAttributeW(
    SQLUSMALLINT in_column,
    SQLUSMALLINT in_fieldIdentifier,
    SQLPOINTER out_characterAttribute,
    SQLSMALLINT in_bufferLength,
    SQLSMALLINT* out_stringLength,
    SQLLEN* out_numericAttribute)
{
    return DoColAttributeAllFields(
        in_column, in_fieldIdentifier, out_characterAttribute, in_bufferLength, out_stringLength, out_numericAttribute);
}

StatementStateResult StatementState3::SQLExecute()
{
    LogEntrance(CLASS_NAME, "SQLExecute");
    const SQLRETURN rc = DoExecute();
    switch (rc)
    {
        case SQL_SUCCESS:
        case SQL_SUCCESS_WITH_INFO:
            if ((0 != (GetDriverProperty(DSI::DSI_DRIVER_EXECUTE_TO_CURSOR_STATE, 0) & 1)) && !CurrentResultIsResultSet())
            {
                return StatementStateResult(new StatementState4(m_statement), rc);
            }
            return StatementStateResult(new StatementState5(m_statement), rc);
        case SQL_NO_DATA:
            return StatementStateResult(new StatementState4(m_statement), rc);
        case SQL_NEED_DATA:
            return StatementStateResult(new StatementState8(m_statement, NEED_DATA_SOURCE_EXECUTE), rc);
        case SQL_ERROR:
            return StatementStateResult(StatementStatePtr(), rc);
        default:
            throw std::runtime_error("Invalid enum value " + std::to_string(static_cast<long long>(rc)));
    }
}

} // namespace ODBC
} // namespace Orvex
