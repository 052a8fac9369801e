// Every message key that the library raises has a text in the message file of its component, and
// the message files are consistent.
//
// The scanning rule, applied to every .h/.cpp/.c under Include/, Support/, DSI/, ODBC/,
// DriverSupport/ and Source/ with comments removed:
//   1. A raise site is a call of
//      - ORVEX_THROW, unless what it throws is a std:: type;
//      - a constructor of an exception class (a class of the scanned tree whose name ends in
//        "Exception");
//      - LocalizableDiagnostic, LocalizableDiagnosticBuilder or QEL_LOCALIZABLE_DIAG<n>;
//      - a raise helper of KEY_HELPERS below; such a helper names the argument that holds the key.
//   2. The key is the first string literal of the call (the helper's key argument) that is a single
//      word (letters, digits and '_' only), or the first key constant named in it, whichever comes
//      first. Key constants are the constexpr char arrays of a namespace whose name ends in
//      "MessageKey" (DSIMessageKeys.h). Calls without either are not raise sites, nor are calls
//      that take a SupportError (their key comes from the table, rule 4).
//   3. The component is the first of ODBC_ERROR, DSI_ERROR, SUPPORT_ERROR or DS_ERROR named in the
//      call; else 3 for the product exceptions (ProductException, NumberConversion...Exception,
//      StartupInitException); else the component of the file's layer (Support 3, DSI 2, ODBC 1,
//      DriverSupport 110, Source 100; Include/<layer>/ as its layer).
//   4. Every key of the support-error table (SupportErrorType.h) is a key of component 3.
//   5. The parameters a raise site passes are counted where the call shows them: a braced list,
//      a std::vector built in the call, a LocalizableStringVecBuilder chain, or a local vector of
//      the file counted by its push_back/emplace_back calls before the site; a call with none of
//      these passes none, and a vector that came in as a function argument is not counted. For
//      MakeResult (a conversion result) the state decides: CONV_NUMERIC_OUT_OF_RANGE posts the
//      column and the row, CONV_RETRIEVAL_ERROR is raised as a support error and shows no key.
//      Each counted site must pass exactly the Params of its text.
// Key constants also include the file-level `const orvex_wstring NAME("Key");` definitions.
// A new raise helper that takes the key as an argument goes into KEY_HELPERS. Keys that are whole
// sentences are outside the rule; the files carry them by hand.

#include "MessageTestSupport.h"

#include <expat.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

using namespace MessageTest;

