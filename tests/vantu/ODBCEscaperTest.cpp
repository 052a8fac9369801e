// The escape scanner with a replacer that shows what it was given: "[KIND:element|element]" for
// each construct and "#P" for a parameter marker.

#include "EscapeTestSupport.h"

#include "Support/SafeRegex.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

using namespace EscapeTest;

namespace {

// Makes the scanner's calls visible in the output text, so one string comparison checks the kind,
// the number of elements, their order and their exact white space.
class ShowingReplacer : public ODBCEscaper::IReplacer
{
public:
    orvex_wstring operator()(ODBCEscaper::ESC_TYPE in_type, std::vector<orvex_wstring>& io_arguments) override
    {
        ++m_calls;
        // Markers return early and show no elements, so whatever the vector holds for a PARAM is
        // not checked by these tests.
        if (ODBCEscaper::PARAM == in_type)
        {
            return W("#P");
        }
        std::string shown = std::string("[") + ODBCEscaper::GetTypeName(in_type) + ":";
        for (std::size_t i = 0; i < io_arguments.size(); ++i)
        {
            // The separator goes before each element but the first. A name with one empty argument
            // therefore shows as "[FN:NOW|]", and a name without parentheses as "[FN:NOW]".
            shown += (i ? "|" : "") + io_arguments[i].GetAsUTF8();
        }
        // The scanner empties the vector afterwards; clearing it here must not matter.
        io_arguments.clear();
        return W(shown + "]");
    }

    // Counts markers as well as constructs, and keeps adding up over several Apply calls with the
    // same replacer.
    int m_calls = 0;
};

struct ScanCase
{
    const char* m_sql;
    const char* m_expected;
};

// Uses a new replacer and a new escaper for each call, so no state carries over. Other tests rely
// on this when they take its result as the reference for a reused escaper or for several threads.
std::string Show(const std::string& in_sql)
{
    ShowingReplacer replacer;
    ODBCEscaper escaper;
    return escaper.Apply(replacer, W(in_sql)).GetAsUTF8();
}

} // namespace

TEST(ODBCEscaper, TextWithoutConstructsComesBackUnchanged)
{
    ShowingReplacer replacer;
    ODBCEscaper escaper;
    for (const char* sql : { "SELECT a, b FROM t WHERE (c = 'x') AND d <> $1", "x", " ", "SELECT ')' , \"(\"" })
    {
        EXPECT_EQ(sql, escaper.Apply(replacer, W(sql)).GetAsUTF8());
    }
    // A null text stays null while an empty one stays empty but not null; the two must not be
    // merged.
    EXPECT_TRUE(escaper.Apply(replacer, orvex_wstring()).IsNull());
    const orvex_wstring empty = escaper.Apply(replacer, W(""));
    EXPECT_FALSE(empty.IsNull());
    EXPECT_TRUE(empty.IsEmpty());
    // Checked after all the calls above: unchanged output alone would not show that the replacer
    // was never asked.
    EXPECT_EQ(0, replacer.m_calls);
}

