// The converter factory of a connection: FLOAT64 into SQL_C_CHAR and SQL_C_WCHAR goes through
// VDoubleToCConverter, NUMERIC into them through VNumericToCConverter, every other pair through
// the base tables.
#pragma once

#include "Support/TypedDataWrapper/SqlConverterFactory.h"

namespace Orvex {
namespace Support {
class ILogger;
}
namespace Vantu {

class VSqlConverterFactory : public Support::SqlConverterFactory
{
public:
    explicit VSqlConverterFactory(Support::ILogger* in_logger);

    Support::AutoPtr<Support::ISqlToCConverter> CreateNewCustomSqlToCConverter(
        Support::SqlData& in_source,
        Support::SqlCData& in_target,
        Support::IWarningListener* in_warningListener) override;

private:
    Support::ILogger* m_logger;
};

} // namespace Vantu
} // namespace Orvex
