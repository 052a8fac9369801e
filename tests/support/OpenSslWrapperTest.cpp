// The run-time cryptography library: the system's libcrypto.so.3, and libraries of our own that
// report other versions (tests/support/libs/fakecrypto.c) and forward to it.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "CryptoTestSupport.h"
#include "Support/OpenSslWrapper.h"
#include "Support/OrvexSettingReader.h"
#include "Support/Platform.h"

using namespace Orvex::Support;
using PlatformTest::Capture;
using PlatformTest::RecordingLogger;
using CryptoTest::FakeLibrary;
using CryptoTest::Quoted;

namespace {

// Drives OpenSslWrapper::GetInstance against the system's libcrypto and against fakes that report
// chosen versions. A test names a library with UseLibrary or UseFake, calls GetInstance, and then
// looks at the wrapper's members or at the error that Capture took from the call. A wrapper that
// was made is shared from then on, so a test that needs another library or setting goes through
// EndPlatform and StartPlatform first. Fake gives access to a function of the fake library, which
// shows the set-up calls and callbacks that reached it.
class CryptoLibraryTest : public CryptoTest::CryptoLibraryFixture
{
};

} // namespace

TEST_F(CryptoLibraryTest, SystemLibraryIsAcceptedWithAContextOfItsOwn)
{
    SharedPtr<const OpenSslWrapper> wrapper = OpenSslWrapper::GetInstance(&m_logger);
    // The second call must return the same object even though it passes no logger: one instance is
    // shared, and the logger plays no part in finding it.
    EXPECT_EQ(wrapper.Get(), OpenSslWrapper::GetInstance(nullptr).Get());
    EXPECT_EQ("libcrypto.so.3", wrapper->GetPath().GetAsUTF8());
    // OpenSSL 3 packs its version as major, two digits of minor, then patch, so the accepted span
    // here runs from 3.0.0 (0x30000000) up to but not including 3.6.0 (0x30600000).
    EXPECT_GT(wrapper->GetVersion(), 0x2FFFFFFFul);
    EXPECT_LT(wrapper->GetVersion(), 0x30600000ul);
    EXPECT_NE(nullptr, wrapper->GetLibraryContext());
    EXPECT_NE(nullptr, wrapper->GetCipher());
    EXPECT_NE(nullptr, wrapper->m_cipherFetch);
    char version[32];
    std::snprintf(version, sizeof(version), "0x%lX", wrapper->GetVersion());
    EXPECT_TRUE(m_logger.Has(LOG_TRACE, "\"libcrypto.so.3\" -> OpenSSL_version_num() => " + std::string(version)));
}

TEST_F(CryptoLibraryTest, FailedCreationStoresNothingAndIsTriedAgain)
{
    UseLibrary("/no/such/libcrypto.so");
    const auto missing = Capture([] { OpenSslWrapper::GetInstance(nullptr); });
    EXPECT_EQ("LibsLoadErr", missing.m_key);
    EXPECT_EQ(std::vector<std::string>{ Quoted("/no/such/libcrypto.so") }, missing.m_parameters);

    // The platform is not restarted here. GetInstance can succeed now only if the failure above
    // left no instance and no remembered error behind.
    UseLibrary("libcrypto.so.3");
    SharedPtr<const OpenSslWrapper> wrapper = OpenSslWrapper::GetInstance(&m_logger);
    // The override is reported although it names the same library that the first test gets without
    // naming one.
    EXPECT_TRUE(m_logger.Has(LOG_INFO, "OpenSSL library name was overriden to \"libcrypto.so.3\""));
}

