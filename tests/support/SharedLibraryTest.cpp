/*
 * Drives a wrapper around the dynamic loader with two real libraries from the build-supplied
 * ORVEX_SUPPORT_TEST_LIB_DIR. Failures are read through Capture, which hands back the key and
 * parameters of the error raised by a callable, while RecordingLogger keeps the lines logged for
 * each candidate. A predicate decides between candidate libraries by looking up a symbol that one
 * of them lacks. Whether a refused library was really unloaded is asked of the loader itself, not
 * of the wrapper.
 */
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "FileTestSupport.h"
#include "SettingsTestSupport.h"
#include "Support/SharedLibrary.h"

using namespace Orvex::Support;
using PlatformTest::Capture;
using PlatformTest::RecordingLogger;

namespace {

const std::string s_libDir = ORVEX_SUPPORT_TEST_LIB_DIR;
const std::string s_translate = s_libDir + "/liborvextranslate.so";
const std::string s_halfTranslate = s_libDir + "/liborvextranslatehalf.so";

// RTLD_NOLOAD yields a handle only if the library is already in the process, so asking the
// question never loads it.
bool IsResident(const std::string& in_path)
{
    void* handle = dlopen(in_path.c_str(), RTLD_LAZY | RTLD_NOLOAD);
    if (handle)
    {
        // Even with RTLD_NOLOAD a successful dlopen adds a reference. Without this dlclose the
        // check itself would keep the library resident and spoil later checks.
        dlclose(handle);
    }
    return nullptr != handle;
}

// Accepts a library only when it has SQLDataSourceToDriver; can also be told to throw.
class NeedsBothFunctions : public SharedLibrary::Predicate
{
public:
    explicit NeedsBothFunctions(bool in_throw = false) : m_throw(in_throw) {}
    bool IsAcceptable(const SharedLibrary& in_library) const override
    {
        if (m_throw)
        {
            throw std::runtime_error("predicate failed");
        }
        // Passing false makes a missing symbol come back as null, so the half library is rejected
        // by a plain false and not by an exception.
        return nullptr != in_library.GetSymbol("SQLDataSourceToDriver", false);
    }

private:
    bool m_throw;
};

// Inner quotes are not doubled here, so this fits only paths without quotes; the test with the odd
// file name spells out its expected text instead.
std::string Quoted(const std::string& in_path)
{
    return "\"" + in_path + "\"";
}

} // namespace

TEST(SharedLibraryTest, LoadsByPathAndByNameAndFindsSymbols)
{
    SharedLibrary byPath(orvex_wstring(s_translate), nullptr);
    EXPECT_NE(nullptr, byPath.GetSymbol("SQLDriverToDataSource", true));
    EXPECT_EQ(nullptr, byPath.GetSymbol("NoSuchSymbol", false));

    // With true the missing symbol is an error whose parameters are the quoted path, the symbol
    // and the loader's message. That message is only searched for the symbol, since its wording
    // belongs to the platform.
    const auto missing = Capture([&] { byPath.GetSymbol("NoSuchSymbol", true); });
    EXPECT_EQ("LibFunctLoadErr", missing.m_key);
    ASSERT_EQ(3u, missing.m_parameters.size());
    EXPECT_EQ(Quoted(s_translate), missing.m_parameters[0]);
    EXPECT_EQ("NoSuchSymbol", missing.m_parameters[1]);
    EXPECT_NE(std::string::npos, missing.m_parameters[2].find("NoSuchSymbol"));

    // A bare name goes through the loader's own search.
    SharedLibrary byName(orvex_wstring("libm.so.6"), nullptr);
    EXPECT_NE(nullptr, byName.GetSymbol("cos", true));
}

TEST(SharedLibraryTest, PathsInMessagesAreQuotedWithInnerQuotesDoubled)
{
    PlatformTest::TempDir dir;
    // The library is copied because the path must load and also contain quotes: lib"odd".so has to
    // appear as lib""odd"".so inside the outer quotes.
    const std::string quotedName = dir / "lib\"odd\".so";
    std::filesystem::copy_file(s_translate, quotedName);
    SharedLibrary library(orvex_wstring(quotedName), nullptr);
    const auto missing = Capture([&] { library.GetSymbol("NoSuchSymbol", true); });
    ASSERT_FALSE(missing.m_parameters.empty());
    EXPECT_EQ("\"" + dir.Path() + "/lib\"\"odd\"\".so\"", missing.m_parameters[0]);
    // A default-constructed string gives the bare marker, without quotes around it.
    EXPECT_EQ("<NULL>", SharedLibrary::Escape(orvex_wstring()).GetAsUTF8());
}

TEST(SharedLibraryTest, AFailedLoadNamesThePathAndTheLoaderError)
{
    const std::string path = s_libDir + "/libnotthere.so";
    // The load happens in the constructor, so the error leaves no library object behind.
    const auto failed = Capture([&] { SharedLibrary library(orvex_wstring(path), nullptr); });
    EXPECT_EQ("LibLoadErr", failed.m_key);
    ASSERT_EQ(2u, failed.m_parameters.size());
    EXPECT_EQ(Quoted(path), failed.m_parameters[0]);
    EXPECT_NE(std::string::npos, failed.m_parameters[1].find("libnotthere.so"));
}

