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

const char16_t STOPS_INIT[] = u"?{";
const char16_t STOPS_ARGS[] = u",)(}?{";
const char16_t STOPS_JUNK[] = u"}";
const char16_t STOPS_OJ[] = u"{}?";

const char* const STATE_NAMES[] = { "init", "args", "junk", "oj" };

const char* const TYPE_NAMES[] = { "UNKNOWN", "PARAM", "FUNC", "LIKEESCAPE", "DATE", "ESCAPE", "GUID",
    "INTERVAL", "TIME", "TIMESTAMP", "OUTERJOIN", "CALL", "RESULT", "FN" };

// One blank between a letter or digit that ends the output and the replacement.
void ApplySpaceRule(orvex_wstring& io_output)
{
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

ODBCEscaper::ODBCEscaper() :
    m_escapeStart(new SafeRegex(EscapeStartPrototype())),
    m_likeEscape(new SafeRegex(LikeEscapePrototype())),
    m_text(nullptr)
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

void ODBCEscaper::ForgetText()
{
    m_text = nullptr;
    m_skip.ClearText();
    m_escapeStart->ClearText();
    m_likeEscape->ClearText();
}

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
        m_escapeStart->SetText(in_text);
        m_likeEscape->SetText(in_text);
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

int ODBCEscaper::Apply(IReplacer& in_replacer, int in_start, int in_depth, orvex_wstring& io_output)
{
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

    State state = STATE_INIT;
    ESC_TYPE type = UNKNOWN;
    int parenDepth = 0;
    std::vector<orvex_wstring> arguments;
    orvex_wstring junk("");
    int escapeStart = in_start;
    int position = in_start;
    int round = 0;

    // The output of the current state; args and oj always hold at least one element.
    auto target = [&]() -> orvex_wstring& {
        switch (state)
        {
            case STATE_ARGS:
            case STATE_OJ:
                return arguments.back();
            case STATE_JUNK:
                return junk;
            default:
                return io_output;
        }
    };

    for (;;)
    {
        if (ORVEX_TRACE_ON(3))
        {
            ORVEX_TRACE(3, "-- state=%s start=%d depth=%d round=%d etype:%s result:[%s], args[%zu]:[%s]",
                STATE_NAMES[state], position, parenDepth, round, GetTypeName(type), io_output.GetAsUTF8().c_str(),
                arguments.size(), JoinForTrace(arguments).c_str());
        }
        ++round;

        const char16_t* stops = STOPS_INIT;
        int stopCount = 2;
        switch (state)
        {
            case STATE_ARGS:
                stops = STOPS_ARGS;
                stopCount = 6;
                break;
            case STATE_JUNK:
                stops = STOPS_JUNK;
                stopCount = 1;
                break;
            case STATE_OJ:
                stops = STOPS_OJ;
                stopCount = 3;
                break;
            default:
                break;
        }
        const int stop = Scan(position, stops, stopCount);
        target() += SubQuery(position, stop);

        if (stop >= length)
        {
            if (STATE_INIT != state)
            {
                // The open construct reaches the output exactly as written.
                io_output += SubQuery(escapeStart, length);
            }
            return length;
        }

        if (text.IsAlpha(stop))
        {
            if (STATE_INIT != state)
            {
                position = Apply(in_replacer, stop, in_depth + 1, target());
                continue;
            }
            const char16_t first = text.CodeUnitAt(stop);
            if (u'L' == first || u'l' == first)
            {
                if (m_likeEscape->LookingAt(stop))
                {
                    const int operandStart = m_likeEscape->GetGroupStart(2);
                    const int matchEnd = m_likeEscape->GetGroupEnd(0);
                    orvex_wstring pattern = m_likeEscape->GetGroup(2);
                    orvex_wstring escape = m_likeEscape->HasGroup(3) ? m_likeEscape->GetGroup(3)
                                                                     : m_likeEscape->GetGroup(4);
                    io_output += SubQuery(stop, operandStart);
                    arguments.clear();
                    const orvex_wstring marker("?");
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
                    position = matchEnd;
                    type = LIKEESCAPE;
                }
                else
                {
                    io_output += orvex_wstring("LIKE");
                    position = stop + 4;
                }
                if (in_depth > 0)
                {
                    return position;
                }
                continue;
            }
            // A CONVERT call: the name runs up to its "(".
            const int paren = text.Find(orvex_wstring("("), stop);
            int nameEnd = paren;
            while (nameEnd > stop && text.IsWhitespace(nameEnd - 1))
            {
                --nameEnd;
            }
            arguments.clear();
            arguments.push_back(SubQuery(stop, nameEnd));
            arguments.push_back(orvex_wstring(""));
            parenDepth = 1;
            type = FUNC;
            state = STATE_ARGS;
            escapeStart = stop;
            position = paren + 1;
            continue;
        }

        position = stop + 1;
        switch (text.CodeUnitAt(stop))
        {
            case u'(':
                ++parenDepth;
                target() += orvex_wstring("(");
                break;

            case u')':
                --parenDepth;
                if (parenDepth > 0)
                {
                    target() += orvex_wstring(")");
                    break;
                }
                if (FUNC == type)
                {
                    DoReplace(in_replacer, type, arguments, io_output);
                    parenDepth = 0;
                    if (in_depth > 0)
                    {
                        return position;
                    }
                    state = STATE_INIT;
                    type = UNKNOWN;
                }
                else
                {
                    state = STATE_JUNK;
                }
                break;

            case u',':
                if (1 == parenDepth)
                {
                    arguments.push_back(orvex_wstring(""));
                }
                else
                {
                    target() += orvex_wstring(",");
                }
                break;

            case u'?':
            {
                // The replacer sees the level's vector as it stands, but cannot disturb it.
                std::vector<orvex_wstring> copy(arguments);
                const orvex_wstring replacement = in_replacer(PARAM, copy);
                target() += replacement;
                break;
            }

            case u'{':
                if (STATE_INIT != state)
                {
                    position = Apply(in_replacer, stop, in_depth + 1, target());
                    break;
                }
                if (!m_escapeStart->LookingAt(position))
                {
                    ORVEX_TRACE(3, "find@pos=%d > unknown escape type: [%s]", stop,
                        SubQuery(stop, length).GetAsUTF8().c_str());
                    io_output += SubQuery(stop, length);
                    return length;
                }
                else
                {
                    const int matchEnd = m_escapeStart->GetGroupEnd(0);
                    const int keyword = m_escapeStart->GetGroupStart(1);
                    const char16_t k = text.CodeUnitAt(keyword);
                    const char16_t lower = (k >= u'A' && k <= u'Z') ? static_cast<char16_t>(k - u'A' + u'a') : k;
                    ESC_TYPE kind = UNKNOWN;
                    switch (lower)
                    {
                        case u'?': kind = RESULT; break;
                        case u'c': kind = CALL; break;
                        case u'd': kind = DATE; break;
                        case u'e': kind = ESCAPE; break;
                        case u'f': kind = FN; break;
                        case u'g': kind = GUID; break;
                        case u'i': kind = INTERVAL; break;
                        case u'o': kind = OUTERJOIN; break;
                        case u't':
                        {
                            const char16_t next = (keyword + 1 < length) ? text.CodeUnitAt(keyword + 1) : u' ';
                            kind = (u's' == next || u'S' == next) ? TIMESTAMP : TIME;
                            break;
                        }
                        default: break;
                    }
                    arguments.clear();
                    escapeStart = stop;
                    type = kind;
                    switch (kind)
                    {
                        case DATE:
                        case TIME:
                        case TIMESTAMP:
                        case GUID:
                        case INTERVAL:
                        case ESCAPE:
                            arguments.push_back(m_escapeStart->GetGroup(2));
                            ApplySpaceRule(io_output);
                            io_output += in_replacer(kind, arguments);
                            if (in_depth > 0)
                            {
                                return matchEnd;
                            }
                            arguments.clear();
                            type = UNKNOWN;
                            position = matchEnd;
                            break;

                        case OUTERJOIN:
                            arguments.push_back(orvex_wstring(""));
                            state = STATE_OJ;
                            position = matchEnd;
                            break;

                        case CALL:
                        case RESULT:
                        case FN:
                        {
                            arguments.push_back(m_escapeStart->GetGroup(3));
                            const int opener = m_escapeStart->GetGroupStart(4);
                            state = STATE_ARGS;
                            if (u'}' == text.CodeUnitAt(opener))
                            {
                                parenDepth = 0;
                                position = opener;
                            }
                            else
                            {
                                arguments.push_back(orvex_wstring(""));
                                parenDepth = 1;
                                position = matchEnd;
                            }
                            break;
                        }

                        default:
                            // The pattern admits no other keyword.
                            ORVEX_THROW_ASSERTION("escape keyword at %d", keyword);
                    }
                }
                break;

            case u'}':
                DoReplace(in_replacer, type, arguments, io_output);
                io_output += junk;
                junk = orvex_wstring("");
                parenDepth = 0;
                if (in_depth > 0)
                {
                    return position;
                }
                state = STATE_INIT;
                type = UNKNOWN;
                break;

            default:
                // Scan only stops at the state's own stop characters.
                ORVEX_THROW_ASSERTION("unexpected stop at %d", stop);
        }
    }
}

}}
