#include "Source/VantuAPI/CorvantaApi/V3/Common/VJsonSkimmer.h"

#include <algorithm>
#include <array>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {
namespace V3 {

namespace {
// Deeper text is left to the reader.
const std::size_t MAX_DEPTH = 256;
// Integers of more digits may lose their range in the reader's conversion.
const std::size_t MAX_DIGITS = 18;
// A step of a skim of a text still coming is taken once this many bytes follow its end: the
// skim looks at most a few bytes past a value's end, so that bytes yet to come change nothing.
const std::size_t SETTLED_BYTES = 256;

// The bytes that a string holds as they are: not its quote, not a backslash, not a control character.
struct PlainBytes
{
    std::array<bool, 256> m_plain{};
    PlainBytes()
    {
        for (unsigned i = 0x20; i < 256; ++i)
        {
            m_plain[i] = ('"' != i) && ('\\' != i);
        }
    }
};
const PlainBytes s_plainBytes;

// The first byte at or after in_at that a string does not hold as it is (in_end is the text's
// terminator, which is not plain).
inline const unsigned char* PlainEnd(const unsigned char* in_at, const unsigned char* in_end)
{
#ifdef __SSE2__
    // Sixteen bytes a step while they lie before the terminator: the first quote, backslash or
    // control character among them ends the plain run.
    const __m128i quote = _mm_set1_epi8('"');
    const __m128i backslash = _mm_set1_epi8('\\');
    const __m128i control = _mm_set1_epi8(0x1F);
    while (in_end - in_at >= 16)
    {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in_at));
        const __m128i special = _mm_or_si128(_mm_cmpeq_epi8(bytes, quote), _mm_cmpeq_epi8(bytes, backslash));
        const __m128i stops = _mm_or_si128(special, _mm_cmpeq_epi8(_mm_max_epu8(bytes, control), control));
        const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(stops));
        if (0 != mask)
        {
            return in_at + __builtin_ctz(mask);
        }
        in_at += 16;
    }
#endif
    while (s_plainBytes.m_plain[*in_at])
    {
        ++in_at;
    }
    return in_at;
}

// Whether the text from in_at, which ends at in_end, begins with in_word: one compare of a known
// length, inline, where the text is long enough.
template <std::size_t N>
inline bool StartsWith(const char* in_at, const char* in_end, const char (&in_word)[N])
{
    return (static_cast<std::size_t>(in_end - in_at) >= N - 1) && (0 == std::memcmp(in_at, in_word, N - 1));
}

bool IsDigit(char in_char)
{
    return (in_char >= '0') && (in_char <= '9');
}

bool IsHex(char in_char)
{
    return IsDigit(in_char) || ((in_char >= 'a') && (in_char <= 'f')) || ((in_char >= 'A') && (in_char <= 'F'));
}

unsigned HexValue(char in_char)
{
    if (IsDigit(in_char))
    {
        return static_cast<unsigned>(in_char - '0');
    }
    return static_cast<unsigned>((in_char | 0x20) - 'a' + 10);
}

// From the first byte of a string that PlainEnd stops at: the byte after the string's closing
// quote, or null for a control character, the end of the text or an escape the reader refuses.
const unsigned char* StringRest(const unsigned char* in_stop, const unsigned char* in_end)
{
    const unsigned char* at = in_stop;
    for (;;)
    {
        if ('"' == *at)
        {
            return at + 1;
        }
        if ('\\' != *at)
        {
            return nullptr;
        }
        switch (at[1])
        {
            case '"':
            case '\\':
            case '/':
            case 'b':
            case 'f':
            case 'n':
            case 'r':
            case 't':
                at += 2;
                break;
            case 'u':
            {
                unsigned code = 0;
                for (int i = 2; i < 6; ++i)
                {
                    if (!IsHex(static_cast<char>(at[i])))
                    {
                        return nullptr;
                    }
                    code = (code << 4) | HexValue(static_cast<char>(at[i]));
                }
                if ((code >= 0xD800) && (code <= 0xDFFF))
                {
                    return nullptr;
                }
                at += 6;
                break;
            }
            default:
                return nullptr;
        }
        at = PlainEnd(at, in_end);
    }
}
} // namespace

bool VJsonSkimmer::FindRows(const char* in_text,
                            Rows& out_rows,
                            std::vector<std::size_t>* out_marks,
                            std::size_t in_every)
{
    RowsProgress progress;
    return FinishRows(in_text, std::strlen(in_text), progress, out_rows, out_marks, in_every);
}

