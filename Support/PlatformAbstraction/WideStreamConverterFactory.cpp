/*
 * Chooses the stream converter for a pair of encodings, trying the cheapest first. Make returns a
 * byte copier where no byte would change, then an ovconv-based converter if that is switched on
 * and has a function for the pair, and otherwise the general ICU one. The public methods differ
 * only in the termination and code-unit flags they pass to Make.
 */
#include "Support/WideStreamConverterFactory.h"

#include "ConverterSupport.h"
#include "Support/EncodingInfo.h"
#include "Support/OvconvStreamConverter.h"
#include "Support/WideStreamBlitter.h"
#include "Support/WideStreamConverter.h"

namespace Orvex { namespace Support {

namespace {

bool IsBlittable(EncodingType in_source, EncodingType in_target)
{
    if (in_source == in_target)
    {
        return true;
    }
    // These two code pages are treated as one, so their bytes are copied in both directions.
    if ((ENC_CP1252 == in_source && ENC_IBM_5348 == in_target) || (ENC_IBM_5348 == in_source && ENC_CP1252 == in_target))
    {
        return true;
    }
    // ASCII bytes keep their values in an ASCII-compatible target. The reverse is not blittable,
    // since such a source may hold other characters. The range test must come before the table
    // lookup it guards.
    return ENC_US_ASCII == in_source && in_target >= 0 && in_target <= ENC_MAX && Impl::s_isAsciiCompatible[in_target];
}

}

WideStreamConverterFactory::WideStreamConverterFactory(bool in_useOvconv) :
    m_useOvconv(in_useOvconv)
{
}

void WideStreamConverterFactory::SetUseOvconv(bool in_useOvconv)
{
    // Relaxed order is enough because the flag guards no other data. A change affects converters
    // made afterwards, not existing ones.
    m_useOvconv.store(in_useOvconv, std::memory_order_relaxed);
}

AutoPtr<IWStreamConverter> WideStreamConverterFactory::MakeNewWStreamConverter(
    EncodingType in_sourceEncoding,
    EncodingType in_targetEncoding,
    bool in_isTargetNulTerminated)
{
    return Make(in_sourceEncoding, in_targetEncoding, in_isTargetNulTerminated, false);
}

AutoPtr<IWStreamConverter> WideStreamConverterFactory::MakeNewPartsWStreamConverter(
    EncodingType in_sourceEncoding,
    EncodingType in_targetEncoding)
{
    return Make(in_sourceEncoding, in_targetEncoding, true, true);
}

AutoPtr<IWStreamConverter> WideStreamConverterFactory::Make(
    EncodingType in_sourceEncoding,
    EncodingType in_targetEncoding,
    bool in_isTargetNulTerminated,
    bool in_fillsCodeUnits)
{
    if (IsBlittable(in_sourceEncoding, in_targetEncoding))
    {
        return AutoPtr<IWStreamConverter>(
            new WideStreamBlitter(in_sourceEncoding, in_targetEncoding, in_isTargetNulTerminated));
    }
    if (m_useOvconv.load(std::memory_order_relaxed) && ENC_US_ASCII != in_sourceEncoding)
    {
        // A null function means ovconv does not cover the pair, and control falls through to ICU.
        if (OVCONV_FUNC function = Impl::GetOvconvFunction(
                Impl::GetOvconvType(in_sourceEncoding), Impl::GetOvconvType(in_targetEncoding)))
        {
            return AutoPtr<IWStreamConverter>(
                new OvconvStreamConverter(function, in_sourceEncoding, in_targetEncoding, in_isTargetNulTerminated,
                    in_fillsCodeUnits));
        }
    }
    return AutoPtr<IWStreamConverter>(
        new WideStreamConverter(in_sourceEncoding, in_targetEncoding, in_isTargetNulTerminated,
            in_fillsCodeUnits));
}

}}
