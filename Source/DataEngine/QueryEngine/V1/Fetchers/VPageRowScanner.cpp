#include "Source/DataEngine/QueryEngine/V1/Fetchers/VPageRowScanner.h"

#include "orvextools/shortcopy.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Orvex {
namespace Vantu {
namespace QueryEngine {
namespace V1 {

namespace {

// The JSON reader's whitespace.
inline bool IsRowSpace(char in_c)
{
    return (' ' == in_c) || ('\n' == in_c) || ('\r' == in_c) || ('\t' == in_c);
}

// Stops at the text's 0 byte at the latest. A byte above the space is none (the common case,
// taken in one step).
inline const char* SkipRowSpace(const char* in_at)
{
    if (static_cast<unsigned char>(*in_at) > ' ')
    {
        return in_at;
    }
    while (IsRowSpace(*in_at))
    {
        ++in_at;
    }
    return in_at;
}

// The bytes that end a string's plain run.
struct StringStops
{
    bool m_stop[256];

    StringStops() : m_stop()
    {
        for (unsigned c = 0; c < 0x20; ++c)
        {
            m_stop[c] = true;
        }
        m_stop[static_cast<unsigned char>('"')] = true;
        m_stop[static_cast<unsigned char>('\\')] = true;
    }
};

const StringStops STRING_STOPS;

// A cell's start up to its text's first byte, without whitespace.
const char COMPACT_CELL[] = "{\"v\":\"";
const std::ptrdiff_t COMPACT_CELL_LENGTH = sizeof(COMPACT_CELL) - 1;
// A cell's end after its value up to the next cell's text, without whitespace.
const char NEXT_CELL[] = "},{\"v\":\"";
const std::ptrdiff_t NEXT_CELL_LENGTH = sizeof(NEXT_CELL) - 1;

// The comma before a row and the row's start up to its first cell's text, without whitespace.
const char NEXT_ROW[] = ",{\"f\":[{\"v\":\"";
const std::ptrdiff_t NEXT_ROW_LENGTH = sizeof(NEXT_ROW) - 1;

inline bool IsCompactCell(const char* in_at, const char* in_end)
{
    return (in_end - in_at >= COMPACT_CELL_LENGTH) && (0 == std::memcmp(in_at, COMPACT_CELL, COMPACT_CELL_LENGTH));
}

// Four hex digits at in_at, as the JSON reader takes them; false for anything else (reads no
// byte after one that is not a digit, so never past the text's 0 byte).
bool ReadHex4(const char* in_at, unsigned& out_codepoint)
{
    unsigned codepoint = 0;
    for (int i = 0; i < 4; ++i)
    {
        const char c = in_at[i];
        codepoint <<= 4;
        if (c >= '0' && c <= '9')
        {
            codepoint += static_cast<unsigned>(c - '0');
        }
        else if (c >= 'A' && c <= 'F')
        {
            codepoint += static_cast<unsigned>(c - 'A' + 10);
        }
        else if (c >= 'a' && c <= 'f')
        {
            codepoint += static_cast<unsigned>(c - 'a' + 10);
        }
        else
        {
            return false;
        }
    }
    out_codepoint = codepoint;
    return true;
}

// Writes the codepoint's UTF-8 bytes (1 to 4) at out_text; gives their count.
std::size_t WriteUtf8(unsigned in_codepoint, char* out_text)
{
    if (in_codepoint <= 0x7F)
    {
        out_text[0] = static_cast<char>(in_codepoint);
        return 1;
    }
    if (in_codepoint <= 0x7FF)
    {
        out_text[0] = static_cast<char>(0xC0 | (in_codepoint >> 6));
        out_text[1] = static_cast<char>(0x80 | (in_codepoint & 0x3F));
        return 2;
    }
    if (in_codepoint <= 0xFFFF)
    {
        out_text[0] = static_cast<char>(0xE0 | (in_codepoint >> 12));
        out_text[1] = static_cast<char>(0x80 | ((in_codepoint >> 6) & 0x3F));
        out_text[2] = static_cast<char>(0x80 | (in_codepoint & 0x3F));
        return 3;
    }
    out_text[0] = static_cast<char>(0xF0 | (in_codepoint >> 18));
    out_text[1] = static_cast<char>(0x80 | ((in_codepoint >> 12) & 0x3F));
    out_text[2] = static_cast<char>(0x80 | ((in_codepoint >> 6) & 0x3F));
    out_text[3] = static_cast<char>(0x80 | (in_codepoint & 0x3F));
    return 4;
}

// FindStringStopPortable and FindStringStop, inline where a cell's text is read.
inline const char* FindStopBytes(const char* in_at)
{
    while (!STRING_STOPS.m_stop[static_cast<unsigned char>(*in_at)])
    {
        ++in_at;
    }
    return in_at;
}

#if defined(__SSE2__)
// A bit for each byte of the block that is a quote, a backslash or a control byte.
inline unsigned StopMask(__m128i in_block)
{
    const __m128i quote = _mm_set1_epi8('"');
    const __m128i backslash = _mm_set1_epi8('\\');
    const __m128i control = _mm_set1_epi8(0x1F);
    const __m128i stops =
        _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(in_block, quote), _mm_cmpeq_epi8(in_block, backslash)),
                     _mm_cmpeq_epi8(_mm_max_epu8(in_block, control), control));
    return static_cast<unsigned>(_mm_movemask_epi8(stops));
}
#endif

inline const char* FindStop(const char* in_at, const char* in_end)
{
#if defined(__SSE2__)
    // Whole blocks before the end only: the reads stay inside the text.
    while (in_end - in_at >= 16)
    {
        const unsigned mask = StopMask(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in_at)));
        if (0 != mask)
        {
            return in_at + __builtin_ctz(mask);
        }
        in_at += 16;
    }
#else
    (void)in_end;
#endif
    return FindStopBytes(in_at);
}

} // namespace

