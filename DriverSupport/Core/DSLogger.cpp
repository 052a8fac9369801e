#include "DriverSupport/Core/DSLogger.h"

#include "DriverSupport/Core/DSFileLogger.h"
#include "DSI/DSIConnection.h"
#include "DSI/DSIDriver.h"
#include "DriverSupport/GeneralUtils/DSStringUtils.h"
#include "DriverSupport/Product/DSProductHelper.h"
#include "Support/CriticalSectionLock.h"
#include "Support/ErrorException.h"
#include "Support/NumberConverter.h"
#include "Support/OrvexSettingReader.h"
#include "Support/Platform.h"

namespace Orvex {
namespace DriverSupport {

using Support::orvex_wstring;

namespace {

const std::uint32_t DEFAULT_FILE_COUNT = 50;
const std::uint32_t DEFAULT_FILE_SIZE = 20971520;

const Support::Variant* Find(const char* in_key, const DSI::DSIConnSettingRequestMap& in_settings)
{
    const Support::Variant* value = nullptr;
    DSI::DSIConnection::GetOptionalSetting(orvex_wstring(in_key), in_settings, &value);
    return value;
}

} // namespace

DSLogger::DSLogger(const orvex_wstring& in_fileName)
    : m_logFileName(in_fileName), m_logPrefix(DSI::DSIDriver::GetDriverLogPrefix())
{
    if (m_logPrefix.IsNull())
    {
        m_logPrefix = orvex_wstring("");
    }
    m_logFilePath = DSI::DSIFileLogger::MakeLogFilePath(m_logPrefix + m_logFileName);
    m_fileLogger.Attach(new DSFileLogger(m_logPrefix + m_logFileName));
}

DSLogger::~DSLogger() {}

void DSLogger::UpdateLoggingConfigs(const DSI::DSIConnSettingRequestMap& in_settings)
{
    const Support::Variant* levelValue = Find("LogLevel", in_settings);
    if (nullptr == levelValue)
    {
        return;
    }
    const Support::LogLevel level = DSI::DSILogger::ConvertStringToLogLevel(levelValue->GetWStringValue());

    Support::CriticalSectionLock lock(m_criticalSection);
    SetLogLevel(level);

    const Support::Variant* prefixValue = Find("UseLogPrefix", in_settings);
    if (nullptr != prefixValue && prefixValue->GetBoolValue())
    {
        if (m_logPrefix.IsNull() || m_logPrefix.IsEmpty())
        {
            Support::Platform* platform = Support::Platform::GetPlatform();
            std::string prefix;
            if (nullptr != platform)
            {
                prefix = platform->GetCurrentUserName().GetAsUTF8() + "_" + platform->GetDriverProcessId().GetAsUTF8() +
                         "_";
            }
            m_logPrefix.SetFromUTF8(prefix);
        }
    }
    else
    {
        m_logPrefix = orvex_wstring("");
    }

    const Support::Variant* pathValue = Find("LogPath", in_settings);
    orvex_wstring path =
        (nullptr == pathValue || pathValue->GetWStringValue().IsNull() || pathValue->GetWStringValue().IsEmpty())
            ? orvex_wstring(".")
            : pathValue->GetWStringValue();
    if (!path.EndsWith(orvex_wstring("/")))
    {
        path += orvex_wstring("/");
    }
    path += m_logPrefix;
    path += m_logFileName;

    std::uint32_t fileCount = DEFAULT_FILE_COUNT;
    const Support::Variant* countValue = Find("LogFileCount", in_settings);
    if (nullptr != countValue && !countValue->GetWStringValue().IsNull() && !countValue->GetWStringValue().IsEmpty())
    {
        try
        {
            fileCount = Support::NumberConverter::ConvertStringToUInt32(countValue->GetStringValue(), true);
        }
        catch (...)
        {
            fileCount = DEFAULT_FILE_COUNT;
        }
        if (0 == fileCount)
        {
            fileCount = DEFAULT_FILE_COUNT;
        }
    }

    std::uint32_t fileSize = DEFAULT_FILE_SIZE;
    const Support::Variant* sizeValue = Find("LogFileSize", in_settings);
    if (nullptr != sizeValue)
    {
        fileSize = DSStringUtils::ConvertStringToMaxFileSize(sizeValue->GetStringValue(), DEFAULT_FILE_SIZE);
    }

    m_fileLogger.Attach(new DSFileLogger(
        path, level, Support::OrvexSettingReader::GetLogNamespace(), fileSize, fileCount));
    m_logFilePath = path;

    DSProductHelper::LogProductInfo(this);
}

void DSLogger::LogLine(
    Support::LogLevel in_logLevel,
    const char* in_namespace,
    const char* in_className,
    const char* in_functionName,
    const char* in_messageFormat,
    va_list& in_args)
{
    if (in_logLevel < Support::LOG_FATAL || in_logLevel > Support::LOG_TRACE)
    {
        return;
    }
    if (!IsInNamespace(in_namespace))
    {
        return;
    }
    Support::CriticalSectionLock lock(m_criticalSection);
    if (!m_fileLogger.IsNull())
    {
        m_fileLogger->LogLine(in_logLevel, in_namespace, in_className, in_functionName, in_messageFormat, in_args);
    }
}

void DSLogger::SetActivityId(const orvex_wstring&) {}

orvex_wstring DSLogger::GetLogFilePath()
{
    Support::CriticalSectionLock lock(m_criticalSection);
    return m_logFilePath;
}

} // namespace DriverSupport
} // namespace Orvex
