#include "VSqlConverterFactory.h"

#include "Support/TypedDataWrapper/SqlCData.h"
#include "Support/TypedDataWrapper/SqlCTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Utils/VDoubleToCConverter.h"

using namespace Orvex::Support;

namespace Orvex {
namespace Vantu {

VSqlConverterFactory::VSqlConverterFactory(ILogger* in_logger) : m_logger(in_logger) {}

AutoPtr<ISqlToCConverter> VSqlConverterFactory::CreateNewCustomSqlToCConverter(
    SqlData& in_source,
    SqlCData& in_target,
    IWarningListener*)
{
    const SqlTypeMetadata* const source = in_source.GetMetadata();
    const SqlCTypeMetadata* const target = in_target.GetMetadata();
    if (source && target && source->GetTDWType() == TDW_SQL_DOUBLE &&
        (target->GetTDWType() == TDW_C_CHAR || target->GetTDWType() == TDW_C_WCHAR))
    {
        return AutoPtr<ISqlToCConverter>(new VDoubleToCConverter(m_logger));
    }
    return AutoPtr<ISqlToCConverter>();
}

} // namespace Vantu
} // namespace Orvex
