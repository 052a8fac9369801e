#include "DSI/DSIDriver.h"

#include "DSI/DSIDriverLogPrefix.h"
#include "DSI/DSIException.h"
#include "DSI/DSIFileLogger.h"
#include "DSI/DSIMessageSource.h"
#include "DSI/MemoryManager.h"
#include "PropertyValueReader.h"
#include "Support/AttributeData.h"
#include "Support/ComponentId.h"
#include "Support/CriticalSectionLock.h"
#include "Support/DMCharacteristics.h"
#include "Support/DMCharacteristicsSingleton.h"
#include "Support/DirectoryUtil.h"
#include "Support/ICredentialFactory.h"
#include "Support/ILogger.h"
#include "Support/NumberConverter.h"
#include "Support/OrvexAbort.h"
#include "Support/OrvexSecurity.h"
#include "Support/OrvexSettingReader.h"
#include "Support/OrvexThrow.h"
#include "Support/SingletonWrapperT.h"
#include "Support/StartupInitException.h"
#include "Support/UtilityFactory.h"

#include <cstdio>
#include <string>

namespace Orvex {
namespace DSI {

using namespace Orvex::Support;

namespace {

// How a default is made; the special ones are computed by SetDefaultPropertyValues.
enum DefaultKind
{
    DEFAULT_U16,
    DEFAULT_U32,
    DEFAULT_I16,
    DEFAULT_I32,
    DEFAULT_TEXT,
    DEFAULT_NULL_TEXT,
    DEFAULT_DRIVER_VERSION,
    DEFAULT_ODBC_VERSION,
    DEFAULT_APP_CHAR_ENCODING
};

struct DefaultValue
{
    DSIDriverPropertyKey m_key;
    DefaultKind m_kind;
    std::int32_t m_number;
    const char* m_text;
};

// The defaults in the order they are stored. Keys 33 (again, from the settings), 40 and the
// memory keys follow them.
const DefaultValue s_defaults[] = {
    { DSI_DRIVER_ACTIVE_ENVIRONMENTS, DEFAULT_U16, 0, nullptr },
    { DSI_DRIVER_ALLOW_INCREASED_STMT_CONCURRENCY, DEFAULT_U32, 1, nullptr },
    { DSI_DRIVER_DRIVER_VERSION, DEFAULT_DRIVER_VERSION, 0, nullptr },
    { DSI_DRIVER_DRIVER_NAME, DEFAULT_TEXT, 0, "" },
    { DSI_DRIVER_DRIVER_ODBC_VER, DEFAULT_ODBC_VERSION, 0, nullptr },
    { DSI_DRIVER_XOPEN_CLI_YEAR, DEFAULT_TEXT, 0, "1995" },
    { DSI_DRIVER_FILE_USAGE, DEFAULT_U16, 0, nullptr },
    { DSI_DRIVER_MAXIMUM_RETRIEVE_DATA_FOR_LENGTH, DEFAULT_I32, 65532, nullptr },
    { DSI_DRIVER_MAXIMUM_RETRIEVE_DATA_CHUNK_SIZE, DEFAULT_I32, 65532, nullptr },
    { DSI_DRIVER_MAXIMUM_PUSH_PARAM_DATA_CHUNK_SIZE, DEFAULT_I32, 65532, nullptr },
    { DSI_DRIVER_NATIVE_SQL_BEFORE_PREPARE, DEFAULT_I32, 0, nullptr },
    { DSI_DRIVER_ODBC_INTERFACE_CONFORMANCE, DEFAULT_U32, 1, nullptr },
    { DSI_DRIVER_RETRIEVE_DATA_ANY_ORDER, DEFAULT_I16, 1, nullptr },
    { DSI_DRIVER_STANDARD_CLI_CONFORMANCE, DEFAULT_U32, 2, nullptr },
    { DSI_DRIVER_KEEP_NUMSTRING_LEADING_ZERO, DEFAULT_U32, 0, nullptr },
    { DSI_DRIVER_NUMSTRING_TRUNCATE_ZERO, DEFAULT_U32, 1, nullptr },
    { DSI_DRIVER_PAD_INTERVAL_LEADING_FIELD, DEFAULT_U32, 0, nullptr },
    { DSI_DRIVER_KEEP_ZERO_TIMESTAMP_FRACTION, DEFAULT_U32, 0, nullptr },
    { DSI_DRIVER_KEEP_ZERO_TIME_FRACTION, DEFAULT_U32, 0, nullptr },
    { DSI_DRIVER_FILTER_METADATA_IN_DATA_ENGINE, DEFAULT_U32, 1, nullptr },
    { DSI_DRIVER_APPROX_NUMERIC_SIZE_FROM_PRECISION, DEFAULT_U32, 1, nullptr },
    { DSI_DRIVER_REENCODE_CHAR_DATA_AS_BINARY, DEFAULT_U32, 0, nullptr },
    { DSI_DRIVER_ENCRYPT_SWAP_FILE, DEFAULT_U32, 0, nullptr },
    { DSI_DRIVER_CALL_UPDATE_CONNECTION_SETTINGS, DEFAULT_U32, 1, nullptr },
    { DSI_DRIVER_NO_DELAYED_AUTOCOMMIT_OFF, DEFAULT_U32, 0, nullptr },
    { DSI_DRIVER_EXECUTE_TO_CURSOR_STATE, DEFAULT_U32, 0, nullptr },
    { DSI_DRIVER_TRANSLATION_ATTRIBUTES_SUPPORTED, DEFAULT_U32, 0, nullptr },
    { DSI_DRIVER_RESERVED_38, DEFAULT_U32, 1, nullptr },
    { DSI_DRIVER_RESERVED_39, DEFAULT_U32, 1, nullptr },
    { DSI_DRIVER_DATA_CHAR_ENCODING, DEFAULT_APP_CHAR_ENCODING, 0, nullptr },
    { DSI_DRIVER_DATA_WCHAR_ENCODING, DEFAULT_I16, ENC_UTF32_LE, nullptr },
    { DSI_DRIVER_CONNECT_WITH_CREDENTIALS, DEFAULT_U32, 0, nullptr },
    { DSI_DRIVER_RESERVED_24, DEFAULT_NULL_TEXT, 0, nullptr },
    { DSI_DRIVER_ASYNC_DBC_FUNCTIONS, DEFAULT_U32, 1, nullptr },
    { DSI_DRIVER_ASYNC_MODE, DEFAULT_U32, 2, nullptr },
};

const std::int32_t DEFAULT_LOG_QUERY_AT_PREPARE = 4;
const std::int32_t MAX_LOG_QUERY_AT_PREPARE = 6;

const std::uint16_t DEFAULT_MEMORY_STRATEGY = 2;
const AttributeData::UIntNative DEFAULT_MEMORY_LIMIT = 1024;
const std::uint16_t DEFAULT_MEMORY_THRESHOLD_PERCENT = 80;
const std::uint16_t MAX_MEMORY_THRESHOLD_PERCENT = 100;
const AttributeData::UIntNative DEFAULT_SWAP_DISK_LIMIT = 0;

// "03.52" for the DataDirect driver manager once it has been detected, else "03.80".
orvex_wstring DefaultOdbcVersion()
{
    if (DMCharacteristicsSingleton::IsSet())
    {
        DMCharacteristics* dm = DMCharacteristicsSingleton::GetInstance();
        if (dm && (DDDM_NAME == dm->GetName()))
        {
            return orvex_wstring("03.52");
        }
    }
    return orvex_wstring("03.80");
}

// The application's narrow encoding from the settings, else the one the process settles on.
EncodingType DefaultAppCharEncoding()
{
    EncodingType encoding = ENC_INVALID;
    try
    {
        encoding = OrvexSettingReader::GetAppCharEncoding();
    }
    catch (const StartupInitException&)
    {
        encoding = ENC_INVALID;
    }
    if (ENC_INVALID == encoding)
    {
        orvex_wstring::InitializeAppCharEncoding();
        encoding = orvex_wstring::s_appCharEncoding;
    }
    return encoding;
}

// The parsed number, or nothing when the text is empty or not a number of the type.
template <typename T, typename Parse>
bool ParseSetting(const std::string& in_text, Parse in_parse, T& out_value)
{
    if (in_text.empty())
    {
        return false;
    }
    try
    {
        out_value = in_parse(in_text);
        return true;
    }
    catch (const ErrorException&)
    {
        return false;
    }
}

} // namespace

DSIDriver::DSIDriver() :
    m_messageSource(new DSIMessageSource(true)),
    m_instanceId(0),
    m_isUnloading(false)
{
    SetDefaultPropertyValues();
}

DSIDriver::~DSIDriver()
{
    ClearPropertyValues();
}

ILogger* DSIDriver::GetDriverLog()
{
    CriticalSectionLock lock(m_logCriticalSection);
    if (!m_driverLog)
    {
        m_driverLog.Attach(new DSIFileLogger(DSIDriverLogPrefix::GetDriverLogFileName()));
    }
    return m_driverLog.Get();
}

DSIEventHandler DSIDriver::GetEventHandler()
{
    return nullptr;
}

std::uint32_t DSIDriver::GetInstanceID()
{
    return m_instanceId;
}

SharedPtr<IMessageSource> DSIDriver::GetMessageSource()
{
    return m_messageSource;
}

AttributeData* DSIDriver::GetProperty(DSIDriverPropertyKey in_key)
{
    auto it = m_properties.find(in_key);
    if (it == m_properties.end())
    {
        std::vector<orvex_wstring> parameters;
        parameters.push_back(NumberConverter::ConvertInt32ToWString(in_key));
        ORVEX_THROW(DSIException(LocalizableDiagnostic(DSI_ERROR, orvex_wstring("DSIDriverPropNotFound"), parameters)));
    }
    return it->second;
}

bool DSIDriver::IsDriverUnloading()
{
    return m_isUnloading;
}

void DSIDriver::SetDriverUnloadingFlag()
{
    m_isUnloading = true;
}

void DSIDriver::SetInstanceID(std::uint32_t in_instanceId)
{
    m_instanceId = in_instanceId;
    SetDriverLocation();
}

AutoPtr<UtilityFactory> DSIDriver::CreateUtilityFactory()
{
    return AutoPtr<UtilityFactory>(new UtilityFactory());
}

AutoPtr<ICredentialFactory> DSIDriver::CreateCredentialFactory()
{
    return SingletonWrapperT<OrvexSecurity>::GetInstance().CreateCredentialFactory(GetDriverLog());
}

orvex_wstring DSIDriver::GetDriverLocation()
{
    return m_driverLocation;
}

void DSIDriver::SetProperty(DSIDriverPropertyKey in_key, AttributeData* in_value)
{
    AutoPtr<AttributeData> value(in_value);
    ORVEX_ASSERT_THROW(value);
    if (DSI_DRIVER_LOG_QUERY_AT_PREPARE == in_key)
    {
        const std::int32_t level = PropertyValueReader::ReadInt32(*value);
        if (static_cast<std::uint32_t>(level) > static_cast<std::uint32_t>(MAX_LOG_QUERY_AT_PREPARE))
        {
            ORVEX_THROW_ASSERTION("Invalid value for DSI_DRIVER_LOG_QUERY_AT_PREPARE: %d", level);
        }
    }
    m_properties.TakeOwnership(in_key, value.Detach());
}

void DSIDriver::ClearPropertyValues()
{
    m_properties.DeleteClear();
}

orvex_wstring DSIDriver::GetDriverLogPrefix()
{
    return DSIDriverLogPrefix::GetDriverLogPrefix();
}

void DSIDriver::SetDriverLogPrefix(const orvex_wstring& in_prefix)
{
    DSIDriverLogPrefix::SetDriverLogPrefix(in_prefix);
}

void DSIDriver::SetDefaultDriverVersion(int in_major, int in_minor, int, int in_build)
{
    char buffer[16];
    const int length = std::snprintf(buffer, sizeof(buffer), "%02d.%02d.%04d", in_major, in_minor, in_build);
    ORVEX_ASSERT_THROW(10 == length);
    SetProperty(DSI_DRIVER_DRIVER_VERSION, AttributeData::MakeNewWStringAttributeData(orvex_wstring(buffer)));
}

void DSIDriver::SetDefaultPropertyValues()
{
    for (const DefaultValue& entry : s_defaults)
    {
        switch (entry.m_kind)
        {
            case DEFAULT_U16:
                SetProperty(entry.m_key, AttributeData::MakeNewUInt16AttributeData(static_cast<std::uint16_t>(entry.m_number)));
                break;
            case DEFAULT_U32:
                SetProperty(entry.m_key, AttributeData::MakeNewUInt32AttributeData(static_cast<std::uint32_t>(entry.m_number)));
                break;
            case DEFAULT_I16:
                SetProperty(entry.m_key, AttributeData::MakeNewInt16AttributeData(static_cast<std::int16_t>(entry.m_number)));
                break;
            case DEFAULT_I32:
                SetProperty(entry.m_key, AttributeData::MakeNewInt32AttributeData(entry.m_number));
                break;
            case DEFAULT_TEXT:
                SetProperty(entry.m_key, AttributeData::MakeNewWStringAttributeData(orvex_wstring(entry.m_text)));
                break;
            case DEFAULT_NULL_TEXT:
                SetProperty(entry.m_key, AttributeData::MakeNewWStringAttributeData(orvex_wstring()));
                break;
            case DEFAULT_DRIVER_VERSION:
                SetDefaultDriverVersion(10, 3, 8, 1009);
                break;
            case DEFAULT_ODBC_VERSION:
                SetProperty(entry.m_key, AttributeData::MakeNewWStringAttributeData(DefaultOdbcVersion()));
                break;
            case DEFAULT_APP_CHAR_ENCODING:
                SetProperty(entry.m_key, AttributeData::MakeNewInt16AttributeData(static_cast<std::int16_t>(DefaultAppCharEncoding())));
                break;
        }
    }
    if ("1" == OrvexSettingReader::GetEncryptSwapFile())
    {
        SetProperty(DSI_DRIVER_ENCRYPT_SWAP_FILE, AttributeData::MakeNewUInt32AttributeData(1));
    }
    SetProperty(DSI_DRIVER_LOG_QUERY_AT_PREPARE, AttributeData::MakeNewInt32AttributeData(DEFAULT_LOG_QUERY_AT_PREPARE));
    SetMemoryManagerPropertyValues();
}

void DSIDriver::SetMemoryManagerPropertyValues()
{
    std::uint16_t strategy = DEFAULT_MEMORY_STRATEGY;
    std::uint16_t parsedStrategy = 0;
    if (ParseSetting(OrvexSettingReader::GetMemoryStrategy(),
            [](const std::string& in_text) { return NumberConverter::ConvertStringToUInt16(in_text, true); },
            parsedStrategy) &&
        MemoryManager::IsValidMemoryStrategy(parsedStrategy))
    {
        strategy = parsedStrategy;
    }

    AttributeData::UIntNative limit = DEFAULT_MEMORY_LIMIT;
    AttributeData::UIntNative parsedLimit = 0;
    if (ParseSetting(OrvexSettingReader::GetMemoryLimit(),
            [](const std::string& in_text) { return NumberConverter::ConvertStringToUIntNative(in_text, true); },
            parsedLimit) &&
        (0 != parsedLimit))
    {
        limit = parsedLimit;
    }

    std::uint16_t threshold = DEFAULT_MEMORY_THRESHOLD_PERCENT;
    std::uint16_t parsedThreshold = 0;
    if (ParseSetting(OrvexSettingReader::GetMemoryThresholdPercent(),
            [](const std::string& in_text) { return NumberConverter::ConvertStringToUInt16(in_text, true); },
            parsedThreshold) &&
        (parsedThreshold <= MAX_MEMORY_THRESHOLD_PERCENT))
    {
        threshold = parsedThreshold;
    }

    AttributeData::UIntNative swapLimit = DEFAULT_SWAP_DISK_LIMIT;
    ParseSetting(OrvexSettingReader::GetSwapDiskLimit(),
        [](const std::string& in_text) { return NumberConverter::ConvertStringToUIntNative(in_text, true); },
        swapLimit);

    SetProperty(DSI_DRIVER_MEMORY_MANAGER_STRATEGY, AttributeData::MakeNewUInt16AttributeData(strategy));
    SetProperty(DSI_DRIVER_MEMORY_LIMIT, AttributeData::MakeNewUIntNativeAttributeData(limit));
    SetProperty(DSI_DRIVER_MEMORY_THRESHOLD_PERCENT, AttributeData::MakeNewUInt16AttributeData(threshold));
    SetProperty(DSI_DRIVER_SWAP_DISK_LIMIT, AttributeData::MakeNewUIntNativeAttributeData(swapLimit));
}

void DSIDriver::SetDriverLocation()
{
    m_driverLocation = DirectoryUtil::GetDirectoryPath();
}

} // namespace DSI
} // namespace Orvex
