// Rewrites the ODBC constructs the escape scanner finds into the warehouse's standard SQL
// dialect, and refuses those the dialect cannot express.
#ifndef ORVEX_VANTU_DATAENGINE_VSTANDARDREPLACER_H
#define ORVEX_VANTU_DATAENGINE_VSTANDARDREPLACER_H

#include <vector>

#include "Support/ODBCEscaper.h"

namespace Orvex { namespace Vantu {

class VStandardReplacer : public Support::ODBCEscaper::IReplacer
{
public:
    // in_useWVarChar: CONVERT accepts SQL_WVARCHAR (else SQL_VARCHAR); in_isODBCVersion3: it
    // accepts the SQL_TYPE_ date-time names (else the older ones).
    VStandardReplacer(bool in_useWVarChar, bool in_isODBCVersion3);
    ~VStandardReplacer() override;

    Support::orvex_wstring operator()(
        Support::ODBCEscaper::ESC_TYPE in_type,
        std::vector<Support::orvex_wstring>& io_arguments) override;

    static void WrapDateExpression(Support::orvex_wstring& io_expression);
    static void WrapTimeExpression(Support::orvex_wstring& io_expression);
    static void WrapTimestampExpression(Support::orvex_wstring& io_expression);

    // The CAST of CONVERT: the value and the ODBC type name.
    Support::orvex_wstring GetCastClause(
        const Support::orvex_wstring& in_value,
        const Support::orvex_wstring& in_type) const;

private:
    Support::orvex_wstring ReplaceFunction(std::vector<Support::orvex_wstring>& io_arguments) const;
    Support::orvex_wstring ReplaceConvert(std::vector<Support::orvex_wstring>& io_arguments) const;

    bool m_useWVarChar;
    bool m_isODBCVersion3;
};

}}

#endif
