// Tells from the start of a statement whether it is DML, DDL or a script, with the answers the
// patterns of VRegexUtils give (matched case-insensitively from the start of the text), in time
// linear in the text: a hand-written reading of the same patterns, without backtracking.
#ifndef ORVEX_VANTU_UTILS_VSTATEMENTKINDSCANNER_H
#define ORVEX_VANTU_UTILS_VSTATEMENTKINDSCANNER_H

#include <cstddef>
#include <string>
#include <vector>

#include "Support/orvex_wstring.h"

namespace Orvex { namespace Vantu {

class VStatementKindScanner
{
public:
    // The text is read in place: it must stay alive and unchanged while the scanner is used.
    explicit VStatementKindScanner(const Support::orvex_wstring& in_text);

    bool IsDml() const;
    bool IsDdl() const;
    bool IsScript() const;

private:
    static const std::size_t NONE;

    // The end of the one line break, white-space character or complete comment at in_pos; in_pos
    // when none starts there. A run of white space is taken one character at a time. In dot-all
    // mode (the runs after a semicolon) the text of a "--" or "#" comment may hold any line
    // terminator but the carriage return and the line feed that end it.
    std::size_t ElementEnd(std::size_t in_pos, bool in_dotAll) const;
    // The end of the run of elements from in_pos (the patterns' possessive run).
    std::size_t SkipCommentsAndWhitespace(std::size_t in_pos, bool in_dotAll) const;
    // The end of the "--" or "#" comment whose text starts at in_from, or NONE.
    std::size_t LineCommentEnd(std::size_t in_from, bool in_dotAll) const;
    // The end of the temporary-function definitions from in_pos, a position no element starts at.
    std::size_t SkipTemporaryFunctions(std::size_t in_pos) const;

    // The end of in_word (upper-case ASCII) matched case-insensitively at in_pos, or NONE.
    std::size_t WordEnd(std::size_t in_pos, const std::string& in_word) const;
    bool StartsWithAny(std::size_t in_pos, const std::vector<std::string>& in_words) const;

    // A search forward whose last answer is kept: nothing it looks for lies in [m_from, m_at),
    // and m_at is NONE when nothing lies after m_from at all.
    struct Search
    {
        std::size_t m_from;
        std::size_t m_at;
    };
    // The first index at or after in_from where in_isAt holds, or NONE.
    template <typename IS_AT>
    std::size_t Find(Search& io_search, std::size_t in_from, IS_AT in_isAt) const;
    std::size_t FindSemicolon(std::size_t in_from) const;

    const char16_t* m_text;
    std::size_t m_length;
    // Of "*/", of any line terminator and of a carriage return or line feed.
    mutable Search m_blockClose;
    mutable Search m_lineTerminator;
    mutable Search m_lineBreak;
    // Where the statement's keyword must stand: after the leading comments and white space and
    // the temporary-function definitions.
    std::size_t m_statementStart;
};

}}

#endif
