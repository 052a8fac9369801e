#include "DSI/SharedSingletonManager.h"

#include "DSI/DSIDriverFactory.h"
#include "DSI/DSIDriverSingleton.h"
#include "DSI/IDriver.h"
#include "Support/AttributeData.h"
#include "Support/CriticalSection.h"
#include "Support/CriticalSectionLock.h"
#include "Support/DMCharacteristicsSingleton.h"
#include "Support/DirectoryUtil.h"
#include "Support/ErrorException.h"
#include "Support/ILogger.h"
#include "Support/OrvexAbort.h"
#include "Support/OrvexSecurity.h"
#include "Support/OrvexSettingReader.h"
#include "Support/OrvexThrow.h"
#include "Support/SingletonWrapperT.h"
#include "Support/StepUtilities.h"
#include "Support/ThreadPool.h"
#include "Support/TypedDataWrapper/SqlCDataPool.h"
#include "Support/TypedDataWrapper/SqlCDataTypeUtilities.h"
#include "Support/TypedDataWrapper/SqlCTypeMetadataFactory.h"
#include "Support/TypedDataWrapper/SqlConverterFactory.h"
#include "Support/TypedDataWrapper/SqlDataFactory.h"
#include "Support/TypedDataWrapper/SqlDataTypeUtilities.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"
#include "Support/UtilityFactory.h"

#include "orvextools/trace.h"

#include <atomic>
#include <cstdint>
#include <string>

