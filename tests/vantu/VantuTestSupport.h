// The warehouse driver's objects made in the test process: a driver, an environment and
// connections, with a log that keeps its lines in memory.
#pragma once

#include "Source/Core/VConnection.h"
#include "Source/Core/VDriver.h"
#include "Source/Core/VEnvironment.h"
#include "DSI/DSIEnvPropertyKey.h"
#include "DSI/DSILogger.h"
#include "Support/AttributeData.h"
#include "Support/ErrorException.h"
#include "Support/OrvexSettingReader.h"
#include "Source/Utils/VUtilities.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdarg>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace VantuTest {

// Keeps "TAG message" for each line.
class RecordingLog : public Orvex::DSI::DSILogger
{
public:
    explicit RecordingLog(Orvex::Support::LogLevel in_level = Orvex::Support::LOG_TRACE) : DSILogger(in_level, "") {}

    void LogLine(
        Orvex::Support::LogLevel in_level,
        const char*,
        const char*,
        const char*,
        const char* in_format,
        va_list& in_args) override
    {
        va_list args;
        va_copy(args, in_args);
        char text[4096];
        std::vsnprintf(text, sizeof(text), in_format, args);
        va_end(args);
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lines.push_back(std::to_string(static_cast<int>(in_level)) + " " + text);
    }

    bool Has(const std::string& in_part) const
    {
        for (const std::string& line : Lines())
        {
            if (line.find(in_part) != std::string::npos)
            {
                return true;
            }
        }
        return false;
    }

    // The lines so far: a fetcher's own threads write lines while the test reads them.
    std::vector<std::string> Lines() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_lines;
    }

private:
    mutable std::mutex m_mutex;
    std::vector<std::string> m_lines;
};

inline Orvex::DSI::DSIConnSettingRequestMap Settings(const std::map<std::string, std::string>& in_values)
{
    Orvex::DSI::DSIConnSettingRequestMap settings;
    for (const auto& entry : in_values)
    {
        settings[Orvex::Support::orvex_wstring(entry.first)] = Orvex::Support::Variant(entry.second);
    }
    return settings;
}

// The message key of an error.
inline std::string KeyOf(const Orvex::Support::ErrorException& in_error)
{
    return in_error.GetMessageKeyOrText().GetAsUTF8();
}

// A driver-configuration file for the life of the object; the driver reads it when it is made.
class DriverConfig
{
public:
    explicit DriverConfig(const std::string& in_body)
    {
        const char* tmp = std::getenv("ORVEX_TEST_TMP");
        std::string folder = tmp ? tmp : "/tmp";
        std::system(("mkdir -p '" + folder + "'").c_str());
        m_folder = folder + "/vantu-driver-" + std::to_string(::getpid());
        std::system(("mkdir -p '" + m_folder + "'").c_str());
        // Only the variable's folder counts; the file there carries the vendor's name.
        m_path = m_folder + "/orvex.yondarcorvantaodbc.ini";
        std::ofstream(m_path) << "[Driver]\n" << in_body;
        ::setenv("ORVEXYONDARCORVANTAODBCINI", m_path.c_str(), 1);
        Orvex::Support::OrvexSettingReader::Finalize();
    }
    ~DriverConfig()
    {
        ::unsetenv("ORVEXYONDARCORVANTAODBCINI");
        std::remove(m_path.c_str());
        ::rmdir(m_folder.c_str());
        Orvex::Support::OrvexSettingReader::Finalize();
    }

private:
    std::string m_folder;
    std::string m_path;
};

// A warehouse driver and environment; connections on demand.
struct DataStore
{
    DataStore()
    {
        Orvex::Support::orvex_wstring::SetDatabaseCharEncoding(Orvex::Support::ENC_UTF8);
        Orvex::Support::orvex_wstring::SetDatabaseWCharEncoding(Orvex::Support::ENC_UTF16_LE);
        // As the process start-up does before it asks for the driver.
        Orvex::Support::OrvexSettingReader::InitializeInstance(Orvex::Support::orvex_wstring("orvex.ini"),
            Orvex::Support::orvex_wstring("ORVEXINI"), Orvex::Support::orvex_wstring("Driver"));
        Orvex::Vantu::VUtilities::SetProductInfo();
        // The driver-wide values of an earlier driver stay in the map: start from the defaults.
        Orvex::Vantu::VDriverPropertyMap& map = Orvex::Vantu::VDriver::s_customDriverProperties();
        map.clear();
        Orvex::Vantu::VDriver::InitCustomDriverProperties(map);
        m_driver.reset(new Orvex::Vantu::VDriver());
        m_environment.reset(new Orvex::Vantu::VEnvironment(m_driver.get()));
        // As the ODBC layer does: the calling interface is ODBC.
        m_environment->SetProperty(Orvex::DSI::DSI_ENV_DATA_ACCESS_API,
                                   Orvex::Support::AttributeData::MakeNewInt32AttributeData(0));
    }

    ~DataStore()
    {
        m_environment.reset();
        m_driver.reset();
        Orvex::Support::Impl::ResetProcessEncodings();
    }

    std::unique_ptr<Orvex::Vantu::VConnection> NewConnection(bool in_odbc3 = true)
    {
        return std::unique_ptr<Orvex::Vantu::VConnection>(new Orvex::Vantu::VConnection(m_environment.get(), in_odbc3));
    }

    std::unique_ptr<Orvex::Vantu::VDriver> m_driver;
    std::unique_ptr<Orvex::Vantu::VEnvironment> m_environment;
};

} // namespace VantuTest

namespace VantuTest {

// The first parameter of an error, or "".
inline std::string FirstParam(const Orvex::Support::ErrorException& in_error)
{
    const std::vector<Orvex::Support::orvex_wstring>& params = in_error.GetMessageParams();
    return params.empty() ? std::string() : params.front().GetAsUTF8();
}

// What a connect raised: the message key or plain text, and the state.
struct Outcome
{
    std::string m_key;
    std::string m_param;
    Orvex::Support::DiagState m_state = Orvex::Support::DIAG_GENERAL_ERROR;
};

inline Outcome ConnectOutcome(Orvex::Vantu::VConnection& io_connection, const Orvex::DSI::DSIConnSettingRequestMap& in_settings)
{
    Outcome outcome;
    try
    {
        io_connection.HandleConnect(in_settings);
        outcome.m_key = "connected";
    }
    catch (const Orvex::Support::ErrorException& e)
    {
        outcome.m_key = KeyOf(e);
        outcome.m_param = FirstParam(e);
        outcome.m_state = e.GetStateKey();
    }
    catch (const char* text)
    {
        outcome.m_key = text;
    }
    catch (const std::exception& e)
    {
        outcome.m_key = std::string("std: ") + e.what();
    }
    return outcome;
}

} // namespace VantuTest