// The rows also fix the spacing around a replacement. "SELECT{fn NOW()}" gains a blank before the
// bracket, since the replaced text would otherwise run into the word, while "x?" becomes "x#P"
// without one. A literal such as {d ...} takes the white space behind its brace with it, but {fn
// ...} leaves it in place.
TEST(ODBCEscaper, ConstructsAndTheirArguments)
{
    // Only commas at the call's own depth split arguments. In "{fn F(H(a, b), 'c,d')}" the first
    // comma lies inside H( and the third inside a string, so just the middle one counts and the
    // result is F with two arguments. An unfinished outer construct is copied whole, even with a
    // finished one inside: "SELECT {fn F({fn G(a)}, {fn H(b" keeps {fn G(a)} as written, whereas
    // the finished {fn X()} before an unfinished call is still replaced.
    const ScanCase cases[] = {
        // Scalar functions: the name, then the left-trimmed arguments split at depth 1.
        { "SELECT {fn UCASE(name)} FROM t", "SELECT [FN:UCASE|name] FROM t" },
        { "SELECT{fn NOW()}", "SELECT [FN:NOW|]" },
        { "{fn NOW}", "[FN:NOW]" },
        { "{fn F(H(a, b), 'c,d')}", "[FN:F|H(a, b)|'c,d']" },
        { "{fn F(a , b )}", "[FN:F|a |b ]" },
        { "{fn F(  a,\tb, /* , */ c, \"x,y\", `p,q`, [r,s])}", "[FN:F|a|b|/* , */ c|\"x,y\"|`p,q`|[r,s]]" },
        { "{ FN   \"my fn\" (x)}", "[FN:\"my fn\"|x]" },
        { "{call [db] . [p](1)}", "[CALL:[db] . [p]|1]" },
        // Nesting: inner constructs first, their text lands in the enclosing argument.
        { "{fn CONCAT({fn UCASE(a)}, 'x')}", "[FN:CONCAT|[FN:UCASE|a]|'x']" },
        { "{fn A({fn B({fn C(x)})})}", "[FN:A|[FN:B|[FN:C|x]]]" },
        { "{fn UCASE(CONVERT(a, SQL_VARCHAR))}", "[FN:UCASE|[FUNC:CONVERT|a|SQL_VARCHAR]]" },
        { "{fn F(x{d '2024-01-01'})}", "[FN:F|x [DATE:'2024-01-01']]" },
        { "{oj a LEFT OUTER JOIN b ON {fn UCASE(a.x)} = b.y}", "[OUTERJOIN:a LEFT OUTER JOIN b ON [FN:UCASE|a.x] = b.y]" },
        // Bare CONVERT: only directly followed by "(".
        { "CONVERT (x, SQL_INTEGER)", "CONVERT (x, SQL_INTEGER)" },
        { "select convert(x, SQL_INTEGER) from t", "select [FUNC:convert|x|SQL_INTEGER] from t" },
        { "CONVERT(SQL_BIGINT, f(a, b))", "[FUNC:CONVERT|SQL_BIGINT|f(a, b)]" },
        { "xCONVERT(a) MY_CONVERT(b)", "xCONVERT(a) MY_CONVERT(b)" },
        // LIKE with and without an ESCAPE clause.
        { "a like 'x!%' escape '!'", "a like [LIKEESCAPE:'x!%'|'!']" },
        { "a like 'x'", "a LIKE 'x'" },
        { "a LIKE 'x' AND b LIKE 'y!%' ESCAPE '!'", "a LIKE 'x' AND b LIKE [LIKEESCAPE:'y!%'|'!']" },
        { "a LIKE 'x' AND {fn F()} AND b LIKE'y' {escape '!'}", "a LIKE 'x' AND [FN:F|] AND b LIKE [LIKEESCAPE:'y'|'!']" },
        { "LIKE ? {escape ?}", "LIKE [LIKEESCAPE:#P|#P]" },
        { "a LIKE \"p\" ESCAPE \"!\"", "a LIKE [LIKEESCAPE:\"p\"|\"!\"]" },
        { "a LIKE 'x''y' ESCAPE '!'", "a LIKE [LIKEESCAPE:'x''y'|'!']" },
        { "UNLIKELY LIKED", "UNLIKELY LIKED" },
        { "{fn F(a LIKE 'x' ESCAPE '!', b)}", "[FN:F|a LIKE [LIKEESCAPE:'x'|'!']|b]" },
        // Literals: the literal as written, with the white space behind the brace absorbed.
        { "{d '2024-01-31'} AND x", "[DATE:'2024-01-31']AND x" },
        { "{d '2024-01-31' }", "[DATE:'2024-01-31' ]" },
        { "x{t '10:00:00'} {TS '2024-01-31 10:00:00'}", "x [TIME:'10:00:00'][TIMESTAMP:'2024-01-31 10:00:00']" },
        { "{INTERVAL -'1-2' YEAR TO MONTH}", "[INTERVAL:-'1-2' YEAR TO MONTH]" },
        { "{interval '3' DAY(5)}", "[INTERVAL:'3' DAY(5)]" },
        { "{guid '12345678-1234-1234-1234-123456789012'}", "[GUID:'12345678-1234-1234-1234-123456789012']" },
        { "1 {escape '\\'}", "1 [ESCAPE:'\\']" },
        // Outer joins and procedure calls.
        { "{oj t1 LEFT OUTER JOIN t2 ON t1.a = t2.a}", "[OUTERJOIN:t1 LEFT OUTER JOIN t2 ON t1.a = t2.a]" },
        { "{call p}", "[CALL:p]" },
        { "{?= call p(?)}", "[RESULT:p|#P]" },
        { "{call p(1) }", "[CALL:p|1] " },
        { "{call p(1) ? {d x}}", "[CALL:p|1] ? {d x}" },
        { "{fn F(a))}", "[FN:F|a])" },
        // A "}" inside open parentheses completes the escape with what was collected.
        { "{fn F(a, (b}", "[FN:F|a|(b]" },
        // Parameter markers: no space rule.
        { "INSERT INTO t VALUES (?, ?)", "INSERT INTO t VALUES (#P, #P)" },
        { "x?", "x#P" },
        { "{fn F(?, ?)}", "[FN:F|#P|#P]" },
        // Unrecognised or unfinished constructs are copied as written.
        { "{x 1} AND {d '2024-01-31'}", "{x 1} AND {d '2024-01-31'}" },
        { "{d 'it''s'}", "{d 'it''s'}" },
        { "SELECT {fn F(a", "SELECT {fn F(a" },
        { "SELECT {fn F({fn G(a)}, {fn H(b", "SELECT {fn F({fn G(a)}, {fn H(b" },
        { "SELECT CONVERT(a, ?", "SELECT CONVERT(a, ?" },
        { "{oj a, ? ", "{oj a, ? " },
        { "a {fn X()} {call p(1) junk", "a [FN:X|] {call p(1) junk" },
    };
    for (const ScanCase& c : cases)
    {
        // A non-fatal check that prints the statement, so one run reports each failing row by its
        // input.
        EXPECT_EQ(c.m_expected, Show(c.m_sql)) << c.m_sql;
    }
}

