/*
 * Tells whether a statement is DML, DDL or a script by reading the text directly, in step with the
 * patterns of VRegexUtils. The constructor finds where the statement proper starts, past comments,
 * white space and temporary function definitions, and the three tests begin there. Searches for
 * comment ends are remembered between calls, so even the const methods may change state, and
 * threads must not share a scanner without a lock. The text is not copied: the string passed in
 * has to outlive the scanner unchanged.
 */
#include "Source/Utils/VStatementKindScanner.h"

#include "Source/Utils/VRegexUtils.h"

#include <algorithm>
#include <limits>
#include <set>

namespace Orvex { namespace Vantu {

namespace {

// The code points of the patterns' \s (the White_Space property).
bool IsStatementWhitespace(char16_t in_unit)
{
    if (in_unit < 0x80)
    {
        return (0x20 == in_unit) || ((0x09 <= in_unit) && (in_unit <= 0x0D));
    }
    return (0x85 == in_unit) || (0xA0 == in_unit) || (0x1680 == in_unit) || ((0x2000 <= in_unit) && (in_unit <= 0x200A)) ||
           (0x2028 == in_unit) || (0x2029 == in_unit) || (0x202F == in_unit) || (0x205F == in_unit) ||
           (0x3000 == in_unit);
}

// The characters "." stops at outside dot-all mode.
bool IsStatementLineTerminator(char16_t in_unit)
{
    return ((0x0A <= in_unit) && (in_unit <= 0x0D)) || (0x85 == in_unit) || (0x2028 == in_unit) ||
           (0x2029 == in_unit);
}

// The full case folding of the code unit when it is ASCII only; null otherwise. A surrogate and
// every other code point fold to text with a non-ASCII character, which no keyword holds.
const char* StatementAsciiFolding(char16_t in_unit, char (&out_one)[2])
{
    if (in_unit < 0x80)
    {
        // The result points into the caller's buffer, so it is valid only until that buffer is
        // reused.
        out_one[0] = (('A' <= in_unit) && (in_unit <= 'Z')) ? static_cast<char>(in_unit - 'A' + 'a')
                                                              : static_cast<char>(in_unit);
        out_one[1] = '\0';
        return out_one;
    }
    // One code unit may stand for several letters, and a keyword may be met through such a unit:
    // U+212A folds to "k" and so can end ROLLBACK.
    switch (in_unit)
    {
        case 0x00DF: return "ss";
        case 0x017F: return "s";
        case 0x1E9E: return "ss";
        case 0x212A: return "k";
        case 0xFB00: return "ff";
        case 0xFB01: return "fi";
        case 0xFB02: return "fl";
        case 0xFB03: return "ffi";
        case 0xFB04: return "ffl";
        case 0xFB05: return "st";
        case 0xFB06: return "st";
        default: return nullptr;
    }
}

// The keywords that a builder of VRegexUtils lists, made once.
template <void (*BUILD)(std::vector<std::string>&)>
const std::vector<std::string>& KeywordsOf()
{
    // Filled on first use. The strings of VRegexUtils are constructed in another source file, and
    // a list filled during program start could read them too early.
    static const std::vector<std::string> s_words = [] {
        std::vector<std::string> words;
        BUILD(words);
        return words;
    }();
    return s_words;
}

// Every keyword a statement after a semicolon may start with.
const std::vector<std::string>& FollowingStatementKeywords()
{
    static const std::vector<std::string> s_words = [] {
        // The same set as in the second alternative of BuildScriptRegex.
        std::vector<std::string> words{ VRegexUtils::s_queryRegex_Select, VRegexUtils::s_queryRegex_With };
        VRegexUtils::BuildDdlElements(words);
        VRegexUtils::BuildDmlElements(words);
        VRegexUtils::BuildScriptElements(words);
        return words;
    }();
    return s_words;
}

} // namespace

// The largest value is no position in a text, so it can stand for "not found" and for "not
// searched yet".
const std::size_t VStatementKindScanner::NONE = std::numeric_limits<std::size_t>::max();

template <typename IS_AT>
std::size_t VStatementKindScanner::Find(Search& io_search, std::size_t in_from, IS_AT in_isAt) const
{
    // The remembered answer holds for every start between the earlier start and the hit, or for
    // any later start if there was no hit. After a search from 2 that found 10, a search from 5
    // returns 10 at once and one from 11 scans again. This keeps many unclosed comment openings
    // from each scanning the rest of the text. A Search must therefore always be used with the
    // same condition.
    if ((in_from < io_search.m_from) || ((NONE != io_search.m_at) && (in_from > io_search.m_at)))
    {
        io_search.m_from = in_from;
        io_search.m_at = NONE;
        for (std::size_t at = in_from; at < m_length; ++at)
        {
            if (in_isAt(at))
            {
                io_search.m_at = at;
                break;
            }
        }
    }
    return io_search.m_at;
}

VStatementKindScanner::VStatementKindScanner(const Support::orvex_wstring& in_text) :
    m_text(in_text.GetConstBuffer()),
    m_length(m_text ? static_cast<std::size_t>(in_text.GetLength()) : 0),
    m_blockClose{ NONE, NONE },
    m_lineTerminator{ NONE, NONE },
    m_lineBreak{ NONE, NONE },
    m_statementStart(SkipTemporaryFunctions(SkipCommentsAndWhitespace(0, false)))
{
}

bool VStatementKindScanner::IsDml() const
{
    // The kinds can overlap: "DELETE FROM t; SELECT 1" is both DML and a script, so the order in
    // which a caller asks matters.
    return StartsWithAny(m_statementStart, KeywordsOf<&VRegexUtils::BuildDmlElements>());
}

bool VStatementKindScanner::IsDdl() const
{
    // A temporary function definition without a semicolon is not skipped, so it counts as DDL
    // through its CREATE.
    return StartsWithAny(m_statementStart, KeywordsOf<&VRegexUtils::BuildDdlElements>());
}

bool VStatementKindScanner::IsScript() const
{
    if (StartsWithAny(m_statementStart, KeywordsOf<&VRegexUtils::BuildScriptElements>()))
    {
        return true;
    }
    // Or some semicolon at or after the statement's start, then comments and white space (read in
    // dot-all mode), then a keyword. The runs after the semicolons are followed together, position
    // by position: a run stands at the next position (here) or at the end of a comment it passed
    // (ahead); runs that meet go on as one, so that every position is read once.
    std::set<std::size_t> ahead;
    bool here = false;
    for (std::size_t pos = m_statementStart;; ++pos)
    {
        // With no run under way nothing before the next semicolon matters. In "SELECT 1; SELECT 2"
        // this jumps to 8, the run passes the space at 9 and finds the keyword at 10.
        if (!here && ahead.empty())
        {
            pos = FindSemicolon(pos);
            if (NONE == pos)
            {
                return false;
            }
        }
        // The set is sorted and holds no position before pos, so looking at its first entry is
        // enough.
        if (!ahead.empty() && (*ahead.begin() == pos))
        {
            ahead.erase(ahead.begin());
            here = true;
        }
        bool next = false;
        if (here)
        {
            const std::size_t end = ElementEnd(pos, true);
            // Neither white space nor a comment stands here, so the run ends, with a keyword or
            // without one.
            if (end == pos)
            {
                if (StartsWithAny(pos, FollowingStatementKeywords()))
                {
                    return true;
                }
            }
            else if (end == pos + 1)
            {
                next = true;
            }
            else
            {
                // A comment or a CR LF pair ends further on. The positions in between are still
                // visited for semicolons.
                ahead.insert(end);
            }
        }
        if (pos >= m_length)
        {
            return false;
        }
        // Any semicolon opens a run, even within a comment that another run passes over, because
        // the pattern's ".*?;" can stop there too.
        if (u';' == m_text[pos])
        {
            next = true;
        }
        here = next;
    }
}

// Returns the end of the one line break, white space character or comment at in_pos, or in_pos
// itself if there is none; callers take an unchanged position as the end of a run.
std::size_t VStatementKindScanner::ElementEnd(std::size_t in_pos, bool in_dotAll) const
{
    if (in_pos >= m_length)
    {
        return in_pos;
    }
    const char16_t unit = m_text[in_pos];
    // The zero stands in at the end of the text and matches none of the pairs below.
    const char16_t following = (in_pos + 1 < m_length) ? m_text[in_pos + 1] : u'\0';
    if ((u'\r' == unit) && (u'\n' == following))
    {
        return in_pos + 2;
    }
    if (IsStatementWhitespace(unit))
    {
        return in_pos + 1;
    }
    std::size_t end = NONE;
    if ((u'/' == unit) && (u'*' == following))
    {
        const std::size_t close = Find(m_blockClose, in_pos + 2, [this](std::size_t in_at) {
            return (u'*' == m_text[in_at]) && (in_at + 1 < m_length) && (u'/' == m_text[in_at + 1]);
        });
        end = (NONE == close) ? NONE : close + 2;
    }
    else if ((u'-' == unit) && (u'-' == following))
    {
        end = LineCommentEnd(in_pos + 2, in_dotAll);
    }
    else if (u'#' == unit)
    {
        end = LineCommentEnd(in_pos + 1, in_dotAll);
    }
    // An unclosed comment is no element, and the run stops in front of it.
    return (NONE == end) ? in_pos : end;
}

std::size_t VStatementKindScanner::SkipCommentsAndWhitespace(std::size_t in_pos, bool in_dotAll) const
{
    for (;;)
    {
        const std::size_t end = ElementEnd(in_pos, in_dotAll);
        if (end == in_pos)
        {
            return in_pos;
        }
        in_pos = end;
    }
}

std::size_t VStatementKindScanner::LineCommentEnd(std::size_t in_from, bool in_dotAll) const
{
    // Outside dot-all mode the comment's text holds no line terminator, and only a carriage
    // return or a line feed ends it.
    const std::size_t end = in_dotAll
        ? Find(m_lineBreak, in_from, [this](std::size_t in_at) {
              return (u'\r' == m_text[in_at]) || (u'\n' == m_text[in_at]);
          })
        : Find(m_lineTerminator, in_from, [this](std::size_t in_at) {
              return IsStatementLineTerminator(m_text[in_at]);
          });
    // A line comment that the text's end cuts off does not count as a comment, since the pattern
    // demands a line break.
    if (NONE == end)
    {
        return NONE;
    }
    if (u'\r' == m_text[end])
    {
        return ((end + 1 < m_length) && (u'\n' == m_text[end + 1])) ? end + 2 : end + 1;
    }
    // Outside dot-all mode the hit may be another terminator, such as U+2028; the pattern fails
    // there, so this is no comment.
    return (u'\n' == m_text[end]) ? end + 1 : NONE;
}

// The position moves only past a complete definition. Whatever fails on the way returns the start
// of the current attempt, so that its CREATE is still there for IsDdl.
std::size_t VStatementKindScanner::SkipTemporaryFunctions(std::size_t in_pos) const
{
    for (;;)
    {
        std::size_t pos = WordEnd(in_pos, VRegexUtils::s_queryRegex_Create);
        if (NONE == pos)
        {
            return in_pos;
        }
        pos = WordEnd(SkipCommentsAndWhitespace(pos, false), "TEMP");
        if (NONE == pos)
        {
            return in_pos;
        }
        // "TEMPORARY" first, then "TEMP" alone.
        std::size_t function = NONE;
        const std::size_t longer = WordEnd(pos, "ORARY");
        if (NONE != longer)
        {
            function = WordEnd(SkipCommentsAndWhitespace(longer, false), VRegexUtils::s_queryRegex_Func);
        }
        if (NONE == function)
        {
            function = WordEnd(SkipCommentsAndWhitespace(pos, false), VRegexUtils::s_queryRegex_Func);
        }
        if (NONE == function)
        {
            return in_pos;
        }
        // The first semicolon after FUNCTION ends the definition, wherever in the body it stands.
        const std::size_t semicolon = FindSemicolon(function);
        if (NONE == semicolon)
        {
            return in_pos;
        }
        // The definition's end is read in dot-all mode.
        in_pos = SkipCommentsAndWhitespace(semicolon + 1, true);
    }
}

// Returns the position behind the word, or NONE: CREATE at 0 of "create x" gives 6. Nothing is
// asked of the character that follows.
std::size_t VStatementKindScanner::WordEnd(std::size_t in_pos, const std::string& in_word) const
{
    // Each code unit's whole folding must match the word's next letters.
    std::size_t matched = 0;
    std::size_t pos = in_pos;
    while (matched < in_word.size())
    {
        if (pos >= m_length)
        {
            return NONE;
        }
        char one[2];
        const char* folded = StatementAsciiFolding(m_text[pos], one);
        if (!folded)
        {
            return NONE;
        }
        for (; '\0' != *folded; ++folded, ++matched)
        {
            // The folding has letters left over when the word is complete: "i" followed by U+FB00
            // folds to "iff" and does not match IF.
            if (matched >= in_word.size())
            {
                return NONE;
            }
            const char letter = in_word[matched];
            // The word is lowered as well, since the folded text is in lower case.
            if (*folded != ((('A' <= letter) && (letter <= 'Z')) ? static_cast<char>(letter - 'A' + 'a') : letter))
            {
                return NONE;
            }
        }
        ++pos;
    }
    return pos;
}

bool VStatementKindScanner::StartsWithAny(std::size_t in_pos, const std::vector<std::string>& in_words) const
{
    for (const std::string& word : in_words)
    {
        // A match is a matter of leading letters only, as in the patterns, which demand no word
        // end after a keyword.
        if (NONE != WordEnd(in_pos, word))
        {
            return true;
        }
    }
    return false;
}

std::size_t VStatementKindScanner::FindSemicolon(std::size_t in_from) const
{
    // Also covers an empty text, whose pointer may be null, before any pointer arithmetic.
    if (in_from >= m_length)
    {
        return NONE;
    }
    const char16_t* const end = m_text + m_length;
    const char16_t* const found = std::find(m_text + in_from, end, u';');
    return (end == found) ? NONE : static_cast<std::size_t>(found - m_text);
}

}}
