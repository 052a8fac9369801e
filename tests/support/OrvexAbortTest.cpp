// Support abort reports and throwing assertions.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "Support/OrvexAbort.h"

using namespace Orvex::Support;

namespace {

// Checks the abort reports and the throwing assertions through small named functions, so that the
// reports carry known function names and expression texts. The death tests run the call in a child
// process and match its error output as a regular expression, which is why brackets and stars are
// escaped. The throwing forms are caught in this process and their texts compared.
void AbortSite(int in_v) { ORVEX_ABORT("value %d out of range", in_v); }

void AssertSite(int in_x) { ORVEX_ASSERT(in_x > 0); }

int Check(int in_x) {
    ORVEX_ASSERT_THROW(in_x > 0);
    return in_x;
}

const char* Boom() { throw std::runtime_error("boom"); }

void ThrowingMessageSite() { ORVEX_ABORT("%s", Boom()); }

}  // namespace

TEST(OrvexAbortDeathTest, ReportShapes) {
    EXPECT_DEATH(AbortSite(9),
                 "^orvex_abort\\(\\) called from AbortSite\\(\\) at [^ ]*OrvexAbortTest.cpp:"
                 "[0-9]+ for reason: \n\nvalue 9 out of range\nCurrent stack trace:\n\tat ");
    EXPECT_DEATH(AssertSite(0), "for reason: \n\nAssertion Failed: in_x > 0\n");
    // A null function name is printed as <UNKNOWN>.
    EXPECT_DEATH(orvex_abort(nullptr, "f.cpp", 3, "x%d", 1),
                 "^orvex_abort\\(\\) called from <UNKNOWN> at f.cpp:3 for reason: \n\nx1\n");
    // Boom throws while the message's arguments are being evaluated, so there is no message to
    // print; the report shows the source text of the arguments instead and still reaches the stack
    // trace.
    EXPECT_DEATH(ThrowingMessageSite(),
                 "\n\nException occurred while evaluating abort message \\[\"%s\", Boom\\(\\)\\]: "
                 ".*\nCurrent stack trace:");
}

TEST(OrvexAbortDeathTest, OlderFormsPrintTheirNotice) {
    EXPECT_DEATH(orvex_abort("g.cpp", 4, "y%d", 2),
                 "^orvex_abort\\(const char\\*, int, const char\\*\\) deprecated in 10.1. Use "
                 "orvex_abort\\(const char\\*, const char\\*, const char\\*, int, const char\\*, "
                 "...\\) instead.\norvex_abort\\(\\) called from <UNKNOWN> at g.cpp:4 for reason: "
                 "\n\ny2\n");
    // The string form takes finished text: "z%d" comes out unchanged, while "y%d" with 2 above
    // became "y2".
    EXPECT_DEATH(orvex_abort("h.cpp", 5, std::string("z%d")),
                 "^orvex_abort\\(const char\\*, int, const orvex_string&\\) deprecated in 10.0.*"
                 "\norvex_abort\\(\\) called from <UNKNOWN> at h.cpp:5 for reason: \n\nz%d\n");
}

TEST(OrvexAbortThrow, AssertionTexts) {
    EXPECT_EQ(3, Check(3));
    try {
        Check(-1);
        FAIL();
    } catch (const std::runtime_error& e) {
        std::string text = e.what();
        EXPECT_EQ(0u, text.find("Assertion Failed at Check:"));
        // ": in_x > 0" is 10 characters long, so finding it at size - 10 proves that the text ends
        // with it, whatever file and line stand before it.
        EXPECT_EQ(text.size() - 10, text.find(": in_x > 0"));
    }
    try {
        Impl::throw_assertion_exception("F", "X", 7, "%s", "c");
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ("Assertion Failed at F:X:7: c", e.what());
    }
    // A text that reaches a user names the source file, never its folders.
    try {
        Impl::throw_assertion_exception("F", "../../Support/X.cpp", 7, "%s", "c");
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ("Assertion Failed at F:X.cpp:7: c", e.what());
    }
    EXPECT_THROW(ORVEX_THROW_ASSERTION("Invalid enum value %lld", 42LL), std::runtime_error);
}
