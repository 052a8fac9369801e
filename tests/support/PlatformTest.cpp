/*
 * Tests the process-wide Platform object: its counted start and stop, the converters, driver type,
 * locale and user facts it offers, and the cryptography wrapper it holds. A last group checks how
 * DirectoryUtil locates the running binary and splits its path. The platform sits behind a static
 * pointer and a start count, so a test has to balance its InitializePlatform calls, or the next
 * test begins with a platform still alive. PlatformScope does this by pairing the two calls over a
 * block. Other process-wide state that a test changes, such as the default ICU locale or the
 * stderr switch, is put back by hand.
 */
#include "Support/DirectoryUtil.h"
#include "Support/IODBCStringConverter.h"
#include "Support/IWStreamConverterFactory.h"
#include "Support/WideStringConverter.h"
#include "Support/OpenSslWrapper.h"
#include "Support/Platform.h"

#include <gtest/gtest.h>

#include <pwd.h>
#include <string>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <unicode/locid.h>

using namespace Orvex::Support;

namespace {

// Expects in_call to raise the assertion error whose text ends with in_condition.
template <class F>
void ExpectAssertion(F in_call, const std::string& in_condition)
{
    try
    {
        in_call();
        // A normal return is itself a failure; it is recorded without ending the test.
        ADD_FAILURE() << "no assertion for " << in_condition;
    }
    catch (const std::runtime_error& e)
    {
        const std::string what = e.what();
        EXPECT_EQ(0u, what.find("Assertion Failed at ")) << what;
        EXPECT_GE(what.size(), in_condition.size());
        // Compares the end of the message, so the place named in the middle, which moves with the
        // source, stays out of the expectation.
        EXPECT_EQ(in_condition, what.substr(what.size() - in_condition.size())) << what;
    }
}

// Initialises the platform for one test and leaves it as it found it.
class PlatformScope
{
public:
    // Passes false, so stderr logging is not asked for; a test that wants log lines turns it on
    // itself.
    explicit PlatformScope(Platform::DriverType in_type = Platform::ODBC)
        : m_platform(Platform::InitializePlatform(false, in_type))
    {
    }
    // Takes back one start. The object disappears when the count reaches zero, so an extra start
    // inside the block would keep it alive.
    ~PlatformScope() { Platform::UninitializePlatform(); }
    Platform& operator*() const { return *m_platform; }
    Platform* operator->() const { return m_platform; }

private:
    // Not deleted here: UninitializePlatform ends the object's life, so a pointer taken from the
    // scope is of no use after the block.
    Platform* m_platform;
};

}

TEST(PlatformLifecycle, CountedCreationAndDestruction)
{
    // The counts below hold only from a clean start, so the test stops if a platform is still
    // alive.
    ASSERT_EQ(nullptr, Platform::s_platform);
    Platform* first = Platform::InitializePlatform(false, Platform::ODBC);
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(first, Platform::s_platform);
    EXPECT_EQ(first, Platform::GetPlatform());

    // A later start-up only counts; its driver type is ignored.
    testing::internal::CaptureStderr();
    // The true takes effect before the entry line is written, which is why that line is already
    // captured.
    Platform* second = Platform::InitializePlatform(true, Platform::SERVER);
    const std::string entering = testing::internal::GetCapturedStderr();
    EXPECT_EQ(first, second);
    EXPECT_EQ(Platform::ODBC, first->GetDriverType());
    // The count is printed before it changes: 1 on entering the second start, 2 on entering the
    // first stop. The two messages space "==" differently, and both are matched exactly.
    EXPECT_EQ("Entering Orvex::Platform::InitializePlatform(true) with s_initCount ==1.\n", entering);
    EXPECT_TRUE(Platform::GetLogToStdErr());

    testing::internal::CaptureStderr();
    Platform::UninitializePlatform();
    const std::string leaving = testing::internal::GetCapturedStderr();
    EXPECT_EQ("Entering Orvex::Platform::UninitializePlatform() with s_initCount == 2.\n", leaving);
    // The count went from 2 to 1, so the object is still there.
    EXPECT_EQ(first, Platform::s_platform);

    // The switch is static and would outlast the platform, so it is turned off before the last
    // stop.
    Platform::SetLogToStdErr(false);
    Platform::UninitializePlatform();
    EXPECT_EQ(nullptr, Platform::s_platform);

    // A new cycle makes a new object.
    {
        PlatformScope again;
        EXPECT_NE(nullptr, Platform::s_platform);
    }
    EXPECT_EQ(nullptr, Platform::s_platform);
}

TEST(PlatformLifecycleDeathTest, UnmatchedUninitializeAborts)
{
    ASSERT_EQ(nullptr, Platform::s_platform);
    // The abort takes place in a child process, so the count in this process stays at zero.
    EXPECT_DEATH(Platform::UninitializePlatform(), "Assertion Failed: s_initCount");
}

