// Converts binary data (to binary or hexadecimal text) and character data to binary, chunk by chunk.
#pragma once

#include "DataProcessing/OutputDataMultipartStrategy.h"

#include "Support/AutoPtr.h"
#include "Support/TypedDataWrapper/ISqlToCConverter.h"
#include "Support/TypedDataWrapper/SqlCData.h"

#include <string>

namespace Orvex {
namespace ODBC {

class OutputDataAnsiBinaryStrategy : public OutputDataMultipartStrategy
{
public:
    OutputDataAnsiBinaryStrategy(OutputDataMultipartConverter& in_converter, OutputDataSourceAdaptor& in_adaptor,
        std::int16_t in_targetType, bool in_fetchExtraDataForLength);
    ~OutputDataAnsiBinaryStrategy() override;

    int Convert(SQLLEN* out_length, SQLLEN* out_indicator) override;
    void ChildReInitialize() override;

private:
    std::int64_t SourceBytesForBuffer(SQLLEN in_bufferLength) const;
    std::int64_t Expansion() const;
    // The bytes of one hexadecimal digit in the target.
    std::int64_t DigitUnit() const;
    // Writes one digit of the byte at the retrieved length and a terminator when in_room holds
    // both; false when it does not or no byte is left.
    bool PutHalfByte(unsigned char* out_target, std::int64_t in_room, bool in_high);

    Support::AutoPtr<Support::ISqlToCConverter> m_chunkConverter;
    SQLLEN m_elementSize;
    Support::AutoPtr<Support::SqlCData> m_window;
    bool m_hex;
    // The first digit of the byte at the retrieved length went out; its second is owed.
    bool m_lowDigitOwed;
    // Bytes of character data read (and counted as retrieved) past the last part: the end of a
    // character whose first bytes filled the part.
    std::string m_pending;
};

} // namespace ODBC
} // namespace Orvex