TEST_F(CryptoLibraryTest, VersionsOutsideTheRangeAreRefused)
{
    struct Case
    {
        const char* m_library;
        // Null means that the case has its own check of the first warning further down.
        const char* m_warning;  // after the library's quoted path
    };
    const Case cases[] = {
        { "fakecrypto36", " rejected by passed-in predicate." },
        { "fakecrypto097", " rejected by passed-in predicate." },
        { "fakecryptonone", nullptr },
        { "fakecrypto098", nullptr },
    };
    // The four libraries can share one platform because a refused library stores no instance. The
    // logger is new in each round, so warnings[0] belongs to the current case.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_library);
        UseFake(c.m_library);
        const std::string path = Quoted(m_fakePath);
        RecordingLogger logger;
        const auto refused = Capture([&] { OpenSslWrapper::GetInstance(&logger); });
        EXPECT_EQ("LibsLoadErr", refused.m_key);
        EXPECT_EQ(std::vector<std::string>{ path }, refused.m_parameters);
        const std::vector<std::string> warnings = logger.Texts(LOG_WARNING);
        // This has to be an ASSERT: back() and [0] below are undefined on an empty vector.
        ASSERT_FALSE(warnings.empty());
        if (c.m_warning)
        {
            EXPECT_EQ(path + c.m_warning, warnings.back());
        }
        // Below 0.9.8 nothing of the library is set up.
        EXPECT_STREQ("", Fake<const char* (*)()>("fake_crypto_init_calls")());
        // Wrapping the literal in std::string compares the text; comparing two const char pointers
        // would compare addresses.
        if (std::string("fakecryptonone") == c.m_library)
        {
            EXPECT_EQ("Couldn't resolve any OpenSSL version getter function, can't determine library version of " +
                    path + ".",
                warnings[0]);
        }
        // The old layout of 0x0090802F reads 0, 09, 08, 02, F: version 0.9.8, patch 2 (the letter
        // b), release. The version is read and traced before the missing OPENSSL_config makes the
        // load fail.
        if (std::string("fakecrypto098") == c.m_library)
        {
            // 0.9.8b through SSLeay needs the set-up functions of an old library.
            EXPECT_TRUE(logger.Has(LOG_TRACE, path + " -> SSLeay() => 0x90802F"));
            EXPECT_EQ("Couldn't resolve OPENSSL_config in " + path + ", so cannot initialize pre-1.1 OpenSSL library.",
                warnings[0]);
        }
    }
}

TEST_F(CryptoLibraryTest, VersionThreeNeedsItsContextFunctions)
{
    UseFake("fakecrypto35");
    {
        // The inner block drops the test's own reference before EndPlatform, so it does not keep
        // the wrapper alive across the restart.
        SharedPtr<const OpenSslWrapper> wrapper = OpenSslWrapper::GetInstance(nullptr);
        // 0x30500090 is 3.5.9, inside the accepted range; the next library differs in lacking the
        // context functions.
        EXPECT_EQ(0x30500090ul, wrapper->GetVersion());
        EXPECT_NE(nullptr, wrapper->GetLibraryContext());
        EXPECT_NE(nullptr, wrapper->GetCipher());
    }
    EndPlatform();
    StartPlatform();
    UseFake("fakecrypto35bare");
    const auto missing = Capture([] { OpenSslWrapper::GetInstance(nullptr); });
    // The key differs from LibsLoadErr above: the library itself was loaded and its version
    // accepted, and a function was then missing from it.
    EXPECT_EQ("LibFunctLoadErr", missing.m_key);
    ASSERT_EQ(3u, missing.m_parameters.size());
    EXPECT_EQ(Quoted(m_fakePath), missing.m_parameters[0]);
    EXPECT_EQ("OSSL_LIB_CTX_new", missing.m_parameters[1]);
}

TEST_F(CryptoLibraryTest, VersionOneOneHasNoContextAndNoFips)
{
    UseFake("fakecrypto111");
    {
        SharedPtr<const OpenSslWrapper> wrapper = OpenSslWrapper::GetInstance(nullptr);
        // 0x1010107F reads 1, 01, 01, 07, F: 1.1.1, patch 7 (the letter g), release.
        EXPECT_EQ(0x1010107Ful, wrapper->GetVersion());
        EXPECT_EQ(nullptr, wrapper->GetLibraryContext());
        EXPECT_EQ(nullptr, wrapper->m_cipherFetch);
        // With no fetch function, the cipher is the pointer that the library's own getter returns,
        // so the two can be compared directly.
        EXPECT_EQ(wrapper->m_cipher256GcmFct(), wrapper->GetCipher());
    }
    EndPlatform();
    StartPlatform();
    // The setting has to be in place before GetInstance, which is where FIPS support is checked.
    // The fake is not named again, so this relies on the earlier UseFake still holding after the
    // restart.
    OrvexSettingReader::SetSetting("EnableFIPS", "1", true);
    const auto fips = Capture([] { OpenSslWrapper::GetInstance(nullptr); });
    EXPECT_EQ("SwapFileEncryptErr", fips.m_key);
    EXPECT_EQ((std::vector<std::string>{ "OpenSslWrapper()", "FIPS not supported by loaded OpenSSL version." }),
        fips.m_parameters);
}