void VJsonSkimmer::AdvanceRows(const char* in_text,
                               std::size_t in_size,
                               RowsProgress& io_progress,
                               std::size_t in_every,
                               std::size_t in_offset)
{
    const std::size_t size = in_offset + in_size;
    if ((in_offset <= io_progress.m_at) && (size >= io_progress.m_at + SETTLED_BYTES) &&
        (size >= io_progress.m_retryAt))
    {
        VJsonSkimmer skimmer(in_text, in_text + in_size);
        skimmer.m_offset = in_offset;
        skimmer.SkimRows(io_progress, in_every, false);
        io_progress.m_retryAt = size + (size - io_progress.m_at);
    }
}

bool VJsonSkimmer::FinishRows(const char* in_text,
                              std::size_t in_size,
                              RowsProgress& io_progress,
                              Rows& out_rows,
                              std::vector<std::size_t>* out_marks,
                              std::size_t in_every)
{
    // The first 0 byte ends the text: the skim so far stands before it.
    const std::size_t from = std::min(io_progress.m_at, in_size);
    const void* const zero = std::memchr(in_text + from, 0, in_size - from);
    const char* const end = (nullptr != zero) ? static_cast<const char*>(zero) : in_text + in_size;
    VJsonSkimmer skimmer(in_text, end);
    const bool found = skimmer.SkimRows(io_progress, in_every, true);
    out_rows.m_begin = in_text + io_progress.m_begin;
    out_rows.m_end = in_text + io_progress.m_end;
    out_rows.m_count = io_progress.m_count;
    if (nullptr != out_marks)
    {
        out_marks->swap(io_progress.m_marks);
    }
    return found;
}

bool VJsonSkimmer::SkimRows(RowsProgress& io_progress, std::size_t in_every, bool in_whole)
{
    enum
    {
        // Before the root object; before a member's name; before a row, or between two rows;
        // after a member; past the root object (the end of a whole text only).
        BEFORE_ROOT,
        BEFORE_KEY,
        BEFORE_ROW,
        AFTER_MEMBER,
        AFTER_ROOT,
        FAILED
    };
    const std::size_t every = (0 == in_every) ? 1 : in_every;
    RowsProgress& p = io_progress;
    m_at = m_text + (p.m_at - m_offset);
    while ((AFTER_ROOT != p.m_phase) && (FAILED != p.m_phase))
    {
        int next = FAILED;
        // Where the rows array or the row of this step starts.
        std::size_t start = 0;
        bool rowsOpen = false;
        bool rowsClose = false;
        switch (p.m_phase)
        {
            case BEFORE_ROOT:
                SkipSpace();
                if ('{' == *m_at)
                {
                    ++m_at;
                    SkipSpace();
                    // An empty root is ended as one after a member.
                    next = ('}' == *m_at) ? AFTER_MEMBER : BEFORE_KEY;
                }
                break;
            case BEFORE_KEY:
            {
                bool rows = false;
                if (!SkipKey(rows))
                {
                    break;
                }
                SkipSpace();
                if (!rows)
                {
                    next = SkipValue() ? AFTER_MEMBER : FAILED;
                }
                else if (!p.m_found && ('[' == *m_at))
                {
                    rowsOpen = true;
                    start = static_cast<std::size_t>(m_at - m_text) + m_offset;
                    ++m_at;
                    SkipSpace();
                    rowsClose = (']' == *m_at);
                    m_at += rowsClose ? 1 : 0;
                    next = rowsClose ? AFTER_MEMBER : BEFORE_ROW;
                }
                break;
            }
            case BEFORE_ROW:
                SkipSpace();
                start = static_cast<std::size_t>(m_at - m_text) + m_offset;
                // A row lies in the root object and its array; one of the service's own form is
                // passed at once.
                if (SkipRow(1) || SkipValue(1))
                {
                    SkipSpace();
                    if (',' == *m_at)
                    {
                        ++m_at;
                        next = BEFORE_ROW;
                    }
                    else if (']' == *m_at)
                    {
                        ++m_at;
                        rowsClose = true;
                        next = AFTER_MEMBER;
                    }
                }
                break;
            case AFTER_MEMBER:
                SkipSpace();
                if ('}' == *m_at)
                {
                    ++m_at;
                    next = AFTER_ROOT;
                }
                else if (',' == *m_at)
                {
                    ++m_at;
                    SkipSpace();
                    next = BEFORE_KEY;
                }
                break;
        }
        const std::size_t at = static_cast<std::size_t>(m_at - m_text) + m_offset;
        // A step that failed, or that ended where bytes yet to come could still change it, is
        // taken again with them.
        if (!in_whole && ((FAILED == next) || (at + SETTLED_BYTES > static_cast<std::size_t>(m_end - m_text) + m_offset)))
        {
            return false;
        }
        if (rowsOpen)
        {
            p.m_found = true;
            p.m_begin = start;
        }
        if (BEFORE_ROW == p.m_phase)
        {
            if (0 == p.m_untilMark)
            {
                p.m_marks.push_back(start);
                p.m_untilMark = every;
            }
            --p.m_untilMark;
            ++p.m_count;
        }
        if (rowsClose)
        {
            p.m_end = at;
            p.m_marks.push_back(at - 1);
        }
        p.m_phase = next;
        p.m_at = at;
    }
    if (AFTER_ROOT != p.m_phase)
    {
        return false;
    }
    SkipSpace();
    return p.m_found && ('\0' == *m_at);
}

