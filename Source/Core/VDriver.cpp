/*
 * Brings the driver up and makes its environment, semantics and utility objects. Construction
 * follows a fixed order: the log, which the later steps write to, then the message files, the
 * properties and settings, and last the process-wide state of OpenSSL and libcurl. The driver-wide
 * settings live in one static map that all VDriver objects of the process share. It is filled with
 * defaults on first use and then overwritten from the configuration.
 */
#include "VDriver.h"

#include "DriverSupport/Core/DSLoggerFactory.h"
#include "Source/Core/VEnvironment.h"
#include "Source/Core/VSemantics.h"
#include "Source/Core/VantuErrorComponents.h"
#include "DSI/DSIMessageSource.h"
#include "DriverSupport/Product/DSProductHelper.h"
#include "Support/AttributeData.h"
#include "Support/ILogger.h"
#include "Support/NumberConverter.h"
#include "Support/OrvexSettingReader.h"
#include "Source/Utils/Factories/VUtilityFactory.h"

#include <curl/curl.h>
#include <openssl/crypto.h>

using namespace Orvex::Support;
using namespace Orvex::DSI;
using namespace Orvex::DriverSupport;

namespace Orvex {
namespace Vantu {

namespace {

const char* const LOG_NAMESPACE = "Orvex::Corvanta";
const char* const LOG_CLASS = "VDriver";

// Lets the property keys be written as plain numbers below. The cast doesn't check that the number
// is a declared enumerator.
DSIDriverPropertyKey Key(int in_number)
{
    return static_cast<DSIDriverPropertyKey>(in_number);
}

} // namespace

// The names under which the settings are read. Both users look them up with at(), which throws
// std::out_of_range for a key without a name, so a new key has to be entered here first. The last
// two keys have a name but no property, because InitCustomDriverProperties doesn't add them.
const std::map<VDriverPropertyKeys, std::string>& VDriver::s_customDriverPropertyNames()
{
    static const std::map<VDriverPropertyKeys, std::string> s_names = {
        {MAX_THREADS, "MaxThreads"},
        {DRIVER_PROXY_HOST, "ProxyHost"},
        {DRIVER_PROXY_PORT, "ProxyPort"},
        {DRIVER_PROXY_PWD, "ProxyPwd"},
        {DRIVER_PROXY_UID, "ProxyUid"},
        {DRIVER_ENABLE_YCD, "EnableYCD"},
        {DRIVER_ENABLE_HVQ, "EnableHVQ"},
        {DRIVER_ENABLE_HAVEN_VAULT, "EnableHavenVault"},
    };
    return s_names;
}

void VDriver::InitCustomDriverProperties(VDriverPropertyMap& io_map)
{
    // The second constructor argument is true for the proxy password alone. Each property gets a
    // newly allocated Variant, which the AutoPtr owns.
    const auto add = [&io_map](VDriverPropertyKeys in_key, const Variant& in_default) {
        io_map.Insert(in_key, VConfigurationProperty(s_customDriverPropertyNames().at(in_key),
            in_key == DRIVER_PROXY_PWD, AutoPtr<Variant>(new Variant(in_default))));
    };
    add(MAX_THREADS, Variant(static_cast<int>(8)));
    add(DRIVER_PROXY_HOST, Variant(std::string()));
    add(DRIVER_PROXY_PORT, Variant(static_cast<int>(0)));
    add(DRIVER_PROXY_PWD, Variant(std::string()));
    add(DRIVER_PROXY_UID, Variant(std::string()));
    add(DRIVER_ENABLE_YCD, Variant(false));
}

// The reference is writable and the values last as long as the process: a second VDriver starts
// from what the first one set, not from the defaults. The language guards only the first build,
// and later writes through the reference take no lock.
VDriverPropertyMap& VDriver::s_customDriverProperties()
{
    static VDriverPropertyMap s_map = [] {
        VDriverPropertyMap map;
        InitCustomDriverProperties(map);
        return map;
    }();
    return s_map;
}

VDriver::VDriver()
{
    // Has to come first, since the entrance log and the product information below are written
    // through m_driverLog. Detach gives up the factory's ownership so that the member becomes the
    // only owner.
    m_driverLog.Reset(DSLoggerFactory::CreateLogger(DSProductHelper::GetStandardizedDriverLogFileName()).Detach());
    ENTRANCE_LOG(m_driverLog.Get(), LOG_NAMESPACE, LOG_CLASS, "VDriver");
    SharedPtr<IMessageSource> source = GetMessageSource();
    // Messages can be registered only on a DSIMessageSource. For another kind of source, or none,
    // the cast gives null and just the product information is logged.
    if (DSIMessageSource* const messages = dynamic_cast<DSIMessageSource*>(source.Get()))
    {
        messages->RegisterMessages("OrvexCorvantaODBCMessages", V_ERROR);
        messages->RegisterMessages("DSMessages", DS_ERROR);
        DSProductHelper::LogProductInfo(m_driverLog.Get());
        const orvex_wstring& vendor = DSProductHelper::GetVendorName();
        if (vendor.GetLength() > 0)
        {
            messages->SetVendorName(vendor);
        }
    }
    else
    {
        DSProductHelper::LogProductInfo(m_driverLog.Get());
    }
    // Stands before curl_global_init for a reason: an unusable number text throws out of the
    // constructor, ~VDriver then never runs, and there is no libcurl state yet that it would have
    // to release.
    SetDriverPropertyValues();
    // OpenSSL's own exit handler would free its locks and tables while the driver's worker
    // threads may still be inside a TLS call when the host exits; the process frees them.
    // Only the first initialisation in a process decides this.
    OPENSSL_init_crypto(OPENSSL_INIT_NO_ATEXIT, nullptr);
    // Follows the OpenSSL call because libcurl can initialise OpenSSL itself, and its options
    // would then be the ones that count.
    curl_global_init(CURL_GLOBAL_ALL);
}

VDriver::~VDriver()
{
    // Balances the constructor's curl_global_init. libcurl counts these calls, so each driver
    // object owes exactly one cleanup.
    curl_global_cleanup();
}

void VDriver::SetDriverPropertyValues()
{
    ENTRANCE_LOG(m_driverLog.Get(), LOG_NAMESPACE, LOG_CLASS, "SetDriverPropertyValues");
    SetProperty(Key(3), AttributeData::MakeNewWStringAttributeData(DSProductHelper::GetDriverName()));
    SetProperty(Key(5), AttributeData::MakeNewWStringAttributeData(orvex_wstring(L"3.4.4.1008")));
    SetProperty(Key(12), AttributeData::MakeNewInt16AttributeData(1));
    SetProperty(Key(14), AttributeData::MakeNewInt16AttributeData(static_cast<std::int16_t>(ENC_UTF8)));
    SetProperty(Key(15), AttributeData::MakeNewInt16AttributeData(static_cast<std::int16_t>(ENC_UTF16_LE)));
    SetProperty(Key(25), AttributeData::MakeNewUInt32AttributeData(1));
    SetProperty(Key(26), AttributeData::MakeNewUInt32AttributeData(1));
    SetProperty(Key(30), AttributeData::MakeNewUInt32AttributeData(0));
    SetProperty(Key(39), AttributeData::MakeNewUInt32AttributeData(1));
    SetProperty(Key(36), AttributeData::MakeNewUInt32AttributeData(1));

    VDriverPropertyMap& properties = s_customDriverProperties();
    const auto read = [](VDriverPropertyKeys in_key) {
        return OrvexSettingReader::ReadSetting(s_customDriverPropertyNames().at(in_key));
    };
    const std::string maxThreads = read(MAX_THREADS);
    // An empty text means the setting is absent. "16" replaces the thread count, while "0" or "-2"
    // only logs the warning.
    if (!maxThreads.empty())
    {
        const std::int16_t threads = NumberConverter::ConvertStringToInt16(maxThreads, true);
        if (threads < 1)
        {
            // Fewer than one thread would leave the fetchers without workers: the default stays.
            WARNING_LOG(m_driverLog.Get(), LOG_NAMESPACE, LOG_CLASS, "SetDriverPropertyValues",
                "MaxThreads %d is below 1; keeping %d.", static_cast<int>(threads), 8);
        }
        else
        {
            properties.at(MAX_THREADS).SetValue(Variant(threads));
        }
    }
    // The host decides for the whole group. Without it the port, user and password aren't read at
    // all; with it all three are written, even where their texts are empty.
    const std::string proxyHost = read(DRIVER_PROXY_HOST);
    if (!proxyHost.empty())
    {
        properties.at(DRIVER_PROXY_HOST).SetValue(Variant(proxyHost));
        properties.at(DRIVER_PROXY_PORT)
            .SetValue(Variant(NumberConverter::ConvertStringToUInt32(read(DRIVER_PROXY_PORT), true)));
        properties.at(DRIVER_PROXY_PWD).SetValue(Variant(read(DRIVER_PROXY_PWD)));
        properties.at(DRIVER_PROXY_UID).SetValue(Variant(read(DRIVER_PROXY_UID)));
    }
    // The first name with a text wins, whatever that text says: EnableYCD=0 together with
    // EnableHVQ=1 gives "0".
    std::string ycd = read(DRIVER_ENABLE_YCD);
    if (ycd.empty())
    {
        ycd = read(DRIVER_ENABLE_HVQ);
    }
    if (ycd.empty())
    {
        ycd = read(DRIVER_ENABLE_HAVEN_VAULT);
    }
    if (!ycd.empty())
    {
        properties.at(DRIVER_ENABLE_YCD).SetValue(Variant(ycd));
    }
}

AutoPtr<IEnvironment> VDriver::CreateEnvironment()
{
    ENTRANCE_LOG(m_driverLog.Get(), LOG_NAMESPACE, LOG_CLASS, "CreateEnvironment");
    return AutoPtr<IEnvironment>(new VEnvironment(this));
}

// The driver keeps ownership, so the pointer is valid only as long as the driver object.
ILogger* VDriver::GetDriverLog()
{
    return m_driverLog.Get();
}

AutoPtr<ODBCSemantics> VDriver::CreateODBCSemantics()
{
    return AutoPtr<ODBCSemantics>(new VSemantics());
}

AutoPtr<UtilityFactory> VDriver::CreateUtilityFactory()
{
    return AutoPtr<UtilityFactory>(new VUtilityFactory(m_driverLog.Get()));
}

} // namespace Vantu
} // namespace Orvex
