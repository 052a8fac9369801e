// The statement-classification patterns, matched from the start of the text as the query
// executors match them (case-insensitive).

#include "Source/Utils/VRegexUtils.h"

#include "Support/orvex_wstring.h"

#include <gtest/gtest.h>

#include <sstream>

using Orvex::Support::orvex_wstring;
using Orvex::Vantu::VRegexUtils;

namespace {

// Takes UTF-8, the form of both the SQL and the patterns here, into the wide string the matcher
// works on.
orvex_wstring W(const std::string& in_text)
{
    orvex_wstring text;
    text.SetFromUTF8(in_text);
    return text;
}

// Takes the builder as a function pointer so that the script, DML and DDL patterns go through the
// same steps. The position and length of the match are ignored, since only a yes or no is
// compared.
bool Matches(void (*in_builder)(std::stringstream&), const std::string& in_sql)
{
    std::stringstream pattern;
    in_builder(pattern);
    int start = 0;
    int length = 0;
    return W(in_sql).RegexMatch(W(pattern.str()), start, length, orvex_wstring::ORVEX_REGEX_CASE_INSENSITIVE);
}

// The flags are independent: an INSERT followed by an UPDATE sets both m_script and m_dml, and a
// plain SELECT sets none.
struct ClassCase
{
    std::string m_sql;
    bool m_script;
    bool m_dml;
    bool m_ddl;
};

} // namespace

TEST(VRegexUtils, KeywordListsAndOrBlock)
{
    std::vector<std::string> dml;
    VRegexUtils::BuildDmlElements(dml);
    // The vectors are compared in order, so moving a keyword fails here as much as adding or
    // dropping one.
    EXPECT_EQ((std::vector<std::string>{ "DELETE", "EXPORT", "INSERT", "MERGE", "UPDATE", "TRUNCATE" }), dml);
    std::vector<std::string> ddl;
    VRegexUtils::BuildDdlElements(ddl);
    EXPECT_EQ((std::vector<std::string>{ "ALTER", "CREATE", "DROP", "GRANT", "REVOKE" }), ddl);
    std::vector<std::string> script;
    VRegexUtils::BuildScriptElements(script);
    EXPECT_EQ((std::vector<std::string>{ "BEGIN", "CALL", "COMMIT", "DECLARE", "EXECUTE", "IF", "LOOP", "BREAK",
                  "CONTINUE", "ITERATE", "LEAVE", "WHILE", "RAISE", "RETURN", "ROLLBACK", "SET" }),
        script);
    std::stringstream block;
    VRegexUtils::BuildOrBlock(block, ddl);
    EXPECT_EQ("(ALTER|CREATE|DROP|GRANT|REVOKE)", block.str());
    // The line comment forms need a line end to match, while (?s) lets a block comment run over
    // several lines. The closing *+ is possessive: blanks and comments once taken are not given
    // back, which keeps the nested repeats from being retried in many ways when the text after
    // them does not match.
    EXPECT_EQ("((\r\n|\r|\n)|\\s+|((\\/\\*(?s).*?\\*\\/)|(--.*?(\r\n|\r|\n))|(#.*?(\r\n|\r|\n))))*+",
        VRegexUtils::s_regexCommentOrWhitespace);
}