std::size_t VJsonSkimmer::SkipValueAt(const char* in_text, std::size_t in_size, std::size_t in_at)
{
    if (in_at >= in_size)
    {
        return 0;
    }
    VJsonSkimmer skimmer(in_text + in_at, in_text + in_size);
    return skimmer.SkipValue() ? static_cast<std::size_t>(skimmer.m_at - in_text) : 0;
}

void VJsonSkimmer::SkipSpace()
{
    if (static_cast<unsigned char>(*m_at) > ' ')
    {
        return;
    }
    while ((' ' == *m_at) || ('\n' == *m_at) || ('\r' == *m_at) || ('\t' == *m_at))
    {
        ++m_at;
    }
}

bool VJsonSkimmer::SkipString(bool& out_escaped)
{
    const unsigned char* const stop =
        PlainEnd(reinterpret_cast<const unsigned char*>(m_at) + 1, reinterpret_cast<const unsigned char*>(m_end));
    out_escaped = ('"' != *stop);
    const unsigned char* const after = StringRest(stop, reinterpret_cast<const unsigned char*>(m_end));
    if (nullptr == after)
    {
        return false;
    }
    m_at = reinterpret_cast<const char*>(after);
    return true;
}

bool VJsonSkimmer::SkipKey(bool& out_rows)
{
    // A cell's key as the service writes it, compared a byte at a time up to the terminator.
    if (('"' == m_at[0]) && ('v' == m_at[1]) && ('"' == m_at[2]) && (':' == m_at[3]))
    {
        out_rows = false;
        m_at += 4;
        return true;
    }
    if ('"' != *m_at)
    {
        return false;
    }
    const char* const start = m_at + 1;
    bool escaped = false;
    if (!SkipString(escaped) || escaped)
    {
        return false;
    }
    out_rows = (m_at - 1 - start == 4) && (0 == std::memcmp(start, "rows", 4));
    SkipSpace();
    if (':' != *m_at)
    {
        return false;
    }
    ++m_at;
    return true;
}

bool VJsonSkimmer::SkipNumber()
{
    const char* at = m_at;
    if ('-' == *at)
    {
        ++at;
    }
    if ('0' == *at)
    {
        ++at;
    }
    else if (IsDigit(*at))
    {
        const char* const digits = at;
        while (IsDigit(*at))
        {
            ++at;
        }
        if (static_cast<std::size_t>(at - digits) > MAX_DIGITS)
        {
            return false;
        }
    }
    else
    {
        return false;
    }
    if ('.' == *at)
    {
        ++at;
        if (!IsDigit(*at))
        {
            return false;
        }
        while (IsDigit(*at))
        {
            ++at;
        }
    }
    if (('e' == *at) || ('E' == *at))
    {
        return false;
    }
    m_at = at;
    return true;
}

bool VJsonSkimmer::SkipWord(const char* in_word, std::size_t in_length)
{
    if (0 != std::strncmp(m_at, in_word, in_length))
    {
        return false;
    }
    m_at += in_length;
    return true;
}

bool VJsonSkimmer::SkipScalar()
{
    bool escaped = false;
    switch (*m_at)
    {
        case '"':
            return SkipString(escaped);
        case 't':
            return SkipWord("true", 4);
        case 'f':
            return SkipWord("false", 5);
        case 'n':
            return SkipWord("null", 4);
        default:
            return SkipNumber();
    }
}