namespace Orvex {
namespace DSI {

using namespace Orvex::Support;

namespace {

// Successful Initialize calls not yet matched by Uninitialize.
std::uint32_t g_initCount = 0;

// Held for the whole of every start-up and shutdown.
CriticalSection& GetStartupLock()
{
    static CriticalSection* s_lock = new CriticalSection();
    return *s_lock;
}

// Made while the library loads, so that no two threads race to make it.
[[maybe_unused]] const CriticalSection& g_lockMadeAtLoad = GetStartupLock();

// The registered driver, owned by the start-up until the last shutdown deletes it.
IDriver* g_driver = nullptr;

// Whether this start-up cycle counted itself as a user of the thread pool.
bool g_poolStarted = false;

// The driver's event handler, which pool threads report to.
std::atomic<DSIEventHandler> g_driverEventHandler(nullptr);

void ForwardThreadEvent(ThreadEventID in_event, void* in_context)
{
    const DSIEventHandler handler = g_driverEventHandler.load(std::memory_order_acquire);
    if (handler)
    {
        handler(static_cast<std::int32_t>(in_event), in_context);
    }
}

const int SDK_VERSION_MAJOR = 10;
const int SDK_VERSION_MINOR = 3;
const int SDK_VERSION_THIRD = 8;
const int SDK_VERSION_BUILD = 1009;

const char* const LOG_NAMESPACE = "Orvex::DSI";
const char* const LOG_CLASS = "SharedSingletonManager";
const char* const LOG_FUNCTION = "LogVersionsAndLocation";

// Writes the SDK version, the driver version and the library's path at INFO, whatever the log's
// level (an OFF log takes nothing, though the trace may). Never stops the start-up.
void LogVersionsAndLocation(IDriver& in_driver)
{
    ILogger* const log = in_driver.GetDriverLog();
    LogLevel savedLevel = LOG_OFF;
    try
    {
        savedLevel = log->GetLogLevel();
        if ((LOG_OFF == savedLevel) && !ORVEX_TRACE_ON(1))
        {
            return;
        }
        if (LOG_OFF != savedLevel)
        {
            log->SetLogLevel(LOG_INFO);
        }
        try
        {
            INFO_LOG(log, LOG_NAMESPACE, LOG_CLASS, LOG_FUNCTION, "SDK Version: %02d.%02d.%02d.%02d",
                SDK_VERSION_MAJOR, SDK_VERSION_MINOR, SDK_VERSION_THIRD, SDK_VERSION_BUILD);
        }
        CATCH_ALL_EXCEPTION_LOG_SWALLOW_EXCEPTIONS(log, LOG_NAMESPACE, LOG_CLASS, LOG_FUNCTION)
        try
        {
            INFO_LOG(log, LOG_NAMESPACE, LOG_CLASS, LOG_FUNCTION, "DSII Version: %s",
                in_driver.GetProperty(DSI_DRIVER_DRIVER_VERSION)->GetWStringValue().GetAsUTF8().c_str());
        }
        CATCH_ALL_EXCEPTION_LOG_SWALLOW_EXCEPTIONS(log, LOG_NAMESPACE, LOG_CLASS, LOG_FUNCTION)
        try
        {
            INFO_LOG(log, LOG_NAMESPACE, LOG_CLASS, LOG_FUNCTION, "Executing binary located at %s",
                DirectoryUtil::GetBinaryPath().GetAsUTF8().c_str());
        }
        CATCH_ALL_EXCEPTION_LOG_SWALLOW_EXCEPTIONS(log, LOG_NAMESPACE, LOG_CLASS, LOG_FUNCTION)
    }
    catch (...)
    {
        ERROR_LOG_SWALLOW_EXCEPTIONS(log, LOG_NAMESPACE, LOG_CLASS, LOG_FUNCTION, "%s", "Wasn't able to log versions and/or location.");
    }
    if (LOG_OFF != savedLevel)
    {
        try
        {
            log->SetLogLevel(savedLevel);
        }
        catch (...)
        {
            ORVEX_TRACE(1, "%s", "Could not restore the driver log's level");
        }
    }
}

// With the trace off or unread, the configuration's TR4CE may switch it on; without that setting
// the environment's decides.
void SetUpTrace()
{
    const std::int32_t mode = orvex_trace_mode.load(std::memory_order_relaxed);
    if ((0 != mode) && (ORVEX_TRACE_UNREAD != mode))
    {
        return;
    }
    const std::string setting = OrvexSettingReader::ReadSetting("TR4CE");
    if (!setting.empty())
    {
        _orvex_trace_check(setting.c_str());
    }
    else if (ORVEX_TRACE_UNREAD == mode)
    {
        _orvex_trace_check();
    }
}

void CreateDriverManagerDescription()
{
    if (!DMCharacteristicsSingleton::GetInstance())
    {
        ORVEX_THROW_ASSERTION("%s", "DMCharacteristicsSingleton::GetInstance()");
    }
}

void StartThreadPool(IDriver& in_driver)
{
    AutoPtr<ThreadPool> pool(new ThreadPool());
    const DSIEventHandler handler = in_driver.GetEventHandler();
    g_driverEventHandler.store(handler, std::memory_order_release);
    pool->SetThreadEventHandler(handler ? &ForwardThreadEvent : nullptr);
    SingletonWrapperT<ThreadPool>::SetInstance(pool.Detach());
    SingletonWrapperT<ThreadPool>::GetInstance().Start();
    g_poolStarted = true;
}

// The process-wide encodings, in this order: the data store's wide and narrow character data,
// the driver manager's, then the application's.
void SetProcessEncodings(IDriver& in_driver)
{
    orvex_wstring::SetDatabaseWCharEncoding(
        static_cast<EncodingType>(in_driver.GetProperty(DSI_DRIVER_DATA_WCHAR_ENCODING)->GetInt16Value()));
    orvex_wstring::SetDatabaseCharEncoding(
        static_cast<EncodingType>(in_driver.GetProperty(DSI_DRIVER_DATA_CHAR_ENCODING)->GetInt16Value()));
    orvex_wstring::SetDriverManagerEncoding(OrvexSettingReader::GetDriverManagerEncoding());
    orvex_wstring::InitializeAppCharEncoding();
}

// The conversion singletons, made by the driver's utility factory and installed in this order.
void CreateConversionSingletons(IDriver& in_driver, UtilityFactory& in_utilityFactory)
{
    AutoPtr<SqlConverterFactory> converterFactory = in_utilityFactory.CreateSqlConverterFactory();
    converterFactory->AssociateConversionFlagsSource(&in_driver);
    AutoPtr<SqlDataFactory> dataFactory = in_utilityFactory.CreateSqlDataFactory();
    AutoPtr<SqlDataTypeUtilities> dataTypeUtilities = in_utilityFactory.CreateSqlDataTypeUtilities();
    AutoPtr<SqlTypeMetadataFactory> typeMetadataFactory = in_utilityFactory.CreateSqlTypeMetadataFactory();
    typeMetadataFactory->AssociateConversionFlagsSource(&in_driver);
    AutoPtr<SqlCDataTypeUtilities> cDataTypeUtilities = in_utilityFactory.CreateSqlCDataTypeUtilities();
    AutoPtr<SqlCTypeMetadataFactory> cTypeMetadataFactory = in_utilityFactory.CreateSqlCTypeMetadataFactory();

    SingletonWrapperT<SqlConverterFactory>::SetInstance(converterFactory.Detach());
    SingletonWrapperT<SqlDataFactory>::SetInstance(dataFactory.Detach());
    SingletonWrapperT<SqlDataTypeUtilities>::SetInstance(dataTypeUtilities.Detach());
    SingletonWrapperT<SqlTypeMetadataFactory>::SetInstance(typeMetadataFactory.Detach());
    SingletonWrapperT<SqlCDataTypeUtilities>::SetInstance(cDataTypeUtilities.Detach());
    SingletonWrapperT<SqlCTypeMetadataFactory>::SetInstance(cTypeMetadataFactory.Detach());

    if (!SingletonWrapperT<SqlCDataPool>::HasInstance())
    {
        SingletonWrapperT<SqlCDataPool>::SetInstance(new SqlCDataPool());
    }
}

// Tears down what the start-up built, in the fixed order. Never throws.
void DoCleanup(bool in_destroyDriverManagerDescription) noexcept
{
    IDriver* const registered = DSIDriverSingleton::GetDSIDriver();
    if (registered)
    {
        try
        {
            DSIDriverSingleton::SetInstance(nullptr, 0);
        }
        catch (...)
        {
            ORVEX_TRACE(1, "%s", "Could not unregister the driver");
        }
        try
        {
            if (!registered->IsDriverUnloading())
            {
                registered->SetDriverUnloadingFlag();
            }
        }
        catch (...)
        {
            ORVEX_TRACE(1, "%s", "Could not mark the driver as unloading");
        }
    }

    if (in_destroyDriverManagerDescription)
    {
        DMCharacteristicsSingleton::DestroyInstance();
    }

    SingletonWrapperT<SqlCDataTypeUtilities>::DestroyInstance();
    SingletonWrapperT<SqlCTypeMetadataFactory>::DestroyInstance();
    SingletonWrapperT<SqlConverterFactory>::DestroyInstance();
    SingletonWrapperT<SqlDataFactory>::DestroyInstance();
    SingletonWrapperT<SqlDataTypeUtilities>::DestroyInstance();
    SingletonWrapperT<SqlTypeMetadataFactory>::DestroyInstance();
    SingletonWrapperT<OrvexSecurity>::DestroyInstance();

    SingletonWrapperT<SqlCDataPool>::DestroyInstance();

    delete g_driver;
    g_driver = nullptr;

    OrvexSettingReader::Finalize();

    if (g_poolStarted)
    {
        g_poolStarted = false;
        ThreadPool& pool = SingletonWrapperT<ThreadPool>::GetInstance();
        pool.Stop();
        if (pool.IsStopped())
        {
            SingletonWrapperT<ThreadPool>::DestroyInstance();
        }
    }
    g_driverEventHandler.store(nullptr, std::memory_order_release);
}

bool ContainsOdbc(Platform::DriverType in_driverType)
{
    return 0 != (in_driverType & Platform::ODBC);
}

void FirstInitialize(Platform::DriverType in_driverType)
{
    g_initCount = 1;

    Platform* platform = nullptr;
    try
    {
        platform = Platform::InitializePlatform(false, in_driverType);
    }
    catch (...)
    {
        ORVEX_TRACE(1, "%s", "Platform initialisation failed");
        g_initCount = 0;
        ORVEX_RETHROW;
    }

    AutoPtr<IDriver> driver;
    std::uint32_t instanceId = 0;
    try
    {
        if (platform->IsDriverType(Platform::SERVER))
        {
            OrvexSettingReader::InitializeInstance(
                orvex_wstring("orvexserver.ini"), orvex_wstring("ORVEXINI"), orvex_wstring("Server"));
        }
        else
        {
            OrvexSettingReader::InitializeInstance(
                orvex_wstring("orvex.ini"), orvex_wstring("ORVEXINI"), orvex_wstring("Driver"));
            StepUtilities::GetStepKey();
        }
        driver.Attach(DSIDriverFactory(instanceId));
        if (!driver)
        {
            ORVEX_THROW_ASSERTION("%s", "dsiDriver");
        }
    }
    catch (...)
    {
        driver.Reset();
        OrvexSettingReader::Finalize();
        Platform::UninitializePlatform();
        ORVEX_TRACE(1, "%s", "Start-up failed before the driver was registered");
        g_initCount = 0;
        ORVEX_RETHROW;
    }

    try
    {
        DSIDriverSingleton::SetInstance(driver.Get(), instanceId);
        g_driver = driver.Detach();

        SetUpTrace();
        LogVersionsAndLocation(*g_driver);

        if (ContainsOdbc(in_driverType))
        {
            CreateDriverManagerDescription();
        }

        Platform::SetLogToStdErr(OrvexSettingReader::GetTraceToStdErr());

        StartThreadPool(*g_driver);
        SingletonWrapperT<OrvexSecurity>::SetInstance(new OrvexSecurity());

        AutoPtr<UtilityFactory> utilityFactory = g_driver->CreateUtilityFactory();
        ORVEX_ASSERT_THROW(utilityFactory);
        SetProcessEncodings(*g_driver);
        CreateConversionSingletons(*g_driver, *utilityFactory);
    }
    catch (...)
    {
        // A driver that was never registered is not known to the clean-up.
        driver.Reset();
        DoCleanup(ContainsOdbc(in_driverType));
        Platform::UninitializePlatform();
        ORVEX_TRACE(1, "%s", "Start-up failed; what it built is torn down");
        g_initCount = 0;
        ORVEX_RETHROW;
    }
}

void LaterInitialize(Platform::DriverType in_driverType)
{
    ++g_initCount;
    bool createdDescription = false;
    try
    {
        Platform* const platform = Platform::GetPlatform();
        ORVEX_ASSERT_THROW(platform);
        if (!platform->IsDriverType(Platform::ODBC) && ContainsOdbc(in_driverType))
        {
            createdDescription = !DMCharacteristicsSingleton::IsSet();
            CreateDriverManagerDescription();
        }
        platform->AddDriverType(in_driverType);
    }
    catch (...)
    {
        if (createdDescription)
        {
            DMCharacteristicsSingleton::DestroyInstance();
        }
        --g_initCount;
        ORVEX_RETHROW;
    }
}

} // namespace

void SharedSingletonManager::Initialize(Platform::DriverType in_driverType)
{
    CriticalSectionLock lock(GetStartupLock());
    if (UINT32_MAX == g_initCount)
    {
        ORVEX_THROW_ASSERTION("%s", "g_initCount != ORVEX_UINT32_MAX");
    }
    if (0 == g_initCount)
    {
        FirstInitialize(in_driverType);
    }
    else
    {
        LaterInitialize(in_driverType);
    }
}

void SharedSingletonManager::Initialize(bool in_isServer)
{
    Initialize(in_isServer ? Platform::SERVER : Platform::ODBC);
}

void SharedSingletonManager::Uninitialize()
{
    CriticalSectionLock lock(GetStartupLock());
    ORVEX_ASSERT(g_initCount);
    --g_initCount;
    if (0 == g_initCount)
    {
        Platform* const platform = Platform::GetPlatform();
        DoCleanup(platform && platform->IsDriverType(Platform::ODBC));
        Platform::UninitializePlatform();
    }
}

} // namespace DSI
} // namespace Orvex
