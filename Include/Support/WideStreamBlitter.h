// The stream converter for pairs that need no conversion: bytes are copied unchanged, without
// regard to character boundaries.
#ifndef ORVEX_SUPPORT_WIDESTREAMBLITTER_H
#define ORVEX_SUPPORT_WIDESTREAMBLITTER_H

#include "Support/AbstractWideStreamConverter.h"

namespace Orvex { namespace Support {

class WideStreamBlitter : public AbstractWideStreamConverter
{
public:
    WideStreamBlitter(EncodingType in_sourceEncoding, EncodingType in_targetEncoding, bool in_isTargetNulTerminated);

protected:
    void DoConvert() override;
    void DoConvertWithNul() override;

private:
    // Copies up to in_room unread bytes.
    void CopyStep(std::int64_t in_room);
    // Room left in the target; a negative room raises "InvalidBuffPos".
    std::int64_t GetTargetRoom() const;
};

}}

#endif
