// Rewrites the ODBC constructs the escape scanner finds into the warehouse's legacy SQL dialect,
// and refuses those the dialect cannot express.
#ifndef ORVEX_VANTU_DATAENGINE_VLEGACYREPLACER_H
#define ORVEX_VANTU_DATAENGINE_VLEGACYREPLACER_H

#include <vector>

#include "Support/ODBCEscaper.h"

namespace Orvex { namespace Vantu {

class VLegacyReplacer : public Support::ODBCEscaper::IReplacer
{
public:
    VLegacyReplacer();
    ~VLegacyReplacer() override;

    Support::orvex_wstring operator()(
        Support::ODBCEscaper::ESC_TYPE in_type,
        std::vector<Support::orvex_wstring>& io_arguments) override;

    // A typed literal at the start (TIMESTAMP '...' or DATE '...') becomes a function call.
    static void FixDateAndTimestampSyntax(Support::orvex_wstring& io_expression);
    static void WrapTimestampExpression(Support::orvex_wstring& io_expression);

private:
    Support::orvex_wstring ReplaceFunction(std::vector<Support::orvex_wstring>& io_arguments) const;
};

}}

#endif