const char* VPageRowScanner::FindStringStopPortable(const char* in_at)
{
    return FindStopBytes(in_at);
}

const char* VPageRowScanner::FindStringStop(const char* in_at, const char* in_end)
{
    return FindStop(in_at, in_end);
}

void VPageRowScanner::GrowText(std::size_t in_bytes)
{
    const std::size_t capacity = std::max<std::size_t>(std::max<std::size_t>(64, 2 * m_textCapacity), m_textSize + in_bytes);
    std::unique_ptr<char[]> text(new char[capacity]);
    if (0 != m_textSize)
    {
        std::memcpy(text.get(), m_text.get(), m_textSize);
        // The row's cells unescaped so far point into the text that moves.
        const std::uintptr_t begin = reinterpret_cast<std::uintptr_t>(m_text.get());
        for (std::size_t i = 0; i < m_cellCount; ++i)
        {
            const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(m_cells[i].m_text);
            if ((at >= begin) && (at - begin < m_textSize))
            {
                m_cells[i].m_text = text.get() + (at - begin);
            }
        }
    }
    m_text = std::move(text);
    m_textCapacity = capacity;
}

const char* VPageRowScanner::UnescapeString(const char* in_at, const char* in_stop, const char* in_end)
{
#if !defined(__SSE2__)
    (void)in_end;
#endif
    // The room taken after the text at each step: a block of 16 bytes, of which the stop may
    // take the first byte, and after it the character of an escape (four UTF-8 bytes at most).
    const std::size_t STEP = 20;
    const std::size_t first = static_cast<std::size_t>(in_stop - in_at);
    char* out = TextRoom(first + STEP);
    CopyText(out, in_at, first);
    out += first;
    const char* stop = in_stop;
    for (;;)
    {
        if ('"' == *stop)
        {
            m_textSize = static_cast<std::size_t>(out - m_text.get());
            return stop + 1;
        }
        if ('\\' != *stop)
        {
            return nullptr;
        }
        // Each byte read below follows one that is not 0: none past the end.
        const char e = stop[1];
        const char* at = stop + 2;
        switch (e)
        {
        case '"':
        case '\\':
        case '/':
            *out++ = e;
            break;
        case 'b':
            *out++ = '\b';
            break;
        case 'f':
            *out++ = '\f';
            break;
        case 'n':
            *out++ = '\n';
            break;
        case 'r':
            *out++ = '\r';
            break;
        case 't':
            *out++ = '\t';
            break;
        case 'u':
        {
            unsigned codepoint = 0;
            if (!ReadHex4(at, codepoint))
            {
                return nullptr;
            }
            at += 4;
            if (codepoint >= 0xD800 && codepoint <= 0xDBFF)
            {
                // A high surrogate takes the low one of its pair.
                unsigned low = 0;
                if (('\\' != at[0]) || ('u' != at[1]) || !ReadHex4(at + 2, low) || (low < 0xDC00) || (low > 0xDFFF))
                {
                    return nullptr;
                }
                at += 6;
                codepoint = (((codepoint - 0xD800) << 10) | (low - 0xDC00)) + 0x10000;
            }
            out += WriteUtf8(codepoint, out);
            break;
        }
        default:
            return nullptr;
        }
        // The plain run up to the next stop, copied as it is searched.
        for (;;)
        {
            m_textSize = static_cast<std::size_t>(out - m_text.get());
            out = TextRoom(STEP);
#if defined(__SSE2__)
            if (in_end - at >= 16)
            {
                // A whole block before the end, stored as it is before its stop is looked for:
                // what lies after the stop is written over by what follows.
                const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(out), block);
                const unsigned mask = StopMask(block);
                if (0 != mask)
                {
                    const unsigned run = static_cast<unsigned>(__builtin_ctz(mask));
                    out += run;
                    stop = at + run;
                    break;
                }
                out += 16;
                at += 16;
                continue;
            }
#endif
            // Fewer than 16 bytes before the end (the 0 byte there a stop), or no vectors: the run
            // found, then copied.
            stop = FindStopBytes(at);
            const std::size_t run = static_cast<std::size_t>(stop - at);
            out = TextRoom(run + STEP);
            CopyText(out, at, run);
            out += run;
            break;
        }
    }
}