TEST(PlatformConverters, WideStringsConvertThroughThePlatformWhileItExists)
{
    // "hi" in big-endian UTF-16: four bytes with no terminator, so the length 4 is passed along
    // with it.
    const char bigEndian[] = { 0, 'h', 0, 'i' };
    {
        PlatformScope platform;
        WideStringConverter* converter = dynamic_cast<WideStringConverter*>(platform->GetWStringConverter());
        ASSERT_NE(nullptr, converter);
        EXPECT_NE(nullptr, platform->GetWStreamConverterFactory());
        IODBCStringConverter* odbc = platform->GetODBCStringConverter();
        ASSERT_NE(nullptr, odbc);
        // A second call returns the same object, so the platform holds one and does not make one
        // for each caller.
        EXPECT_EQ(odbc, platform->GetODBCStringConverter());

        // Encodings without a fast route leave an idle converter in the platform's pools.
        const orvex_wstring text(bigEndian, 4, ENC_UTF16_BE);
        // Building the string borrowed a converter and gave it back, which leaves one idle. The
        // next two conversions do the same for the wide-character encoding, UTF-32 here, and for
        // ISO 8859-2.
        EXPECT_EQ(1u, converter->GetPooledConverterCount(ENC_UTF16_BE));
        EXPECT_EQ(L"hi", text.GetAsPlatformWString());
        EXPECT_EQ(1u, converter->GetPooledConverterCount(ENC_UTF32_LE));
        EXPECT_EQ("hi", text.GetAsAnsiString(ENC_ISO_8859_2));
        EXPECT_EQ(1u, converter->GetPooledConverterCount(ENC_ISO_8859_2));
        EXPECT_EQ("hi", text.GetAsUTF8());
    }
    // Without the platform the conversion library is used directly again.
    const orvex_wstring text(bigEndian, 4, ENC_UTF16_BE);
    EXPECT_EQ("hi", text.GetAsAnsiString(ENC_ISO_8859_2));
    EXPECT_EQ(L"hi", text.GetAsPlatformWString());
}

TEST(PlatformDriverType, BitsAndServerRules)
{
    {
        PlatformScope platform(Platform::ODBC);
        // Adding a type that is already set is accepted and changes nothing.
        platform->AddDriverType(Platform::ODBC);
        EXPECT_EQ(Platform::ODBC, platform->GetDriverType());
        EXPECT_TRUE(platform->IsDriverType(Platform::ODBC));
        // 3 shares bit 2 with ODBC but also asks for bit 1, which is not set: a partial match is
        // not enough.
        EXPECT_FALSE(platform->IsDriverType(static_cast<Platform::DriverType>(3)));
        ExpectAssertion([&] { platform->AddDriverType(Platform::SERVER); },
            "Platform DriverType::SERVER can't be combined with other driver types.");
        // The refused call left the type as it was.
        EXPECT_EQ(Platform::ODBC, platform->GetDriverType());
        platform->AddDriverType(static_cast<Platform::DriverType>(4));
        // Types combine as bits: adding 4 keeps the ODBC bit, and 2 | 4 is 6.
        EXPECT_EQ(6u, static_cast<unsigned int>(platform->GetDriverType()));
    }
    {
        PlatformScope server(Platform::SERVER);
        server->AddDriverType(Platform::SERVER);
        // The exclusion works in both directions, with a different message for each. Adding SERVER
        // to SERVER is accepted.
        ExpectAssertion([&] { server->AddDriverType(Platform::ODBC); }, "Platform DriverType is already set to SERVER");
        EXPECT_EQ(Platform::SERVER, server->GetDriverType());
    }
}

TEST(PlatformStdErr, LogToStdErrSwitch)
{
    // No platform is started here: the switch and the message function are static and work without
    // one.
    Platform::SetLogToStdErr(false);
    testing::internal::CaptureStderr();
    Platform::LogToStdErr("quiet message");
    EXPECT_EQ("", testing::internal::GetCapturedStderr());

    Platform::SetLogToStdErr(true);
    testing::internal::CaptureStderr();
    Platform::LogToStdErr("loud message");
    // The line end is added to the message by LogToStdErr.
    EXPECT_EQ("loud message\n", testing::internal::GetCapturedStderr());
    Platform::SetLogToStdErr(false);
}

