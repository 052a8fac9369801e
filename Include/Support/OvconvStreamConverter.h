// The stream converter over the fast transcoder, for the pairs it handles (UTF-8, UTF-16 and
// UTF-32 of either byte order, latin1, cp1252 and ibm-5348). It converts straight from the source
// into the target; a character cut off at the end of a source piece waits in a 7-byte buffer,
// and the rest of a character split by the end of a target (byte-stream mode, parts that join)
// in a 16-byte one.
#ifndef ORVEX_SUPPORT_OVCONVSTREAMCONVERTER_H
#define ORVEX_SUPPORT_OVCONVSTREAMCONVERTER_H

#include "Support/AbstractWideStreamConverter.h"
#include "orvextools/ovconv.h"

namespace Orvex { namespace Support {

class OvconvStreamConverter : public AbstractWideStreamConverter
{
public:
    OvconvStreamConverter(
        OVCONV_FUNC in_ovconvConv,
        EncodingType in_sourceEncoding,
        EncodingType in_targetEncoding,
        bool in_isTargetNulTerminated,
        bool in_fillsCodeUnits);

    OvconvStreamConverter(const OvconvStreamConverter&) = delete;
    OvconvStreamConverter& operator=(const OvconvStreamConverter&) = delete;

    void ReInitialize() override;
    bool HasUnflushedData() const override;
    std::int32_t ConvertWhole(
        const void* in_source, std::int32_t in_sourceLength, void* in_target, std::int32_t in_targetLength) override;

protected:
    void DoConvert() override;
    void DoConvertWithNul() override;

private:
    // Converts the held and unread source into io_target; true when it stopped for lack of room.
    bool DoOvconvConvert(BUF* io_target);

    // Converts into the target buffer up to in_limit; true when it stopped for lack of room.
    bool ConvertIntoTarget(unsigned char* in_limit);

    // Fills the target up to in_end to the last byte: a character longer than the room left is
    // split, its rest kept for the next target.
    void ConvertSplitting(unsigned char* in_end);

    // The end of the last piece left an incomplete unit held: one substitution character takes
    // its place. False when it does not fit.
    bool SubstituteHeldBytes(BUF* io_target);

    std::uint32_t GetFlags() const { return OVCONV_FLAG_ICU69 | (m_isLastChunk ? OVCONV_FLAG_FINAL : 0u); }

    [[noreturn]] void ThrowBadInputError(const BUF& in_view) const;

    OVCONV_FUNC m_ovconvConv;
    const OVCONV_TYPE m_targetType;
    // UTF-8 into UTF-16LE: a whole ASCII value is widened as it is.
    const bool m_widensAscii;
    char m_unconvertedStorage[7];
    char m_convertedStorage[16];
    BUF m_unconvertedBuff;
    BUF m_convertedBuff;
};

}}

#endif
