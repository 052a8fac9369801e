#include "Source/DataEngine/QueryEngine/V1/Fetchers/VPageRowScanner.h"

#include "orvextools/shortcopy.h"

#include <cstddef>
#include <cstring>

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

#if defined(__GNUC__)
#define ORVEX_SCAN_INLINE __attribute__((always_inline)) inline
#else
#define ORVEX_SCAN_INLINE inline
#endif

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

// Where a string's read stands: the next byte to read and where the next byte goes. Two pointers,
// given back in registers by the steps taken out of line.
struct Span
{
    const char* m_at;
    char* m_out;
};

// The plain run from in_at up to its stop, a byte at a time, copied to in_out: the stop and the
// run's end, or a null m_out where the run does not fit below in_limit. Out of line: it is taken
// within 16 bytes of the text's end alone (everywhere where there are no vectors).
#if defined(__GNUC__)
__attribute__((noinline))
#endif
Span CopyRun(const char* in_at, char* in_out, const char* in_limit)
{
    const char* const stop = FindStopBytes(in_at);
    const std::size_t run = static_cast<std::size_t>(stop - in_at);
    if (in_limit - in_out < static_cast<std::ptrdiff_t>(run))
    {
        return Span{stop, nullptr};
    }
    CopyText(in_out, in_at, run);
    return Span{stop, in_out + run};
}

// The escape at in_at (its backslash) written at in_out, as the JSON reader unescapes it: the byte
// after it and where the next byte goes, or a null m_at for an escape the reader rejects. Each
// byte read follows one that is not 0: none past the text's end. Out of line, as its table of
// cases, which would take the registers of the plain runs' loop.
#if defined(__GNUC__)
__attribute__((noinline))
#endif
Span Unescape(const char* in_at, char* in_out)
{
    const char e = in_at[1];
    const char* at = in_at + 2;
    char* out = in_out;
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
            return Span{nullptr, out};
        }
        at += 4;
        if (codepoint >= 0xD800 && codepoint <= 0xDBFF)
        {
            // A high surrogate takes the low one of its pair.
            unsigned low = 0;
            if (('\\' != at[0]) || ('u' != at[1]) || !ReadHex4(at + 2, low) || (low < 0xDC00) || (low > 0xDFFF))
            {
                return Span{nullptr, out};
            }
            at += 6;
            codepoint = (((codepoint - 0xD800) << 10) | (low - 0xDC00)) + 0x10000;
        }
        out += WriteUtf8(codepoint, out);
        break;
    }
    default:
        return Span{nullptr, out};
    }
    return Span{at, out};
}

} // namespace

// The cache's room after the writer's row so far, written as the row is scanned: a text's bytes
// as its stops are searched, then its 0 byte and its cell. A local of ScanRow, whose text loop
// works on copies of its fields; no growth is called from the loop: where the room runs out the
// scan stops (m_full), for the cache to make more room and the row to be scanned again.
class VPageRowScanner::Writer
{
public:
    typedef VRestResponseCache::Cell Cell;

    explicit Writer(VRestResponseCache& io_cache)
    {
        io_cache.OpenRowRoom(m_room, m_textStart, m_cellStart);
        m_cell = m_room.m_cells + m_cellStart;
        m_out = m_room.m_text + m_textStart;
    }
    // The index in the segment of the next cell.
    std::size_t CellIndex() const { return static_cast<std::size_t>(m_cell - m_room.m_cells); }
    std::size_t TextOffset(const char* in_at) const { return static_cast<std::size_t>(in_at - m_room.m_text); }