TEST(PlatformFacts, LocaleKeptAndFollowed)
{
    // The ICU default locale belongs to the whole process, so it is saved here and restored at the
    // end.
    const icu::Locale original = icu::Locale::getDefault();
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale::setDefault(icu::Locale("en", "US"), status);
    ASSERT_TRUE(U_SUCCESS(status));
    {
        PlatformScope platform;
        EXPECT_EQ("en_US", platform->GetLocaleName().GetAsUTF8());
        EXPECT_EQ("en-US", platform->GetProcessLocale());
        EXPECT_EQ("en", platform->GetLocaleLanguage().GetAsUTF8());

        // From here the kept and the followed facts part: the locale name stays "en_US" as read at
        // the start, while the language and the process locale follow the new default.
        icu::Locale::setDefault(icu::Locale("de"), status);
        EXPECT_EQ("en_US", platform->GetLocaleName().GetAsUTF8());
        EXPECT_EQ("de", platform->GetLocaleLanguage().GetAsUTF8());
        // "de" has no country, so the separator is left with nothing after it.
        EXPECT_EQ("de-", platform->GetProcessLocale());
        EXPECT_EQ(ENC_UTF16_LE, platform->GetWStringEncoding());
    }
    icu::Locale::setDefault(original, status);
}

TEST(PlatformFacts, ProcessUserAndApplication)
{
    PlatformScope platform;
    EXPECT_EQ(std::to_string(getpid()), platform->GetDriverProcessId().GetAsUTF8());
    // This is the file name of the test executable, so renaming the binary means changing it here
    // and in the location test below.
    EXPECT_EQ("test_support", platform->GetApplicationName().GetAsUTF8());
    const struct passwd* entry = getpwuid(getuid());
    ASSERT_NE(nullptr, entry);
    EXPECT_EQ(entry->pw_name, platform->GetCurrentUserName().GetAsUTF8());
    const char* home = getenv("HOME");
    if (home)
    {
        EXPECT_EQ(home, platform->GetInitialValue().GetAsUTF8());
    }
    else
    {
        // Without HOME the value is null, not an empty string.
        EXPECT_TRUE(platform->GetInitialValue().IsNull());
    }
}

