/*
 * Finds the next place in UTF-16 SQL text that may matter to escape processing, stepping over
 * quoted text, bracketed names and comments. SkipEnd walks the text and hands each opener to a
 * helper that returns the index just past the construct, or 0 when it is not closed. Failed and
 * finished searches are remembered per text, so many unclosed openers do not each rescan the rest.
 * SetText must therefore run whenever the text changes, and the caller keeps the buffer alive,
 * since only the pointer is held.
 */
#include "Support/EscapeSkipScanner.h"

#include <unicode/uchar.h>
#include <unicode/utf16.h>

namespace Orvex { namespace Support {

namespace {

// Marks a last-index cache as not yet searched. It must differ from -1, which LastIndexOf returns
// for a unit that is absent.
const int UNKNOWN = -2;
const char16_t KELVIN_SIGN = 0x212A;

// Code units below 0x80 at which a run needs a closer look: its stops and the first characters of
// units and of CONVERT( and LIKE.
struct AsciiClasses
{
    bool m_special[0x80] = {};
    bool m_word[0x80] = {};

    AsciiClasses()
    {
        for (const char c : "$,{?}()\"`'[-#/CcLlEe")
        {
            // The range covers the literal's terminating zero too; the comparison keeps NUL from
            // being marked special.
            m_special[static_cast<unsigned char>(c)] = ('\0' != c);
        }
        for (int c = 0; c < 0x80; ++c)
        {
            m_word[c] = ((c >= 'a') && (c <= 'z')) || ((c >= 'A') && (c <= 'Z')) || ((c >= '0') && (c <= '9')) ||
                ('_' == c);
        }
    }
};

const AsciiClasses s_ascii;

bool IsSpecial(char16_t in_unit)
{
    return (in_unit < 0x80) && s_ascii.m_special[in_unit];
}

// A line end, which a backslash does not take with it.
bool IsLineEnd(char16_t in_unit)
{
    return ((in_unit >= 0x0A) && (in_unit <= 0x0D)) || (0x85 == in_unit) || (0x2028 == in_unit) ||
        (0x2029 == in_unit);
}

// Letters, marks, decimal digits, connector punctuation and the two joiners.
bool IsWordChar(UChar32 in_char)
{
    if (in_char < 0x80)
    {
        return s_ascii.m_word[in_char];
    }
    // The mask test adds what the alphabetic property does not cover, such as combining marks,
    // digits and connector punctuation.
    return u_hasBinaryProperty(in_char, UCHAR_ALPHABETIC) ||
        (0 != (U_GET_GC_MASK(in_char) & (U_GC_M_MASK | U_GC_ND_MASK | U_GC_PC_MASK))) || (0x200C == in_char) ||
        (0x200D == in_char);
}

// Combining marks and format characters, which word boundaries pass over.
bool IsTransparent(UChar32 in_char)
{
    return (in_char >= 0x80) &&
        (u_hasBinaryProperty(in_char, UCHAR_GRAPHEME_EXTEND) || (U_FORMAT_CHAR == u_charType(in_char)));
}

// Folds only A to Z; everything else is returned unchanged, so StartsLike has to test for the
// Kelvin sign itself.
char16_t Lower(char16_t in_unit)
{
    return ((in_unit >= u'A') && (in_unit <= u'Z')) ? static_cast<char16_t>(in_unit - u'A' + u'a') : in_unit;
}

} // namespace

EscapeSkipScanner::EscapeSkipScanner()
{
    ClearText();
}

void EscapeSkipScanner::SetText(const char16_t* in_text, int in_length)
{
    m_text = in_text;
    m_length = in_length;
    // All remembered results hold positions in the previous text, so each one is reset together
    // with the pointer.
    m_doubleQuoted = Miss();
    m_singleQuoted = Miss();
    m_lastQuote = UNKNOWN;
    m_lastBackQuote = UNKNOWN;
    m_lastBracket = UNKNOWN;
    m_closeFrom = -1;
    m_closeAt = -1;
}

void EscapeSkipScanner::ClearText()
{
    SetText(nullptr, 0);
}

// Returns the index of the first stop at or after in_start, or the text length when there is none.
// Stops are the punctuation returned directly below, a CONVERT( and the word LIKE.
int EscapeSkipScanner::SkipEnd(int in_start)
{
    const char16_t* const text = m_text;
    const int length = m_length;
    int position = in_start;
    while (position < length)
    {
        // Ordinary characters, a stretch at a time.
        while ((position < length) && !IsSpecial(text[position]))
        {
            ++position;
        }
        if (position >= length)
        {
            break;
        }
        // Zero stands for "nothing to skip", and the loop then moves on by one unit. No real end
        // can be 0, because each lies beyond its opener.
        int end = 0;
        switch (text[position])
        {
            case u'$':
            case u',':
            case u'{':
            case u'?':
            case u'}':
            case u'(':
            case u')':
                return position;
            case u'"':
                end = QuotedEnd(position, u'"', m_doubleQuoted);
                break;
            case u'`':
                end = ClosedEnd(position, u'`', m_lastBackQuote);
                break;
            case u'E':
            case u'e':
                // The E must stand at a word boundary: in name'x' it belongs to the word, so the
                // quote does not open an E string.
                if ((position + 1 < length) && (u'\'' == text[position + 1]) && IsWordBoundary(position))
                {
                    end = EStringEnd(position);
                }
                break;
            case u'\'':
                // A quote after a standalone e was already tried as an E string and found
                // unclosed, so it is not tried again as a plain string. A doubled quote needs no
                // special case: 'it''s' is skipped as two adjacent strings, ending at 4 and then
                // at 7.
                if ((0 == position) || (u'e' != Lower(text[position - 1])) || !IsWordBoundary(position - 1))
                {
                    end = QuotedEnd(position, u'\'', m_singleQuoted);
                }
                break;
            case u'[':
                end = ClosedEnd(position, u']', m_lastBracket);
                break;
            case u'-':
                if ((position + 1 < length) && (u'-' == text[position + 1]))
                {
                    end = LineCommentEnd(position + 2);
                }
                break;
            case u'#':
                end = LineCommentEnd(position + 1);
                break;
            case u'/':
                if ((position + 1 < length) && (u'*' == text[position + 1]))
                {
                    end = BlockCommentEnd(position);
                }
                break;
            case u'C':
            case u'c':
                if (StartsConvert(position))
                {
                    return position;
                }
                break;
            default:
                // L or l.
                if (StartsLike(position))
                {
                    return position;
                }
                break;
        }
        position = (0 != end) ? end : position + 1;
    }
    return length;
}

// True when exactly one side of the position is a word character; both ends of the text count as
// non-word. Whole code points are read, so surrogate pairs are judged as one character.
bool EscapeSkipScanner::IsWordBoundary(int in_position) const
{
    bool current = false;
    if (in_position < m_length)
    {
        UChar32 c = 0;
        U16_GET(m_text, 0, in_position, m_length, c);
        // A position in front of a combining or format character is inside the preceding
        // character's cluster, so it is never a boundary.
        if (IsTransparent(c))
        {
            return false;
        }
        current = IsWordChar(c);
    }
    bool previous = false;
    // Walks back over transparent characters to the one they attach to; if there is none, previous
    // stays false.
    for (int position = in_position; position > 0;)
    {
        UChar32 c = 0;
        U16_PREV(m_text, 0, position, c);
        if (!IsTransparent(c))
        {
            previous = IsWordChar(c);
            break;
        }
    }
    return current != previous;
}

bool EscapeSkipScanner::StartsConvert(int in_position) const
{
    static const char16_t s_word[] = u"convert(";
    if (in_position + 8 > m_length)
    {
        return false;
    }
    // Starts at 1 because SkipEnd has already matched the C. The last comparison, at 7, is the
    // parenthesis, which must follow the word directly; it also makes a boundary check at the end
    // unnecessary.
    for (int i = 1; i < 8; ++i)
    {
        if (Lower(m_text[in_position + i]) != s_word[i])
        {
            return false;
        }
    }
    return IsWordBoundary(in_position);
}

bool EscapeSkipScanner::StartsLike(int in_position) const
{
    if (in_position + 4 > m_length)
    {
        return false;
    }
    const char16_t k = m_text[in_position + 2];
    // Both ends need a boundary: "unlike" fails at the start and "likely" at the end. The Kelvin
    // sign is accepted because it is a case variant of k in Unicode.
    return (u'i' == Lower(m_text[in_position + 1])) && ((u'k' == Lower(k)) || (KELVIN_SIGN == k)) &&
        (u'e' == Lower(m_text[in_position + 3])) && IsWordBoundary(in_position) && IsWordBoundary(in_position + 4);
}

// Returns the index past the closing quote, or 0 if the string does not close. A backslash takes
// the next unit with it, so an escaped quote does not end the string.
int EscapeSkipScanner::QuotedEnd(int in_position, char16_t in_quote, Miss& io_miss)
{
    // A start inside a string that found no end reads the same characters from its own next one.
    if (io_miss.Covers(in_position))
    {
        return 0;
    }
    int position = in_position + 1;
    while (position < m_length)
    {
        const char16_t unit = m_text[position];
        if (in_quote == unit)
        {
            return position + 1;
        }
        if (u'\\' == unit)
        {
            // A backslash at the end of the text or before a line end matches nothing, so the
            // whole string counts as unclosed.
            if ((position + 1 >= m_length) || IsLineEnd(m_text[position + 1]))
            {
                break;
            }
            ++position;
        }
        ++position;
    }
    // Records the stretch that was read without finding an end, so that a later start inside it
    // can be refused at once.
    io_miss.m_from = in_position;
    io_miss.m_to = position;
    return 0;
}

int EscapeSkipScanner::ClosedEnd(int in_position, char16_t in_closer, int& io_last)
{
    if (UNKNOWN == io_last)
    {
        io_last = LastIndexOf(in_closer);
    }
    // Beyond this check a closer is known to exist after in_position, which is why the loop below
    // needs no bounds test. No escapes are recognised: the first closer ends the construct.
    if (io_last <= in_position)
    {
        return 0;
    }
    int position = in_position + 1;
    while (in_closer != m_text[position])
    {
        ++position;
    }
    return position + 1;
}

// Takes the index of the E, not of the quote. In e'a\'b' the last quote is at 6, so the backslash
// at 3 takes the quote at 4 and the result is 7. In e'a\' the last quote is at 4, so the backslash
// stands for itself, the quote at 4 closes, and the result is 5.
int EscapeSkipScanner::EStringEnd(int in_position)
{
    if (UNKNOWN == m_lastQuote)
    {
        m_lastQuote = LastIndexOf(u'\'');
    }
    int position = in_position + 2;
    if (position > m_lastQuote)
    {
        return 0;
    }
    // A quote follows at or after the position throughout: a backslash takes the next character
    // only where one still follows after the two.
    for (;;)
    {
        const char16_t unit = m_text[position];
        if (u'\'' == unit)
        {
            return position + 1;
        }
        if ((u'\\' == unit) && (position + 2 <= m_lastQuote) && !IsLineEnd(m_text[position + 1]))
        {
            ++position;
        }
        ++position;
    }
}

// Returns the index of the line end, which is not consumed, or the text length. For "--ab\r\n" the
// scan from 2 stops at the line feed at 5 and gives 4.
int EscapeSkipScanner::LineCommentEnd(int in_from) const
{
    int position = in_from;
    while ((position < m_length) && (u'\n' != m_text[position]))
    {
        ++position;
    }
    // The line ends before a carriage return that precedes its line feed.
    return ((position < m_length) && (u'\r' == m_text[position - 1])) ? position - 1 : position;
}

int EscapeSkipScanner::BlockCommentEnd(int in_position)
{
    // The first "/" at or after the position that follows a "*": the star may be the opener's own.
    const int from = in_position + 2;
    // A new search is needed only if none has run, if this one starts before the remembered start,
    // or if it lies past the close that was found. A remembered miss (m_closeAt of -1) holds for
    // all later starts, since nothing closes after them either.
    if ((from < m_closeFrom) || ((m_closeAt >= 0) && (from > m_closeAt)) || (m_closeFrom < 0))
    {
        m_closeFrom = from;
        m_closeAt = -1;
        for (int position = from; position < m_length; ++position)
        {
            if ((u'/' == m_text[position]) && (u'*' == m_text[position - 1]))
            {
                m_closeAt = position;
                break;
            }
        }
    }
    return (m_closeAt > from) ? m_closeAt + 1 : 0;
}

int EscapeSkipScanner::LastIndexOf(char16_t in_unit) const
{
    for (int position = m_length - 1; position >= 0; --position)
    {
        if (in_unit == m_text[position])
        {
            return position;
        }
    }
    return -1;
}

}}
