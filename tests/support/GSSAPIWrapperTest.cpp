// The GSS-API binding over stand-in libraries of the test's own: the candidate fallback, the load
// error, the status texts and reloading after Unload.
#include "FileTestSupport.h"

#include "Support/GSSAPIWrapper.h"

using namespace Orvex::Support;
using PlatformTest::Capture;
using PlatformTest::Raised;

namespace {

const std::string STUB_FULL = ORVEX_GSS_STUB_FULL;
const std::string STUB_PARTIAL = ORVEX_GSS_STUB_PARTIAL;

OM_uint32 AcquireStatus(GSSAPIWrapper& io_binding)
{
    OM_uint32 minor = 0;
    gss_cred_id_t handle = nullptr;
    return io_binding.gss_acquire_cred(&minor, nullptr, GSS_C_INDEFINITE, nullptr, GSS_C_INITIATE, &handle,
        nullptr, nullptr);
}

}

TEST(GSSAPIWrapperTest, MissingLibrariesRaiseTheLoadErrorNamingTheLastCandidateOnEveryCall)
{
    PlatformTest::TempDir dir;
    GSSAPIWrapper binding({dir / "libgssapi_krb5.so.2.2", dir / "libgssapi_krb5.so.2", dir / "libgssapi_krb5.so"});
    for (int call = 0; call < 2; ++call)
    {
        const Raised raised = Capture([&] { AcquireStatus(binding); });
        EXPECT_EQ("GSSAPILoadFailed", raised.m_key);
        EXPECT_EQ(std::vector<std::string>{dir / "libgssapi_krb5.so"}, raised.m_parameters);
        EXPECT_FALSE(binding.IsLoaded());
    }
    // Both statuses 0 need no library.
    EXPECT_EQ("Major: 0 Minor: 0", binding.GetErrorMessage(0, 0).GetAsUTF8());
    EXPECT_EQ("GSSAPILoadFailed", Capture([&] { binding.GetErrorMessage(0x10000, 0); }).m_key);
}

TEST(GSSAPIWrapperTest, ALibraryLackingAnEntryPointIsClosedAndTheNextCandidateUsed)
{
    {
        GSSAPIWrapper binding({STUB_PARTIAL});
        const Raised raised = Capture([&] { AcquireStatus(binding); });
        EXPECT_EQ("GSSAPILoadFailed", raised.m_key);
        EXPECT_EQ(std::vector<std::string>{STUB_PARTIAL}, raised.m_parameters);
        EXPECT_FALSE(binding.IsLoaded());
    }
    GSSAPIWrapper binding({STUB_PARTIAL, STUB_FULL, "/nonexistent/libgssapi_krb5.so"});
    EXPECT_EQ(0x000D0001u, AcquireStatus(binding));
    EXPECT_TRUE(binding.IsLoaded());
    binding.Unload();
    EXPECT_FALSE(binding.IsLoaded());
    binding.Unload();
    // After Unload the next call opens the library again and resolves the entry points anew.
    EXPECT_EQ(0x000D0001u, AcquireStatus(binding));
    EXPECT_TRUE(binding.IsLoaded());
}

TEST(GSSAPIWrapperTest, StatusTextsHaveOneSectionPerPartOfTheStatusPair)
{
    GSSAPIWrapper binding({STUB_FULL});
    struct Case
    {
        OM_uint32 major;
        OM_uint32 minor;
        const char* text;
    };
    const Case cases[] = {
        {0x10000, 0, "Routine Error: \nA\nMajor: 65536 Minor: 0"},
        // Calling error before supplementary information; a text in two parts is two lines.
        {0x1000001, 0, "Calling Error: \nC1\nC2\nSupplementary Info: \nS\nMajor: 16777217 Minor: 0"},
        {0x1010000, 4, "Routine Error: \nA\nCalling Error: \nC1\nC2\nMechanism Info: \nM4\nMajor: 16842752 Minor: 4"},
        // A text the library cannot give becomes a fixed phrase.
        {0, 9, "Mechanism Info: \nError retrieving GSS error message.\nMajor: 0 Minor: 9"},
        {0, 0, "Major: 0 Minor: 0"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.text, binding.GetErrorMessage(c.major, c.minor).GetAsUTF8()) << c.major << " " << c.minor;
    }
}
