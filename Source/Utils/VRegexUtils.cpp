/*
 * Assembles regular expression texts that classify a statement by its first keyword. Static
 * fragments hold the keywords, comments and white space; the element builders collect keywords
 * into lists, and the regex builders join those lists behind a common prefix. The same lists feed
 * VStatementKindScanner, so a changed list alters both ways of reading, while a changed pattern
 * structure has to be repeated there by hand.
 */
#include "Source/Utils/VRegexUtils.h"

namespace Orvex { namespace Vantu {

// The scanner compares the listed keywords letter by letter, so a keyword that goes into a list
// must be a plain word without regular expression syntax.
const std::string VRegexUtils::s_queryRegex_Alter("ALTER");
const std::string VRegexUtils::s_queryRegex_Begin("BEGIN");
const std::string VRegexUtils::s_queryRegex_Call("CALL");
const std::string VRegexUtils::s_queryRegex_Create("CREATE");
const std::string VRegexUtils::s_queryRegex_Commit("COMMIT");
const std::string VRegexUtils::s_queryRegex_Declare("DECLARE");
const std::string VRegexUtils::s_queryRegex_Delete("DELETE");
const std::string VRegexUtils::s_queryRegex_Drop("DROP");
const std::string VRegexUtils::s_queryRegex_ExecImmediate("EXECUTE");
const std::string VRegexUtils::s_queryRegex_Export("EXPORT");
const std::string VRegexUtils::s_queryRegex_Func("FUNCTION");
const std::string VRegexUtils::s_queryRegex_Grant("GRANT");
const std::string VRegexUtils::s_queryRegex_If("IF");
const std::string VRegexUtils::s_queryRegex_Insert("INSERT");
const std::string VRegexUtils::s_queryRegex_Loop("LOOP");
const std::string VRegexUtils::s_queryRegex_LoopBreak("BREAK");
const std::string VRegexUtils::s_queryRegex_LoopContinue("CONTINUE");
const std::string VRegexUtils::s_queryRegex_LoopIterate("ITERATE");
const std::string VRegexUtils::s_queryRegex_LoopLeave("LEAVE");
const std::string VRegexUtils::s_queryRegex_LoopWhile("WHILE");
const std::string VRegexUtils::s_queryRegex_Merge("MERGE");
const std::string VRegexUtils::s_queryRegex_Raise("RAISE");
const std::string VRegexUtils::s_queryRegex_Revoke("REVOKE");
const std::string VRegexUtils::s_queryRegex_Return("RETURN");
const std::string VRegexUtils::s_queryRegex_Rollback("ROLLBACK");
const std::string VRegexUtils::s_queryRegex_Select("SELECT");
const std::string VRegexUtils::s_queryRegex_Set("SET");
// A pattern rather than a word, and in none of the keyword lists; the scanner spells out "TEMP"
// and "ORARY" itself.
const std::string VRegexUtils::s_queryRegex_Temporary("TEMP(ORARY)?");
const std::string VRegexUtils::s_queryRegex_Truncate("TRUNCATE");
const std::string VRegexUtils::s_queryRegex_Update("UPDATE");
const std::string VRegexUtils::s_queryRegex_With("WITH");

// The line breaks are the characters themselves.
const std::string VRegexUtils::s_regexComment("((\\/\\*(?s).*?\\*\\/)|(--.*?(\r\n|\r|\n))|(#.*?(\r\n|\r|\n)))");
// This and the fragments after it are built in the order of their definitions. Each one uses only
// those above it; moved ahead of them, it would be joined from strings not yet constructed.
const std::string VRegexUtils::s_regexWhitespace("\\s+");
const std::string VRegexUtils::s_regexCommentOrWhitespace(
    "((\r\n|\r|\n)|" + VRegexUtils::s_regexWhitespace + "|" + VRegexUtils::s_regexComment + ")*+");
// The (?i) stands after the leading comments and makes the keywords that follow match in either
// case.
const std::string VRegexUtils::s_queryRegex_Prefix("^(" + VRegexUtils::s_regexCommentOrWhitespace + ")(?i)");
// The (?s) stays on to the end of the enclosing group, so "." also crosses line terminators in the
// line comments after the semicolon. The lazy ".*?" may move on to a later semicolon if no keyword
// follows the first.
const std::string VRegexUtils::s_queryRegex_ScriptPrefix("(?s).*?;" + VRegexUtils::s_regexCommentOrWhitespace);

// DELETE and MERGE give "(DELETE|MERGE)". The words are written unescaped.
void VRegexUtils::BuildOrBlock(std::stringstream& out_stream, const std::vector<std::string>& in_keywords)
{
    out_stream << "(";
    for (std::size_t i = 0; i < in_keywords.size(); ++i)
    {
        if (i)
        {
            out_stream << "|";
        }
        out_stream << in_keywords[i];
    }
    out_stream << ")";
}

// Appends without clearing, as do the two builders below, so several lists can be gathered in one
// vector. TRUNCATE counts as DML here.
void VRegexUtils::BuildDmlElements(std::vector<std::string>& io_keywords)
{
    io_keywords.push_back(s_queryRegex_Delete);
    io_keywords.push_back(s_queryRegex_Export);
    io_keywords.push_back(s_queryRegex_Insert);
    io_keywords.push_back(s_queryRegex_Merge);
    io_keywords.push_back(s_queryRegex_Update);
    io_keywords.push_back(s_queryRegex_Truncate);
}

// GRANT and REVOKE count as DDL.
void VRegexUtils::BuildDdlElements(std::vector<std::string>& io_keywords)
{
    io_keywords.push_back(s_queryRegex_Alter);
    io_keywords.push_back(s_queryRegex_Create);
    io_keywords.push_back(s_queryRegex_Drop);
    io_keywords.push_back(s_queryRegex_Grant);
    io_keywords.push_back(s_queryRegex_Revoke);
}

// SELECT and WITH are absent because they make a script only after a semicolon; BuildScriptRegex
// adds them there.
void VRegexUtils::BuildScriptElements(std::vector<std::string>& io_keywords)
{
    io_keywords.push_back(s_queryRegex_Begin);
    io_keywords.push_back(s_queryRegex_Call);
    io_keywords.push_back(s_queryRegex_Commit);
    io_keywords.push_back(s_queryRegex_Declare);
    io_keywords.push_back(s_queryRegex_ExecImmediate);
    io_keywords.push_back(s_queryRegex_If);
    io_keywords.push_back(s_queryRegex_Loop);
    io_keywords.push_back(s_queryRegex_LoopBreak);
    io_keywords.push_back(s_queryRegex_LoopContinue);
    io_keywords.push_back(s_queryRegex_LoopIterate);
    io_keywords.push_back(s_queryRegex_LoopLeave);
    io_keywords.push_back(s_queryRegex_LoopWhile);
    io_keywords.push_back(s_queryRegex_Raise);
    io_keywords.push_back(s_queryRegex_Return);
    io_keywords.push_back(s_queryRegex_Rollback);
    io_keywords.push_back(s_queryRegex_Set);
}

void VRegexUtils::BuildCreateTempFunctionPattern(std::stringstream& out_stream)
{
    // Each repetition takes one whole definition up to its first semicolon, so "CREATE TEMP
    // FUNCTION f() AS (1); DELETE ..." is judged by DELETE. Without a semicolon the group matches
    // zero times and the text is judged by CREATE. The possessive "*+" keeps a definition from
    // being given back to be matched as a CREATE statement.
    out_stream << s_queryRegex_Prefix << "("
               << "(" << s_regexCommentOrWhitespace << ")(?i)" << s_queryRegex_Create << s_regexCommentOrWhitespace
               << "(" << s_queryRegex_Temporary << ")" << s_regexCommentOrWhitespace << s_queryRegex_Func
               << "(?s).*?;" << s_regexCommentOrWhitespace << ")*+" << s_regexCommentOrWhitespace;
}

void VRegexUtils::BuildDmlRegex(std::stringstream& out_stream)
{
    std::vector<std::string> keywords;
    BuildDmlElements(keywords);
    // The prefix carries the "^" anchor, so it must be written before the keywords.
    BuildCreateTempFunctionPattern(out_stream);
    out_stream << "(";
    BuildOrBlock(out_stream, keywords);
    out_stream << ")" << s_regexCommentOrWhitespace;
}

void VRegexUtils::BuildDdlRegex(std::stringstream& out_stream)
{
    std::vector<std::string> keywords;
    BuildDdlElements(keywords);
    BuildCreateTempFunctionPattern(out_stream);
    out_stream << "(";
    BuildOrBlock(out_stream, keywords);
    out_stream << ")" << s_regexCommentOrWhitespace;
}

// Two alternatives: the statement starts with a script keyword, or any listed keyword, SELECT or
// WITH follows a semicolon. "SELECT 1; SELECT 2" matches the second; "SELECT 1;" matches neither,
// as nothing follows its semicolon.
void VRegexUtils::BuildScriptRegex(std::stringstream& out_stream)
{
    std::vector<std::string> script;
    std::vector<std::string> ddl;
    std::vector<std::string> dml;
    BuildScriptElements(script);
    BuildDdlElements(ddl);
    BuildDmlElements(dml);

    out_stream << "(";
    BuildCreateTempFunctionPattern(out_stream);
    BuildOrBlock(out_stream, script);
    out_stream << ")" << "|" << "(";
    // Written again because the anchor and the (?i) of the first alternative end with its group.
    BuildCreateTempFunctionPattern(out_stream);
    out_stream << s_queryRegex_ScriptPrefix << "(" << "(" << s_queryRegex_Select << "|" << s_queryRegex_With << ")"
               << "|";
    BuildOrBlock(out_stream, ddl);
    out_stream << "|";
    BuildOrBlock(out_stream, dml);
    out_stream << "|";
    BuildOrBlock(out_stream, script);
    out_stream << "))";
}

}}