TEST(PlatformFacts, UserWithoutPasswordEntryIsEmpty)
{
    if (0 != getuid())
    {
        GTEST_SKIP() << "needs root to take an unmapped user id";
    }
    // Flushes the stdio buffers before the fork; otherwise text still waiting in them could be
    // written by both processes.
    fflush(nullptr);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (0 == child)
    {
        // Done in the child because a process that gives up root with setuid cannot take it back.
        // Code 2 means that the id could not be taken or has a password entry, and the parent
        // turns it into a skip.
        if (0 != setuid(54321) || getpwuid(54321))
        {
            _exit(2);
        }
        Platform* platform = Platform::InitializePlatform(false, Platform::ODBC);
        const orvex_wstring name = platform->GetCurrentUserName();
        // _exit ends the child without running the exit handlers copied from the test process. 0
        // means a name that is empty but not null.
        _exit((!name.IsNull() && name.IsEmpty()) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(child, waitpid(child, &status, 0));
    ASSERT_TRUE(WIFEXITED(status));
    if (2 == WEXITSTATUS(status))
    {
        GTEST_SKIP() << "user id 54321 is mapped here";
    }
    EXPECT_EQ(0, WEXITSTATUS(status));
}

// The cryptography-library wrapper ------------------------------------------------------------------

namespace {

// A wrapper over the system's library that tells when it is deleted.
class WatchedWrapper : public OpenSslWrapper
{
public:
    explicit WatchedWrapper(bool& out_deleted) : OpenSslWrapper(nullptr, LibPred(nullptr)), m_deleted(out_deleted) {}
    // Writes to a flag owned by the test, so the flag has to outlive the wrapper, even one kept
    // past its platform.
    ~WatchedWrapper() override { m_deleted = true; }

private:
    bool& m_deleted;
};

class WatchedFactory : public Platform::OpenSSLWrapperFactory
{
public:
    explicit WatchedFactory(bool& out_deleted) : m_deleted(out_deleted) {}
    // Makes a new wrapper on each call and counts the calls, so a count of 1 shows that the
    // platform reused the first. The counter is mutable because Create is const.
    const OpenSslWrapper* Create() const override
    {
        ++m_calls;
        return new WatchedWrapper(m_deleted);
    }
    mutable int m_calls = 0;

private:
    bool& m_deleted;
};

class NullFactory : public Platform::OpenSSLWrapperFactory
{
public:
    // Plays the part of a creation that fails.
    const OpenSslWrapper* Create() const override { return nullptr; }
};

}

TEST(PlatformOpenSsl, LoadedOnceAndSharedByCount)
{
    // The wrapper is kept by the platform, so asking for it before a platform exists raises the
    // assertion on "platform".
    ExpectAssertion([] { OpenSslWrapper::GetInstance(nullptr); }, "platform");
    PlatformScope platform;
    SharedPtr<const OpenSslWrapper> first = OpenSslWrapper::GetInstance(nullptr);
    SharedPtr<const OpenSslWrapper> second = OpenSslWrapper::GetInstance(nullptr);
    ASSERT_TRUE(first.Get());
    // Equal pointers show that the second call shares the wrapper and does not load the library
    // again.
    EXPECT_EQ(first.Get(), second.Get());
    EXPECT_EQ("libcrypto.so.3", first->GetPath().GetAsUTF8());
    EXPECT_NE(nullptr, first->GetSymbol("EVP_sha256", false));
}

TEST(PlatformOpenSsl, HolderReferenceAndFailedCreation)
{
    bool deleted = false;
    {
        PlatformScope platform;
        NullFactory nullFactory;
        ExpectAssertion([&] { platform->GetOrCreateOpenSSLWrapper(nullFactory); }, "result");

        // The failed creation stored nothing: the next call creates the wrapper, later ones reuse it.
        WatchedFactory factory(deleted);
        const OpenSslWrapper* wrapper = platform->GetOrCreateOpenSSLWrapper(factory);
        EXPECT_EQ(wrapper, platform->GetOrCreateOpenSSLWrapper(factory));
        EXPECT_EQ(1, factory.m_calls);

        // A reference kept past the platform keeps the wrapper alive.
        SharedPtr<const OpenSslWrapper> kept(wrapper);
        // Stops the scope's platform early, which drops the platform's own reference and leaves
        // kept as the last holder.
        Platform::UninitializePlatform();
        EXPECT_FALSE(deleted);
        kept = SharedPtr<const OpenSslWrapper>();
        EXPECT_TRUE(deleted);
        // Gives back the start that the scope's destructor is about to take away; without it, that
        // call would fail the assertion on s_initCount.
        Platform::InitializePlatform(false, Platform::ODBC);
    }

    // The second round keeps no outside reference, so the wrapper has to go together with the
    // platform.
    deleted = false;
    {
        PlatformScope platform;
        // This factory is destroyed before the platform. The wrapper refers to the flag declared
        // outside the block, not to the factory, so it can still report its end.
        WatchedFactory factory(deleted);
        platform->GetOrCreateOpenSSLWrapper(factory);
    }
    EXPECT_TRUE(deleted);
}

// Driver location -----------------------------------------------------------------------------------

TEST(DirectoryUtilLocation, FoundThroughTheLoader)
{
    const std::string binary = DirectoryUtil::GetBinaryPath().GetAsUTF8();
    const std::string directory = DirectoryUtil::GetDirectoryPath().GetAsUTF8();
    const std::string fileName = DirectoryUtil::GetDriverLibFileName().GetAsUTF8();
    EXPECT_EQ("test_support", fileName);
    ASSERT_FALSE(directory.empty());
    EXPECT_EQ('/', directory.back());
    // The directory keeps its trailing slash, so the two parts join without a separator.
    EXPECT_EQ(binary, directory + fileName);
    EXPECT_EQ(0, access(binary.c_str(), X_OK));

    // A path without "/" changes nothing; another path replaces all three.
    DirectoryUtil::ExtractDriverLibDirPathAndLibFileName(orvex_wstring("bare.so"));
    EXPECT_EQ(binary, DirectoryUtil::GetBinaryPath().GetAsUTF8());
    // The text is split after the last slash, into "/opt/driver/lib/" and "libdrv.so".
    DirectoryUtil::ExtractDriverLibDirPathAndLibFileName(orvex_wstring("/opt/driver/lib/libdrv.so"));
    EXPECT_EQ("/opt/driver/lib/", DirectoryUtil::GetDirectoryPath().GetAsUTF8());
    EXPECT_EQ("libdrv.so", DirectoryUtil::GetDriverLibFileName().GetAsUTF8());
    // Puts the real location back, since the replaced values are static and would reach later
    // callers.
    DirectoryUtil::ExtractDriverLibDirPathAndLibFileName(orvex_wstring(binary));
    EXPECT_EQ(binary, DirectoryUtil::GetBinaryPath().GetAsUTF8());
}

TEST(DirectoryUtilLocation, IsPathRelative)
{
    // A path is relative when it has text and does not begin with a slash. An empty path is
    // therefore not relative, and neither is the null string checked at the end.
    const struct
    {
        const char* m_path;
        bool m_relative;
    } cases[] = { { "", false }, { "/etc/x.ini", false }, { "x.ini", true }, { "./x.ini", true }, { "../x", true } };
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.m_relative, DirectoryUtil::IsPathRelative(std::string(c.m_path))) << c.m_path;
        EXPECT_EQ(c.m_relative, DirectoryUtil::IsPathRelative(orvex_wstring(c.m_path))) << c.m_path;
    }
    EXPECT_FALSE(DirectoryUtil::IsPathRelative(orvex_wstring()));
}