TEST(ODBCEscaper, StringsIdentifiersAndCommentsAreLeftAlone)
{
    // Most rows end in a live marker or construct, which shows where the scanner resumes. In SQL,
    // 'it\'s {fn X()}' is one string because the backslash takes the quote with it; in 'a\\' the
    // first backslash takes the second, the quote closes the string, and the construct behind it
    // is replaced.
    const ScanCase cases[] = {
        { "SELECT '{fn x}', '?', 'CONVERT(a)', 'LIKE' ?", "SELECT '{fn x}', '?', 'CONVERT(a)', 'LIKE' #P" },
        { "SELECT \"{d\", `?`, [{oj] ?", "SELECT \"{d\", `?`, [{oj] #P" },
        { "-- {fn x} ?\n?", "-- {fn x} ?\n#P" },
        // A "#" comment too, a quote in it included.
        { "# isn't {fn x} ?\n? '{fn y}'", "# isn't {fn x} ?\n#P '{fn y}'" },
        { "/* {fn x} ? LIKE 'a' ESCAPE 'b' */ ?", "/* {fn x} ? LIKE 'a' ESCAPE 'b' */ #P" },
        { "/* a */ ? /* b */", "/* a */ #P /* b */" },
        // A backslash escapes the next character in single- and double-quoted strings.
        { "E'it\\'s {fn X()}' ?", "E'it\\'s {fn X()}' #P" },
        { "'it\\'s {fn X()}' ?", "'it\\'s {fn X()}' #P" },
        { "\"it\\\"s {fn X()}\" ?", "\"it\\\"s {fn X()}\" #P" },
        { "'a\\\\' {fn X()}", "'a\\\\' [FN:X|]" },
        { "'it''s' {fn X()}", "'it''s' [FN:X|]" },
        { "a LIKE 'x\\'y' ESCAPE '!'", "a LIKE 'x\\'y' ESCAPE '!'" },
        // Unterminated strings and comments are ordinary text.
        { "'abc ?", "'abc #P" },
        { "/* ?", "/* #P" },
        { "\"a ?", "\"a #P" },
    };
    for (const ScanCase& c : cases)
    {
        EXPECT_EQ(c.m_expected, Show(c.m_sql)) << c.m_sql;
    }
}

TEST(ODBCEscaper, NonAsciiTextIsCopiedCodeUnitForCodeUnit)
{
    // The emoji takes two code units in UTF-16 and four bytes in UTF-8, so positions counted in
    // characters would cut the text behind it in the wrong place.
    EXPECT_EQ("SELECT 'é😀' , [😀] [FN:UCASE|ü😀]", Show("SELECT 'é😀' , [😀] {fn UCASE(ü😀)}"));
    EXPECT_EQ("é [FN:F|]", Show("é{fn F()}"));
}