TEST_F(CryptoLibraryTest, FipsWithoutAProviderCannotFetchTheCipher)
{
    OrvexSettingReader::SetSetting("EnableFIPS", "1", true);
    const auto fips = Capture([&] { OpenSslWrapper::GetInstance(&m_logger); });
    // The outcome depends on the machine: where a FIPS provider is installed the fetch succeeds,
    // nothing is raised, and there is no error to examine.
    if (!fips.m_raised)
    {
        GTEST_SKIP() << "this system's library has a FIPS provider";
    }
    EXPECT_EQ("SwapFileEncryptErr", fips.m_key);
    ASSERT_EQ(2u, fips.m_parameters.size());
    EXPECT_EQ("m_cipherFetch(m_osslLibCtx, \"aes-256-gcm\", NULL)", fips.m_parameters[0]);
    // The text after "error:" varies between library builds, so only the start is fixed here; the
    // log check below reuses the text as it came.
    EXPECT_EQ(0u, fips.m_parameters[1].find("error:")) << fips.m_parameters[1];
    EXPECT_TRUE(m_logger.Has(LOG_ERROR,
        "OpenSSL related error: 'Unable to fetch the aes-256-gcm cipher' - reason: '" + fips.m_parameters[1] + "'"));
}

TEST_F(CryptoLibraryTest, OldLibraryIsSetUpAndGetsLockCallbacksUntilTheWrapperGoes)
{
    UseFake("fakecrypto102");
    typedef void (*Callbacks)(void**);
    // The order of the slots is locking, dynamic create, dynamic lock, dynamic destroy, as the
    // casts below use them.
    void* installed[4] = {};
    {
        SharedPtr<const OpenSslWrapper> wrapper = OpenSslWrapper::GetInstance(nullptr);
        EXPECT_EQ(nullptr, wrapper->GetLibraryContext());
        // The string records the order of the set-up calls as well as which were made; the same
        // letters in another order would fail.
        EXPECT_STREQ("cae", Fake<const char* (*)()>("fake_crypto_init_calls")());
        Fake<Callbacks>("fake_crypto_callbacks")(installed);
        for (void* callback : installed)
        {
            EXPECT_NE(nullptr, callback);
        }
        // Bit 1 of the mode locks, bit 2 unlocks; the library's locks are numbered from 1.
        const auto locking = reinterpret_cast<OpenSslWrapper::LockingFunction>(installed[0]);
        // Mode 5 is 4 + 1 and locks; mode 6 is 4 + 2 and unlocks. Locks 1 and 4, the two ends of
        // the valid range, are held together and 4 is released first, so each number needs a lock
        // of its own.
        locking(5, 1, __FILE__, __LINE__);
        locking(5, 4, __FILE__, __LINE__);
        locking(6, 4, __FILE__, __LINE__);
        locking(2, 1, __FILE__, __LINE__);
        const auto create = reinterpret_cast<OpenSslWrapper::DynamicLockCreateFunction>(installed[1]);
        const auto lock = reinterpret_cast<OpenSslWrapper::DynamicLockLockFunction>(installed[2]);
        const auto destroy = reinterpret_cast<OpenSslWrapper::DynamicLockDestroyFunction>(installed[3]);
        OpenSslWrapper::DynamicLock* dynamic = create(__FILE__, __LINE__);
        ASSERT_NE(nullptr, dynamic);
        lock(1, dynamic, __FILE__, __LINE__);
        // The dynamic lock is released before it is destroyed; destroying a held mutex would be
        // undefined.
        lock(2, dynamic, __FILE__, __LINE__);
        destroy(dynamic, __FILE__, __LINE__);
        // Mode 4 has neither the lock nor the unlock bit. The two checks after it use a valid mode
        // with the numbers 0 and 5, just outside 1 to 4. The aborts happen in child processes, so
        // this process carries on with its locks intact.
        EXPECT_DEATH(locking(4, 1, __FILE__, __LINE__), "Invalid mode passed from within openSSL 4");
        EXPECT_DEATH(locking(1, 0, __FILE__, __LINE__), "Invalid lock number");
        EXPECT_DEATH(locking(1, 5, __FILE__, __LINE__), "Invalid lock number");
    }
    EndPlatform();
    // The first slot starts non-null, so the loop below fails if the fake writes nothing into the
    // array.
    void* removed[4] = { installed[0] };
    Fake<Callbacks>("fake_crypto_callbacks")(removed);
    for (void* callback : removed)
    {
        EXPECT_EQ(nullptr, callback);
    }
}

