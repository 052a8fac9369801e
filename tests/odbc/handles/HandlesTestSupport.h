// Helpers of the handle-layer tests: a configuration file named by ORVEXINI, a driver over the
// test data store whose environments make connections, and readers of a handle's diagnostics.
#pragma once

#include "TestConnection.h"
#include "TestDataStore.h"

#include "Connection/Connection.h"
#include "Connection/ConnectionState.h"
#include "DSI/DSIDriverSingleton.h"
#include "Driver/Driver.h"
#include "Environment/Environment.h"
#include "Include/DiagManager.h"
#include "Support/Platform.h"

#include <gtest/gtest.h>

#include <sql.h>
#include <sqlext.h>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace HandlesTest {

typedef std::vector<std::pair<std::string, std::string>> Settings;

// The SQLSTATEs of a handle's records, in reporting order.
inline std::vector<std::string> States(Orvex::ODBC::DiagManager& io_diag)
{
    std::vector<std::string> result;
    for (SQLSMALLINT record = 1;; ++record)
    {
        SQLWCHAR state[6] = {0};
        SQLINTEGER native = 0;
        SQLWCHAR message[512];
        SQLSMALLINT length = 0;
        if (SQL_NO_DATA == io_diag.SQLGetDiagRecW(record, state, &native, message, 512, &length))
        {
            break;
        }
        std::string text;
        for (int i = 0; i < 5 && state[i]; ++i)
        {
            text += static_cast<char>(state[i]);
        }
        result.push_back(text);
        if (record > 50)
        {
            break;
        }
    }
    return result;
}

// The records as "SQLSTATE text" lines, for failure messages.
inline std::string Records(Orvex::ODBC::DiagManager& io_diag)
{
    std::string result;
    for (SQLSMALLINT record = 1; record < 20; ++record)
    {
        SQLWCHAR state[6] = {0};
        SQLINTEGER native = 0;
        SQLWCHAR message[1024] = {0};
        SQLSMALLINT length = 0;
        if (SQL_NO_DATA == io_diag.SQLGetDiagRecW(record, state, &native, message, 1024, &length))
        {
            break;
        }
        for (int i = 0; i < 5 && state[i]; ++i)
        {
            result += static_cast<char>(state[i]);
        }
        result += " ";
        for (int i = 0; message[i]; ++i)
        {
            result += static_cast<char>(message[i] < 128 ? message[i] : '?');
        }
        result += "\n";
    }
    return result;
}

// The first SQLSTATE, or "" without records.
inline std::string FirstState(Orvex::ODBC::DiagManager& io_diag)
{
    const std::vector<std::string> states = States(io_diag);
    return states.empty() ? std::string() : states.front();
}

// UTF-16 text in a SQLWCHAR buffer, terminated.
inline std::vector<SQLWCHAR> W(const std::string& in_text)
{
    std::vector<SQLWCHAR> result(in_text.begin(), in_text.end());
    result.push_back(0);
    return result;
}

inline std::string Narrow(const SQLWCHAR* in_text)
{
    std::string result;
    for (; *in_text; ++in_text)
    {
        result += static_cast<char>(*in_text);
    }
    return result;
}

// A scratch configuration file named by ORVEXINI for the fixture's life.
class ScopedConfiguration
{
public:
    ScopedConfiguration()
    {
        const char* root = std::getenv("ORVEX_TEST_TMP");
        std::string base = (root && *root) ? root : "/tmp";
        std::string command = "mkdir -p '" + base + "'";
        (void) std::system(command.c_str());
        std::string pattern = base + "/handles-XXXXXX";
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        m_dir = mkdtemp(buffer.data()) ? buffer.data() : "/tmp";
        const char* old = std::getenv("ORVEXINI");
        m_hadOld = (nullptr != old);
        if (old)
        {
            m_old = old;
        }
        Write(Settings());
        setenv("ORVEXINI", (m_dir + "/orvex.ini").c_str(), 1);
        // A private odbc.ini and odbcinst.ini for the installer library.
        SaveAndSet("ODBCINI", m_dir + "/odbc.ini", m_oldOdbcIni);
        SaveAndSet("ODBCSYSINI", m_dir, m_oldOdbcSysIni);
        WriteOdbcIni("");
        std::ofstream(m_dir + "/odbcinst.ini") << "";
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
        Restore("ODBCINI", m_oldOdbcIni);
        Restore("ODBCSYSINI", m_oldOdbcSysIni);
        for (const char* name : {"/orvex.ini", "/odbc.ini", "/odbcinst.ini"})
        {
            unlink((m_dir + name).c_str());
        }
        rmdir(m_dir.c_str());
    }

    // The data-source file the installer library reads.
    void WriteOdbcIni(const std::string& in_text)
    {
        std::ofstream(m_dir + "/odbc.ini") << in_text;
    }

