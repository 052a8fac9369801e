// The formatting switches that converters and type descriptions ask their driver or connection.
#ifndef ORVEX_SUPPORT_TYPEDDATAWRAPPER_ICONVERSIONFLAGSSOURCE_H
#define ORVEX_SUPPORT_TYPEDDATAWRAPPER_ICONVERSIONFLAGSSOURCE_H

namespace Orvex { namespace Support {

class IConversionFlagsSource
{
public:
    virtual ~IConversionFlagsSource() {}

    // Write the 0 before the decimal point of a number whose magnitude is below one.
    virtual bool ShouldNumericToStringKeepLeadingZero() = 0;
    // Write a zero value as the single digit 0 whatever its scale.
    virtual bool ShouldNumericToStringTruncateZero() = 0;
    // Zero-pad an interval's leading field to its precision in text.
    virtual bool IsPaddingIntervalLeadingField() = 0;
    // Keep the point and zeros of a zero fraction when a timestamp becomes text.
    virtual bool IsKeepTimestampZeroFraction() = 0;
    // The same for a time.
    virtual bool IsKeepTimeZeroFraction() = 0;
};

}} // namespace Orvex::Support

#endif