const char* VPageRowScanner::ReadString(const char* in_at, const char* in_end)
{
    const char* const stop = FindStop(in_at, in_end);
    if ('"' == *stop)
    {
        AddCell(in_at, static_cast<std::uint32_t>(stop - in_at));
        return stop + 1;
    }
    return ReadEscapedString(in_at, stop, in_end);
}

const char* VPageRowScanner::ReadEscapedString(const char* in_at, const char* in_stop, const char* in_end)
{
    if ('\\' != *in_stop)
    {
        return nullptr;
    }
    const std::size_t start = m_textSize;
    const char* const after = UnescapeString(in_at, in_stop, in_end);
    if (nullptr != after)
    {
        AddCell(m_text.get() + start, static_cast<std::uint32_t>(m_textSize - start));
    }
    return after;
}

const char* VPageRowScanner::ReadCellValue(const char* in_at, const char* in_end)
{
    const char* p = in_at;
    if ('{' != *p)
    {
        return nullptr;
    }
    p = SkipRowSpace(p + 1);
    if (('"' != p[0]) || ('v' != p[1]) || ('"' != p[2]))
    {
        return nullptr;
    }
    p = SkipRowSpace(p + 3);
    if (':' != *p)
    {
        return nullptr;
    }
    p = SkipRowSpace(p + 1);
    if ('"' == *p)
    {
        return ReadString(p + 1, in_end);
    }
    if (('n' == p[0]) && ('u' == p[1]) && ('l' == p[2]) && ('l' == p[3]))
    {
        AddCell(nullptr, 0);
        return p + 4;
    }
    return nullptr;
}

void VPageRowScanner::GrowCells()
{
    m_cells.resize(std::max<std::size_t>(16, 2 * m_cells.size()));
    m_cellRoom = m_cells.size();
}

