#include "DSI/DSIDriverSingleton.h"

#include "DSI/DSILogger.h"
#include "DSI/IDriver.h"
#include "DSI/IMessageDriverLink.h"
#include "Support/AttributeData.h"
#include "Support/FileSystemUtils.h"
#include "Support/ILogger.h"
#include "Support/OrvexAbort.h"
#include "Support/OrvexSettingReader.h"

#include "orvextools/plat.h"

namespace Orvex {
namespace DSI {

using namespace Orvex::Support;

std::atomic<IDriver*> DSIDriverSingleton::s_dsiDriver(nullptr);
std::int32_t DSIDriverSingleton::m_maxRetrieveDataChunkSize = 0;
std::int32_t DSIDriverSingleton::m_maxPushParamDataChunkSize = 0;
std::int32_t DSIDriverSingleton::m_maxExtraRetrieveDataChunkSize = 0;
orvex_wstring DSIDriverSingleton::m_chilbertPath;
bool DSIDriverSingleton::m_encryptSwapFile = false;
std::atomic<std::int32_t> DSIDriverSingleton::m_l2CacheSize(-1);

namespace {

const std::int32_t DEFAULT_L2_CACHE_SIZE = 262144;

// Reads a chunk-size property into its member; a negative value is kept and then refused.
void ReadChunkSize(IDriver& in_driver, DSIDriverPropertyKey in_key, const char* in_nameTail, std::int32_t& out_size)
{
    out_size = in_driver.GetProperty(in_key)->GetInt32Value();
    if (out_size < 0)
    {
        ORVEX_THROW_ASSERTION("DSI_DRIVER_MAXIMUM_%s was %d, must be non-negative.", in_nameTail, out_size);
    }
}

// What the message files and the loggers reach of the registered driver.
class RegisteredDriverLink : public IMessageDriverLink
{
public:
    std::string GetDriverLocation() override
    {
        IDriver* const driver = DSIDriverSingleton::GetDSIDriver();
        return driver ? driver->GetDriverLocation().GetAsUTF8() : std::string();
    }

    SharedPtr<IMessageSource> GetMessageSource() override
    {
        IDriver* const driver = DSIDriverSingleton::GetDSIDriver();
        return driver ? driver->GetMessageSource() : SharedPtr<IMessageSource>();
    }

    ILogger* GetDriverLog() override
    {
        IDriver* const driver = DSIDriverSingleton::GetDSIDriver();
        return driver ? driver->GetDriverLog() : nullptr;
    }

    static SharedPtr<IMessageSource> GetRegisteredMessageSource()
    {
        return s_link.GetMessageSource();
    }

    static RegisteredDriverLink s_link;
};

RegisteredDriverLink RegisteredDriverLink::s_link;

} // namespace

IDriver* DSIDriverSingleton::GetDSIDriver()
{
    return s_dsiDriver.load(std::memory_order_acquire);
}

void DSIDriverSingleton::SetInstance(IDriver* in_driver, std::uint32_t in_instanceId)
{
    IDriver* const current = GetDSIDriver();
    ILogger* const toUnregister = current ? current->GetDriverLog() : nullptr;
    ORVEX_ASSERT_THROW(!current || toUnregister);

    if (!in_driver)
    {
        DSILogger::SetMessageSourceGetter(nullptr);
        IMessageDriverLink::Install(nullptr);
        if (toUnregister)
        {
            ILogger::UnregisterGlobalLoggerSink(*toUnregister);
        }
        s_dsiDriver.store(nullptr, std::memory_order_release);
        return;
    }

    in_driver->SetInstanceID(in_instanceId);
    ReadChunkSize(*in_driver, DSI_DRIVER_MAXIMUM_RETRIEVE_DATA_CHUNK_SIZE, "RETRIEVE_DATA_CHUNK_SIZE", m_maxRetrieveDataChunkSize);
    ReadChunkSize(*in_driver, DSI_DRIVER_MAXIMUM_PUSH_PARAM_DATA_CHUNK_SIZE, "PUSH_PARAM_DATA_CHUNK_SIZE", m_maxPushParamDataChunkSize);
    ReadChunkSize(*in_driver, DSI_DRIVER_MAXIMUM_RETRIEVE_DATA_FOR_LENGTH, "RETRIEVE_DATA_FOR_LENGTH", m_maxExtraRetrieveDataChunkSize);

    m_chilbertPath = orvex_wstring(OrvexSettingReader::GetSwapFilePath());
    const orvex_wstring& separator = FileSystemUtils::GetFileSeparator();
    if (!m_chilbertPath.EndsWith(separator))
    {
        m_chilbertPath += separator;
    }

    // Read again for every driver: a flag left from an earlier driver must not outlive it.
    m_encryptSwapFile = (1 == in_driver->GetProperty(DSI_DRIVER_ENCRYPT_SWAP_FILE)->GetUInt32Value());

    ILogger* const driverLog = in_driver->GetDriverLog();
    ORVEX_ASSERT_THROW(driverLog);
    ILogger::RegisterGlobalLoggerSink(*driverLog);

    if (toUnregister)
    {
        ILogger::UnregisterGlobalLoggerSink(*toUnregister);
    }
    s_dsiDriver.store(in_driver, std::memory_order_release);
    IMessageDriverLink::Install(&RegisteredDriverLink::s_link);
    DSILogger::SetMessageSourceGetter(&RegisteredDriverLink::GetRegisteredMessageSource);
}

std::int32_t DSIDriverSingleton::GetMaxRetrieveDataChunkSize()
{
    return m_maxRetrieveDataChunkSize;
}

std::int32_t DSIDriverSingleton::GetMaxPushParamDataChunkSize()
{
    return m_maxPushParamDataChunkSize;
}

std::int32_t DSIDriverSingleton::GetMaxExtraRetrieveDataChunkSize()
{
    return m_maxExtraRetrieveDataChunkSize;
}

orvex_wstring DSIDriverSingleton::GetChilbertFilePath()
{
    IDriver* const driver = GetDSIDriver();
    if (!driver)
    {
        ORVEX_THROW_ASSERTION("%s", "s_dsiDriver");
    }
    if (FileSystemUtils::CreateDirectory(m_chilbertPath))
    {
        if (m_encryptSwapFile)
        {
            WARNING_LOG(driver->GetDriverLog(), "Orvex::DSI", "DSIDriverSingleton", "GetChilbertFilePath",
                "%s", "Cannot create encrypted folder for Chilbert on Non-Windows platform currently");
            return orvex_wstring();
        }
        driver->SetChilbertFileFolder(m_chilbertPath);
    }
    return m_chilbertPath;
}

std::int32_t DSIDriverSingleton::GetL2CacheSize()
{
    const std::int32_t stored = m_l2CacheSize.load(std::memory_order_relaxed);
    if (stored >= 0)
    {
        return stored;
    }
    const std::int32_t size = ResolveL2CacheSize(Orvex::GetL2CacheSize());
    m_l2CacheSize.store(size, std::memory_order_relaxed);
    return size;
}

std::int32_t DSIDriverSingleton::ResolveL2CacheSize(std::int32_t in_measured)
{
    return (in_measured < 0) ? DEFAULT_L2_CACHE_SIZE : in_measured;
}

} // namespace DSI
} // namespace Orvex
