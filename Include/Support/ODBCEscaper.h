// Finds the ODBC constructs of one SQL statement text (brace escapes, a bare CONVERT call, a LIKE
// predicate with an ESCAPE clause, "?" markers), splits each into its parts and puts in its place
// the text a replacer returns. Strings, quoted identifiers and comments are copied unchanged.
#ifndef ORVEX_SUPPORT_ODBCESCAPER_H
#define ORVEX_SUPPORT_ODBCESCAPER_H

#include <memory>
#include <vector>

#include "Support/EscapeSkipScanner.h"
#include "Support/orvex_wstring.h"

namespace Orvex { namespace Support {

class SafeRegex;

class ODBCEscaper
{
public:
    // The kind of a construct (the value indexes the kind names of the trace lines).
    enum ESC_TYPE
    {
        UNKNOWN = 0,
        PARAM = 1,
        FUNC = 2,
        LIKEESCAPE = 3,
        DATE = 4,
        ESCAPE = 5,
        GUID = 6,
        INTERVAL = 7,
        TIME = 8,
        TIMESTAMP = 9,
        OUTERJOIN = 10,
        CALL = 11,
        RESULT = 12,
        FN = 13
    };

    // Turns one construct into its text in the target dialect. The vector is the scanner's: the
    // replacer may change it, the scanner empties it after the call.
    class IReplacer
    {
    public:
        virtual ~IReplacer();
        virtual orvex_wstring operator()(ESC_TYPE in_type, std::vector<orvex_wstring>& io_arguments) = 0;
    };

    // More constructs than this nested in one another (each one a level of recursion) are refused
    // with an ErrorException (HY000, support component, key "EscapeNestingTooDeep").
    static const int MAX_NESTING_DEPTH = 256;

    ODBCEscaper();
    ~ODBCEscaper();
    ODBCEscaper(const ODBCEscaper&) = delete;
    ODBCEscaper& operator=(const ODBCEscaper&) = delete;

    // The statement with every construct replaced. A null or empty text comes back unchanged
    // without a replacer call; an error of the replacer or of the patterns propagates.
    orvex_wstring Apply(IReplacer& in_replacer, const orvex_wstring& in_text);

    // The first position at or after in_start, outside strings, quoted identifiers and comments,
    // that holds one of in_stops, a word-initial CONVERT( or LIKE, or the end of the text.
    int Scan(const orvex_wstring& in_text, int in_start, const orvex_wstring& in_stops);

    // The name of a kind, as the trace prints it.
    static const char* GetTypeName(ESC_TYPE in_type);

private:
    enum State
    {
        STATE_INIT = 0,
        STATE_ARGS = 1,
        STATE_JUNK = 2,
        STATE_OJ = 3
    };

    int Scan(int in_start, const char16_t* in_stops, int in_stopCount);
    orvex_wstring SubQuery(int in_start, int in_end) const;
    int Apply(IReplacer& in_replacer, int in_start, int in_depth, orvex_wstring& io_output);
    void DoReplace(
        IReplacer& in_replacer,
        ESC_TYPE in_type,
        std::vector<orvex_wstring>& io_arguments,
        orvex_wstring& io_output);

    // Forgets the text and the patterns' hold on it.
    void ForgetText();

    EscapeSkipScanner m_skip;
    std::unique_ptr<SafeRegex> m_escapeStart;
    std::unique_ptr<SafeRegex> m_likeEscape;
    const orvex_wstring* m_text;
};

}}

#endif
