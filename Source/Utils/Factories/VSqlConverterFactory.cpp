/*
 * Picks the converter for SQL values bound to character targets. A DOUBLE gets a converter of its
 * own, while NUMERIC and DECIMAL get a wrapper around the general converter for the same source
 * and target. An empty pointer leaves the pair to the base factory. Making the wrapped converter
 * goes back through the factory, so a thread-local flag marks that inner request.
 */
#include "VSqlConverterFactory.h"

#include "Support/TypedDataWrapper/SqlCData.h"
#include "Support/TypedDataWrapper/SqlCTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Source/Utils/CellValues/VDoubleToCConverter.h"
#include "Source/Utils/CellValues/VNumericToCConverter.h"

#include <utility>

using namespace Orvex::Support;

namespace Orvex {
namespace Vantu {

namespace {

// Set while the general converter that a NUMERIC text converter wraps is made.
thread_local bool t_makingGeneral = false;

} // namespace

VSqlConverterFactory::VSqlConverterFactory(ILogger* in_logger) : m_logger(in_logger) {}

AutoPtr<ISqlToCConverter> VSqlConverterFactory::CreateNewCustomSqlToCConverter(
    SqlData& in_source,
    SqlCData& in_target,
    IWarningListener* in_warningListener)
{
    const SqlTypeMetadata* const source = in_source.GetMetadata();
    const SqlCTypeMetadata* const target = in_target.GetMetadata();
    const bool toText = target && (target->GetTDWType() == TDW_C_CHAR || target->GetTDWType() == TDW_C_WCHAR);
    if (source && toText && source->GetTDWType() == TDW_SQL_DOUBLE)
    {
        return AutoPtr<ISqlToCConverter>(new VDoubleToCConverter(m_logger));
    }
    // With the flag set, a nested request for the same pair falls through to the empty result, so
    // the wrapper is not made again inside itself without end.
    if (source && toText && !t_makingGeneral &&
        (source->GetTDWType() == TDW_SQL_NUMERIC || source->GetTDWType() == TDW_SQL_DECIMAL))
    {
        t_makingGeneral = true;
        AutoPtr<ISqlToCConverter> general;
        try
        {
            general = CreateNewSqlToCConverter(in_source, in_target, in_warningListener);
        }
        catch (...)
        {
            // Cleared before the rethrow: left set, it would make later NUMERIC text requests on
            // this thread skip the wrapper.
            t_makingGeneral = false;
            throw;
        }
        t_makingGeneral = false;
        return AutoPtr<ISqlToCConverter>(new VNumericToCConverter(std::move(general)));
    }
    return AutoPtr<ISqlToCConverter>();
}

} // namespace Vantu
} // namespace Orvex
