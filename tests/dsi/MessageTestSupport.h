// Helpers of the message-file tests: scratch folders, the message-folder setting, a driver link
// with a chosen folder and a logger that records warnings and errors.
#pragma once

#include "DSI/DSIMessageSource.h"
#include "DSI/IMessageDriverLink.h"
#include "Support/ErrorException.h"
#include "Support/ILogger.h"
#include "Support/OrvexSettingReader.h"
#include "Support/StringHelpers.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace MessageTest {

using Orvex::Support::orvex_wstring;

inline orvex_wstring W(const std::string& in_text)
{
    orvex_wstring text;
    text.SetFromUTF8(in_text);
    return text;
}

// A fresh folder under ORVEX_TEST_TMP, removed with its contents at the end of the scope. Its
// path ends in "/".
class TempDir
{
public:
    TempDir()
    {
        const char* root = std::getenv("ORVEX_TEST_TMP");
        const std::string base = (root && *root) ? root : "/tmp";
        std::filesystem::create_directories(base);
        std::string pattern = base + "/messages.XXXXXX";
        if (!mkdtemp(&pattern[0]))
        {
            ADD_FAILURE() << "mkdtemp failed under " << base;
        }
        m_path = pattern + "/";
    }

    ~TempDir()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }

    const std::string& Path() const { return m_path; }

    // The path without its final "/", as a message-folder setting is written.
    std::string Folder() const { return m_path.substr(0, m_path.size() - 1); }

    // Writes the file (a path relative to the folder), creating its folders.
    std::string Write(const std::string& in_relative, const std::string& in_content) const
    {
        const std::string path = m_path + in_relative;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << in_content;
        return path;
    }

    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

private:
    std::string m_path;
};

// Sets "ERRORMESSAGESPATH" for the scope and clears it afterwards.
class MessagesPath
{
public:
    explicit MessagesPath(const std::string& in_value) { Set(in_value); }
    ~MessagesPath() { Set(std::string()); }

    static void Set(const std::string& in_value)
    {
        Orvex::Support::OrvexSettingReader::SetSetting("ERRORMESSAGESPATH", in_value, true);
    }

    MessagesPath(const MessagesPath&) = delete;
    MessagesPath& operator=(const MessagesPath&) = delete;
};

// Stands for the driver object: its folder is the one given.
class FolderLink : public Orvex::DSI::IMessageDriverLink
{
public:
    explicit FolderLink(const std::string& in_folder) : m_folder(in_folder) { Install(this); }
    ~FolderLink() override { Install(nullptr); }

    std::string GetDriverLocation() override { return m_folder; }
    Orvex::Support::SharedPtr<Orvex::DSI::IMessageSource> GetMessageSource() override { return nullptr; }
    Orvex::Support::ILogger* GetDriverLog() override { return nullptr; }

private:
    std::string m_folder;
};

// Records the warnings and errors that reach it, as "W text" and "E text".
class RecordingLogger : public Orvex::Support::ILogger
{
public:
    const std::string& GetLocale() override { return m_locale; }
    Orvex::Support::LogLevel GetLogLevel() override { return Orvex::Support::LOG_WARNING; }

#define MESSAGE_TEST_RECORD(Operation, Tag)                                                       \
    void Operation(const char*, const char*, const char*, const char* in_format, ...) override     \
    {                                                                                             \
        if (Tag)                                                                                  \
        {                                                                                         \
            va_list args;                                                                         \
            va_start(args, in_format);                                                            \
            m_records.push_back(std::string(Tag) + " " + Orvex::Support::FormatStringV(in_format, args)); \
            va_end(args);                                                                         \
        }                                                                                         \
    }
    MESSAGE_TEST_RECORD(LogFatal, "F")
    MESSAGE_TEST_RECORD(LogError, "E")
    MESSAGE_TEST_RECORD(LogWarning, "W")
    MESSAGE_TEST_RECORD(LogInfo, nullptr)
    MESSAGE_TEST_RECORD(LogDebug, nullptr)
    MESSAGE_TEST_RECORD(LogTrace, nullptr)
#undef MESSAGE_TEST_RECORD

