// The trace: its setting, line format, dumps, failures and process life cycle. Every case runs in
// a child process that sets "TR4CE" and has the setting read again.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>

#include <cctype>
#include <cerrno>
#include <thread>

#include "TestUtil.h"
#include "orvextools.h"

using namespace OrvexTest;

namespace {

// The trace call and the line it must report, on one source line.
void TraceHello(int in_level) { ORVEX_TRACE(in_level, "hello %d", 5); } const int g_helloLine = __LINE__;

// Sits in a function of its own because the macro reports the enclosing function, and the stack
// test looks for this name.
void TraceStackHere() { ORVEX_TSTACK(1); }

// The variable has to be set before the reset, as the reset is what makes the trace read it again.
// Called inside the child, so the test process keeps its own environment.
void UseSetting(const std::string& in_value) {
    setenv("TR4CE", in_value.c_str(), 1);
    Orvex::_orvex_trace_reset();
}

// Whole-text match: '#' is one or more digits, '*' any run of characters, the rest literal.
bool Like(const char* in_text, const char* in_pattern) {
    // An exhausted pattern matches just at the end of the text, which makes this a match of the
    // whole and not of a prefix.
    if (!*in_pattern)
        return !*in_text;
    if (*in_pattern == '*') {
        // Tries the empty run first and then one character more each time. The terminator is tried
        // too, so a final '*' can take the entire rest.
        for (const char* t = in_text;; ++t) {
            if (Like(t, in_pattern + 1))
                return true;
            if (!*t)
                return false;
        }
    }
    if (*in_pattern == '#') {
        if (!isdigit(static_cast<unsigned char>(*in_text)))
            return false;
        const char* t = in_text;
        // Takes all the digits and gives none back: "#1" does not match "21", so a pattern must
        // not place a literal digit after '#'.
        while (isdigit(static_cast<unsigned char>(*t)))
            ++t;
        return Like(t, in_pattern + 1);
    }
    // At the end of the text the terminator differs from the pattern character, so the step beyond
    // it is not evaluated.
    return *in_text == *in_pattern && Like(in_text + 1, in_pattern + 1);
}

bool Like(const std::string& in_text, const std::string& in_pattern) {
    return Like(in_text.c_str(), in_pattern.c_str());
}

std::string Line(int in_line) { return std::to_string(in_line); }

}  // namespace

TEST(TraceSetting, OffWhenAbsentEmptyOrZero) {
    // The cast gives the list one element type, since nullptr and string literals would not deduce
    // together. In the last value level 0 wins over flags and file: the path cannot be opened, yet
    // no warning appears.
    for (const char* value : {static_cast<const char*>(nullptr), "", "0", "0tf:/nonexistent/x"}) {
        ChildResult r = RunInChild([value] {
            if (value)
                setenv("TR4CE", value, 1);
            else
                unsetenv("TR4CE");
            Orvex::_orvex_trace_reset();
            TraceHello(1);
            // A failed gtest check in the child would not reach the parent, so the child reports
            // through its exit code.
            if (Orvex::orvex_trace_mode != 0 || Orvex::orvex_trace_file.load())
                _exit(3);
        });
        EXPECT_TRUE(r.Exited0()) << (value ? value : "(unset)");
        EXPECT_EQ("", r.err) << (value ? value : "(unset)");
    }
}

TEST(TraceSetting, StderrStartLineAndLevelTest) {
    ChildResult r = RunInChild([] {
        UseSetting("2");
        TraceHello(3);
        TraceHello(2);
    });
    ASSERT_TRUE(r.Exited0());
    std::vector<std::string> lines = Lines(r.err);
    // Level 3 lies above the setting of 2 and is dropped, which leaves the start line and one
    // trace line.
    ASSERT_EQ(2u, lines.size()) << r.err;
    EXPECT_TRUE(Like(lines[0],
                     "_orvex_trace_check:#\tStarting to trace with TR4CE=\"2\" from PID=# and "
                     "Module=test_qeltools to STDERR\t #:#:# tid:#"))
        << lines[0];
    // Without flags the source file name follows the text after one blank.
    EXPECT_EQ("TraceHello:" + Line(g_helloLine) + "\thello 5 TraceTest.cpp", lines[1]);
}

