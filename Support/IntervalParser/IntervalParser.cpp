/*
 * Parses an interval literal such as INTERVAL '5-2' YEAR TO MONTH, optionally in braces, into its
 * sign, value text, type and precisions. Parse copies the input into a member buffer, Scanner cuts
 * it into tokens, and Grammar reads them with one token of lookahead and writes straight into the
 * caller's IntervalData. The value text is not interpreted, only located. It is a view into the
 * parser's buffer, so it is valid only until the next Parse or the parser's destruction.
 */
#include "Support/IntervalParser/IntervalParser.h"

#include "Support/NumberConverter.h"

#include <cctype>
#include <cstring>
#include <limits>

namespace Orvex { namespace Support {

namespace {

enum Token
{
    T_END,
    T_INTERVAL,
    T_YEAR,
    T_MONTH,
    T_DAY,
    T_HOUR,
    T_MINUTE,
    T_SECOND,
    T_TO,
    T_VALUE,
    T_PRECISION,
    // Any other single character; the character is kept.
    T_CHAR
};

// Field codes of the qualifier.
const int FIELD_MONTH = 0;
const int FIELD_YEAR = 1;
const int FIELD_DAY = 3;
const int FIELD_HOUR = 4;
const int FIELD_MINUTE = 5;
const int FIELD_SECOND = 6;

struct Keyword
{
    const char* text;
    Token token;
};

// The words must be in upper case, because the scanner folds only the input before comparing.
const Keyword s_keywords[] = { { "INTERVAL", T_INTERVAL }, { "YEAR", T_YEAR }, { "MONTH", T_MONTH },
    { "DAY", T_DAY }, { "HOUR", T_HOUR }, { "MINUTE", T_MINUTE }, { "SECOND", T_SECOND }, { "TO", T_TO } };

// Longest-match scanner over the text.
class Scanner
{
public:
    Scanner(const char* in_text, std::size_t in_length) : m_text(in_text), m_length(in_length), m_position(0) {}

    // Skips blanks, then tries keywords, a quoted value and digits in turn, and falls back to a
    // single character. At the end of the text it keeps returning T_END, so reading on is
    // harmless.
    Token Next()
    {
        while ((m_position < m_length) &&
            ((' ' == m_text[m_position]) || ('\t' == m_text[m_position]) || ('\n' == m_text[m_position])))
        {
            ++m_position;
        }
        m_start = m_position;
        if (m_position >= m_length)
        {
            return T_END;
        }
        const char c = m_text[m_position];
        // Keywords in any case, with no regard to word boundaries.
        std::size_t bestLength = 0;
        Token best = T_CHAR;
        for (const Keyword& keyword : s_keywords)
        {
            const std::size_t length = std::strlen(keyword.text);
            if ((length > bestLength) && (m_position + length <= m_length))
            {
                bool match = true;
                for (std::size_t i = 0; i < length; ++i)
                {
                    // The cast matters: toupper is undefined for negative values, which a plain
                    // char above 0x7F can have.
                    if (std::toupper(static_cast<unsigned char>(m_text[m_position + i])) != keyword.text[i])
                    {
                        match = false;
                        break;
                    }
                }
                if (match)
                {
                    bestLength = length;
                    best = keyword.token;
                }
            }
        }
        if (0 != bestLength)
        {
            // Without word boundaries "DAYTO" gives DAY and then TO, while "SECONDS" gives SECOND
            // and a stray S, which the grammar then rejects.
            m_position += bestLength;
            return best;
        }
        if ('\'' == c)
        {
            // A quote, characters other than a quote or pairs of quotes, a quote; the longest.
            std::size_t end = 0;
            std::size_t i = m_position + 1;
            while (i < m_length)
            {
                if ('\'' != m_text[i])
                {
                    ++i;
                    continue;
                }
                // Remembers the longest closed value so far. For '1''2' the first candidate ends
                // at 3, the pair moves the scan on to 4, and the final quote sets the end to 6. If
                // that last quote is missing, the value falls back to the three characters '1'.
                end = i + 1;
                if ((i + 1 < m_length) && ('\'' == m_text[i + 1]))
                {
                    i += 2;
                    continue;
                }
                break;
            }
            // With no closing quote at all, end is still 0 and the quote comes out as an ordinary
            // character.
            if (0 != end)
            {
                m_position = end;
                return T_VALUE;
            }
        }
        if (('0' <= c) && (c <= '9'))
        {
            while ((m_position < m_length) && ('0' <= m_text[m_position]) && (m_text[m_position] <= '9'))
            {
                ++m_position;
            }
            // Only digits reach the conversion; a sign is a token of its own.
            m_number = NumberConverter::Int_And_Float_Impl<int>::ConvertStringToType(
                m_text + m_start, static_cast<std::uint32_t>(m_position - m_start), true);
            return T_PRECISION;
        }
        m_char = c;
        ++m_position;
        return T_CHAR;
    }