    void Write(const Settings& in_settings)
    {
        std::ofstream file(m_dir + "/orvex.ini");
        // The tests' SQLWCHAR buffers are UTF-16, as under unixODBC; messages come from the tree;
        // data-source entries from unixODBC's installer library.
        file << "[Driver]\nDriverManagerEncoding=UTF-16\n";
        file << "ERRORMESSAGESPATH=" << ORVEX_SOURCE_DIR << "/Messages\n";
        file << "ODBCInstLib=libodbcinst.so.2\n";
        for (const auto& entry : in_settings)
        {
            file << entry.first << "=" << entry.second << "\n";
        }
    }

private:
    static void SaveAndSet(const char* in_name, const std::string& in_value, std::pair<bool, std::string>& out_old)
    {
        const char* old = std::getenv(in_name);
        out_old = std::make_pair(nullptr != old, old ? std::string(old) : std::string());
        setenv(in_name, in_value.c_str(), 1);
    }

    static void Restore(const char* in_name, const std::pair<bool, std::string>& in_old)
    {
        if (in_old.first)
        {
            setenv(in_name, in_old.second.c_str(), 1);
        }
        else
        {
            unsetenv(in_name);
        }
    }

    std::string m_dir;
    bool m_hadOld = false;
    std::string m_old;
    std::pair<bool, std::string> m_oldOdbcIni;
    std::pair<bool, std::string> m_oldOdbcSysIni;
};

// A driver over the test data store for each test; every handle left is freed at the end.
class HandlesFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The direct-load tests of this program leave the fixture data store selected.
        const char* fixture = std::getenv("ORVEX_TEST_FIXTURE");
        m_fixture = fixture ? fixture : "";
        unsetenv("ORVEX_TEST_FIXTURE");
        OrvexTest::TestDataStore::Reset();
        OrvexTest::TestDataStore::GetState().m_makeEnvironment = [](Orvex::DSI::IDriver* in_driver) {
            return Orvex::Support::AutoPtr<Orvex::DSI::IEnvironment>(
                new OrvexTest::TestDataStore::ConnectionEnvironment(in_driver));
        };
    }

    void TearDown() override
    {
        while (!m_environments.empty())
        {
            FreeEnvironment(m_environments.back());
        }
        EXPECT_EQ(nullptr, Orvex::DSI::DSIDriverSingleton::GetDSIDriver());
        OrvexTest::TestDataStore::Reset();
        if (!m_fixture.empty())
        {
            setenv("ORVEX_TEST_FIXTURE", m_fixture.c_str(), 1);
        }
    }

    SQLHANDLE AllocEnvironment()
    {
        SQLHANDLE handle = nullptr;
        EXPECT_EQ(SQL_SUCCESS, Orvex::ODBC::Driver::GetDriver()->CreateEnvironment(&handle));
        m_environments.push_back(handle);
        return handle;
    }

    void FreeEnvironment(SQLHANDLE in_handle)
    {
        Orvex::Support::AutoPtr<Orvex::ODBC::Driver> owner;
        EXPECT_EQ(SQL_SUCCESS, Orvex::ODBC::Driver::GetDriverUnchecked()->FreeEnvironment(in_handle, owner));
        for (std::size_t i = 0; i < m_environments.size(); ++i)
        {
            if (m_environments[i] == in_handle)
            {
                m_environments.erase(m_environments.begin() + static_cast<long>(i));
                break;
            }
        }
    }

    Orvex::ODBC::Environment& Env(SQLHANDLE in_handle)
    {
        return *Orvex::ODBC::Driver::GetDriverUnchecked()->GetEnvironment(in_handle);
    }

    Orvex::ODBC::Connection& Conn(SQLHANDLE in_handle)
    {
        return *Orvex::ODBC::Driver::GetDriverUnchecked()->m_connectionHandleMap->MapHandle(in_handle);
    }

    // An environment that declared ODBC 3.80 and one connection on it.
    SQLHANDLE AllocConnection(SQLHANDLE* out_environment = nullptr, SQLINTEGER in_version = SQL_OV_ODBC3_80)
    {
        SQLHANDLE env = AllocEnvironment();
        EXPECT_EQ(SQL_SUCCESS,
            Env(env).SQLSetEnvAttr(SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(static_cast<SQLLEN>(in_version)), 0));
        SQLHANDLE dbc = nullptr;
        EXPECT_EQ(SQL_SUCCESS, Env(env).SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc));
        if (out_environment)
        {
            *out_environment = env;
        }
        return dbc;
    }

    std::string StateName(SQLHANDLE in_connection)
    {
        return Conn(in_connection).GetStateManager().GetCurrentState()->GetName();
    }

    SQLRETURN DriverConnect(SQLHANDLE in_connection, const std::string& in_text, SQLUSMALLINT in_completion = SQL_DRIVER_NOPROMPT)
    {
        std::vector<SQLWCHAR> text = W(in_text);
        SQLWCHAR out[512];
        SQLSMALLINT outLength = 0;
        return Conn(in_connection).SQLDriverConnectW(nullptr, text.data(), SQL_NTS, out, 512, &outLength, in_completion);
    }

    std::string m_fixture;
    ScopedConfiguration m_configuration;
    std::vector<SQLHANDLE> m_environments;
};

} // namespace HandlesTest
