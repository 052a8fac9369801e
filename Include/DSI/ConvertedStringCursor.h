// Where a read in parts of one converted value stands: the stream converter of the value and the
// bytes of converted text it has handed out. A part that starts where the last one ended goes on
// from there instead of converting the value again from its start. The caller keeps one for the
// cells it reads in parts and names the cell before each part (or resets the cursor); the value
// must stay where it is, unchanged, while its cell is the cursor's.
#ifndef ORVEX_DSI_CONVERTEDSTRINGCURSOR_H
#define ORVEX_DSI_CONVERTEDSTRINGCURSOR_H

#include <cstddef>
#include <cstdint>

#include "Support/AutoPtr.h"
#include "Support/EncodingType.h"
#include "Support/IWStreamConverter.h"

namespace Orvex { namespace DSI {

class ConvertedStringCursor
{
public:
    ConvertedStringCursor();
    ~ConvertedStringCursor();

    ConvertedStringCursor(const ConvertedStringCursor&) = delete;
    ConvertedStringCursor& operator=(const ConvertedStringCursor&) = delete;

    // Forgets the value: the next part is converted from the start of its value.
    void Reset();

    // The cell of the next part; another cell than the last one resets the cursor.
    void SetCell(std::uint64_t in_row, std::uint16_t in_column);

    // A converter standing at or before in_offset of this value's converted text: the kept one,
    // or a new one at the start (the old one dropped). GetOffset tells where it stands.
    Support::IWStreamConverter& Seek(
        const unsigned char* in_value,
        std::size_t in_size,
        Support::EncodingType in_sourceEnc,
        Support::EncodingType in_targetEnc,
        std::uint64_t in_offset);

    // The bytes of converted text the converter has handed out.
    std::uint64_t GetOffset() const { return m_offset; }

    // The converter has handed out the converted text up to in_offset.
    void SetOffset(std::uint64_t in_offset) { m_offset = in_offset; }

private:
    Support::AutoPtr<Support::IWStreamConverter> m_converter;
    const unsigned char* m_value;
    std::size_t m_size;
    Support::EncodingType m_sourceEnc;
    Support::EncodingType m_targetEnc;
    std::uint64_t m_offset;
    std::uint64_t m_row;
    std::uint16_t m_column;
};

}} // namespace Orvex::DSI

#endif
