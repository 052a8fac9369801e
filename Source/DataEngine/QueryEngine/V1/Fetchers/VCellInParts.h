// The cell a reader reads in parts: where its converted text stands, and the value made for the
// read when the cell's text is not its value as it is (a nested value's JSON, a binary value's
// bytes), made at its first part and kept until another cell is read or the reader moves on.
#pragma once

#include "DSI/ConvertedStringCursor.h"
#include "Support/AutoArrayPtr.h"

#include <cstdint>
#include <string>

namespace Orvex {
namespace Vantu {
namespace QueryEngine {
namespace V1 {

class VCellInParts
{
public:
    VCellInParts() = default;

    VCellInParts(const VCellInParts&) = delete;
    VCellInParts& operator=(const VCellInParts&) = delete;

    DSI::ConvertedStringCursor& GetCursor() { return m_cursor; }

    // The cell of the next part; another cell than the last one resets the cursor and drops the
    // value made for that one.
    void SetCell(std::uint64_t in_row, std::uint16_t in_column);

    // Forgets the cell: the cursor is reset and the value made for it dropped.
    void Reset();

    // The text made for the current cell, or null when none is held.
    const std::string* GetText() const { return m_hasText ? &m_text : nullptr; }

    // Holds in_text as the current cell's text and gives it, in place until it is dropped.
    const std::string& HoldText(std::string in_text);

    // The bytes made for the current cell, or null when none are held.
    const Support::AutoArrayPtr<unsigned char>* GetBytes() const { return m_hasBytes ? &m_bytes : nullptr; }

    // Holds in_bytes as the current cell's bytes and gives them, in place until they are dropped.
    const Support::AutoArrayPtr<unsigned char>& HoldBytes(Support::AutoArrayPtr<unsigned char> in_bytes);

    // Drops the value made for the current cell (and the cursor, which may stand in it).
    void Drop();

private:
    DSI::ConvertedStringCursor m_cursor;
    std::uint64_t m_row = 0;
    std::uint16_t m_column = 0;
    std::string m_text;
    bool m_hasText = false;
    Support::AutoArrayPtr<unsigned char> m_bytes;
    bool m_hasBytes = false;
};

} // namespace V1
} // namespace QueryEngine
} // namespace Vantu
} // namespace Orvex
