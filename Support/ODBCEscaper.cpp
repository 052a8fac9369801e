/*
 * Rewrites ODBC escapes in SQL text, such as {fn ...}, {d '...'} and LIKE with ESCAPE, by handing
 * each construct and its arguments to a caller's replacer. A public call borrows the text, moves a
 * state machine from one scan stop to the next, and lets go of the text whether it returns or
 * throws. Constructs nested in another run in a recursive Apply with their own Level, and their
 * result lands in whatever the outer level is collecting. The borrowed text is shared by all
 * levels, so one object can serve only one run at a time.
 */
#include "Support/ODBCEscaper.h"

#include <string>

#include "Support/ComponentId.h"
#include "Support/DiagState.h"
#include "Support/ErrorException.h"
#include "Support/NumberConverter.h"
#include "Support/OrvexAbort.h"
#include "Support/OrvexThrow.h"
#include "Support/SafeRegex.h"

namespace Orvex { namespace Support {

namespace {

// Case-insensitive (2), free-spacing (4) and multi-line (8).
const unsigned int PATTERN_FLAGS = 14;

// The part of a brace escape after its "{": group 1 the keyword and the rest of the form, group 2
// the literal, group 3 the procedure or function name, group 4 the "(" or "}" after the name.
const char* const ESCAPE_START_PATTERN =
    R"RX( \s* (  (?:    (?: d | escape | guid | interval | ts | t ) \s*     ( (?: - \s* )?      ' [^']* '      [-().,:/\s\w]*    )  ) \s* [}]| oj | (?: call | fn | [?] \s* = \s* call ) \s* ((?: [\w.]+ | " [^"]* " | ` [^`]* ` | \[ [^\]]* \]  ) (?:  \s* [.] \s* (?: [\w.]+ | " [^"]* " | ` [^`]* ` | \[ [^\]]* \]  ))* ) \s*   ( [(] |[}] )) \s* )RX";