TEST(TraceSetting, FileWithFlagsAndSuffixRule) {
    std::string dir = MakeTempDir();
    struct Case {
        std::string value;
        std::string file;
        // The whole mode word: the level in the low part combined with one bit per flag letter.
        int32_t mode;
    };
    // ".log" is added unless the name already ends in it in either case, so "y.LOG" stays. Level
    // 260 does not fit in eight bits and shows that the level is not cut to a byte.
    const Case cases[] = {
        {"3tp:" + dir + "/x", dir + "/x.log", 3 | Orvex::ORVEX_TRACE_THREAD | Orvex::ORVEX_TRACE_PID},
        {"3:" + dir + "/y.LOG", dir + "/y.LOG", 3},
        {"260:" + dir + "/z", dir + "/z.log", 260},
        {"1nTsmf:" + dir + "/w.log", dir + "/w.log",
         1 | Orvex::ORVEX_TRACE_NOFILE | Orvex::ORVEX_TRACE_TIME | Orvex::ORVEX_TRACE_SECONDS |
             Orvex::ORVEX_TRACE_MODULE | Orvex::ORVEX_TRACE_FLUSH},
    };
    for (const Case& c : cases) {
        ChildResult r = RunInChild([&c] {
            UseSetting(c.value);
            TraceHello(1);
            if (Orvex::orvex_trace_mode != c.mode)
                _exit(3);
        });
        EXPECT_TRUE(r.Exited0()) << c.value;
        EXPECT_EQ("", r.err) << c.value;
        struct stat st;
        ASSERT_EQ(0, stat(c.file.c_str(), &st)) << c.value;
        // The trace may hold private data, so its file is readable and writable by the owner
        // alone.
        EXPECT_EQ(0600u, st.st_mode & 0777u) << c.value;
        std::vector<std::string> lines = Lines(ReadFile(c.file));
        // The start line and one message, as level 1 passes in all four settings.
        ASSERT_EQ(2u, lines.size()) << c.value;
        EXPECT_NE(std::string::npos,
                  lines[0].find("\tStarting to trace with TR4CE=\"" + c.value + "\" from PID="))
            << lines[0];
        EXPECT_NE(std::string::npos,
                  lines[0].find(" and Module=test_qeltools to \"" + c.file + "\"\t "))
            << lines[0];
        EXPECT_EQ(0u, lines[1].find("TraceHello:" + Line(g_helloLine) + "\thello 5")) << lines[1];
    }
    std::vector<std::string> tp = Lines(ReadFile(dir + "/x.log"));
    EXPECT_TRUE(Like(tp[1], "TraceHello:#\thello 5\t tid:# pid:# TraceTest.cpp")) << tp[1];
    // "TraceHello:" has 11 characters, so this skips the name and the line number and compares the
    // rest exactly.
    EXPECT_EQ("\thello 5 TraceTest.cpp", Lines(ReadFile(dir + "/z.log"))[1].substr(
                                              Line(g_helloLine).size() + 11));
    std::vector<std::string> all = Lines(ReadFile(dir + "/w.log"));
    // The n flag removes the source file name, so the line ends with the module.
    EXPECT_TRUE(Like(all[1], "TraceHello:#\thello 5\t #:#:# @#.# module:test_qeltools"))
        << all[1];
}

TEST(TraceSetting, EmptyFileNameIsDotLogInWorkingDirectory) {
    std::string dir = MakeTempDir();
    ChildResult r = RunInChild([&dir] {
        // Changes the directory of the child alone, and does so before the setting is read because
        // the name is relative.
        if (chdir(dir.c_str()) != 0)
            _exit(4);
        UseSetting("1:");
        TraceHello(1);
    });
    EXPECT_TRUE(r.Exited0());
    EXPECT_EQ(2u, Lines(ReadFile(dir + "/.log")).size());
}

TEST(TraceSetting, BadValuesWarnOnceAndLeaveTracingOff) {
    std::string dir = MakeTempDir();
    struct Case {
        std::string value;
        std::string warning;
    };
    // Text without a number, a number beyond 32 bits, a negative level, locking without a file to
    // lock, and a file in a directory that does not exist. The last warning shows the name with
    // ".log" already added.
    const Case cases[] = {
        {"abc", "Invalid TR4CE configuration 'abc', tracing is off\n"},
        {"99999999999", "Invalid TR4CE configuration '99999999999', tracing is off\n"},
        {"-3", "Invalid TR4CE configuration '-3', tracing is off\n"},
        {"2l", "_orvex_trace_check: Failed to enable file locking without a trace file with "
               "errno=22(EINVAL) to STDERR, tracing is off\n"},
        {"2:" + dir + "/missing/t",
         "OpenTraceFile: Failed to orvex_fopen with errno=2(ENOENT) to tracefile \"" + dir +
             "/missing/t.log\", tracing is off\n"},
    };
    for (const Case& c : cases) {
        ChildResult r = RunInChild([&c] {
            UseSetting(c.value);
            TraceHello(1);
            // The second call must stay silent: standard error is compared as a whole, so a
            // repeated warning would fail the test.
            TraceHello(1);
            if (Orvex::orvex_trace_mode != 0)
                _exit(3);
        });
        EXPECT_TRUE(r.Exited0()) << c.value;
        EXPECT_EQ(c.warning, r.err) << c.value;
    }
}

