// The texts of the regular expressions that tell, from the start of a statement, whether it is
// DML, DDL or a script. Each builder writes its pattern to the caller's stream. The executors
// classify with VStatementKindScanner, which reads a text as these patterns do and changes with them.
#ifndef ORVEX_VANTU_UTILS_VREGEXUTILS_H
#define ORVEX_VANTU_UTILS_VREGEXUTILS_H

#include <sstream>
#include <string>
#include <vector>

namespace Orvex { namespace Vantu {

class VRegexUtils
{
public:
    static void BuildDmlRegex(std::stringstream& out_stream);
    static void BuildDdlRegex(std::stringstream& out_stream);
    static void BuildScriptRegex(std::stringstream& out_stream);
    // The anchored start common to the three: leading comments and white space, then any number
    // of temporary-function definitions.
    static void BuildCreateTempFunctionPattern(std::stringstream& out_stream);
    // "(" + the keywords joined with "|" + ")"; the list must not be empty.
    static void BuildOrBlock(std::stringstream& out_stream, const std::vector<std::string>& in_keywords);

    static void BuildDmlElements(std::vector<std::string>& io_keywords);
    static void BuildDdlElements(std::vector<std::string>& io_keywords);
    static void BuildScriptElements(std::vector<std::string>& io_keywords);

    static const std::string s_queryRegex_Alter;
    static const std::string s_queryRegex_Begin;
    static const std::string s_queryRegex_Call;
    static const std::string s_queryRegex_Create;
    static const std::string s_queryRegex_Commit;
    static const std::string s_queryRegex_Declare;
    static const std::string s_queryRegex_Delete;
    static const std::string s_queryRegex_Drop;
    static const std::string s_queryRegex_ExecImmediate;
    static const std::string s_queryRegex_Export;
    static const std::string s_queryRegex_Func;
    static const std::string s_queryRegex_Grant;
    static const std::string s_queryRegex_If;
    static const std::string s_queryRegex_Insert;
    static const std::string s_queryRegex_Loop;
    static const std::string s_queryRegex_LoopBreak;
    static const std::string s_queryRegex_LoopContinue;
    static const std::string s_queryRegex_LoopIterate;
    static const std::string s_queryRegex_LoopLeave;
    static const std::string s_queryRegex_LoopWhile;
    static const std::string s_queryRegex_Merge;
    static const std::string s_queryRegex_Raise;
    static const std::string s_queryRegex_Revoke;
    static const std::string s_queryRegex_Return;
    static const std::string s_queryRegex_Rollback;
    static const std::string s_queryRegex_Select;
    static const std::string s_queryRegex_Set;
    static const std::string s_queryRegex_Temporary;
    static const std::string s_queryRegex_Truncate;
    static const std::string s_queryRegex_Update;
    static const std::string s_queryRegex_With;

    // One comment: a block comment, or "--" or "#" up to and including a line break.
    static const std::string s_regexComment;
    static const std::string s_regexWhitespace;
    // A possessive, possibly empty run of line breaks, white space and comments.
    static const std::string s_regexCommentOrWhitespace;
    static const std::string s_queryRegex_Prefix;
    static const std::string s_queryRegex_ScriptPrefix;
};

}}

#endif
