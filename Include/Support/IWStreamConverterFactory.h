// Makes stream converters for encoding pairs.
#ifndef ORVEX_SUPPORT_IWSTREAMCONVERTERFACTORY_H
#define ORVEX_SUPPORT_IWSTREAMCONVERTERFACTORY_H

#include "Support/AutoPtr.h"
#include "Support/IWStreamConverter.h"

namespace Orvex { namespace Support {

class IWStreamConverterFactory
{
public:
    virtual ~IWStreamConverterFactory();

    // Whether converters made from now on may use the fast transcoder.
    virtual void SetUseOvconv(bool in_useOvconv) = 0;

    // A new converter for the pair, owned by the caller. In null-terminated mode every target
    // receives whole characters and a zero code unit; otherwise targets are filled to the last
    // byte and a character may continue in the next target.
    virtual AutoPtr<IWStreamConverter> MakeNewWStreamConverter(
        EncodingType in_sourceEncoding,
        EncodingType in_targetEncoding,
        bool in_isTargetNulTerminated) = 0;

    // A new null-terminated converter for a value read in parts that the application joins: each
    // target takes every whole code unit that fits before its zero code unit, so a character at
    // its end (a UTF-16 surrogate pair, a UTF-8 sequence) continues in the next target.
    virtual AutoPtr<IWStreamConverter> MakeNewPartsWStreamConverter(
        EncodingType in_sourceEncoding,
        EncodingType in_targetEncoding) = 0;
};

}}

#endif
