// The receiver to which a converter posts every outcome while it runs.
#ifndef ORVEX_SUPPORT_TYPEDDATAWRAPPER_ICONVERSIONLISTENER_H
#define ORVEX_SUPPORT_TYPEDDATAWRAPPER_ICONVERSIONLISTENER_H

namespace Orvex { namespace Support {

class ConversionResult;

class IConversionListener
{
public:
    virtual ~IConversionListener() {}

    virtual void Post(const ConversionResult& in_result) = 0;
};

}} // namespace Orvex::Support

#endif
