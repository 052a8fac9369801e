// Toolkit abort reports: their text on stderr, the trace copy and the failure of the message.
#include <gtest/gtest.h>

#include <stdexcept>

#include "TestUtil.h"
#include "orvextools.h"

using namespace OrvexTest;

namespace {

// Each small function holds one abort site, so the report carries a predictable function name
// while the tests match its text by regular expression. Sites that abort run in a child process,
// either through EXPECT_DEATH, which reads stderr, or through RunInChild, after which the trace
// file is read.
void ReportSite(int in_value) { TABORT("bad value %d", in_value); }

void AssertSite(int in_x) { TASSERT(in_x == 2); }

// Declared to return text so that it fits "%s", though it always throws while the message is being
// built.
const char* Boom() { throw std::runtime_error("boom"); }

void ThrowingMessageSite() { TABORT("%s", Boom()); }

}  // namespace

TEST(TabortDeathTest, ReportShape) {
    EXPECT_DEATH(ReportSite(7),
                 "^TABORT called at ReportSite:[0-9]+ in [^ ]*AbortTest.cpp: \n\nbad value 7\n"
                 "Current stack trace:\n\tat ");
}

TEST(TabortDeathTest, AssertionText) {
    // The condition holds, so this runs in the test process itself and must return.
    AssertSite(2);
    EXPECT_DEATH(AssertSite(3), "TABORT called at AssertSite:[0-9]+ in [^ ]*: \n\n"
                                "Assertion failed: in_x == 2\n");
}

TEST(TabortDeathTest, MessageThatThrowsStillAborts) {
    // The fallback report prints the macro's arguments as source text, since their values could
    // not be formatted.
    EXPECT_DEATH(ThrowingMessageSite(),
                 "\n\nException occurred while attempting to print/trace \\[\"%s\", Boom\\(\\)\\]\n"
                 "Current stack trace:");
}

TEST(TabortDeathTest, ReportGoesToTheTraceToo) {
    std::string dir = MakeTempDir();
    ChildResult r = RunInChild([&dir] {
        // Set inside the child, so the parent's environment stays unchanged.
        setenv("TR4CE", ("1n:" + dir + "/a").c_str(), 1);
        Orvex::_orvex_trace_reset();
        ReportSite(8);
    });
    EXPECT_TRUE(WIFSIGNALED(r.status) && WTERMSIG(r.status) == SIGABRT);
    std::vector<std::string> lines = Lines(ReadFile(dir + "/a.log"));
    // Fatal on failure, because the lines indexed below would otherwise be out of range.
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(0u, lines[1].find("ReportSite:"));
    EXPECT_NE(std::string::npos, lines[1].find("\tbad value 8"));
    EXPECT_NE(std::string::npos, lines[2].find("\tCurrent stack trace:"));
}

TEST(TabortDeathTest, BrokenInvariantsOfCopiesAndBlocks) {
    char small[4];
    EXPECT_DEATH(Orvex::bytecopy(small, sizeof small, "abcde", 5),
                 "\n\nin_destSize = 4 < 5 = in_size_toCopy\n");
    // Four characters plus the terminator need 5 bytes, one more than small has.
    EXPECT_DEATH(Orvex::orvex_strcpy(small, sizeof small, "abcd"), "in_destSize = 4 < 5");
    char* block = static_cast<char*>(_malloca(10));
    Orvex::_freea(block);
    // The first free ran in the parent; this second one happens only in the child and must find
    // neither marker.
    EXPECT_DEATH(Orvex::_freea(block),
                 "Assertion failed: \\(_malloca_heap_marker == type\\) \\|\\| "
                 "\\(_malloca_stack_marker == type\\)");
}
