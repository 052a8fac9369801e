// The driver's per-connection factory of conversion objects.
#pragma once

#include "Support/UtilityFactory.h"

namespace Orvex {
namespace Support {
class ILogger;
}
namespace Vantu {

class VUtilityFactory : public Support::UtilityFactory
{
public:
    explicit VUtilityFactory(Support::ILogger* in_logger);

    Support::AutoPtr<Support::SqlConverterFactory> CreateSqlConverterFactory() override;
    Support::AutoPtr<Support::SqlDataFactory> CreateSqlDataFactory() override;

private:
    Support::ILogger* m_logger;
};

} // namespace Vantu
} // namespace Orvex