TEST_F(CryptoLibraryTest, LockCallbacksOfAnotherComponentStay)
{
    typedef void (*Callbacks)(void**);
    UseFake("fakecrypto102");
    void* callbacks[4] = {};
    // Taken over after the wrapper installed its own: they stay when it goes.
    OpenSslWrapper::GetInstance(nullptr);
    // This replaces the locking callback alone, which is enough for the wrapper to leave the
    // callbacks in place when it goes.
    Fake<void (*)()>("fake_crypto_take_over_locking")();
    Fake<Callbacks>("fake_crypto_callbacks")(callbacks);
    void* const other = callbacks[0];
    EndPlatform();
    Fake<Callbacks>("fake_crypto_callbacks")(callbacks);
    EXPECT_EQ(other, callbacks[0]);
    EXPECT_NE(nullptr, callbacks[1]);

    // Installed before the wrapper is made: the wrapper installs nothing.
    StartPlatform();
    // The create callback of the first wrapper is still installed. It is cleared so that the null
    // found at the end proves that the second wrapper installed none, having found the other
    // component's locking callback.
    Fake<void (*)(void*)>("CRYPTO_set_dynlock_create_callback")(nullptr);
    OpenSslWrapper::GetInstance(nullptr);
    Fake<Callbacks>("fake_crypto_callbacks")(callbacks);
    EXPECT_EQ(other, callbacks[0]);
    EXPECT_EQ(nullptr, callbacks[1]);
}

TEST_F(CryptoLibraryTest, OldLibraryWithoutLockFunctionsIsUsedWithoutCallbacks)
{
    UseFake("fakecrypto102nolocks");
    OpenSslWrapper::GetInstance(&m_logger);
    EXPECT_STREQ("cae", Fake<const char* (*)()>("fake_crypto_init_calls")());
    // A missing lock function costs a warning and the callbacks, not the library: the set-up calls
    // are the same as for the fake that has them.
    EXPECT_TRUE(m_logger.Has(LOG_WARNING, "Couldn't resolve CRYPTO_num_locks from " + Quoted(m_fakePath)));
}

TEST_F(CryptoLibraryTest, NamedLibraryMustBeAnAbsolutePathOthersCannotChange)
{
    PlatformTest::TempDir dir;
    const std::string copy = dir / "libcrypto-copy.so";
    ASSERT_EQ(0, std::system(("cp " + FakeLibrary("fakecrypto111") + " " + copy).c_str()));
    ASSERT_EQ(0, chmod(dir.Path().c_str(), 0700));
    ASSERT_EQ(0, chmod(copy.c_str(), 0755));
    UseLibrary(copy);
    {
        // The copy is accepted with these modes first, so that the refusals below can be put down
        // to the one thing each case changes.
        SharedPtr<const OpenSslWrapper> wrapper = OpenSslWrapper::GetInstance(nullptr);
        EXPECT_EQ(0x1010107Ful, wrapper->GetVersion());
    }
    EndPlatform();

    struct Case
    {
        std::string m_name;
        mode_t m_fileMode;
        mode_t m_folderMode;
        std::string m_reason;
    };
    // The first case keeps good modes and fails on its relative path. 0775 adds write permission
    // for the group, and 0777 adds it for the group and for others.
    const Case cases[] = {
        { "fake/libcrypto.so", 0755, 0700, "a path with a folder must be absolute" },
        { copy, 0775, 0700, "the file " + copy + " may be changed by other users" },
        { copy, 0755, 0777, "the folder " + dir.Path() + " may be changed by other users" },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_name);
        // Both modes are set in each round, so no case inherits the permissions of the one before.
        ASSERT_EQ(0, chmod(copy.c_str(), c.m_fileMode));
        ASSERT_EQ(0, chmod(dir.Path().c_str(), c.m_folderMode));
        StartPlatform();
        UseLibrary(c.m_name);
        RecordingLogger logger;
        const auto refused = Capture([&] { OpenSslWrapper::GetInstance(&logger); });
        EXPECT_EQ("LibsLoadErr", refused.m_key);
        EXPECT_TRUE(logger.Has(LOG_WARNING, Quoted(c.m_name) + " not loaded: " + c.m_reason));
        EndPlatform();
    }
    chmod(dir.Path().c_str(), 0700);
}
