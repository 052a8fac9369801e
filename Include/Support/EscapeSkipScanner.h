// The run of statement text that the escape scanner copies unchanged: strings, quoted identifiers,
// comments and every character that begins no construct. A run ends at the first "$", ",", "{",
// "?", "}", "(" or ")" outside them, at a word-initial CONVERT( or LIKE in any letter case, or at the
// end of the text.
//
// The units, tried in this order at each character: a double-quoted string, a back-quoted
// identifier, an E-string (a word-initial E or e directly before a single-quoted string), a
// single-quoted string not directly after a word-initial E, a bracketed identifier, a line
// comment ("--" or "#" to the end of the line), a block comment ("/*" to the first "*/" after it),
// else one character. Inside double- and single-quoted strings a backslash takes the next character
// (not a line end) with it; inside an E-string it does so only where a quote still follows. An
// unterminated unit is none: its first character is an ordinary one. Word boundaries are those
// between word and other characters, combining marks and format characters left aside.
//
// Each character is looked at a bounded number of times over all the runs of one text: a search
// that found no end is remembered for the starts it also answers.
#ifndef ORVEX_SUPPORT_ESCAPESKIPSCANNER_H
#define ORVEX_SUPPORT_ESCAPESKIPSCANNER_H

namespace Orvex { namespace Support {

class EscapeSkipScanner
{
public:
    // Scans nothing until SetText.
    EscapeSkipScanner();

    // The text (UTF-16 code units) must stay alive and unchanged while it is set.
    void SetText(const char16_t* in_text, int in_length);
    void ClearText();

    // The end of the run that begins at in_start (in_start when none does, the length at the end).
    int SkipEnd(int in_start);

private:
    // A search for the end of a unit that found none: starts inside it find none either.
    struct Miss
    {
        int m_from = -1;
        int m_to = -1;
        bool Covers(int in_start) const { return (m_from < in_start) && (in_start < m_to); }
    };

    bool IsWordBoundary(int in_position) const;
    bool StartsConvert(int in_position) const;
    bool StartsLike(int in_position) const;
    // Each returns the end of its unit at in_position, or 0 when there is none there.
    int QuotedEnd(int in_position, char16_t in_quote, Miss& io_miss);
    int ClosedEnd(int in_position, char16_t in_closer, int& io_last);
    int EStringEnd(int in_position);
    // The end of a line comment whose text begins at in_from.
    int LineCommentEnd(int in_from) const;
    int BlockCommentEnd(int in_position);
    // The last index of the code unit in the text, or -1.
    int LastIndexOf(char16_t in_unit) const;

    const char16_t* m_text;
    int m_length;
    Miss m_doubleQuoted;
    Miss m_singleQuoted;
    // Last indexes of closing characters: -2 until looked up.
    int m_lastQuote;
    int m_lastBackQuote;
    int m_lastBracket;
    // The last search for a comment's "*/": from where, and the index of its "/" (-1 for none).
    int m_closeFrom;
    int m_closeAt;
};

}}

#endif