    // Start and Position bound the token returned last, quotes included, and change with the next
    // call to Next.
    std::size_t Start() const { return m_start; }
    std::size_t Position() const { return m_position; }
    std::int32_t Number() const { return m_number; }
    char Char() const { return m_char; }

private:
    const char* m_text;
    std::size_t m_length;
    std::size_t m_position;
    std::size_t m_start = 0;
    std::int32_t m_number = 0;
    char m_char = 0;
};

// Recursive descent over the literal's grammar, filling the result as the reductions would.
class Grammar
{
public:
    Grammar(const char* in_text, std::size_t in_length, IntervalData& out_data)
        : m_scanner(in_text, in_length), m_text(in_text), m_data(out_data)
    {
        // Loads the first token. From here on m_token is the first one not yet consumed, and each
        // rule that succeeds leaves it on the token after its own.
        Advance();
    }

    // Accepts an optional brace, INTERVAL, an optional sign, the quoted value and the qualifier.
    // Fields are written as they are read, so a failure midway leaves those already set.
    bool Literal()
    {
        const bool braced = IsChar('{');
        if (braced)
        {
            Advance();
        }
        if (T_INTERVAL != m_token)
        {
            return false;
        }
        Advance();
        m_data.m_isNegative = false;
        if (IsChar('+') || IsChar('-'))
        {
            // Must be read before Advance, which replaces the current character.
            m_data.m_isNegative = IsChar('-');
            Advance();
        }
        if (T_VALUE != m_token)
        {
            return false;
        }
        // The bounds are taken while the value is still the current token. With the quote at 9 and
        // the end at 14, '5-2' gives a view from 10 of length 3. Doubled quotes inside stay
        // doubled.
        const std::size_t start = m_scanner.Start();
        const std::size_t end = m_scanner.Position();
        m_data.m_valueString = orvex_thirdparty_tcb::span<const char>(m_text + start + 1, end - start - 2);
        Advance();
        if (!Qualifier())
        {
            return false;
        }
        if (braced)
        {
            if (!IsChar('}'))
            {
                return false;
            }
            Advance();
        }
        // Trailing text makes the literal invalid, including a closing brace that was never
        // opened.
        return T_END == m_token;
    }

private:
    void Advance() { m_token = m_scanner.Next(); }

    bool IsChar(char in_char) const { return (T_CHAR == m_token) && (in_char == m_scanner.Char()); }

    // SECOND gives -1 like any other token, because its precision has a form of its own and
    // Qualifier handles it separately. Callers must test for a negative result, as MONTH is 0.
    int NonSecondField() const
    {
        switch (m_token)
        {
        case T_YEAR:
            return FIELD_YEAR;
        case T_MONTH:
            return FIELD_MONTH;
        case T_DAY:
            return FIELD_DAY;
        case T_HOUR:
            return FIELD_HOUR;
        case T_MINUTE:
            return FIELD_MINUTE;
        default:
            return -1;
        }
    }

    // "(" PRECISION ")" when present; false on a malformed one.
    bool OptionalPrecision(bool& out_present, std::int32_t& out_value)
    {
        out_present = false;
        if (!IsChar('('))
        {
            // An absent precision is a success and leaves out_value untouched, so callers go by
            // out_present.
            return true;
        }
        Advance();
        if (T_PRECISION != m_token)
        {
            return false;
        }
        out_value = m_scanner.Number();
        Advance();
        if (!IsChar(')'))
        {
            return false;
        }
        Advance();
        out_present = true;
        return true;
    }

    // 40000, for example, is stored as 32767.
    static std::int16_t Fractional(std::int32_t in_value)
    {
        // Beyond the 16-bit field: kept out of range, never wrapped into a small precision.
        return static_cast<std::int16_t>((in_value > std::numeric_limits<std::int16_t>::max())
                ? std::numeric_limits<std::int16_t>::max()
                : in_value);
    }

