/*
 * Hands out new converter and data factories, each owned by the caller through the returned
 * pointer.
 */
#include "VUtilityFactory.h"

#include "Source/Utils/Factories/VSqlConverterFactory.h"
#include "Source/Utils/Factories/VSqlDataFactory.h"

using namespace Orvex::Support;

namespace Orvex {
namespace Vantu {

VUtilityFactory::VUtilityFactory(ILogger* in_logger) : m_logger(in_logger) {}

AutoPtr<SqlConverterFactory> VUtilityFactory::CreateSqlConverterFactory()
{
    // The converter factory keeps this raw logger pointer, so the logger must outlive it.
    return AutoPtr<SqlConverterFactory>(new VSqlConverterFactory(m_logger));
}

AutoPtr<SqlDataFactory> VUtilityFactory::CreateSqlDataFactory()
{
    return AutoPtr<SqlDataFactory>(new VSqlDataFactory(m_logger));
}

} // namespace Vantu
} // namespace Orvex