TEST(TraceSetting, SymlinkedTraceFileIsRefused) {
    std::string dir = MakeTempDir();
    std::string target = dir + "/target";
    { std::ofstream(target) << "keep\n"; }
    ASSERT_EQ(0, symlink(target.c_str(), (dir + "/t.log").c_str()));
    ChildResult r = RunInChild([&dir] {
        // The setting names "t"; the added ".log" turns it into the path of the link.
        UseSetting("1:" + dir + "/t");
        TraceHello(1);
    });
    EXPECT_TRUE(r.Exited0());
    EXPECT_NE(std::string::npos, r.err.find("errno=40(ELOOP)")) << r.err;
    // Unchanged content proves that nothing was appended through the link.
    EXPECT_EQ("keep\n", ReadFile(target));
}

TEST(TraceSetting, FailedWriteSwitchesTracingOff) {
    std::string dir = MakeTempDir();
    ChildResult r = RunInChild([&dir] {
        // Exceeding the file size limit raises SIGXFSZ, which kills the process by default; when
        // it is ignored, the write fails with EFBIG.
        signal(SIGXFSZ, SIG_IGN);
        struct rlimit lim = {0, 0};
        setrlimit(RLIMIT_FSIZE, &lim);
        // Comes after the limit of zero bytes, so the file can still be created but the first
        // flush into it fails.
        UseSetting("1:" + dir + "/full");
        TraceHello(1);
        // Tracing is already off here, so just one failure message is expected.
        TraceHello(1);
        if (Orvex::orvex_trace_mode != 0)
            _exit(3);
    });
    EXPECT_TRUE(r.Exited0());
    EXPECT_EQ("orvex_trace_flush: Failed to fflush with errno=27(EFBIG) to tracefile \"" + dir +
                  "/full.log\", tracing is off\n",
              r.err);
}

TEST(TraceLine, ErrnoNameEmptyFormatAndCompilerNames) {
    std::string dir = MakeTempDir();
    ChildResult r = RunInChild([&] {
        UseSetting("4n:" + dir + "/e");
        errno = ENOENT;
        // A format that ends in a colon, with or without a blank after it, gets the errno name
        // appended.
        Orvex::orvex_trace(1, "F", "a/b.c", 9, "open %s: ", "x");
        // Tracing must leave errno as it found it, or a trace call placed before an error check
        // would change the program.
        if (errno != ENOENT)
            _exit(3);
        // The format is "%s" and not empty, so the line is ended even though its text is empty.
        Orvex::orvex_trace(1, "G", "b.c", 10, "%s", "");
        Orvex::orvex_trace(1, "`anonymous namespace':H", "c.c", 11, "%s", "h");
        // With errno at zero the trailing colon adds no name; the null function name is printed as
        // "?".
        errno = 0;
        Orvex::orvex_trace(1, nullptr, nullptr, 12, "x:");
        // An empty format, which both compilers would warn of.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-zero-length"
        Orvex::orvex_trace(1, "E", "c.c", 13, "");
#pragma GCC diagnostic pop
        Orvex::orvex_trace(1, "K", "c.c", 14, "after");
    });
    EXPECT_TRUE(r.Exited0());
    std::vector<std::string> lines = Lines(ReadFile(dir + "/e.log"));
    ASSERT_EQ(6u, lines.size());
    EXPECT_EQ("F:9\topen x: ENOENT", lines[1]);
    EXPECT_EQ("G:10\t", lines[2]);
    EXPECT_EQ(":H:11\th", lines[3]);
    EXPECT_EQ("?:12\tx:", lines[4]);
    // K's message continues E's line, which is why six calls and the start line give six lines.
    EXPECT_EQ("E:13\tK:14\tafter", lines[5]);  // an empty format ends no line
}