bool VJsonSkimmer::SkipCell(std::size_t in_depth)
{
    const char* const start = m_at;
    // The key compared a byte at a time up to the terminator; the text stays as it was unless
    // the object is the key and one scalar.
    if ((in_depth >= MAX_DEPTH) || ('{' != m_at[0]) || ('"' != m_at[1]) || ('v' != m_at[2]) || ('"' != m_at[3]) ||
        (':' != m_at[4]))
    {
        return false;
    }
    m_at += 5;
    SkipSpace();
    if (('[' != *m_at) && ('{' != *m_at) && SkipScalar())
    {
        SkipSpace();
        if ('}' == *m_at)
        {
            ++m_at;
            return true;
        }
    }
    m_at = start;
    return false;
}

bool VJsonSkimmer::SkipRow(std::size_t in_depth)
{
    const char* const start = m_at;
    // The row's object and its cells' array open two levels, where a value taken by steps would.
    if ((in_depth + 2 >= MAX_DEPTH) || !StartsWith(m_at, m_end, "{\"f\":[{"))
    {
        return false;
    }
    m_at += 6;
    const unsigned char* const end = reinterpret_cast<const unsigned char*>(m_end);
    // The text of the cell at m_at where it is known to be a string's, else null.
    const unsigned char* text = nullptr;
    for (;;)
    {
        // Most cells are a string or null, passed here at once; any other goes to SkipCell.
        bool passed = false;
        if ((nullptr != text) || StartsWith(m_at, m_end, "{\"v\":\""))
        {
            // A string without escapes, the common case, ends at the first stop.
            const unsigned char* const stop =
                PlainEnd((nullptr != text) ? text : reinterpret_cast<const unsigned char*>(m_at) + 6, end);
            const unsigned char* const after = ('"' == *stop) ? stop + 1 : StringRest(stop, end);
            text = nullptr;
            if ((nullptr != after) && StartsWith(reinterpret_cast<const char*>(after), m_end, "},{\"v\":\""))
            {
                // The cell's end and the next string cell's start, in one test.
                m_at = reinterpret_cast<const char*>(after) + 2;
                text = after + 8;
                continue;
            }
            if ((nullptr != after) && ('}' == *after))
            {
                m_at = reinterpret_cast<const char*>(after) + 1;
                passed = true;
            }
        }
        else if (StartsWith(m_at, m_end, "{\"v\":null}"))
        {
            m_at += 10;
            passed = true;
        }
        if (!passed && !SkipCell(in_depth + 2))
        {
            break;
        }
        if (',' != *m_at)
        {
            if ((']' == m_at[0]) && ('}' == m_at[1]))
            {
                m_at += 2;
                return true;
            }
            break;
        }
        ++m_at;
    }
    m_at = start;
    return false;
}

bool VJsonSkimmer::SkipValue(std::size_t in_depth)
{
    // The open arrays ('[') and objects ('{') around the current place, within the value.
    char open[MAX_DEPTH];
    std::size_t depth = 0;
    for (;;)
    {
        // At the start of a value.
        SkipSpace();
        const char first = *m_at;
        // A row or a cell as the service writes it is passed as one value.
        const bool cell = SkipRow(in_depth + depth) || SkipCell(in_depth + depth);
        if (!cell && (('[' == first) || ('{' == first)))
        {
            if (in_depth + depth >= MAX_DEPTH)
            {
                return false;
            }
            ++m_at;
            SkipSpace();
            const char close = ('[' == first) ? ']' : '}';
            if (close == *m_at)
            {
                ++m_at;
            }
            else
            {
                open[depth++] = first;
                bool rows = false;
                if (('{' == first) && !SkipKey(rows))
                {
                    return false;
                }
                continue;
            }
        }
        else if (!cell && !SkipScalar())
        {
            return false;
        }
        // After a value: the next element or member, or the ends of the containers it closes.
        for (;;)
        {
            if (0 == depth)
            {
                return true;
            }
            SkipSpace();
            const char inner = open[depth - 1];
            if (',' == *m_at)
            {
                ++m_at;
                bool rows = false;
                if ('{' == inner)
                {
                    SkipSpace();
                    if (!SkipKey(rows))
                    {
                        return false;
                    }
                }
                break;
            }
            if ((('[' == inner) ? ']' : '}') != *m_at)
            {
                return false;
            }
            ++m_at;
            --depth;
        }
    }
}

} // namespace V3
} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