TEST(ODBCEscaper, PublicScanFindsTheNextStop)
{
    ODBCEscaper escaper;
    // Scan gives the index of the next stop, or the text's length if there is none; a null text
    // counts as length 0.
    EXPECT_EQ(0, escaper.Scan(orvex_wstring(), 0, W("?")));
    EXPECT_EQ(0, escaper.Scan(W(""), 0, W("?")));
    EXPECT_EQ(3, escaper.Scan(W("abc"), 0, W("?")));
    // The marker at index 3 lies inside the quoted string and is passed over; the one at index 5
    // is the first that counts.
    EXPECT_EQ(5, escaper.Scan(W("ab'?'?"), 0, W("?")));
    // "," halts the skip pattern but is not a stop here.
    EXPECT_EQ(3, escaper.Scan(W("a,b?"), 0, W("?")));
    EXPECT_EQ(1, escaper.Scan(W("a,b?"), 0, W(",")));
    // The start of a bare CONVERT( ends the scan at index 2 although the third argument does not
    // list it.
    EXPECT_EQ(2, escaper.Scan(W("a CONVERT(x)"), 0, W("")));
    // The result counts from the start of the text, not from the offset given: starting at 4 skips
    // the markers at 0 and 3 and finds the one at 6.
    EXPECT_EQ(6, escaper.Scan(W("?a ? b?"), 4, W("?")));
}

namespace {

// Fails for DATE only, so a test can choose by its input whether, and how deep inside other
// constructs, the error comes.
class FailingReplacer : public ODBCEscaper::IReplacer
{
public:
    orvex_wstring operator()(ODBCEscaper::ESC_TYPE in_type, std::vector<orvex_wstring>&) override
    {
        if (ODBCEscaper::DATE == in_type)
        {
            throw std::runtime_error("refused");
        }
        return W("R");
    }
};

// Builds exactly in_depth constructs inside each other: a depth of 2 gives "{fn F({fn F(x)})}".
std::string Nested(int in_depth)
{
    std::string sql;
    for (int i = 0; i < in_depth; ++i)
    {
        sql += "{fn F(";
    }
    sql += "x";
    for (int i = 0; i < in_depth; ++i)
    {
        sql += ")}";
    }
    return sql;
}

} // namespace

TEST(ODBCEscaper, ReplacerErrorsPropagateAndTheEscaperStaysUsable)
{
    FailingReplacer failing;
    ShowingReplacer showing;
    ODBCEscaper escaper;
    // Inner constructs are replaced first, so the error is thrown while the enclosing F is still
    // open and its arguments are only partly collected.
    EXPECT_THROW(escaper.Apply(failing, W("SELECT {fn F({d '2024-01-01'})}")), std::runtime_error);
    // The same escaper must now give G alone, with nothing left over from the abandoned F.
    EXPECT_EQ("[FN:G|a]", escaper.Apply(showing, W("{fn G(a)}")).GetAsUTF8());
    EXPECT_EQ("R", escaper.Apply(failing, W("{fn G(a)}")).GetAsUTF8());
}

TEST(ODBCEscaper, OneEscaperFollowsEachNewText)
{
    // Texts with and without each pattern's constructs, in turns: one escaper rewrites each as a
    // fresh one does, so a pattern never matches over an earlier text.
    const char* const texts[] = { "SELECT 1", "SELECT {fn A(b)} FROM t", "x LIKE 'a%' ESCAPE '!'", "SELECT 2",
        "WHERE c LIKE ? {escape '\\'} AND {d '2024-02-29'}", "{fn LONGERNAME(x, {t '10:11:12'})}", "LIKE 'q'",
        "SELECT {oj t LEFT OUTER JOIN u ON t.a = u.a}", "" };
    ShowingReplacer reused;
    ODBCEscaper escaper;
    // The second round puts the first text behind the last one, an order that a single pass would
    // not cover.
    for (int round = 0; round < 2; ++round)
    {
        for (const char* sql : texts)
        {
            // The reference comes from a new escaper each time, so any difference is due to what
            // the reused one remembers.
            EXPECT_EQ(Show(sql), escaper.Apply(reused, W(sql)).GetAsUTF8()) << sql;
        }
    }
}