namespace {

// The scans' own traits: their matcher is instantiated in this file alone, at its optimisation,
// not shared with the unoptimised copies that other test sources leave in the program.
struct ScanTraits : std::regex_traits<char>
{
};
using Regex = std::basic_regex<char, ScanTraits>;
using RegexIterator = std::regex_iterator<std::string::const_iterator, char, ScanTraits>;

struct KeyHelper
{
    const char* m_name;
    std::size_t m_keyArgument;  // zero-based
};

const KeyHelper KEY_HELPERS[] = {
    { "Raise", 0 },
    { "ThrowGeneralError", 0 },
    { "BINARYFILE_REPORT", 2 },
    { "RWCHECK_REPORT", 0 },
    { "PostError", 2 },
    { "PostWarning", 2 },
    { "MakeResult", 0 },
    { "ThrowForCurrent", 1 },
};

// Exception classes that name their key themselves: what their callers pass are details (class and
// function names, member names), never keys.
const char* const KEYED_BY_CLASS[] = {
    "VNotImplementedException",
    "MissingRequiredJsonFieldsException",
    "UnsupportedCredentialSourceException",
    "VTaskCancelledException",
    "KeyFileInvalidAccountTypeException",
    "VOperationTimedOutException",
    "VHighThroughputApiErrorException",
    "VAvroInvalidCVTypeException",
    "VHighThroughputResponseCacheInitException",
};

const std::pair<const char*, int> COMPONENT_CONSTANTS[] = {
    { "ODBC_ERROR", 1 },
    { "DSI_ERROR", 2 },
    { "SUPPORT_ERROR", 3 },
    { "DS_ERROR", 110 },
};

const std::pair<const char*, int> LAYERS[] = {
    { "Support", 3 },
    { "DSI", 2 },
    { "ODBC", 1 },
    { "DriverSupport", 110 },
    { "Source", 100 },
};

// The message file of each component.
const std::map<int, std::string> COMPONENT_FILES = {
    { 1, "ODBCMessages" },
    { 2, "ODBCMessages" },
    { 3, "ODBCMessages" },
    { 100, "OrvexCorvantaODBCMessages" },
    { 110, "DSMessages" },
};

struct RaisedKey
{
    std::string m_key;
    int m_componentId;
    std::string m_where;
    // The number of parameters the site passes; -1 when the scan cannot count them.
    int m_params = -1;
};

// The text with comments blanked out; literals stay as they are.
std::string StripComments(const std::string& in_source)
{
    std::string out;
    out.reserve(in_source.size());
    std::size_t i = 0;
    const std::size_t n = in_source.size();
    while (i < n)
    {
        const char c = in_source[i];
        if (('/' == c) && (i + 1 < n) && ('/' == in_source[i + 1]))
        {
            while ((i < n) && ('\n' != in_source[i]))
            {
                ++i;
            }
        }
        else if (('/' == c) && (i + 1 < n) && ('*' == in_source[i + 1]))
        {
            const std::size_t close = in_source.find("*/", i + 2);
            for (std::size_t j = i; j < std::min(n, close + 2); ++j)
            {
                out += ('\n' == in_source[j]) ? '\n' : ' ';
            }
            i = (std::string::npos == close) ? n : close + 2;
        }
        else if (('"' == c) || (('\'' == c) && !(i && std::isdigit(static_cast<unsigned char>(in_source[i - 1])))))
        {
            std::size_t j = i + 1;
            while ((j < n) && (c != in_source[j]))
            {
                j += ('\\' == in_source[j]) ? 2 : 1;
            }
            out.append(in_source, i, j + 1 - i);
            i = j + 1;
        }
        else
        {
            out += c;
            ++i;
        }
    }
    return out;
}

// Index just after the literal that starts at in_at (a quote).
std::size_t SkipLiteral(const std::string& in_text, std::size_t in_at)
{
    const char quote = in_text[in_at];
    std::size_t j = in_at + 1;
    while ((j < in_text.size()) && (quote != in_text[j]))
    {
        j += ('\\' == in_text[j]) ? 2 : 1;
    }
    return j + 1;
}

bool IsLiteralQuote(const std::string& in_text, std::size_t in_at)
{
    return ('"' == in_text[in_at]) ||
        (('\'' == in_text[in_at]) && !(in_at && std::isdigit(static_cast<unsigned char>(in_text[in_at - 1]))));
}

// The arguments of the call whose "(" is at in_open, split at its top-level commas.
std::vector<std::string> Arguments(const std::string& in_text, std::size_t in_open)
{
    std::vector<std::string> arguments(1);
    int depth = 0;
    for (std::size_t i = in_open; i < in_text.size();)
    {
        const char c = in_text[i];
        if (IsLiteralQuote(in_text, i))
        {
            const std::size_t end = SkipLiteral(in_text, i);
            arguments.back().append(in_text, i, end - i);
            i = end;
            continue;
        }
        if (('(' == c) || ('{' == c) || ('[' == c))
        {
            if (depth++ == 0)
            {
                ++i;
                continue;
            }
        }
        else if ((')' == c) || ('}' == c) || (']' == c))
        {
            if (--depth == 0)
            {
                return arguments;
            }
        }
        else if ((',' == c) && (1 == depth))
        {
            arguments.emplace_back();
            ++i;
            continue;
        }
        arguments.back() += c;
        ++i;
    }
    return arguments;
}

typedef std::map<std::string, std::string> KeyConstants;

// The key constants that the text declares (rule 2).
void CollectKeyConstants(const std::string& in_source, KeyConstants& io_constants)
{
    static const Regex open("namespace\\s+\\w*MessageKey\\s*\\{");
    static const Regex constant(
        "constexpr\\s+const\\s+char\\s+(\\w+)\\s*\\[\\s*\\]\\s*=\\s*((?:\"(?:[^\"\\\\]|\\\\.)*\"\\s*)+);");
    static const Regex piece("\"((?:[^\"\\\\]|\\\\.)*)\"");
    static const Regex wide(
        "\\bconst\\s+(?:Support::)?orvex_wstring\\s+(\\w+)\\s*\\(\\s*\"([A-Za-z][A-Za-z0-9_]*)\"\\s*\\)\\s*;");
    for (RegexIterator it(in_source.begin(), in_source.end(), wide), end; it != end; ++it)
    {
        io_constants[(*it)[1]] = (*it)[2];
    }
    for (RegexIterator it(in_source.begin(), in_source.end(), open), end; it != end; ++it)
    {
        std::size_t close = static_cast<std::size_t>(it->position(0) + it->length(0));
        for (int depth = 1; (close < in_source.size()) && depth; ++close)
        {
            depth += ('{' == in_source[close]) ? 1 : (('}' == in_source[close]) ? -1 : 0);
        }
        const std::string block = in_source.substr(static_cast<std::size_t>(it->position(0)),
            close - static_cast<std::size_t>(it->position(0)));
        for (RegexIterator c(block.begin(), block.end(), constant), cend; c != cend; ++c)
        {
            const std::string pieces = (*c)[2];
            std::string value;
            for (RegexIterator p(pieces.begin(), pieces.end(), piece), pend; p != pend; ++p)
            {
                value += (*p)[1];
            }
            io_constants[(*c)[1]] = value;
        }
    }
}

// The first single-word literal or key constant of the text, or "".
std::string FirstKey(const std::string& in_text, const KeyConstants& in_constants)
{
    static const Regex word("^[A-Za-z][A-Za-z0-9_]*$");
    for (std::size_t i = 0; i < in_text.size(); ++i)
    {
        const char c = in_text[i];
        if ('"' == c)
        {
            const std::size_t end = SkipLiteral(in_text, i);
            const std::string value = in_text.substr(i + 1, end - i - 2);
            if (std::regex_match(value, word))
            {
                return value;
            }
            i = end - 1;
        }
        else if (std::isalpha(static_cast<unsigned char>(c)) || ('_' == c))
        {
            std::size_t end = i;
            while ((end < in_text.size()) && (std::isalnum(static_cast<unsigned char>(in_text[end])) || ('_' == in_text[end])))
            {
                ++end;
            }
            const KeyConstants::const_iterator constant = in_constants.find(in_text.substr(i, end - i));
            if (in_constants.end() != constant)
            {
                return constant->second;
            }
            i = end - 1;
        }
    }
    return std::string();
}

// The names of the exception classes that the text declares.
void CollectExceptionClasses(const std::string& in_source, std::set<std::string>& io_classes)
{
    static const Regex declaration("\\bclass\\s+(\\w+Exception)\\b");
    for (RegexIterator it(in_source.begin(), in_source.end(), declaration), end; it != end; ++it)
    {
        io_classes.insert((*it)[1]);
    }
}

std::string Trimmed(const std::string& in_text)
{
    const std::size_t first = in_text.find_first_not_of(" \t\n\r");
    if (std::string::npos == first)
    {
        return std::string();
    }
    return in_text.substr(first, in_text.find_last_not_of(" \t\n\r") - first + 1);
}

// The number of top-level elements of the braced list that starts at in_open.
int CountBraced(const std::string& in_text, std::size_t in_open)
{
    const std::vector<std::string> elements = Arguments(in_text, in_open);
    if ((1 == elements.size()) && Trimmed(elements[0]).empty())
    {
        return 0;
    }
    return static_cast<int>(elements.size());
}

// Rule 5 for one argument: its parameter count, -1 when it is a vector the scan cannot count,
// -2 when it is not a parameter argument. in_before is the text of the file before the site.
int CountParameterArgument(const std::string& in_argument, const std::string& in_before)
{
    std::string argument = Trimmed(in_argument);
    static const Regex moved("^std::move\\s*\\(\\s*(\\w+)\\s*\\)$");
    std::smatch match;
    if (std::regex_match(argument, match, moved))
    {
        argument = match[1];
    }
    if (argument.empty())
    {
        return -2;
    }
    if ('{' == argument[0])
    {
        return CountBraced(argument, 0);
    }
    static const Regex sized("^\\(\\s*(\\d+)\\s*,");
    if (0 == argument.compare(0, 12, "std::vector<"))
    {
        const std::size_t close = argument.find('>');
        const std::string rest = Trimmed(argument.substr(close + 1));
        if (!rest.empty() && ('{' == rest[0]))
        {
            return CountBraced(rest, 0);
        }
        return std::regex_search(rest, match, sized) ? std::stoi(match[1]) : -1;
    }
    if (std::string::npos != argument.find("LocalizableStringVecBuilder"))
    {
        int count = 0;
        for (std::size_t at = argument.find(".AddParameter("); std::string::npos != at;
             at = argument.find(".AddParameter(", at + 1))
        {
            ++count;
        }
        return count;
    }
    static const Regex identifier("^[A-Za-z_][A-Za-z0-9_]*$");
    if (!std::regex_match(argument, identifier))
    {
        return -2;
    }
    const Regex declaration("std::vector<\\s*(?:(?:::)?Orvex::)?(?:Support::)?(?:orvex_wstring|LocalizableString)\\s*>"
                                 "\\s*(&?)\\s*\\b" + argument + "\\b\\s*([;({=,)])");
    std::size_t declared = std::string::npos;
    std::string reference;
    std::string follower;
    for (RegexIterator it(in_before.begin(), in_before.end(), declaration), end; it != end; ++it)
    {
        declared = static_cast<std::size_t>(it->position(0) + it->length(0));
        reference = (*it)[1];
        follower = (*it)[2];
    }
    if (std::string::npos == declared)
    {
        return -2;
    }
    if (!reference.empty() || ("," == follower) || (")" == follower))
    {
        return -1;
    }
    int count = 0;
    if ("(" == follower)
    {
        std::smatch size;
        const std::string rest = in_before.substr(declared - 1);
        if (std::regex_search(rest, size, sized) && (0 == size.position(0)))
        {
            count = std::stoi(size[1]);
        }
    }
    if (("{" == follower) || ("=" == follower))
    {
        const std::size_t brace = in_before.find('{', declared - 1);
        if (std::string::npos != brace)
        {
            count = CountBraced(in_before, brace);
        }
    }
    const std::string after = in_before.substr(declared);
    for (const char* adder : { ".push_back(", ".emplace_back(" })
    {
        const std::string call = argument + adder;
        for (std::size_t at = after.find(call); std::string::npos != at; at = after.find(call, at + 1))
        {
            if ((0 == at) || !(std::isalnum(static_cast<unsigned char>(after[at - 1])) || ('_' == after[at - 1])))
            {
                ++count;
            }
        }
    }
    return count;
}

// Rule 5 for a whole call: the parameters follow the key (or the support error) as the next
// argument. None, or a row or column there, is 0; an expression the scan cannot read is -1.
int CountParameters(const std::vector<std::string>& in_arguments, std::size_t in_keyArgument, const std::string& in_before)
{
    if (in_keyArgument + 1 >= in_arguments.size())
    {
        return 0;
    }
    std::string argument = Trimmed(in_arguments[in_keyArgument + 1]);
    while ((argument.size() > 1) && ('(' == argument[0]) && (')' == argument[argument.size() - 1]))
    {
        argument = Trimmed(argument.substr(1, argument.size() - 2));
    }
    static const Regex typedList("^[A-Za-z_][\\w:<>]*\\s*\\{");
    if (std::regex_search(argument, typedList) && (0 != argument.compare(0, 12, "std::vector<")))
    {
        return CountBraced(argument, argument.find('{'));
    }
    const int count = CountParameterArgument(argument, in_before);
    if (-2 != count)
    {
        return count;
    }
    static const Regex plain("^-?[0-9]+$|^[A-Za-z_][\\w:.>-]*$");
    return std::regex_match(argument, plain) ? 0 : -1;
}

// The index of the argument that holds the key directly, or npos when it sits in a nested call.
std::size_t KeyArgument(const std::vector<std::string>& in_arguments, const KeyConstants& in_constants)
{
    static const Regex direct("^(?:(?:Support::)?orvex_wstring\\s*\\(\\s*)?L?\"[A-Za-z][A-Za-z0-9_]*\"\\s*\\)?$");
    static const Regex constant("^(?:(?:Support::)?orvex_wstring\\s*\\(\\s*)?(?:\\w+::)*(\\w+)\\s*\\)?$");
    for (std::size_t i = 0; i < in_arguments.size(); ++i)
    {
        const std::string argument = Trimmed(in_arguments[i]);
        std::smatch match;
        if (std::regex_match(argument, direct) ||
            (std::regex_match(argument, match, constant) && in_constants.count(match[1])))
        {
            return i;
        }
        if (!FirstKey(argument, in_constants).empty())
        {
            return std::string::npos;
        }
    }
    return std::string::npos;
}

// The raise sites of one source text (rules 1 to 3).
std::vector<RaisedKey> ScanSource(
    const std::string& in_source,
    const std::set<std::string>& in_exceptionClasses,
    const KeyConstants& in_keyConstants,
    int in_layerComponent,
    const std::string& in_where,
    const std::map<std::string, std::string>& in_supportErrorKeys = {})
{
    static const Regex call("([A-Za-z_][A-Za-z0-9_]*)\\s*\\(");
    static const Regex product("\\b(ProductException|NumberConversion\\w*Exception|StartupInitException)\\b");
    const std::string text = StripComments(in_source);
    std::vector<RaisedKey> found_;
    std::set<std::pair<std::string, int>> seen;
    for (RegexIterator it(text.begin(), text.end(), call), end; it != end; ++it)
    {
        const std::string name = (*it)[1];
        const std::size_t open = static_cast<std::size_t>(it->position(0) + it->length(0) - 1);
        const std::vector<std::string> arguments = Arguments(text, open);
        std::string whole;
        for (const std::string& argument : arguments)
        {
            whole += argument + ",";
        }

        std::string key;
        const KeyHelper* helper = nullptr;
        for (const KeyHelper& candidate : KEY_HELPERS)
        {
            if (name == candidate.m_name)
            {
                helper = &candidate;
            }
        }
        const bool isConstructor = 0 != in_exceptionClasses.count(name);
        if (isConstructor &&
            std::any_of(std::begin(KEYED_BY_CLASS), std::end(KEYED_BY_CLASS),
                [&name](const char* in_class) { return name == in_class; }))
        {
            continue;
        }
        const std::size_t thrown = whole.find_first_not_of(" \t\n");
        const bool throwsStandardType = (std::string::npos != thrown) && (0 == whole.compare(thrown, 5, "std::"));
        if (helper)
        {
            if (helper->m_keyArgument < arguments.size())
            {
                key = FirstKey(arguments[helper->m_keyArgument], in_keyConstants);
            }
        }
        else if ((("ORVEX_THROW" == name) && !throwsStandardType) || isConstructor ||
            ("LocalizableDiagnostic" == name) || ("LocalizableDiagnosticBuilder" == name) ||
            (0 == name.find("QEL_LOCALIZABLE_DIAG")))
        {
            key = FirstKey(whole, in_keyConstants);
        }
        if ("ORVEX_THROW" == name)
        {
            // A thrown constructor call is a site of its own; count it there.
            static const Regex constructed("^\\s*(?:::)?(?:\\w+::)*(\\w+)\\s*\\(");
            std::smatch thrownClass;
            if (std::regex_search(whole, thrownClass, constructed) && in_exceptionClasses.count(thrownClass[1]))
            {
                continue;
            }
        }
        if (std::string::npos != whole.find("SupportError(") && !(isConstructor || helper))
        {
            continue;
        }
        if (std::string::npos != whole.find("SupportError("))
        {
            // Rule 4 gives the key; the site still shows what it passes (rule 5).
            static const Regex supportError("SupportError\\s*\\(\\s*(OV_ERR_\\w+)");
            std::smatch code;
            const std::map<std::string, std::string>::const_iterator found =
                std::regex_search(whole, code, supportError) ? in_supportErrorKeys.find(code[1]) : in_supportErrorKeys.end();
            if (in_supportErrorKeys.end() != found)
            {
                std::size_t errorArgument = 0;
                while ((errorArgument < arguments.size()) && (std::string::npos == arguments[errorArgument].find("SupportError(")))
                {
                    ++errorArgument;
                }
                const bool nested = (errorArgument < arguments.size()) &&
                    (0 != Trimmed(arguments[errorArgument]).compare(0, 13, "SupportError("));
                const int params = nested ? -1 : CountParameters(arguments, errorArgument, text.substr(0, open));
                if (seen.insert({ found->second + "#" + std::to_string(params), 3 }).second)
                {
                    const std::size_t line = 1 + static_cast<std::size_t>(std::count(text.begin(), text.begin() + open, '\n'));
                    found_.push_back(RaisedKey{ found->second, 3, in_where + ":" + std::to_string(line), params });
                }
            }
            continue;
        }
        if (key.empty())
        {
            continue;
        }
        int params = -1;
        if ("MakeResult" == name)
        {
            const std::string state = (arguments.size() > 1) ? Trimmed(arguments[1]) : std::string();
            if ("CONV_RETRIEVAL_ERROR" == state)
            {
                continue;
            }
            params = ("CONV_NUMERIC_OUT_OF_RANGE" == state) ? 2 : 0;
        }
        else if (0 == name.find("QEL_LOCALIZABLE_DIAG"))
        {
            params = std::atoi(name.c_str() + std::strlen("QEL_LOCALIZABLE_DIAG"));
        }
        else
        {
            const std::size_t keyArgument = helper ? helper->m_keyArgument : KeyArgument(arguments, in_keyConstants);
            if (std::string::npos != keyArgument)
            {
                params = CountParameters(arguments, keyArgument, text.substr(0, open));
                if ("LocalizableDiagnosticBuilder" == name)
                {
                    // The parameters are added to the built diagnostic after the call.
                    std::size_t close = open;
                    for (int depth = 0; close < text.size(); ++close)
                    {
                        depth += ('(' == text[close]) ? 1 : ((')' == text[close]) ? -1 : 0);
                        if (0 == depth)
                        {
                            break;
                        }
                    }
                    const std::size_t built = text.find(".Build(", close);
                    params = 0;
                    for (std::size_t at = text.find(".AddParameter(", close); (std::string::npos != at) && (at < built);
                         at = text.find(".AddParameter(", at + 1))
                    {
                        ++params;
                    }
                }
            }
        }
        static const Regex constants("\\b(ODBC_ERROR|DSI_ERROR|SUPPORT_ERROR|DS_ERROR)\\b");
        int component = 0;
        std::smatch match;
        if (std::regex_search(whole, match, constants))
        {
            for (const std::pair<const char*, int>& constant : COMPONENT_CONSTANTS)
            {
                if (match[1] == constant.first)
                {
                    component = constant.second;
                }
            }
        }
        if (!component)
        {
            component = std::regex_search(whole, product) || std::regex_search(name, product) ? 3 : in_layerComponent;
        }
        if (!seen.insert({ key + "#" + std::to_string(params), component }).second)
        {
            continue;
        }
        const std::size_t line = 1 + static_cast<std::size_t>(std::count(text.begin(), text.begin() + open, '\n'));
        found_.push_back(RaisedKey{ key, component, in_where + ":" + std::to_string(line), params });
    }
    return found_;
}

std::string ReadFile(const std::filesystem::path& in_path)
{
    std::ifstream in(in_path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

// The source files of the scanned layers, with the component of their layer.
std::vector<std::pair<std::filesystem::path, int>> SourceFiles()
{
    const std::filesystem::path root(ORVEX_SOURCE_DIR);
    std::vector<std::pair<std::filesystem::path, int>> files;
    for (const std::pair<const char*, int>& layer : LAYERS)
    {
        for (const std::filesystem::path& folder : { root / layer.first, root / "Include" / layer.first })
        {
            if (!std::filesystem::is_directory(folder))
            {
                continue;
            }
            for (const std::filesystem::directory_entry& entry : std::filesystem::recursive_directory_iterator(folder))
            {
                const std::string extension = entry.path().extension().string();
                if (!entry.is_regular_file() || ((".h" != extension) && (".cpp" != extension) && (".c" != extension)))
                {
                    continue;
                }
                files.emplace_back(entry.path(), layer.second);
            }
        }
    }
    return files;
}

// The key of every named support error code: OV_ERR_X -> the key of its row (rule 4).
std::map<std::string, std::string> SupportErrorKeys()
{
    const std::string table = ReadFile(std::filesystem::path(ORVEX_SOURCE_DIR) / "Include/Support/SupportErrorType.h");
    static const Regex row("X\\(\\s*(\\d+)\\s*,\\s*\\w+\\s*,\\s*\"(\\w+)\"\\s*\\)");
    static const Regex name("\\b(OV_ERR_\\w+)\\s*=\\s*(\\d+)\\s*,");
    std::map<std::string, std::string> byCode;
    for (RegexIterator it(table.begin(), table.end(), row), end; it != end; ++it)
    {
        byCode[(*it)[1]] = (*it)[2];
    }
    std::map<std::string, std::string> keys;
    for (RegexIterator it(table.begin(), table.end(), name), end; it != end; ++it)
    {
        const std::map<std::string, std::string>::const_iterator key = byCode.find((*it)[2]);
        if (byCode.end() != key)
        {
            keys[(*it)[1]] = key->second;
        }
    }
    return keys;
}

std::vector<RaisedKey> ScanTree()
{
    const std::filesystem::path root(ORVEX_SOURCE_DIR);
    const std::vector<std::pair<std::filesystem::path, int>> files = SourceFiles();
    std::set<std::string> classes;
    KeyConstants constants;
    for (const std::pair<std::filesystem::path, int>& file : files)
    {
        const std::string source = StripComments(ReadFile(file.first));
        CollectExceptionClasses(source, classes);
        CollectKeyConstants(source, constants);
    }
    const std::map<std::string, std::string> supportErrorKeys = SupportErrorKeys();
    std::vector<RaisedKey> found;
    for (const std::pair<std::filesystem::path, int>& file : files)
    {
        const std::vector<RaisedKey> keys = ScanSource(ReadFile(file.first), classes, constants, file.second,
            std::filesystem::relative(file.first, root).string(), supportErrorKeys);
        found.insert(found.end(), keys.begin(), keys.end());
    }
    // Rule 4.
    static const Regex row("X\\(\\s*(\\d+)\\s*,\\s*\\w+\\s*,\\s*\"(\\w+)\"\\s*\\)");
    const std::string table = ReadFile(root / "Include/Support/SupportErrorType.h");
    for (RegexIterator it(table.begin(), table.end(), row), end; it != end; ++it)
    {
        found.push_back(RaisedKey{ (*it)[2], 3, "SupportErrorType.h code " + std::string((*it)[1]) });
    }
    return found;
}

// One Error of a message file.
struct FileMessage
{
    std::string m_file;
    int m_componentId;
    std::string m_component;
    std::string m_key;
    int m_nativeErrorCode;
    int m_params;
    std::string m_text;
};

// Reads a message file of the project (which is well-formed) with expat.
class FileReader
{
public:
    explicit FileReader(const std::string& in_file) : m_file(in_file) {}

    std::vector<FileMessage> Read(const std::string& in_content)
    {
        XML_Parser parser = XML_ParserCreate(nullptr);
        XML_SetUserData(parser, this);
        XML_SetElementHandler(parser, &Start, &End);
        XML_SetCharacterDataHandler(parser, &Data);
        const bool parsed = XML_STATUS_OK == XML_Parse(parser, in_content.data(), static_cast<int>(in_content.size()), 1);
        EXPECT_TRUE(parsed) << m_file << ": " << XML_ErrorString(XML_GetErrorCode(parser)) << " at line "
                            << XML_GetCurrentLineNumber(parser);
        XML_ParserFree(parser);
        return m_messages;
    }

private:
    static const char* Attribute(const XML_Char** in_attributes, const char* in_name)
    {
        for (; in_attributes && in_attributes[0]; in_attributes += 2)
        {
            if (0 == std::strcmp(in_attributes[0], in_name))
            {
                return in_attributes[1];
            }
        }
        return nullptr;
    }

    static void XMLCALL Start(void* in_self, const XML_Char* in_name, const XML_Char** in_attributes)
    {
        FileReader& self = *static_cast<FileReader*>(in_self);
        if (0 == std::strcmp(in_name, "Package"))
        {
            self.m_packageId = std::atoi(Attribute(in_attributes, "ID"));
            self.m_component = Attribute(in_attributes, "DefaultComponent");
        }
        else if (0 == std::strcmp(in_name, "Error"))
        {
            const char* params = Attribute(in_attributes, "Params");
            const char* component = Attribute(in_attributes, "Component");
            self.m_messages.push_back(FileMessage{ self.m_file, self.m_packageId,
                component ? component : self.m_component, Attribute(in_attributes, "Key"),
                std::atoi(Attribute(in_attributes, "NativeErrorCode")), params ? std::atoi(params) : 0, "" });
            self.m_inError = true;
        }
    }

    static void XMLCALL End(void* in_self, const XML_Char*)
    {
        static_cast<FileReader*>(in_self)->m_inError = false;
    }

    static void XMLCALL Data(void* in_self, const XML_Char* in_data, int in_length)
    {
        FileReader& self = *static_cast<FileReader*>(in_self);
        if (self.m_inError)
        {
            self.m_messages.back().m_text.append(in_data, static_cast<std::size_t>(in_length));
        }
    }

    std::string m_file;
    int m_packageId = 0;
    std::string m_component;
    bool m_inError = false;
    std::vector<FileMessage> m_messages;
};

std::string MessagesFolder()
{
    return std::string(ORVEX_SOURCE_DIR) + "/Messages/";
}

std::vector<FileMessage> ReadProjectFiles()
{
    std::vector<FileMessage> messages;
    for (const std::string& file : std::set<std::string>{ "ODBCMessages", "OrvexCorvantaODBCMessages", "DSMessages" })
    {
        const std::vector<FileMessage> read = FileReader(file).Read(ReadFile(MessagesFolder() + "en-US/" + file + ".xml"));
        messages.insert(messages.end(), read.begin(), read.end());
    }
    return messages;
}

// The raised keys without a text in their component's file, one line each.
std::vector<std::string> MissingTexts(const std::vector<RaisedKey>& in_raised, const std::vector<FileMessage>& in_messages)
{
    std::set<std::pair<std::string, std::pair<int, std::string>>> present;
    for (const FileMessage& message : in_messages)
    {
        present.insert({ message.m_file, { message.m_componentId, message.m_key } });
    }
    std::vector<std::string> missing;
    std::set<std::pair<std::string, int>> reported;
    for (const RaisedKey& raised : in_raised)
    {
        const std::map<int, std::string>::const_iterator file = COMPONENT_FILES.find(raised.m_componentId);
        if (((COMPONENT_FILES.end() == file) || !present.count({ file->second, { raised.m_componentId, raised.m_key } })) &&
            reported.insert({ raised.m_key, raised.m_componentId }).second)
        {
            missing.push_back(raised.m_key + " (component " + std::to_string(raised.m_componentId) + ", " +
                raised.m_where + ")");
        }
    }
    return missing;
}

bool Raised(const std::vector<RaisedKey>& in_raised, const std::string& in_key, int in_componentId)
{
    for (const RaisedKey& raised : in_raised)
    {
        if ((raised.m_key == in_key) && (raised.m_componentId == in_componentId))
        {
            return true;
        }
    }
    return false;
}

} // namespace

TEST(MessageKeys, EveryRaisedKeyHasATextInItsComponentsFile)
{
    const std::vector<RaisedKey> raised = ScanTree();
    const std::vector<std::string> missing = MissingTexts(raised, ReadProjectFiles());
    std::string list;
    for (const std::string& line : missing)
    {
        list += "\n  " + line;
    }
    EXPECT_TRUE(missing.empty()) << "keys without a text:" << list;

    // The scan sees the forms in use: direct constructors, builders, helpers and the table.
    EXPECT_TRUE(Raised(raised, "CannotPostTaskToInactiveThreadPool", 3));
    EXPECT_TRUE(Raised(raised, "InvalidStrOrBuffLen", 1));
    EXPECT_TRUE(Raised(raised, "BinaryFileRWError", 3));
    EXPECT_TRUE(Raised(raised, "StrToNumConvFailedUnsigned", 3));
    EXPECT_TRUE(Raised(raised, "DuplicateComponentErr", 2));
    EXPECT_TRUE(Raised(raised, "DSIReqSettingNotFound", 2));
    EXPECT_TRUE(Raised(raised, "InvalidConnStr", 3));
    EXPECT_FALSE(Raised(raised, "ReOpen", 3));
}

TEST(MessageKeys, EveryRaiseSitePassesTheParametersItsTextExpects)
{
    const std::vector<RaisedKey> raised = ScanTree();
    std::map<std::pair<int, std::string>, int> declared;
    for (const FileMessage& message : ReadProjectFiles())
    {
        const std::map<int, std::string>::const_iterator file = COMPONENT_FILES.find(message.m_componentId);
        if ((COMPONENT_FILES.end() != file) && (file->second == message.m_file))
        {
            declared[{ message.m_componentId, message.m_key }] = message.m_params;
        }
    }
    std::string list;
    int counted = 0;
    for (const RaisedKey& site : raised)
    {
        const auto text = declared.find({ site.m_componentId, site.m_key });
        if ((site.m_params < 0) || (declared.end() == text))
        {
            continue;
        }
        ++counted;
        if (text->second != site.m_params)
        {
            list += "\n  " + site.m_key + " (component " + std::to_string(site.m_componentId) + ", " + site.m_where +
                "): passes " + std::to_string(site.m_params) + ", the text has " + std::to_string(text->second);
        }
    }
    EXPECT_TRUE(list.empty()) << "parameter slots differ from the raise sites:" << list;
    EXPECT_LT(100, counted);

    // The counted forms include the support-error table, conversion results and posted warnings.
    const auto passes = [&raised](const std::string& in_key, int in_component, int in_params) {
        return raised.end() != std::find_if(raised.begin(), raised.end(), [&](const RaisedKey& in_site) {
            return (in_site.m_key == in_key) && (in_site.m_componentId == in_component) && (in_site.m_params == in_params);
        });
    };
    EXPECT_TRUE(passes("InvalidArgument", 3, 2));
    EXPECT_FALSE(passes("InvalidArgument", 3, 0));
    EXPECT_TRUE(passes("NumericValOutOfRange", 3, 2));
    EXPECT_TRUE(passes("InvalidLeadingPrecision", 3, 0));
    EXPECT_TRUE(passes("InvalidFractionalPrecision", 3, 0));
    EXPECT_TRUE(passes("OptAttrValChangedWarn", 1, 0));
    EXPECT_TRUE(passes("InvalidDiagIdent", 1, 1));
}

TEST(MessageKeys, ScanCountsTheParametersOfASite)
{
    struct Case
    {
        const char* m_snippet;
        int m_params;
    };
    const Case cases[] = {
        { "void F() { ORVEX_THROW(ErrorException(DIAG_GENERAL_ERROR, ODBC_ERROR, orvex_wstring(\"K\"))); }", 0 },
        { "void F() { ORVEX_THROW(DSIException(orvex_wstring(\"K\"), { W(\"a\"), W(\"b\") })); }", 2 },
        { "void F() { ORVEX_THROW(DSIException(orvex_wstring(\"K\"), {})); }", 0 },
        { "void F() { std::vector<orvex_wstring> p; p.push_back(A); p.emplace_back(B);\n"
          "  ORVEX_THROW(DSIException(orvex_wstring(\"K\"), p)); }", 2 },
        { "void F() { std::vector<orvex_wstring> p{ A, B, C }; ORVEX_THROW(DSIException(orvex_wstring(\"K\"), std::move(p))); }", 3 },
        { "void F(const std::vector<orvex_wstring>& p) { ORVEX_THROW(DSIException(orvex_wstring(\"K\"), p)); }", -1 },
        { "void F() { ORVEX_THROW(DSIException(orvex_wstring(\"K\"), LocalizableStringVecBuilder(2).AddParameter(a).AddParameter(b).GetParameters())); }", 2 },
        { "void F() { Post.PostWarning(DIAG_OPT_VAL_CHANGED, ODBC_ERROR, orvex_wstring(\"K\"), -1, -1); }", 0 },
        { "const ConversionResult R = MakeResult(\"K\", CONV_NUMERIC_OUT_OF_RANGE);", 2 },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_snippet);
        const std::vector<RaisedKey> raised = ScanSource(c.m_snippet, { "DSIException", "ErrorException" }, {}, 2, "snippet");
        ASSERT_EQ(1u, raised.size());
        EXPECT_EQ("K", raised[0].m_key);
        EXPECT_EQ(c.m_params, raised[0].m_params);
    }
    const std::vector<RaisedKey> table = ScanSource(
        "void F() { ORVEX_THROW(InvalidArgumentException(SupportError(OV_ERR_INVALID_ARG))); }",
        { "InvalidArgumentException" }, {}, 2, "snippet", { { "OV_ERR_INVALID_ARG", "InvalidArgument" } });
    ASSERT_EQ(1u, table.size());
    EXPECT_EQ("InvalidArgument", table[0].m_key);
    EXPECT_EQ(3, table[0].m_componentId);
    EXPECT_EQ(0, table[0].m_params);
}

TEST(MessageKeys, ScanFindsANewKeyWithoutText)
{
    const std::vector<RaisedKey> raised = ScanSource(
        "// ORVEX_THROW(ProductException(L\"InComment\"));\n"
        "void F() { ORVEX_THROW(ProductException(L\"BrandNewKey\", { Narrow(\"Detail\") })); }\n"
        "void G() { BINARYFILE_REPORT(mode, \"Read\", \"OtherNewKey\", (Params{}), \"text\"); }\n"
        "void H() { throw ErrorException(DIAG_GENERAL_ERROR, ODBC_ERROR, orvex_wstring(\"GenErr\")); }\n"
        "void I() { TraceCurrentException(\"Helper\"); ORVEX_THROW(SupportException(SupportError(1), { L\"p\" })); }\n"
        "void J() { ORVEX_THROW(DSIException(orvex_wstring(DSIMessageKey::Sentence), { W(\"Param\") })); }\n",
        { "DSIException", "ErrorException", "ProductException", "SupportException" },
        { { "Sentence", "A sentence used as a key" } }, 2, "snippet");
    ASSERT_EQ(4u, raised.size());
    EXPECT_EQ("A sentence used as a key", raised[3].m_key);
    EXPECT_EQ(2, raised[3].m_componentId);
    EXPECT_EQ("BrandNewKey", raised[0].m_key);
    EXPECT_EQ(3, raised[0].m_componentId);
    EXPECT_EQ("OtherNewKey", raised[1].m_key);
    EXPECT_EQ(2, raised[1].m_componentId);
    EXPECT_EQ("snippet:3", raised[1].m_where);
    const std::vector<std::string> missing = MissingTexts(raised, ReadProjectFiles());
    const std::vector<std::string> expected{ "BrandNewKey (component 3, snippet:2)", "OtherNewKey (component 2, snippet:3)",
        "A sentence used as a key (component 2, snippet:6)" };
    EXPECT_EQ(expected, missing);
}

TEST(MessageKeys, FilesAreConsistentAndRenderAsWritten)
{
    const std::vector<FileMessage> messages = ReadProjectFiles();
    ASSERT_FALSE(messages.empty());
    const MessagesPath path(MessagesFolder());
    Source source;
    source->RegisterMessages("OrvexCorvantaODBCMessages", 100);
    source->RegisterMessages("DSMessages", 110);

    std::set<std::pair<int, std::string>> keys;
    std::set<int> codes;
    static const Regex placeholder("%(\\d+)%");
    for (const FileMessage& m : messages)
    {
        SCOPED_TRACE(m.m_file + ": " + m.m_key);
        EXPECT_TRUE(keys.insert({ m.m_componentId, m.m_key }).second) << "key twice";
        EXPECT_TRUE(codes.insert(m.m_nativeErrorCode).second) << "native code twice";
        // Native codes: the component id times 10000 plus a number of the component.
        EXPECT_EQ(m.m_componentId, m.m_nativeErrorCode / 10000);
        std::set<int> used;
        for (RegexIterator it(m.m_text.begin(), m.m_text.end(), placeholder), end; it != end; ++it)
        {
            used.insert(std::stoi((*it)[1]));
        }
        std::set<int> declared;
        for (int i = 1; i <= m.m_params; ++i)
        {
            declared.insert(i);
        }
        EXPECT_EQ(declared, used) << "placeholders differ from Params=" << m.m_params;

        const Rendered r = Load(*source, "en-US", m.m_key, m.m_componentId);
        EXPECT_EQ("[Orvex][" + m.m_component + "] (" + std::to_string(m.m_nativeErrorCode) + ") " + m.m_text, r.m_text);
        EXPECT_EQ(m.m_nativeErrorCode, r.m_nativeErrorCode);
    }
}
