// Query manager of a catalog function's ready result: no parameters, no execution.
#pragma once

#include "QueryManager/QueryManager.h"

#include "DSI/IResult.h"

namespace Orvex {
namespace ODBC {

class CatalogQueryManager : public QueryManager
{
public:
    CatalogQueryManager(Support::AutoPtr<DSI::IResult> in_result, Statement& in_statement);
    ~CatalogQueryManager() override;

    // Throws "NoQueryExecutor".
    QueryExecutor* GetQueryExecutor() override;
    DSI::IResult* GetCurrentResult() override { return m_result.Get(); }
    // Never legal.
    DSI::IColumns* GetPrepareMetadata() override;

protected:
    void DoCancelOperation(bool in_inCancelableCall) override;

private:
    Support::AutoPtr<DSI::IResult> m_result;
};

} // namespace ODBC
} // namespace Orvex
