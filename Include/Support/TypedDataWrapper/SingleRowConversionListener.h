// Keeps the last outcome posted for one value, for the single-value converters to hand on.
#ifndef ORVEX_SUPPORT_TYPEDDATAWRAPPER_SINGLEROWCONVERSIONLISTENER_H
#define ORVEX_SUPPORT_TYPEDDATAWRAPPER_SINGLEROWCONVERSIONLISTENER_H

#include <utility>

#include "Support/AutoPtr.h"
#include "Support/TypedDataWrapper/ConversionResult.h"
#include "Support/TypedDataWrapper/IConversionListener.h"

namespace Orvex { namespace Support {

class SingleRowConversionListener : public IConversionListener
{
public:
    SingleRowConversionListener() {}
    SingleRowConversionListener(const SingleRowConversionListener&) = delete;
    SingleRowConversionListener& operator=(const SingleRowConversionListener&) = delete;
    // Inline: a converter makes one per value.
    ~SingleRowConversionListener() override {}

    // Keeps a clone of the result in place of the one held before.
    void Post(const ConversionResult& in_result) override;

    // The held result, or null; the caller then owns it and the listener holds none.
    AutoPtr<ConversionResult> TakeResult() { return std::move(m_result); }
    const ConversionResult* GetResult() const { return m_result.Get(); }

private:
    AutoPtr<ConversionResult> m_result;
};

}} // namespace Orvex::Support

#endif