TEST(ODBCEscaper, NestingIsBounded)
{
    ShowingReplacer replacer;
    ODBCEscaper escaper;
    const int limit = ODBCEscaper::MAX_NESTING_DEPTH;
    // The limit itself is still allowed; only one level more is refused, so both sides of the
    // boundary are tested.
    const orvex_wstring deepest = escaper.Apply(replacer, W(Nested(limit)));
    EXPECT_EQ(0, deepest.GetAsUTF8().find("[FN:F|[FN:F|"));
    try
    {
        escaper.Apply(replacer, W(Nested(limit + 1)));
        // FAIL also leaves the test function, so the check of the flat statement below is skipped
        // when no error comes.
        FAIL() << "no error";
    }
    catch (const ErrorException& e)
    {
        EXPECT_EQ(Orvex::Support::DIAG_GENERAL_ERROR, e.GetStateKey());
        EXPECT_EQ(3, e.GetComponentId());
        EXPECT_EQ("EscapeNestingTooDeep", e.GetLocalizableDiagnostic().GetMessageKey().GetAsUTF8());
    }
    // A statement of many constructs one after the other is not nested.
    std::string flat;
    for (int i = 0; i < 5000; ++i)
    {
        flat += "{fn F(?)} ";
    }
    // Runs on the escaper that has just thrown, so it also shows that the depth starts again at
    // zero. If finished constructs still counted as open, 5000 in a row would add up.
    EXPECT_NO_THROW(escaper.Apply(replacer, W(flat)));
}

TEST(ODBCEscaper, LongStatementsScanInOnePass)
{
    // A long run without stops, a long string and a long comment.
    std::string sql = "SELECT " + std::string(200000, 'a') + " FROM t WHERE x = '" + std::string(200000, 'b') +
        "' /* " + std::string(200000, 'c') + " */ AND y = ?";
    // The marker is the statement's last character, so cutting one character and adding "#P" gives
    // the whole expected text.
    const std::string expected = sql.substr(0, sql.size() - 1) + "#P";
    EXPECT_EQ(expected, Show(sql));
}

TEST(ODBCEscaper, StatementsOfTwentyMegabytesAreRewritten)
{
    // One run of 20 MB between two constructs: strings with escaped quotes, quoted identifiers and
    // comments, none of them ending the run.
    const std::string row = "OR t.\"Name\" = 'O''Brien, \\'x\\'' AND [a b] <> `c d` /* f, (g) */ -- h, i\n";
    std::string body;
    // The loop ends with the first row that reaches 20 MB and so overshoots by less than one row,
    // which this reservation covers.
    body.reserve((20 << 20) + row.size());
    while (body.size() < (20u << 20))
    {
        body += row;
    }
    // The short statement is rewritten first and its BODY then exchanged for the long run. This
    // holds only while the row contains nothing the scanner rewrites, so a marker or construct
    // added to it would break the comparison.
    std::string expected = Show("SELECT {fn A(?)} WHERE 0 BODY {d '2024-01-31'}");
    expected.replace(expected.find("BODY"), 4, body);
    // Compared inside EXPECT_TRUE because EXPECT_EQ would put both huge texts into the failure
    // message.
    EXPECT_TRUE(expected == Show("SELECT {fn A(?)} WHERE 0 " + body + " {d '2024-01-31'}"));
}

TEST(ODBCEscaper, EscapersOnSeveralThreadsAtOnce)
{
    const std::string sql = "SELECT {fn F({d '2024-01-01'}, ?)} FROM t WHERE a LIKE 'x' ESCAPE '!'";
    const std::string expected = Show(sql);
    // Sized before any thread starts and not resized later, so each thread can write its own
    // element without a lock.
    std::vector<std::string> results(4);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < results.size(); ++t)
    {
        // The index t is captured by value because the loop changes it while the threads run; the
        // captured locals stay alive until the joins below.
        threads.emplace_back([&, t]() {
            for (int i = 0; i < 20; ++i)
            {
                const std::string shown = Show(sql);
                // Stores the first result and after that only differing ones. A single wrong
                // result among the 20 therefore stays, since a later correct one does not
                // overwrite it.
                if (shown != expected || results[t].empty())
                {
                    results[t] = shown;
                }
            }
        });
    }
    // All threads must have ended before the results are read, and a std::thread destroyed while
    // still joinable would terminate the program.
    for (std::thread& thread : threads)
    {
        thread.join();
    }
    for (const std::string& result : results)
    {
        EXPECT_EQ(expected, result);
    }
}
