// The stream converter over the conversion library: the source is decoded into a UTF-16
// intermediate buffer inside the object and encoded from there into the targets.
#ifndef ORVEX_SUPPORT_WIDESTREAMCONVERTER_H
#define ORVEX_SUPPORT_WIDESTREAMCONVERTER_H

#include <unicode/utypes.h>

#include "Support/AbstractWideStreamConverter.h"

struct UConverter;

namespace Orvex { namespace Support {

class WideStreamConverter : public AbstractWideStreamConverter
{
public:
    // Raises "ICUCreateUConverterErr" with the name of an encoding that has no converter.
    WideStreamConverter(EncodingType in_sourceEncoding, EncodingType in_targetEncoding, bool in_isTargetNulTerminated,
        bool in_fillsCodeUnits);
    ~WideStreamConverter() override;

    WideStreamConverter(const WideStreamConverter&) = delete;
    WideStreamConverter& operator=(const WideStreamConverter&) = delete;

    void ReInitialize() override;
    bool HasUnflushedData() const override;

    // UTF-16 units of the intermediate buffer.
    static const int INTERMEDIATE_BUFFER_UNITS = 7168;

protected:
    void DoConvert() override;
    void DoConvertWithNul() override;

private:
    // Decodes the next step of the source piece into the intermediate buffer.
    void ConvertSourceToIntermediate();

    // Encodes up to in_limit; true when it stopped for lack of room.
    bool DoRegularConvert(unsigned char* in_limit);

    // One encoding call through the target converter into [m_targetPtr, in_limit), counting what
    // it wrote.
    UErrorCode EncodeStep(const UChar* in_sourceEnd, unsigned char* in_limit, bool in_flush);

    // Null-terminated mode: the bytes of a character held back from the previous target; false
    // when they do not fit this one.
    bool ConvertWholeCodePointWithPartials(unsigned char* in_end);

    // Null-terminated mode: the last characters, one unit at a time.
    void FinishConvertForNulTerminated(unsigned char* in_end);

    // Moves the bytes written since in_from back out of the target into the partial buffer.
    void TakeBackPartial(unsigned char* in_from);

    // Whether the intermediate buffer holds the very end of the value.
    bool IsEndOfInput() const { return m_isLastChunk && m_finishedSource && m_sourceFlushed; }

    void CheckError(UErrorCode in_status) const;

    UConverter* m_sourceConverter;
    UConverter* m_targetConverter;
    UChar m_intermediateBuffer[INTERMEDIATE_BUFFER_UNITS];
    UChar* m_intermediateStart;
    UChar* m_intermediateEnd;
    unsigned char m_targetPartialBuffer[16];
    std::uint8_t m_targetPartialLength;
    bool m_sourceFlushed;
};

}}

#endif