    void LogError(const char*, const char*, const char*, const Orvex::Support::ErrorException& in_exception) override
    {
        m_records.push_back("E " + in_exception.ToString().GetAsUTF8());
    }
    void LogFunctionEntrance(const char*, const char*, const char*) override {}
    void SetLocale(const std::string& in_locale) override { m_locale = in_locale; }
    void SetLogLevel(Orvex::Support::LogLevel) override {}

    // The records that begin with the tag.
    std::vector<std::string> Tagged(const std::string& in_tag) const
    {
        std::vector<std::string> found;
        for (const std::string& record : m_records)
        {
            if (0 == record.compare(0, in_tag.size() + 1, in_tag + " "))
            {
                found.push_back(record.substr(in_tag.size() + 1));
            }
        }
        return found;
    }

    std::vector<std::string> m_records;

private:
    std::string m_locale = "en-US";
};

// Registers the logger with the global logger for the scope.
class ScopedSink
{
public:
    explicit ScopedSink(Orvex::Support::ILogger& in_logger) : m_logger(in_logger)
    {
        Orvex::Support::ILogger::RegisterGlobalLoggerSink(m_logger);
    }
    ~ScopedSink() { Orvex::Support::ILogger::UnregisterGlobalLoggerSink(m_logger); }
    ScopedSink(const ScopedSink&) = delete;
    ScopedSink& operator=(const ScopedSink&) = delete;

private:
    Orvex::Support::ILogger& m_logger;
};

// A source owned by the test through its reference count.
class Source
{
public:
    Source() : m_source(new Orvex::DSI::DSIMessageSource(true)) {}
    Orvex::DSI::DSIMessageSource* operator->() const { return m_source.Get(); }
    Orvex::DSI::DSIMessageSource& operator*() const { return *m_source; }

private:
    Orvex::Support::SharedPtr<Orvex::DSI::DSIMessageSource> m_source;
};

struct Rendered
{
    std::string m_text;
    std::int32_t m_nativeErrorCode;
};

inline Rendered Load(
    Orvex::DSI::IMessageSource& io_source,
    const std::string& in_locale,
    const std::string& in_key,
    std::int32_t in_componentId)
{
    orvex_wstring text;
    std::int32_t code = 0;
    io_source.LoadMessage(in_locale, W(in_key), in_componentId, text, code);
    return Rendered{ text.GetAsUTF8(), code };
}

inline Rendered Load(
    Orvex::DSI::IMessageSource& io_source,
    const std::string& in_locale,
    const std::string& in_key,
    std::int32_t in_componentId,
    const std::vector<std::string>& in_parameters)
{
    std::vector<orvex_wstring> parameters;
    for (const std::string& parameter : in_parameters)
    {
        parameters.push_back(W(parameter));
    }
    orvex_wstring text;
    std::int32_t code = 0;
    io_source.LoadMessage(in_locale, W(in_key), in_componentId, parameters, text, code);
    return Rendered{ text.GetAsUTF8(), code };
}

// A message file with one package.
inline std::string OnePackage(int in_id, const std::string& in_component, const std::string& in_errors)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Messages>\n  <Package ID=\"" + std::to_string(in_id) +
        "\" DefaultComponent=\"" + in_component + "\">\n" + in_errors + "  </Package>\n</Messages>\n";
}

inline std::string ErrorElement(const std::string& in_key, int in_code, const std::string& in_text)
{
    return "    <Error Key=\"" + in_key + "\" NativeErrorCode=\"" + std::to_string(in_code) + "\">" + in_text +
        "</Error>\n";
}

// The failure text of a lookup without parameters.
inline std::string FailureText(const std::string& in_key, int in_componentId, const std::string& in_reason)
{
    return "[Orvex][DSI] An error occurred while attempting to retrieve the error message for key '" + in_key +
        "' and component ID " + std::to_string(in_componentId) + ": " + in_reason;
}

} // namespace MessageTest