TEST(TraceDump, HexRowsAndIntegerRows) {
    std::string dir = MakeTempDir();
    ChildResult r = RunInChild([&dir] {
        UseSetting("1nf:" + dir + "/d");
        unsigned char bytes[40];
        for (int i = 0; i < 40; ++i)
            bytes[i] = static_cast<unsigned char>('A' + i);
        // Replaces 'B' with an unprintable byte, which the text column shows as a dot and the hex
        // column as 01.
        bytes[1] = 0x01;
        Orvex::orvex_tdump(1, "D", "d.c", 1, bytes, 40, "hdr");
        // An empty label drops the parentheses and a length of zero gives no rows, so "[0]" is all
        // that remains.
        Orvex::orvex_tdump(1, "D", "d.c", 2, bytes, 0, "");
        // Level 2 is above the setting, so neither header nor rows may appear.
        Orvex::orvex_tdump(2, "D", "d.c", 3, bytes, 3, "hidden");
        int values[20];
        for (int i = 0; i < 20; ++i)
            values[i] = i * 10;
        Orvex::orvex_prvec(1, "P", "p.c", 1, values, 20);
        // Zero has no significant bits: 0*3/10+1 = 1, the narrowest cell.
        int zeros[3] = {0, 0, 0};
        Orvex::orvex_prvec(1, "P", "p.c", 2, zeros, 3);
        // As a 32-bit pattern a negative number uses the top bit, so its digits take 32*3/10+1 =
        // 10 before the sign is added.
        int negative[2] = {-5, 3};
        Orvex::orvex_prvec(1, "P", "p.c", 3, negative, 2);
    });
    EXPECT_TRUE(r.Exited0());
    std::vector<std::string> lines = Lines(ReadFile(dir + "/d.log"));
    // The start line, three lines for the first dump, one for the empty dump, two rows of values,
    // then one row each for zeros and negatives.
    ASSERT_EQ(9u, lines.size());
    EXPECT_EQ("D:1\t(hdr) [40]", lines[1]);
    // 32 bytes fill a row, and both columns have an extra blank after the 16th.
    EXPECT_EQ("  A.CDEFGHIJKLMNOP QRSTUVWXYZ[\\]^_`| 41 01 43 44 45 46 47 48 49 4A 4B 4C 4D 4E 4F "
              "50  51 52 53 54 55 56 57 58 59 5A 5B 5C 5D 5E 5F 60",
              lines[2]);
    EXPECT_EQ("  abcdefgh" + std::string(8 + 1 + 16, ' ') + "| 61 62 63 64 65 66 67 68", lines[3]);
    EXPECT_EQ("D:2\t[0]", lines[4]);
    // Largest value 190 has 8 bits: width 8*3/10+1 = 3.
    EXPECT_EQ("\t   0  10  20  30  40  50  60  70  80  90 100 110 120 130 140 150", lines[5]);
    EXPECT_EQ("\t 160 170 180 190", lines[6]);
    EXPECT_EQ("\t 0 0 0", lines[7]);
    // A negative value widens the cells by its sign: 10 + 1.
    EXPECT_EQ("\t" + std::string(10, ' ') + "-5" + std::string(11, ' ') + "3", lines[8]);
}

TEST(TraceStack, StackLinesCarryTheThreadId) {
    std::string dir = MakeTempDir();
    ChildResult r = RunInChild([&dir] {
        UseSetting("1n:" + dir + "/s");
        TraceStackHere();
    });
    EXPECT_TRUE(r.Exited0());
    std::vector<std::string> lines = Lines(ReadFile(dir + "/s.log"));
    // The start line, the heading and at least one frame; the number of frames depends on the
    // stack, so there is no upper limit.
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(0u, lines[1].find("TraceStackHere:"));
    EXPECT_NE(std::string::npos, lines[1].find("\tCurrent stack trace:"));
    // The thread id appears although the setting has no t flag.
    EXPECT_TRUE(Like(lines[2], "\tat * tid:#")) << lines[2];
}