    // Reads the string whose first byte (after the opening quote) is at in_text into the next
    // cell, unescaped as the JSON reader would, and those of the cells of the form without
    // whitespace that follow it: gives the byte after the last one's closing quote, or null when
    // the reader would reject a text (a control byte, the text's end, an invalid escape) or the
    // room is full. Out of line, with the writer's fields in locals: the loop has the registers.
#if defined(__GNUC__)
    __attribute__((noinline))
#endif
    const char* ReadCells(const char* in_text, const char* in_end)
    {
#if !defined(__SSE2__)
        (void)in_end;
#endif
        char* const base = m_room.m_text;
        char* const limit = m_room.m_textLimit;
        Cell* const cellLimit = m_room.m_cellLimit;
        char* out = m_out;
        Cell* cell = m_cell;
        const char* at = in_text;
        // The last byte a whole block may start at (before in_text, its opening quote, when there
        // is none).
        const char* const lastBlock = (in_end - in_text >= 16) ? in_end - 16 : in_text - 1;
        for (;;)
        {
            char* const begin = out;
            // The text up to its closing quote.
            for (;;)
            {
                // The plain run up to the next stop (at from then on), copied as it is searched;
                // the slack after the limit takes a block, of which the stop may take the first
                // byte, and after it the character of an escape (four UTF-8 bytes at most) and
                // the 0 byte.
                for (;;)
                {
                    if (out > limit)
                    {
                        m_full = FULL_TEXT;
                        return nullptr;
                    }
#if defined(__SSE2__)
                    if (at <= lastBlock)
                    {
                        // A whole block before the end, stored as it is before its stop is looked
                        // for: what lies after the stop is written over by what follows.
                        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
                        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), block);
                        const unsigned mask = StopMask(block);
                        if (0 != mask)
                        {
                            const unsigned run = static_cast<unsigned>(__builtin_ctz(mask));
                            out += run;
                            at += run;
                            break;
                        }
                        out += 16;
                        at += 16;
                        continue;
                    }
#endif
                    const Span tail = CopyRun(at, out, limit);
                    if (nullptr == tail.m_out)
                    {
                        m_full = FULL_TEXT;
                        return nullptr;
                    }
                    at = tail.m_at;
                    out = tail.m_out;
                    break;
                }
                if ('"' == *at)
                {
                    break;
                }
                if ('\\' != *at)
                {
                    return nullptr;
                }
                const Span escape = Unescape(at, out);
                if (nullptr == escape.m_at)
                {
                    return nullptr;
                }
                at = escape.m_at;
                out = escape.m_out;
            }
            // Its 0 byte and its cell.
            *out = '\0';
            if (cell == cellLimit)
            {
                m_full = FULL_CELLS;
                return nullptr;
            }
            cell->m_offset = static_cast<std::uint32_t>(begin - base);
            cell->m_length = static_cast<std::uint32_t>(out - begin);
            cell->m_value = 0;
            ++cell;
            ++out;
            const char* const after = at + 1;
            // The cell's end, the comma and the next cell up to its text, without whitespace, in
            // one test (within the last block's bytes, the caller's tests).
            if ((after <= lastBlock) && (0 == std::memcmp(after, NEXT_CELL, NEXT_CELL_LENGTH)))
            {
                at = after + NEXT_CELL_LENGTH;
                continue;
            }
            m_out = out;
            m_cell = cell;
            return after;
        }
    }

    // A NULL cell; false when the room for cells is full.
    ORVEX_SCAN_INLINE bool AddNull()
    {
        if (m_cell == m_room.m_cellLimit)
        {
            m_full = FULL_CELLS;
            return false;
        }
        Cell& cell = *m_cell++;
        cell.m_offset = 0;
        cell.m_length = VRestResponseCache::NULL_LENGTH;
        cell.m_value = 0;
        return true;
    }

    VRestResponseCache::RowRoom m_room;
    std::size_t m_textStart = 0;
    std::size_t m_cellStart = 0;
    // Where the next cell and the next text go.
    Cell* m_cell = nullptr;
    char* m_out = nullptr;
    // Which room ran out, if one did.
    enum Full
    {
        NOT_FULL,
        FULL_TEXT,
        FULL_CELLS
    };
    Full m_full = NOT_FULL;
};

// A cell object's start from in_at (its '{') up to its value, as the reader takes it: the value's
// first byte, or null for another start.
inline const char* CellValueStart(const char* in_at)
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
    return SkipRowSpace(p + 1);
}

const char* VPageRowScanner::FindStringStopPortable(const char* in_at)
{
    return FindStopBytes(in_at);
}

const char* VPageRowScanner::FindStringStop(const char* in_at, const char* in_end)
{
    return FindStop(in_at, in_end);
}

bool VPageRowScanner::ScanRow(VRestResponseCache& io_cache, const char* in_at, const char* in_end, bool in_first)
{
    for (;;)
    {
        Writer writer(io_cache);
        if (ScanRow(writer, in_at, in_end, in_first))
        {
            m_cellStart = writer.m_cellStart;
            m_cellEnd = writer.CellIndex();
            return true;
        }
        // The text's 0 byte, written over, is back.
        io_cache.m_pending->m_text.Truncate(writer.m_textStart);
        if (Writer::NOT_FULL == writer.m_full)
        {
            return false;
        }
        io_cache.GrowRowRoom(Writer::FULL_TEXT == writer.m_full);
    }
}

#if defined(__GNUC__)
__attribute__((always_inline))
#endif
inline bool VPageRowScanner::ScanRow(Writer& io_writer, const char* in_at, const char* in_end, bool in_first)
{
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
            // {"v":"text"} or {"v":null}; the text of one of the form without whitespace up to it,
            // the common case, is known already.
            if (nullptr == text)
            {
                const char* const value = CellValueStart(p);
                if ((nullptr != value) && ('"' == *value))
                {
                    text = value + 1;
                }
                else if ((nullptr != value) && ('n' == value[0]) && ('u' == value[1]) && ('l' == value[2]) &&
                         ('l' == value[3]))
                {
                    if (!io_writer.AddNull())
                    {
                        return false;
                    }
                    p = value + 4;
                    if ((in_end - p >= NEXT_CELL_LENGTH) && (0 == std::memcmp(p, NEXT_CELL, NEXT_CELL_LENGTH)))
                    {
                        text = p + NEXT_CELL_LENGTH;
                        continue;
                    }
                }
                else
                {
                    return false;
                }
            }
            // The text and the cells of the form without whitespace after it.
            if ((nullptr != text) && (nullptr == (p = io_writer.ReadCells(text, in_end))))
            {
                return false;
            }
            text = nullptr;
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
    m_textEnd = io_writer.TextOffset(io_writer.m_out);
    return true;
}

} // namespace V1
} // namespace QueryEngine
} // namespace Vantu
} // namespace Orvex

#undef ORVEX_SCAN_INLINE
