// Chooses the stream converter for an encoding pair: a byte copy when no conversion is needed,
// the fast transcoder when it is switched on and handles the pair, the conversion library
// otherwise.
#ifndef ORVEX_SUPPORT_WIDESTREAMCONVERTERFACTORY_H
#define ORVEX_SUPPORT_WIDESTREAMCONVERTERFACTORY_H

#include <atomic>

#include "Support/IWStreamConverterFactory.h"

namespace Orvex { namespace Support {

class WideStreamConverterFactory : public IWStreamConverterFactory
{
public:
    explicit WideStreamConverterFactory(bool in_useOvconv);

    void SetUseOvconv(bool in_useOvconv) override;

    AutoPtr<IWStreamConverter> MakeNewWStreamConverter(
        EncodingType in_sourceEncoding,
        EncodingType in_targetEncoding,
        bool in_isTargetNulTerminated) override;

    AutoPtr<IWStreamConverter> MakeNewPartsWStreamConverter(
        EncodingType in_sourceEncoding,
        EncodingType in_targetEncoding) override;

private:
    AutoPtr<IWStreamConverter> Make(
        EncodingType in_sourceEncoding,
        EncodingType in_targetEncoding,
        bool in_isTargetNulTerminated,
        bool in_fillsCodeUnits);

    // Read once per converter made; converters already made keep their kind.
    std::atomic<bool> m_useOvconv;
};

}}

#endif