TEST(TraceLifecycle, ChildAfterForkReopensAndSignalToggles) {
    std::string dir = MakeTempDir();
    ChildResult r = RunInChild([&dir] {
        UseSetting("1p:" + dir + "/f");
        Orvex::orvex_trace(1, "Parent", "x.c", 1, "before");
        pid_t pid = fork();
        if (pid == 0) {
            // The first trace after fork writes a start line of its own before the message.
            Orvex::orvex_trace(1, "Child", "x.c", 2, "in child");
            _exit(0);
        }
        int status = 0;
        // Waiting for the child fixes the order in the shared file: its two lines come before
        // "after".
        waitpid(pid, &status, 0);
        Orvex::orvex_trace(1, "Parent", "x.c", 3, "after");
        int32_t mode = Orvex::orvex_trace_mode;
        // raise returns after the handler has run, so the mode can be checked at once. The first
        // signal parks tracing and the second restores the saved mode.
        raise(SIGPROF);
        if (Orvex::orvex_trace_mode != 0)
            _exit(3);
        Orvex::orvex_trace(1, "Parent", "x.c", 4, "parked");
        raise(SIGPROF);
        if (Orvex::orvex_trace_mode != mode)
            _exit(4);
        Orvex::orvex_trace(1, "Parent", "x.c", 5, "back");
    });
    EXPECT_TRUE(r.Exited0()) << r.err;
    std::vector<std::string> lines = Lines(ReadFile(dir + "/f.log"));
    // Two start lines and four messages; "parked" was sent while the mode was zero and is missing.
    ASSERT_EQ(6u, lines.size()) << ReadFile(dir + "/f.log");
    EXPECT_NE(std::string::npos, lines[0].find("Starting to trace"));
    EXPECT_EQ(0u, lines[1].find("Parent:1\tbefore"));
    EXPECT_NE(std::string::npos, lines[2].find("Starting to trace"));
    EXPECT_EQ(std::string::npos, lines[2].find("PID=" + std::to_string(getpid())));
    EXPECT_EQ(0u, lines[3].find("Child:2\tin child"));
    EXPECT_EQ(0u, lines[4].find("Parent:3\tafter"));
    EXPECT_EQ(0u, lines[5].find("Parent:5\tback"));
}

TEST(TraceLifecycle, LockingModeWritesWholeLines) {
    std::string dir = MakeTempDir();
    ChildResult r = RunInChild([&dir] {
        // The l flag needs a trace file, as the test of bad values shows.
        UseSetting("1l:" + dir + "/l");
        for (int i = 0; i < 3; ++i)
            Orvex::orvex_trace(1, "L", "l.c", i, "line %d", i);
    });
    EXPECT_TRUE(r.Exited0()) << r.err;
    std::vector<std::string> lines = Lines(ReadFile(dir + "/l.log"));
    ASSERT_EQ(4u, lines.size());
    // The loop index is passed as the line number too, so the last message reads 2 in both places.
    // In this mode a tab comes before the file name.
    EXPECT_EQ("L:2\tline 2\t l.c", lines[3]);
}

TEST(TraceLifecycle, ThreadsWriteWholeLines) {
    std::string dir = MakeTempDir();
    ChildResult r = RunInChild([&dir] {
        UseSetting("2t:" + dir + "/m");
        std::vector<std::thread> threads;
        for (int k = 0; k < 4; ++k)
            threads.emplace_back([k] {
                // The filler grows by 7 characters per step up to 199 * 7 = 1393, so lines of very
                // different lengths compete for the file.
                for (int i = 0; i < 200; ++i)
                    Orvex::orvex_trace(2, "W", "w.c", k, "thread %d line %d %s", k, i,
                                       std::string(static_cast<size_t>(i * 7 % 1500), 'x').c_str());
            });
        for (std::thread& t : threads)
            t.join();
    });
    EXPECT_TRUE(r.Exited0()) << r.err;
    std::vector<std::string> lines = Lines(ReadFile(dir + "/m.log"));
    // Four threads with 200 lines each, and the start line.
    ASSERT_EQ(801u, lines.size());
    for (size_t i = 1; i < lines.size(); ++i) {
        const std::string& l = lines[i];
        int k = -1, n = -1, used = 0;
        // %*d is skipped and %n is not counted, so two conversions are reported; used is the
        // offset just after the second number.
        ASSERT_EQ(2, sscanf(l.c_str(), "W:%d\tthread %*d line %d%n", &k, &n, &used)) << l;
        ASSERT_EQ(' ', l[static_cast<size_t>(used)]) << l;
        ++used;
        size_t tab = l.find('\t', static_cast<size_t>(used));
        ASSERT_NE(std::string::npos, tab) << l;
        // Rebuilds the filler from the number in the same line: n = 10 must be followed by exactly
        // 70 letters. A mix of two threads' output would break this.
        EXPECT_EQ(std::string(static_cast<size_t>(n * 7 % 1500), 'x'),
                  l.substr(static_cast<size_t>(used), tab - static_cast<size_t>(used)));
        EXPECT_EQ(0u, l.compare(tab, 6, "\t tid:"));
        // The file name has to be the last thing on the line, so nothing from another thread may
        // follow it.
        EXPECT_EQ(l.size() - 4, l.rfind(" w.c"));
        // k came from the line number field and is compared with the number in the text; both must
        // stem from the same call. With a single digit, "thread k" is 8 characters.
        EXPECT_EQ("thread " + std::to_string(k), l.substr(l.find('\t') + 1, 8)) << l;
    }
}
