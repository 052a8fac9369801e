#include "QueryManager/CatalogQueryManager.h"

#include "Cursor/ForwardOnlyCursor.h"
#include "Exceptions/ODBCInternalException.h"

#include "Support/OrvexAbort.h"

namespace Orvex {
namespace ODBC {

CatalogQueryManager::CatalogQueryManager(Support::AutoPtr<DSI::IResult> in_result, Statement& in_statement) :
    QueryManager(in_statement), m_result(std::move(in_result))
{
}

CatalogQueryManager::~CatalogQueryManager()
{
    try
    {
        CloseCursor();
    }
    catch (...)
    {
    }
    m_result = nullptr;
}

QueryExecutor* CatalogQueryManager::GetQueryExecutor()
{
    throw ODBCInternalException(Support::orvex_wstring("NoQueryExecutor"));
}

DSI::IColumns* CatalogQueryManager::GetPrepareMetadata()
{
    ORVEX_THROW_ASSERTION("%s", "Should never be called!");
}

void CatalogQueryManager::DoCancelOperation(bool) {}

} // namespace ODBC
} // namespace Orvex
