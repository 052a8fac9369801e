// The GSS-API binding over stand-in libraries of the test's own: the candidate fallback, the load
// error, the status texts and reloading after Unload; and the Kerberos classes over the lengths
// such a library hands back.
#include "FileTestSupport.h"

#include "Support/GSSAPIWrapper.h"
#include "Support/ICredentials.h"
#include "Support/OrvexCredentialFactory.h"
#include "Support/OrvexLocalCredentials.h"
#include "Support/OrvexSecurityContext.h"

#include <dlfcn.h>

#include <cstring>

using namespace Orvex::Support;
using PlatformTest::Capture;
using PlatformTest::Raised;
using PlatformTest::W;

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

// A token is counted in 32 bits and a text in a signed int: a buffer of the library longer than
// that is refused, neither cut nor copied whole into a holder made for the cut length.
TEST(GSSAPIWrapperTest, TokensAndNamesLongerThanTheirHoldersCountAreRefused)
{
    // Lengths past 32 bits can be named only where a size has more bits.
    const bool wide = sizeof(std::size_t) > sizeof(std::uint32_t);
    // The stub's own handle: the same library as the binding's, whose lengths it sets.
    void* stub = dlopen(STUB_FULL.c_str(), RTLD_NOW);
    ASSERT_NE(nullptr, stub);
    void (*setLengths)(std::size_t, std::size_t) = nullptr;
    void* address = dlsym(stub, "gss_stub_set_lengths");
    ASSERT_NE(nullptr, address);
    std::memcpy(&setLengths, &address, sizeof(address));
    struct Restore
    {
        void (*m_set)(std::size_t, std::size_t);
        void* m_stub;
        ~Restore()
        {
            m_set(0, 0);
            dlclose(m_stub);
        }
    } restore{setLengths, stub};

    GSSAPIWrapper binding({STUB_FULL});
    const std::size_t past32 = static_cast<std::size_t>((std::uint64_t(1) << 32) + 5);  // 5 where a size has 32 bits
    const std::size_t pastInt = (std::size_t(1) << 31) + 5;
    struct Case
    {
        const char* what;
        std::size_t token;
        std::size_t name;
        std::function<std::string()> call;
        const char* key;
        bool wideOnly;
    };
    auto initiate = [&] {
        OrvexSecurityContext context(nullptr, &binding, nullptr, W("HTTP/localhost@EXAMPLE.TEST"));
        const AutoArrayPtr<unsigned char> token = context.GetToken();
        return std::string(token.Get(), token.Get() + token.GetLength());
    };
    AutoArrayPtr<unsigned char> answer(2);
    auto accept = [&] {
        OrvexCredentialFactory factory(nullptr, &binding);
        AutoArrayPtr<unsigned char> request(1);
        request[0] = 0x60;
        factory.GetAuthenticatedCredentials(std::move(request), answer);
        return std::string(answer.Get(), answer.Get() + answer.GetLength());
    };
    // One factory for both steps: a refused step must not leave the finished exchange pending.
    OrvexCredentialFactory reused(nullptr, &binding);
    auto acceptAgain = [&] {
        AutoArrayPtr<unsigned char> request(1);
        request[0] = 0x60;
        reused.GetAuthenticatedCredentials(std::move(request), answer);
        return std::string(answer.Get(), answer.Get() + answer.GetLength());
    };
    auto name = [&] { return OrvexLocalCredentials(nullptr, &binding, false).GetName().GetAsUTF8(); };
    const Case cases[] = {
        {"an initiator token that fits", 5, 5, initiate, "", false},
        {"an initiator token past 32 bits", past32, 5, initiate, "IntegratedSecurityAuthFailed", true},
        {"an acceptor token that fits", 5, 5, accept, "", false},
        {"an acceptor token past 32 bits", past32, 5, accept, "IntegratedSecurityAuthFailed", true},
        {"a refused acceptor token", past32, 5, acceptAgain, "IntegratedSecurityAuthFailed", true},
        {"the next exchange of that factory", 5, 5, acceptAgain, "", false},
        {"a name that fits", 5, 5, name, "", false},
        {"a name past an int", 5, pastInt, name, "FailedToGetUsername", false},
        {"a name past 32 bits", 5, past32, name, "FailedToGetUsername", true},
    };
    for (const Case& c : cases)
    {
        if (c.wideOnly && !wide)
        {
            continue;
        }
        SCOPED_TRACE(c.what);
        setLengths(c.token, c.name);
        answer = AutoArrayPtr<unsigned char>(2);
        std::string result;
        const Raised raised = Capture([&] { result = c.call(); });
        EXPECT_EQ(c.key, raised.m_key) << raised.m_what;
        if (raised.m_raised)
        {
            ASSERT_EQ(1u, raised.m_parameters.size());
            EXPECT_NE(std::string::npos, raised.m_parameters[0].find(std::to_string(std::max(c.token, c.name))))
                << raised.m_parameters[0];
            // A refused step leaves the caller's token as it was.
            EXPECT_EQ(2u, answer.GetLength());
        }
        else
        {
            EXPECT_EQ("token", result);
        }
    }
}
