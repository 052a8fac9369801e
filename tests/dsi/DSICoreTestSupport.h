// Helpers of the start-up, driver, environment and semantics tests: a configuration file named
// through ORVEXINI, a started data store for the life of a scope, and a fixture that checks the
// process is down before and after each test.
#pragma once

#include "DSILogTestSupport.h"
#include "TestDataStore.h"

#include "DSI/DSIDriverSingleton.h"
#include "DSI/IDriver.h"
#include "DSI/SharedSingletonManager.h"
#include "Support/AttributeData.h"
#include "Support/ErrorException.h"
#include "Support/OrvexSettingReader.h"
#include "Support/Platform.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace DSICoreTest {

typedef std::vector<std::pair<std::string, std::string>> Settings;

// A configuration file in a scratch folder, named by ORVEXINI while the object lives.
class ScopedConfiguration
{
public:
    explicit ScopedConfiguration(const Settings& in_settings = Settings())
    {
        const char* old = std::getenv("ORVEXINI");
        m_hadOld = (nullptr != old);
        if (old)
        {
            m_old = old;
        }
        Write(in_settings);
        setenv("ORVEXINI", (m_dir / "orvex.ini").c_str(), 1);
    }

    ~ScopedConfiguration()
    {
        if (m_hadOld)
        {
            setenv("ORVEXINI", m_old.c_str(), 1);
        }
        else
        {
            unsetenv("ORVEXINI");
        }
    }

    ScopedConfiguration(const ScopedConfiguration&) = delete;
    ScopedConfiguration& operator=(const ScopedConfiguration&) = delete;

    // Replaces the file; the next start-up reads it.
    void Write(const Settings& in_settings)
    {
        std::ofstream file(m_dir / "orvex.ini");
        file << "[Driver]\n";
        for (const auto& entry : in_settings)
        {
            file << entry.first << "=" << entry.second << "\n";
        }
    }

    const DSILogHelpers::TempDir& Dir() const { return m_dir; }

private:
    DSILogHelpers::TempDir m_dir;
    bool m_hadOld = false;
    std::string m_old;
};

// Initialize for an ODBC driver at construction, Uninitialize at the end.
class StartedDataStore
{
public:
    StartedDataStore() { Orvex::DSI::SharedSingletonManager::Initialize(false); }
    ~StartedDataStore() { Orvex::DSI::SharedSingletonManager::Uninitialize(); }
    StartedDataStore(const StartedDataStore&) = delete;
    StartedDataStore& operator=(const StartedDataStore&) = delete;

    Orvex::DSI::IDriver& Driver() const { return *Orvex::DSI::DSIDriverSingleton::GetDSIDriver(); }
};

// The process is down before and after every test, and the test data store is at its defaults.
class DataStoreFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        OrvexTest::TestDataStore::Reset();
        ASSERT_EQ(nullptr, Orvex::DSI::DSIDriverSingleton::GetDSIDriver());
        ASSERT_EQ(nullptr, Orvex::Support::Platform::GetPlatform());
    }

    void TearDown() override
    {
        EXPECT_EQ(nullptr, Orvex::DSI::DSIDriverSingleton::GetDSIDriver());
        EXPECT_EQ(nullptr, Orvex::Support::Platform::GetPlatform());
        OrvexTest::TestDataStore::Reset();
    }

    ScopedConfiguration m_configuration;
};

// The message key, component, state and parameters of an ErrorException thrown by the call.
struct RaisedError
{
    bool m_raised = false;
    std::string m_key;
    int m_component = 0;
    Orvex::Support::DiagState m_state = Orvex::Support::DIAG_INVALID;
    std::vector<std::string> m_parameters;
};

template <typename Call>
RaisedError CatchError(Call in_call)
{
    RaisedError result;
    try
    {
        in_call();
    }
    catch (const Orvex::Support::ErrorException& e)
    {
        result.m_raised = true;
        result.m_key = e.GetMessageKeyOrText().GetAsUTF8();
        result.m_component = e.GetComponentId();
        result.m_state = e.GetStateKey();
        for (const auto& parameter : e.GetMessageParams())
        {
            result.m_parameters.push_back(parameter.GetAsUTF8());
        }
    }
    return result;
}

// The text of the std::runtime_error the call raises; empty when it raises none.
template <typename Call>
std::string CatchAssertion(Call in_call)
{
    try
    {
        in_call();
    }
    catch (const std::runtime_error& e)
    {
        return e.what();
    }
    return std::string();
}

inline bool EndsWith(const std::string& in_text, const std::string& in_suffix)
{
    return in_text.size() >= in_suffix.size() &&
        0 == in_text.compare(in_text.size() - in_suffix.size(), in_suffix.size(), in_suffix);
}

} // namespace DSICoreTest
