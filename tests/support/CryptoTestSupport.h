// Helpers of the cryptography tests: the platform that holds the library wrapper, a clean setting
// reader, and the libraries of other versions of tests/support/libs/fakecrypto.c.
#ifndef ORVEX_TESTS_CRYPTOTESTSUPPORT_H
#define ORVEX_TESTS_CRYPTOTESTSUPPORT_H

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <string>

#include "FileTestSupport.h"
#include "SettingsTestSupport.h"
#include "Support/OrvexSettingReader.h"
#include "Support/Platform.h"

namespace CryptoTest {

inline std::string FakeLibrary(const std::string& in_name)
{
    return std::string(ORVEX_SUPPORT_TEST_LIB_DIR) + "/lib" + in_name + ".so";
}

inline std::string Quoted(const std::string& in_text)
{
    return "\"" + in_text + "\"";
}

// The platform for the test, and the fake library named by the library setting, kept loaded so
// that its state outlives the wrapper.
class CryptoLibraryFixture : public SettingsTest::SettingsFixture
{
protected:
    void SetUp() override
    {
        SettingsFixture::SetUp();
        StartPlatform();
    }
    void TearDown() override
    {
        EndPlatform();
        DropFake();
        SettingsFixture::TearDown();
    }

    void UseLibrary(const std::string& in_path)
    {
        Orvex::Support::OrvexSettingReader::SetSetting("OPENSSLWRAPPER_LIB_NAME", in_path, true);
    }

    void UseFake(const std::string& in_name)
    {
        DropFake();
        m_fakePath = FakeLibrary(in_name);
        m_fake = dlopen(m_fakePath.c_str(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(nullptr, m_fake) << dlerror();
        UseLibrary(m_fakePath);
    }

    void DropFake()
    {
        if (m_fake)
        {
            dlclose(m_fake);
            m_fake = nullptr;
        }
    }

    template <class F>
    F Fake(const char* in_name)
    {
        F function = reinterpret_cast<F>(dlsym(m_fake, in_name));
        EXPECT_NE(nullptr, function) << in_name;
        return function;
    }

    // 0: the system's random source; 1: the bytes 0, 1, 2, ... from now on; 2: failure.
    void FakeRandom(int in_mode) { Fake<void (*)(int)>("fake_crypto_set_rand")(in_mode); }

    void StartPlatform()
    {
        if (!m_platform)
        {
            m_platform = Orvex::Support::Platform::InitializePlatform(false, Orvex::Support::Platform::ODBC);
        }
    }

    // Destroys the wrapper with the platform.
    void EndPlatform()
    {
        if (m_platform)
        {
            Orvex::Support::Platform::UninitializePlatform();
            m_platform = nullptr;
        }
    }

    Orvex::Support::Platform* m_platform = nullptr;
    void* m_fake = nullptr;
    std::string m_fakePath;
    PlatformTest::RecordingLogger m_logger;
};

} // namespace CryptoTest

#endif