TEST(SharedLibraryTest, CandidatesAreTriedInOrderAndEveryFailureIsListed)
{
    // The first and third names fail to load, while the one between them loads but is turned down
    // by the predicate. Both kinds of failure must end up in the same list.
    const std::string first = s_libDir + "/libfirst-missing.so";
    const std::string third = s_libDir + "/libthird-missing.so";
    RecordingLogger logger(LOG_WARNING);
    const auto failed = Capture([&] {
        SharedLibrary library({ orvex_wstring(first), orvex_wstring(s_halfTranslate), orvex_wstring(third) },
            NeedsBothFunctions(), &logger);
    });
    EXPECT_EQ("LibsLoadErr", failed.m_key);
    ASSERT_EQ(1u, failed.m_parameters.size());
    EXPECT_EQ(Quoted(first) + ", " + Quoted(s_halfTranslate) + ", " + Quoted(third), failed.m_parameters[0]);

    const std::vector<std::string> warnings = logger.Texts(LOG_WARNING);
    ASSERT_EQ(3u, warnings.size());
    // A result of 0 from find means the warning starts with this text; the loader's message after
    // the colon is left open.
    EXPECT_EQ(0u, warnings[0].find("Failed to load " + Quoted(first) + ": "));
    EXPECT_EQ(Quoted(s_halfTranslate) + " rejected by passed-in predicate.", warnings[1]);
    EXPECT_EQ(0u, warnings[2].find("Failed to load " + Quoted(third) + ": "));
    // The rejected candidate had been opened to ask the predicate, so it must have been closed
    // again.
    EXPECT_FALSE(IsResident(s_halfTranslate));
}

TEST(SharedLibraryTest, TheFirstAcceptedCandidateIsKept)
{
    // LOG_DEBUG is needed here because the acceptance line is logged at that level.
    RecordingLogger logger(LOG_DEBUG);
    SharedLibrary library({ orvex_wstring(s_halfTranslate), orvex_wstring(s_translate) }, NeedsBothFunctions(), &logger);
    EXPECT_EQ(s_translate, library.GetPath().GetAsUTF8());
    EXPECT_TRUE(logger.Has(LOG_DEBUG, Quoted(s_translate) + " accepted by passed-in predicate."));
    EXPECT_FALSE(IsResident(s_halfTranslate));
}

TEST(SharedLibraryTest, APredicateThatThrowsLeavesNothingLoaded)
{
    // The predicate throws while its candidate is already open and the constructor is still
    // running, so the handle has to be closed as the exception passes through.
    EXPECT_THROW(SharedLibrary({ orvex_wstring(s_halfTranslate) }, NeedsBothFunctions(true), nullptr),
        std::runtime_error);
    EXPECT_FALSE(IsResident(s_halfTranslate));
}

TEST(SharedLibraryTest, SymbolsOfTheHostProcess)
{
    EXPECT_NE(nullptr, SharedLibrary::GetSymbolFromProcess("malloc", true, nullptr));
    EXPECT_EQ(nullptr, SharedLibrary::GetSymbolFromProcess("orvex_no_such_symbol", false, nullptr));
    const auto missing = Capture([] { SharedLibrary::GetSymbolFromProcess("orvex_no_such_symbol", true, nullptr); });
    EXPECT_EQ("MainProcFunctLoadErr", missing.m_key);
    // There are two parameters instead of three because no library path is involved, and the
    // symbol name moves to the front.
    ASSERT_EQ(2u, missing.m_parameters.size());
    EXPECT_EQ("orvex_no_such_symbol", missing.m_parameters[0]);
}

TEST(SharedLibraryTest, TheReportingOpenGivesTheSameLoaderTextToTraceAndLogger)
{
    const std::string path = s_libDir + "/libnotthere.so";
    RecordingLogger logger(LOG_ERROR);
    SettingsTest::TraceCapture trace;
    // Unlike the constructor, this open reports a failure by returning null after logging, so the
    // result must be checked.
    EXPECT_EQ(nullptr, SharedLibrary::dlopen(path.c_str(), RTLD_LAZY, &logger));
    const std::vector<std::string> errors = logger.Texts(LOG_ERROR);
    ASSERT_EQ(1u, errors.size());
    const std::string loaderText = path + ": cannot open shared object file";
    EXPECT_NE(std::string::npos, errors[0].find(loaderText));
    EXPECT_TRUE(trace.Contains(loaderText));
    // Success returns the loader's handle unchanged.
    void* handle = SharedLibrary::dlopen(s_translate.c_str(), RTLD_LAZY, &logger);
    ASSERT_NE(nullptr, handle);
    // The handle belongs to the caller, and the loader's own dlclose takes it.
    dlclose(handle);
}
