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

    // Where one nesting level stands: its state, the construct's kind, the parentheses open in it,
    // its arguments, the text dropped after them, where it began and where the scan goes on.
    struct Level
    {
        explicit Level(int in_start);

        // The output of the current state; args and oj always hold at least one element.
        orvex_wstring& Target(orvex_wstring& io_output);
        // Back to plain text after a construct.
        void Finish();

        State m_state = STATE_INIT;
        ESC_TYPE m_type = UNKNOWN;
        int m_parenDepth = 0;
        std::vector<orvex_wstring> m_arguments;
        orvex_wstring m_junk;
        int m_escapeStart;
        int m_position;
    };

    int Scan(int in_start, const char16_t* in_stops, int in_stopCount);
    orvex_wstring SubQuery(int in_start, int in_end) const;
    // Replaces the constructs from in_start on: to the end of the text, or, nested, to the end of
    // the construct at in_start. Returns where it stopped.
    int Apply(IReplacer& in_replacer, int in_start, int in_depth, orvex_wstring& io_output);

    // What a handler of Apply's loop returns to let the level go on; any other value is where the
    // level ends.
    static const int GO_ON = -1;

    // The handlers of Apply's loop.
    // A word the scan stopped at: a nested construct, a LIKE predicate or a CONVERT call.
    int OnWord(IReplacer& in_replacer, Level& io_level, int in_stop, int in_depth, orvex_wstring& io_output);
    // One of the state's stop characters: parentheses, commas, markers and braces.
    int OnStop(IReplacer& in_replacer, Level& io_level, int in_stop, int in_depth, orvex_wstring& io_output);
    // A "{": a literal replaced at once, or an outer join, call or function whose parts follow.
    int StartBraceEscape(IReplacer& in_replacer, Level& io_level, int in_stop, int in_depth, orvex_wstring& io_output);
    // LIKE with an ESCAPE clause replaced, or the word copied; where the scan goes on.
    int ReplaceLike(IReplacer& in_replacer, Level& io_level, int in_stop, orvex_wstring& io_output);
    // A CONVERT call's name taken; where its arguments begin.
    int StartConvert(Level& io_level, int in_stop);
    // The kind a brace escape's keyword names.
    ESC_TYPE KindOfKeyword(int in_keyword) const;
    void DoReplace(
        IReplacer& in_replacer,
        ESC_TYPE in_type,
        std::vector<orvex_wstring>& io_arguments,
        orvex_wstring& io_output);

    // Forgets the text and the patterns' hold on it.
    void ForgetText();

    // A process-wide compiled pattern's clone of this escaper's own, made when a statement first
    // needs it, and whether it holds the current text.
    class Pattern
    {
    public:
        explicit Pattern(const SafeRegex& (*in_prototype)());
        ~Pattern();
        Pattern(const Pattern&) = delete;
        Pattern& operator=(const Pattern&) = delete;

        // The clone, matching over in_text (the text of the current Apply).
        SafeRegex& On(const orvex_wstring& in_text);
        // Lets go of the text.
        void Forget();

    private:
        const SafeRegex& (*const m_prototype)();
        std::unique_ptr<SafeRegex> m_regex;
        bool m_holdsText;
    };

    EscapeSkipScanner m_skip;
    Pattern m_escapeStart;
    Pattern m_likeEscape;
    const orvex_wstring* m_text;
};

}}

#endif