inline const char* VPageRowScanner::AddPlainCells(
    const char* in_text, const char* in_stop, const char* in_end, const char*& out_text, const char*& out_stop)
{
    // The cells written through a cursor kept apart from the members until the run ends.
    Cell* cell = m_cells.data() + m_cellCount;
    Cell* room = m_cells.data() + m_cellRoom;
    const char* text = in_text;
    const char* stop = in_stop;
    for (;;)
    {
        if (cell == room)
        {
            m_cellCount = static_cast<std::size_t>(cell - m_cells.data());
            GrowCells();
            cell = m_cells.data() + m_cellCount;
            room = m_cells.data() + m_cellRoom;
        }
        cell->m_text = text;
        cell->m_length = static_cast<std::uint32_t>(stop - text);
        ++cell;
        const char* const after = stop + 1;
        out_text = nullptr;
        if ((in_end - after >= NEXT_CELL_LENGTH) && (0 == std::memcmp(after, NEXT_CELL, NEXT_CELL_LENGTH)))
        {
            text = after + NEXT_CELL_LENGTH;
            stop = FindStop(text, in_end);
            if ('"' == *stop)
            {
                continue;
            }
            out_text = text;
            out_stop = stop;
        }
        m_cellCount = static_cast<std::size_t>(cell - m_cells.data());
        return after;
    }
}

bool VPageRowScanner::ScanRow(const char* in_at, const char* in_end, bool in_first)
{
    m_cellCount = 0;
    m_textSize = 0;
    const char* p = nullptr;
    // The text of a cell of the form without whitespace up to it, else null.
    const char* text = nullptr;
    if (!in_first && (in_end - in_at >= NEXT_ROW_LENGTH) && (0 == std::memcmp(in_at, NEXT_ROW, NEXT_ROW_LENGTH)))
    {
        // The common row start, in one test.
        m_rowStart = in_at + 1;
        m_keyEnd = in_at + 5;
        p = in_at + 7;
        text = p + COMPACT_CELL_LENGTH;
    }
    else
    {
        // ,{"f":[
        p = SkipRowSpace(in_at);
        if (!in_first)
        {
            if (',' != *p)
            {
                return false;
            }
            p = SkipRowSpace(p + 1);
        }
        if ('{' != *p)
        {
            return false;
        }
        m_rowStart = p;
        p = SkipRowSpace(p + 1);
        if (('"' != p[0]) || ('f' != p[1]) || ('"' != p[2]))
        {
            return false;
        }
        m_keyEnd = p + 3;
        p = SkipRowSpace(m_keyEnd);
        if (':' != *p)
        {
            return false;
        }
        p = SkipRowSpace(p + 1);
        if ('[' != *p)
        {
            return false;
        }
        p = SkipRowSpace(p + 1);
        text = ((']' != *p) && IsCompactCell(p, in_end)) ? p + COMPACT_CELL_LENGTH : nullptr;
    }
    if (']' != *p)
    {
        for (;;)
        {
            // {"v":"text"} or {"v":null}.
            if (nullptr != text)
            {
                // A text without escapes, the common case, taken here with the plain cells after
                // it; ReadEscapedString takes the rest from the stop found.
                const char* stop = FindStop(text, in_end);
                if ('"' == *stop)
                {
                    p = AddPlainCells(text, stop, in_end, text, stop);
                }
                if ((nullptr != text) && (nullptr == (p = ReadEscapedString(text, stop, in_end))))
                {
                    return false;
                }
            }
            else if (nullptr == (p = ReadCellValue(p, in_end)))
            {
                return false;
            }
            // The cell's end, the comma and the next cell up to its text, without whitespace, in
            // one test.
            if ((in_end - p >= NEXT_CELL_LENGTH) && (0 == std::memcmp(p, NEXT_CELL, NEXT_CELL_LENGTH)))
            {
                text = p + NEXT_CELL_LENGTH;
                continue;
            }
            // The last cell's end and the cells' end, without whitespace.
            if (('}' == p[0]) && (']' == p[1]))
            {
                ++p;
                break;
            }
            p = SkipRowSpace(p);
            if ('}' != *p)
            {
                return false;
            }
            p = SkipRowSpace(p + 1);
            if (']' == *p)
            {
                break;
            }
            if (',' != *p)
            {
                return false;
            }
            p = SkipRowSpace(p + 1);
            text = IsCompactCell(p, in_end) ? p + COMPACT_CELL_LENGTH : nullptr;
        }
    }
    // ]}
    p = SkipRowSpace(p + 1);
    if ('}' != *p)
    {
        return false;
    }
    m_rowEnd = p + 1;
    return true;
}

} // namespace V1
} // namespace QueryEngine
} // namespace Vantu
} // namespace Orvex