TEST(VRegexUtils, ClassifiesFromTheStartOfTheText)
{
    // A leading temporary function is stepped over up to its semicolon, and what follows decides:
    // an INSERT there makes the text DML, and a SELECT leaves all three flags false, though a
    // SELECT after an ordinary statement's semicolon makes a script. With nothing after it, the
    // function is itself DDL. A semicolon alone does not make a script: "SELECT 1;" has no second
    // statement, and "SELECT 1; (SELECT 2)" goes on with a parenthesis rather than a keyword.
    const ClassCase cases[] = {
        // DML and DDL keywords in any letter case, after white space and comments of every form.
        { "insert into t values (1)", false, true, false },
        { "  \r\n-- note\n/* a\nb */ # x\r\n\tInsert INTO t VALUES (1)", false, true, false },
        { "DELETE FROM t WHERE true", false, true, false },
        { "export data options() as select 1", false, true, false },
        { "MERGE t USING s ON true WHEN MATCHED THEN DELETE", false, true, false },
        { "update t set a = 1", false, true, false },
        { "TRUNCATE TABLE t", false, true, false },
        { "alter table t add column c INT64", false, false, true },
        { "CREATE TABLE t (a INT64)", false, false, true },
        { "Drop table t", false, false, true },
        { "GRANT `roles/viewer` ON TABLE t TO 'user:a'", false, false, true },
        { "revoke x on table t from 'user:a'", false, false, true },
        // Temporary functions before the statement.
        { "CREATE TEMP FUNCTION f(x INT64) AS (x + 1); INSERT INTO t VALUES (f(1))", false, true, false },
        { "create temporary function f() as (1);\n-- c\nCREATE TEMP FUNCTION g() AS (2); DELETE FROM t WHERE true",
            false, true, false },
        { "CREATE TEMPORARY FUNCTION f() AS (1); SELECT f()", false, false, false },
        { "CREATE TEMP FUNCTION f() AS (1); WITH a AS (SELECT 1) SELECT * FROM a", false, false, false },
        { "CREATE TEMP FUNCTION f() AS (1)", false, false, true },
        // A semicolon in the function's body ends the definition there.
        { "CREATE TEMP FUNCTION f() AS ('x;drop'); SELECT 1", true, false, true },
        // Scripts: a script keyword first, or a statement after a semicolon.
        { "BEGIN TRANSACTION", true, false, false },
        { "set x = 1", true, false, false },
        { "IF a THEN SELECT 1; END IF", true, false, false },
        { "DECLARE x INT64", true, false, false },
        { "CALL p()", true, false, false },
        { "EXECUTE IMMEDIATE 'SELECT 1'", true, false, false },
        { "COMMIT", true, false, false },
        { "rollback", true, false, false },
        { "LOOP BREAK; END LOOP", true, false, false },
        { "SELECT 1; SELECT 2", true, false, false },
        { "SELECT 1;\n/* c */ with a as (select 1) select * from a", true, false, false },
        { "INSERT INTO t VALUES (1); UPDATE t SET a = 2", true, true, false },
        { "DROP TABLE a; DROP TABLE b", true, false, true },
        { "SELECT 'a;select' FROM t", true, false, false },
        { "SELECT 1;", false, false, false },
        { "SELECT 1; (SELECT 2)", false, false, false },
        // Neither.
        { "SELECT * FROM t", false, false, false },
        { "WITH a AS (SELECT 1) SELECT * FROM a", false, false, false },
        { "(SELECT 1)", false, false, false },
        { "", false, false, false },
        // A comment counts only when it ends; keywords match as prefixes.
        { "-- c INSERT INTO t", false, false, false },
        { "/* c INSERT INTO t", false, false, false },
        { "# x\nUPDATE t SET a = 1", false, true, false },
        { "SETTINGS", true, false, false },
        { "Inserted", false, true, false },
    };
    // Every text goes through all three patterns, so a false flag is checked as strictly as a true
    // one. The SQL is printed on failure because the rows have no names, and EXPECT_EQ lets the
    // rest of the table run.
    for (const ClassCase& c : cases)
    {
        EXPECT_EQ(c.m_script, Matches(VRegexUtils::BuildScriptRegex, c.m_sql)) << "script: " << c.m_sql;
        EXPECT_EQ(c.m_dml, Matches(VRegexUtils::BuildDmlRegex, c.m_sql)) << "DML: " << c.m_sql;
        EXPECT_EQ(c.m_ddl, Matches(VRegexUtils::BuildDdlRegex, c.m_sql)) << "DDL: " << c.m_sql;
    }
}