// LIKE with an ESCAPE clause: group 2 the pattern operand, group 3 the escape operand of the plain
// form, group 4 that of the braced form.
const char* const LIKE_ESCAPE_PATTERN =
    R"RX((LIKE \s* ( (?: ' [^']* ' )+ | \? | (?: " [^"]* " )+ ) \s* (?: ESCAPE \b \s* ( (?: ' [^']* ' )+ | \? | (?: " [^"]* " )+ )| \{ \s* ESCAPE \b \s* ( (?: ' [^']* ' )+ | \? | (?: " [^"]* " )+ ) \s* \} )))RX";

// The characters each state's scan stops at, by state.
struct ScanStops
{
    const char16_t* m_units;
    int m_count;
};

// Indexed by state, in the same order as STATE_NAMES. Commas and parentheses matter only while
// arguments are collected: in an outer join they are plain text, and outside a construct a lone
// "}" is too.
const ScanStops SCAN_STOPS[] = { { u"?{", 2 }, { u",)(}?{", 6 }, { u"}", 1 }, { u"{}?", 3 } };

const char* const STATE_NAMES[] = { "init", "args", "junk", "oj" };

// Must follow the order of ESC_TYPE from UNKNOWN to FN, since GetTypeName uses the type as an
// index.
const char* const TYPE_NAMES[] = { "UNKNOWN", "PARAM", "FUNC", "LIKEESCAPE", "DATE", "ESCAPE", "GUID",
    "INTERVAL", "TIME", "TIMESTAMP", "OUTERJOIN", "CALL", "RESULT", "FN" };

// One blank between a letter or digit that ends the output and the replacement.
void ApplySpaceRule(orvex_wstring& io_output)
{
    // Without the blank, "SELECT{fn NOW()}" would fuse the keyword with the replacement. Output
    // that ends in "(" or a blank gets nothing added.
    if (!io_output.IsNull() && !io_output.IsEmpty() && io_output.IsAlphaNumeric(io_output.GetLength() - 1))
    {
        io_output += orvex_wstring(" ");
    }
}

std::string JoinForTrace(const std::vector<orvex_wstring>& in_arguments)
{
    std::string joined;
    for (std::size_t i = 0; i < in_arguments.size(); ++i)
    {
        // The trace formats supply the outer brackets, so the arguments a and b appear as [a] [b].
        if (i)
        {
            joined += "] [";
        }
        joined += in_arguments[i].GetAsUTF8();
    }
    return joined;
}

// The patterns are compiled once per process; each escaper works on clones of its own.
const SafeRegex& EscapeStartPrototype()
{
    // A function-local static is initialized at the first call, and since C++11 that
    // initialization is thread-safe.
    static const SafeRegex s_pattern(ESCAPE_START_PATTERN, PATTERN_FLAGS);
    return s_pattern;
}

const SafeRegex& LikeEscapePrototype()
{
    static const SafeRegex s_pattern(LIKE_ESCAPE_PATTERN, PATTERN_FLAGS);
    return s_pattern;
}

} // namespace

ODBCEscaper::IReplacer::~IReplacer()
{
}

// The prototype functions are passed, not their results, so constructing an escaper compiles no
// pattern.
ODBCEscaper::ODBCEscaper() :
    m_escapeStart(&EscapeStartPrototype), m_likeEscape(&LikeEscapePrototype), m_text(nullptr)
{
}

ODBCEscaper::~ODBCEscaper()
{
}

const char* ODBCEscaper::GetTypeName(ESC_TYPE in_type)
{
    if (in_type < UNKNOWN || in_type > FN)
    {
        return "?";
    }
    return TYPE_NAMES[in_type];
}

// Has to follow each use of a text. m_text points to the caller's string, which may be gone after
// the public call, and a pattern that still held the old text would ignore the next one.
void ODBCEscaper::ForgetText()
{
    m_text = nullptr;
    m_skip.ClearText();
    m_escapeStart.Forget();
    m_likeEscape.Forget();
}

ODBCEscaper::Pattern::Pattern(const SafeRegex& (*in_prototype)()) : m_prototype(in_prototype), m_holdsText(false)
{
}

ODBCEscaper::Pattern::~Pattern()
{
}

// in_text counts only while no text is held. Until Forget runs, later calls return the regex with
// the text of the first call, so a run must not switch texts.
SafeRegex& ODBCEscaper::Pattern::On(const orvex_wstring& in_text)
{
    // Compiled and cloned at the first construct that needs it: most statements have none.
    if (!m_regex)
    {
        m_regex.reset(new SafeRegex(m_prototype()));
    }
    if (!m_holdsText)
    {
        m_regex->SetText(in_text);
        m_holdsText = true;
    }
    return *m_regex;
}

void ODBCEscaper::Pattern::Forget()
{
    if (m_holdsText)
    {
        m_regex->ClearText();
        m_holdsText = false;
    }
}

// Starts at position 0 and depth 0. Null or empty input comes back unchanged without a call to the
// replacer, and when the replacer throws, the borrowed text is released before the exception moves
// on.
orvex_wstring ODBCEscaper::Apply(IReplacer& in_replacer, const orvex_wstring& in_text)
{
    if (in_text.IsNull() || in_text.IsEmpty())
    {
        return in_text;
    }
    if (ORVEX_TRACE_ON(3))
    {
        ORVEX_TRACE(3, "< [%s] bytes=%d", in_text.GetAsUTF8().c_str(), in_text.GetLengthInBytes());
        ORVEX_TDUMP(4, in_text.GetConstBuffer(), static_cast<unsigned int>(in_text.GetLengthInBytes()), "input");
    }
    orvex_wstring result;
    try
    {
        m_text = &in_text;
        m_skip.SetText(in_text.GetConstBuffer(), in_text.GetLength());
        const int end = Apply(in_replacer, 0, 0, result);
        ORVEX_TRACE(3, "> %d/%d [%s]", end, in_text.GetLength(), result.GetAsUTF8().c_str());
    }
    catch (...)
    {
        ForgetText();
        ORVEX_RETHROW;
    }
    ForgetText();
    return result;
}

// Runs the scanner alone, with the caller's own stop characters. The result is an index into the
// text, the text's length when nothing stops the scan, or 0 for null or empty text.
int ODBCEscaper::Scan(const orvex_wstring& in_text, int in_start, const orvex_wstring& in_stops)
{
    if (in_text.IsNull() || in_text.IsEmpty())
    {
        return 0;
    }
    int stop = 0;
    try
    {
        m_text = &in_text;
        m_skip.SetText(in_text.GetConstBuffer(), in_text.GetLength());
        stop = Scan(in_start, in_stops.GetConstBuffer(), in_stops.GetLength());
    }
    catch (...)
    {
        ForgetText();
        ORVEX_RETHROW;
    }
    ForgetText();
    return stop;
}

int ODBCEscaper::Scan(int in_start, const char16_t* in_stops, int in_stopCount)
{
    const orvex_wstring& text = *m_text;
    const int length = text.GetLength();
    int position = in_start;
    for (;;)
    {
        if (position >= length)
        {
            return length;
        }
        const int end = m_skip.SkipEnd(position);
        if (end >= length)
        {
            return length;
        }
        // A letter means that m_skip halted at a word OnWord has to handle, so it ends the scan
        // whatever in_stops contains.
        if (text.IsAlpha(end))
        {
            return end;
        }
        const char16_t unit = text.CodeUnitAt(end);
        for (int i = 0; i < in_stopCount; ++i)
        {
            if (in_stops[i] == unit)
            {
                return end;
            }
        }
        // One of the characters a run of text ends at, but no stop here: copied as text.
        position = end + 1;
    }
}

// in_end is exclusive: 3 and 7 give the four units 3 to 6, and equal bounds give an empty piece.
orvex_wstring ODBCEscaper::SubQuery(int in_start, int in_end) const
{
    return m_text->Substr(in_start, in_end - in_start);
}

void ODBCEscaper::DoReplace(
    IReplacer& in_replacer,
    ESC_TYPE in_type,
    std::vector<orvex_wstring>& io_arguments,
    orvex_wstring& io_output)
{
    // Index 0 holds the name and is left as it is. "F(a, b)" arrives as "F", "a" and " b", and the
    // trim turns the last into "b". The vector is emptied after the replacement, so the next
    // construct starts clean.
    for (std::size_t i = 1; i < io_arguments.size(); ++i)
    {
        io_arguments[i].LTrim();
    }
    if (ORVEX_TRACE_ON(3))
    {
        ORVEX_TRACE(3, "< %s result:[%s] args:[%s]", GetTypeName(in_type), io_output.GetAsUTF8().c_str(),
            JoinForTrace(io_arguments).c_str());
    }
    ApplySpaceRule(io_output);
    io_output += in_replacer(in_type, io_arguments);
    io_arguments.clear();
    if (ORVEX_TRACE_ON(3))
    {
        ORVEX_TRACE(3, "> [%s]", io_output.GetAsUTF8().c_str());
    }
}

ODBCEscaper::Level::Level(int in_start) : m_junk(""), m_escapeStart(in_start), m_position(in_start)
{
}

// Chooses where plain text and nested results go. The two argument states need a non-empty
// m_arguments, because back() on an empty vector is undefined; StartConvert and StartBraceEscape
// therefore push an entry before they switch state.
orvex_wstring& ODBCEscaper::Level::Target(orvex_wstring& io_output)
{
    switch (m_state)
    {
        case STATE_ARGS:
        case STATE_OJ:
            return m_arguments.back();
        case STATE_JUNK:
            return m_junk;
        default:
            return io_output;
    }
}

// m_arguments and m_junk are not reset here: DoReplace has already emptied the first, and the
// closing-brace case of OnStop the second.
void ODBCEscaper::Level::Finish()
{
    m_parenDepth = 0;
    m_state = STATE_INIT;
    m_type = UNKNOWN;
}

int ODBCEscaper::ReplaceLike(IReplacer& in_replacer, Level& io_level, int in_stop, orvex_wstring& io_output)
{
    SafeRegex& likeEscape = m_likeEscape.On(*m_text);
    // With no ESCAPE clause only the four letters of LIKE are consumed, and scanning resumes right
    // behind them. The keyword comes out in upper case whatever its spelling was.
    if (!likeEscape.LookingAt(in_stop))
    {
        io_output += orvex_wstring("LIKE");
        return in_stop + 4;
    }
    const int operandStart = likeEscape.GetGroupStart(2);
    const int matchEnd = likeEscape.GetGroupEnd(0);
    orvex_wstring pattern = likeEscape.GetGroup(2);
    orvex_wstring escape = likeEscape.HasGroup(3) ? likeEscape.GetGroup(3) : likeEscape.GetGroup(4);
    // For "LIKE 'a!%' ESCAPE '!'" this copies "LIKE " and leaves both literals, quotes included,
    // to the replacer. The word ESCAPE and any braces around it are not copied.
    io_output += SubQuery(in_stop, operandStart);
    std::vector<orvex_wstring>& arguments = io_level.m_arguments;
    arguments.clear();
    const orvex_wstring marker("?");
    // The pattern's marker is replaced before the escape's, so a replacer that counts markers
    // meets them in text order.
    if (pattern == marker)
    {
        pattern = in_replacer(PARAM, arguments);
    }
    if (escape == marker)
    {
        escape = in_replacer(PARAM, arguments);
    }
    arguments.clear();
    arguments.push_back(pattern);
    arguments.push_back(escape);
    DoReplace(in_replacer, LIKEESCAPE, arguments, io_output);
    io_level.m_type = LIKEESCAPE;
    return matchEnd;
}

// Opens a CONVERT call as a FUNC construct. For "CONVERT (a, b)" at 0 the parenthesis is at 8, the
// name's end moves back over the blank to 7, and scanning resumes at 9. The empty second entry is
// where the first operand is collected.
int ODBCEscaper::StartConvert(Level& io_level, int in_stop)
{
    const orvex_wstring& text = *m_text;
    const int paren = text.Find(orvex_wstring("("), in_stop);
    int nameEnd = paren;
    while (nameEnd > in_stop && text.IsWhitespace(nameEnd - 1))
    {
        --nameEnd;
    }
    io_level.m_arguments.clear();
    io_level.m_arguments.push_back(SubQuery(in_stop, nameEnd));
    io_level.m_arguments.push_back(orvex_wstring(""));
    io_level.m_parenDepth = 1;
    io_level.m_type = FUNC;
    io_level.m_state = STATE_ARGS;
    io_level.m_escapeStart = in_stop;
    return paren + 1;
}

// The first character is enough because the pattern has already admitted only known keywords. Just
// "t" and "ts" share one, so the next unit decides between them: in "t'12:00:00'" it is a quote,
// which gives TIME.
ODBCEscaper::ESC_TYPE ODBCEscaper::KindOfKeyword(int in_keyword) const
{
    const orvex_wstring& text = *m_text;
    const char16_t k = text.CodeUnitAt(in_keyword);
    const char16_t lower = (k >= u'A' && k <= u'Z') ? static_cast<char16_t>(k - u'A' + u'a') : k;
    switch (lower)
    {
        case u'?': return RESULT;
        case u'c': return CALL;
        case u'd': return DATE;
        case u'e': return ESCAPE;
        case u'f': return FN;
        case u'g': return GUID;
        case u'i': return INTERVAL;
        case u'o': return OUTERJOIN;
        case u't':
        {
            const char16_t next = (in_keyword + 1 < text.GetLength()) ? text.CodeUnitAt(in_keyword + 1) : u' ';
            return (u's' == next || u'S' == next) ? TIMESTAMP : TIME;
        }
        default: return UNKNOWN;
    }
}

int ODBCEscaper::StartBraceEscape(
    IReplacer& in_replacer, Level& io_level, int in_stop, int in_depth, orvex_wstring& io_output)
{
    const orvex_wstring& text = *m_text;
    SafeRegex& escapeStart = m_escapeStart.On(text);
    // OnStop has already moved m_position past the "{". Without a match everything from the brace
    // on is copied and counted as consumed, so later escapes stay untouched as well. In a nested
    // run the outer construct then reaches the end of the text still open and is copied raw.
    if (!escapeStart.LookingAt(io_level.m_position))
    {
        ORVEX_TRACE(3, "find@pos=%d > unknown escape type: [%s]", in_stop,
            SubQuery(in_stop, text.GetLength()).GetAsUTF8().c_str());
        io_output += SubQuery(in_stop, text.GetLength());
        return text.GetLength();
    }
    const int matchEnd = escapeStart.GetGroupEnd(0);
    const int keyword = escapeStart.GetGroupStart(1);
    const ESC_TYPE kind = KindOfKeyword(keyword);
    std::vector<orvex_wstring>& arguments = io_level.m_arguments;
    arguments.clear();
    // Kept so that Apply can copy the construct from its "{" if the text ends before it is closed.
    io_level.m_escapeStart = in_stop;
    io_level.m_type = kind;
    switch (kind)
    {
        case DATE:
        case TIME:
        case TIMESTAMP:
        case GUID:
        case INTERVAL:
        case ESCAPE:
            // A literal: replaced at once.
            arguments.push_back(escapeStart.GetGroup(2));
            ApplySpaceRule(io_output);
            io_output += in_replacer(kind, arguments);
            // The match included the closing brace, so the construct is complete. A nested run
            // ends here, while the outermost one goes on in STATE_INIT, which it never left.
            if (in_depth > 0)
            {
                return matchEnd;
            }
            arguments.clear();
            io_level.m_type = UNKNOWN;
            io_level.m_position = matchEnd;
            return GO_ON;

        case OUTERJOIN:
            // The join's whole body is collected in this single argument, since commas do not stop
            // the scan in STATE_OJ.
            arguments.push_back(orvex_wstring(""));
            io_level.m_state = STATE_OJ;
            io_level.m_position = matchEnd;
            return GO_ON;

        case CALL:
        case RESULT:
        case FN:
        {
            // A name, then its arguments up to the closing brace.
            arguments.push_back(escapeStart.GetGroup(3));
            // "{call p}" leaves one argument and resumes on the "}" itself, so that OnStop
            // completes it. "{call p()}" leaves two, "p" and an empty string, which lets the
            // replacer tell the forms apart.
            const int opener = escapeStart.GetGroupStart(4);
            io_level.m_state = STATE_ARGS;
            if (u'}' == text.CodeUnitAt(opener))
            {
                io_level.m_parenDepth = 0;
                io_level.m_position = opener;
            }
            else
            {
                arguments.push_back(orvex_wstring(""));
                io_level.m_parenDepth = 1;
                io_level.m_position = matchEnd;
            }
            return GO_ON;
        }

        default:
            // The pattern admits no other keyword.
            ORVEX_THROW_ASSERTION("escape keyword at %d", keyword);
    }
}

int ODBCEscaper::OnWord(IReplacer& in_replacer, Level& io_level, int in_stop, int in_depth, orvex_wstring& io_output)
{
    if (STATE_INIT != io_level.m_state)
    {
        // The nested run starts on the word itself, handles that one construct and returns the
        // position behind it. The reference it writes through may point into this level's
        // m_arguments; it stays valid because the nested run changes only its own Level's vector.
        io_level.m_position = Apply(in_replacer, in_stop, in_depth + 1, io_level.Target(io_output));
        return GO_ON;
    }
    const char16_t first = m_text->CodeUnitAt(in_stop);
    if (u'L' == first || u'l' == first)
    {
        io_level.m_position = ReplaceLike(in_replacer, io_level, in_stop, io_output);
        return (in_depth > 0) ? io_level.m_position : GO_ON;
    }
    // A CONVERT call: the name runs up to its "(".
    io_level.m_position = StartConvert(io_level, in_stop);
    return GO_ON;
}

int ODBCEscaper::OnStop(IReplacer& in_replacer, Level& io_level, int in_stop, int in_depth, orvex_wstring& io_output)
{
    io_level.m_position = in_stop + 1;
    switch (m_text->CodeUnitAt(in_stop))
    {
        case u'(':
            ++io_level.m_parenDepth;
            io_level.Target(io_output) += orvex_wstring("(");
            return GO_ON;

        case u')':
            --io_level.m_parenDepth;
            if (io_level.m_parenDepth > 0)
            {
                io_level.Target(io_output) += orvex_wstring(")");
                return GO_ON;
            }
            // A CONVERT call is complete at its own parenthesis, but a brace escape has to wait
            // for its "}" before it is replaced.
            if (FUNC != io_level.m_type)
            {
                // The rest up to the closing brace is dropped.
                io_level.m_state = STATE_JUNK;
                return GO_ON;
            }
            DoReplace(in_replacer, io_level.m_type, io_level.m_arguments, io_output);
            if (in_depth > 0)
            {
                return io_level.m_position;
            }
            io_level.Finish();
            return GO_ON;

        case u',':
            // Only commas at depth 1 separate arguments. In "F((a,b),c)" the first comma is met at
            // depth 2 and stays text, the second at depth 1 and opens a new entry, which gives
            // "F", "(a,b)" and "c".
            if (1 == io_level.m_parenDepth)
            {
                io_level.m_arguments.push_back(orvex_wstring(""));
            }
            else
            {
                io_level.Target(io_output) += orvex_wstring(",");
            }
            return GO_ON;

        case u'?':
        {
            // The replacer sees the level's vector as it stands, but cannot disturb it.
            std::vector<orvex_wstring> copy(io_level.m_arguments);
            const orvex_wstring replacement = in_replacer(PARAM, copy);
            io_level.Target(io_output) += replacement;
            return GO_ON;
        }

        case u'{':
            if (STATE_INIT != io_level.m_state)
            {
                io_level.m_position = Apply(in_replacer, in_stop, in_depth + 1, io_level.Target(io_output));
                return GO_ON;
            }
            return StartBraceEscape(in_replacer, io_level, in_stop, in_depth, io_output);

        case u'}':
            DoReplace(in_replacer, io_level.m_type, io_level.m_arguments, io_output);
            // Text collected between the closing parenthesis and the brace follows the
            // replacement: for "{fn F(a) x}" that is " x".
            io_output += io_level.m_junk;
            io_level.m_junk = orvex_wstring("");
            if (in_depth > 0)
            {
                io_level.m_parenDepth = 0;
                return io_level.m_position;
            }
            io_level.Finish();
            return GO_ON;

        default:
            // Scan only stops at the state's own stop characters.
            ORVEX_THROW_ASSERTION("unexpected stop at %d", in_stop);
    }
}

// Runs one level and returns the position behind what it consumed. The outermost call works
// through the text to its end, while a nested one returns after a single construct.
int ODBCEscaper::Apply(IReplacer& in_replacer, int in_start, int in_depth, orvex_wstring& io_output)
{
    // Each nested construct costs a recursive call, so this limit bounds the stack use. Depths 0
    // to MAX_NESTING_DEPTH - 1 are accepted.
    if (in_depth >= MAX_NESTING_DEPTH)
    {
        std::vector<orvex_wstring> parameters;
        parameters.push_back(NumberConverter::ConvertIntNativeToWString(MAX_NESTING_DEPTH));
        ORVEX_THROW(ErrorException(DIAG_GENERAL_ERROR, SUPPORT_ERROR, "EscapeNestingTooDeep", parameters));
    }
    if (ORVEX_TRACE_ON(3))
    {
        ORVEX_TRACE(3, "< start=%d depth=%d sofar=[%s]", in_start, in_depth, io_output.GetAsUTF8().c_str());
    }
    const orvex_wstring& text = *m_text;
    const int length = text.GetLength();
    Level level(in_start);
    for (int round = 0;; ++round)
    {
        if (ORVEX_TRACE_ON(3))
        {
            ORVEX_TRACE(3, "-- state=%s start=%d depth=%d round=%d etype:%s result:[%s], args[%zu]:[%s]",
                STATE_NAMES[level.m_state], level.m_position, level.m_parenDepth, round, GetTypeName(level.m_type),
                io_output.GetAsUTF8().c_str(), level.m_arguments.size(), JoinForTrace(level.m_arguments).c_str());
        }
        const ScanStops& stops = SCAN_STOPS[level.m_state];
        const int stop = Scan(level.m_position, stops.m_units, stops.m_count);
        // Stored before the handler runs, because the handler may change the state and with it the
        // target of this text.
        level.Target(io_output) += SubQuery(level.m_position, stop);
        if (stop >= length)
        {
            // What was collected in the level is abandoned: "x {fn F(a" yields "x " followed by
            // "{fn F(a".
            if (STATE_INIT != level.m_state)
            {
                // The open construct reaches the output exactly as written.
                io_output += SubQuery(level.m_escapeStart, length);
            }
            return length;
        }
        const int end = text.IsAlpha(stop) ? OnWord(in_replacer, level, stop, in_depth, io_output)
                                           : OnStop(in_replacer, level, stop, in_depth, io_output);
        if (GO_ON != end)
        {
            return end;
        }
    }
}

}}
