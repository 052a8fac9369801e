// Makes VDoubleSqlData holders for SQL DOUBLE values and VNumericSqlData ones for NUMERIC and
// DECIMAL; the base makes every other holder.
#pragma once

#include "Support/TypedDataWrapper/SqlDataFactory.h"

namespace Orvex {
namespace Support {
class ILogger;
}
namespace Vantu {

class VSqlDataFactory : public Support::SqlDataFactory
{
public:
    explicit VSqlDataFactory(Support::ILogger* in_logger);

    Support::AutoPtr<Support::SqlData> CreateNewCustomSqlData(const Support::SqlTypeMetadata& in_metadata) override;
};

} // namespace Vantu
} // namespace Orvex