    // Combinations outside this list, such as HOUR TO DAY or YEAR TO YEAR, give
    // INTERVAL_TYPE_NONE. Qualifier stores that and still succeeds, so Parse can return true with
    // this type.
    static IntervalType Pair(int in_start, int in_end)
    {
        if ((FIELD_YEAR == in_start) && (FIELD_MONTH == in_end))
        {
            return INTERVAL_YEAR_TO_MONTH;
        }
        if (FIELD_DAY == in_start)
        {
            return (FIELD_HOUR == in_end) ? INTERVAL_DAY_TO_HOUR
                : (FIELD_MINUTE == in_end) ? INTERVAL_DAY_TO_MINUTE
                : (FIELD_SECOND == in_end) ? INTERVAL_DAY_TO_SECOND : INTERVAL_TYPE_NONE;
        }
        if (FIELD_HOUR == in_start)
        {
            return (FIELD_MINUTE == in_end) ? INTERVAL_HOUR_TO_MINUTE
                : (FIELD_SECOND == in_end) ? INTERVAL_HOUR_TO_SECOND : INTERVAL_TYPE_NONE;
        }
        if ((FIELD_MINUTE == in_start) && (FIELD_SECOND == in_end))
        {
            return INTERVAL_MINUTE_TO_SECOND;
        }
        return INTERVAL_TYPE_NONE;
    }

    bool Qualifier()
    {
        // SECOND on its own may carry two numbers: SECOND(3,4) sets a leading precision of 3 and a
        // fractional one of 4. Plain SECOND keeps the defaults 2 and 6 with neither marked as set.
        if (T_SECOND == m_token)
        {
            Advance();
            m_data.m_leadingPrecision = 2;
            m_data.m_fractionalPrecision = 6;
            if (IsChar('('))
            {
                Advance();
                if (T_PRECISION != m_token)
                {
                    return false;
                }
                m_data.m_leadingPrecision = m_scanner.Number();
                m_data.m_isLeadingPrecisionSet = true;
                Advance();
                if (IsChar(','))
                {
                    Advance();
                    if (T_PRECISION != m_token)
                    {
                        return false;
                    }
                    m_data.m_fractionalPrecision = Fractional(m_scanner.Number());
                    m_data.m_isFractionalPrecisionSet = true;
                    Advance();
                }
                if (!IsChar(')'))
                {
                    return false;
                }
                Advance();
            }
            m_data.m_intervalType = INTERVAL_SECOND;
            return true;
        }
        const int start = NonSecondField();
        if (start < 0)
        {
            return false;
        }
        Advance();
        bool present = false;
        std::int32_t value = 0;
        if (!OptionalPrecision(present, value))
        {
            return false;
        }
        // Stored before the TO part is read, because present and value are reused for the
        // fractional precision. DAY(3) TO SECOND(4) ends up with 3 and 4.
        m_data.m_leadingPrecision = present ? value : 2;
        m_data.m_isLeadingPrecisionSet = present;
        m_data.m_fractionalPrecision = 0;
        m_data.m_isFractionalPrecisionSet = false;
        if (T_TO != m_token)
        {
            // The field code doubles as the interval type, so the FIELD constants must keep the
            // values of the matching IntervalType members.
            m_data.m_intervalType = static_cast<IntervalType>(start);
            return true;
        }
        Advance();
        int end = NonSecondField();
        // No precision is read after these end fields: in DAY TO HOUR(2) the parenthesis stays
        // unconsumed and Literal fails on it.
        if (end >= 0)
        {
            Advance();
        }
        else if (T_SECOND == m_token)
        {
            end = FIELD_SECOND;
            Advance();
            if (!OptionalPrecision(present, value))
            {
                return false;
            }
            m_data.m_fractionalPrecision = present ? Fractional(value) : 6;
            m_data.m_isFractionalPrecisionSet = present;
        }
        else
        {
            return false;
        }
        m_data.m_intervalType = Pair(start, end);
        return true;
    }

    Scanner m_scanner;
    const char* m_text;
    IntervalData& m_data;
    Token m_token = T_END;
};

}

IntervalParser::IntervalParser() = default;

IntervalParser::~IntervalParser() = default;

bool IntervalParser::Parse(orvex_thirdparty_tcb::span<const char> in_text, IntervalData& out_data)
{
    out_data = IntervalData();
    // Reusing the buffer invalidates the value view handed out by the previous call.
    m_scanBuff.clear();
    m_scanBuff.reserve(in_text.size() + 2);
    m_scanBuff.append(in_text.data(), in_text.size());
    m_scanBuff.append(2, '\0');
    // Gets the input's own size, so the scanner stops before the two zero bytes appended above.
    Grammar grammar(m_scanBuff.data(), in_text.size(), out_data);
    const bool parsed = grammar.Literal();
    if (!parsed)
    {
        // A failed parse gives out no view into the buffer, though other fields may keep what was
        // read before the failure.
        out_data.m_valueString = orvex_thirdparty_tcb::span<const char>();
    }
    return parsed;
}

}} // namespace Orvex::Support
