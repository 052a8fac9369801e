/*
 * Runs the process-wide ODBC driver object from start-up to teardown and keeps the maps that turn
 * handles into objects. Construction brings up the shared singletons, the connection states, the
 * settings and lastly the handle maps; a failure on the way tears the singletons down and
 * rethrows. Environments are created and freed under m_driverLock, and freeing the last one moves
 * the driver out of its singleton into the caller's owner, unless the process inherited the driver
 * through a fork. The register, unregister and lookup methods forward to the map of their kind
 * without taking that lock themselves.
 */
#include "Driver/Driver.h"

#include "Connection/Connection.h"
#include "Connection/ConnectionState2.h"
#include "Connection/ConnectionState3.h"
#include "Connection/ConnectionState4.h"
#include "Connection/ConnectionState5.h"
#include "Connection/ConnectionState6.h"
#include "Connection/ODBCIniReader.h"
#include "DSI/DSIDriverSingleton.h"
#include "DSI/IEnvironment.h"
#include "DSI/ODBCSemantics.h"
#include "DSI/SharedSingletonManager.h"
#include "Descriptor/AppDescriptor.h"
#include "Descriptor/Descriptor.h"
#include "Driver/DriverSingleton.h"
#include "Driver/GeneratedHandleMap.h"
#include "Driver/PointerToHandleMap.h"
#include "Environment/Environment.h"
#include "Statement/Statement.h"
#include "Support/AttributeData.h"
#include "Support/DMCharacteristics.h"
#include "Support/DMCharacteristicsSingleton.h"
#include "Support/EncodingInfo.h"
#include "Support/ErrorException.h"
#include "Support/ILogger.h"
#include "Support/OrvexAbort.h"
#include "Support/OrvexSettingReader.h"
#include "Support/Platform.h"
#include "Support/SingletonWrapperT.h"
#include "Support/TypedDataWrapper/ConversionUtilities.h"
#include "Support/Variant.h"
#include "Support/orvex_wstring.h"

#include <algorithm>
#include <string>

using namespace Orvex::Support;
using namespace Orvex::DSI;

namespace Orvex
{
namespace ODBC
{
    // These values hold only until Initialize overwrites them. The first one then becomes false
    // unless the DSI driver sets its property to 1, so the initial true is no default for a
    // missing property.
    bool Driver::s_allowIncreasedStmtConc = true;
    bool Driver::s_allowSqlGetDataToBeCancelledOrRunAsynchronously = false;
    bool Driver::s_disableOdbcAsyncExecution = false;

    DriverSingleton DriverSingleton::s_instance;

    // The Driver constructor performs the whole start-up, so this call can throw, and then no
    // driver exists.
    Driver* DriverSingleton::DoCreateInstance()
    {
        return new Driver();
    }

    namespace
    {
        const char* const NS = "Orvex::ODBC";
        const char* const CLS = "Driver";

        // A driver property compared, as its unsigned 32-bit value, with 1.
        bool PropertyIsOne(IDriver* in_driver, DSIDriverPropertyKey in_key)
        {
            const AttributeData* value = in_driver->GetProperty(in_key);
            // A property the DSI driver does not supply counts as false.
            if (nullptr == value)
            {
                return false;
            }
            // The value is read through the getter of its stored type. Only exactly 1 counts as
            // true: 2 or -1 gives false, and so does a value of a type not listed here.
            switch (value->GetType())
            {
                case ATTR_UINT32:
                case ATTR_UINT16:
                    return 1 == value->GetUInt32Value();
                case ATTR_INT32:
                    return 1 == value->GetInt32Value();
                case ATTR_INT16:
                    return 1 == value->GetInt16Value();
                case ATTR_UINT_NATIVE:
                    return 1 == value->GetUIntNativeValue();
                case ATTR_INT_NATIVE:
                    return 1 == value->GetIntNativeValue();
                default:
                    return false;
            }
        }

        bool GetBooleanOrvexSettingReaderProperty(const std::string& in_key)
        {
            const std::string value = OrvexSettingReader::ReadSetting(in_key);
            // An absent or empty setting means false and never reaches the text conversion.
            if (value.empty())
            {
                return false;
            }
            return Variant::StringToBool(value);
        }

        // With validation on, handles come from in_generator, which the map keeps using, so the
        // generator must outlive the map. With validation off, in_generator is not used.
        template <class T>
        Support::AutoPtr<HandleMap<T>> MakeHandleMap(bool in_validate, HandleGenerator<void*>* in_generator)
        {
            if (in_validate)
            {
                return Support::AutoPtr<HandleMap<T>>(new GeneratedHandleMap<T>(in_generator));
            }
            return Support::AutoPtr<HandleMap<T>>(new PointerToHandleMap<T>());
        }
    }

    Driver::Driver() :
        m_dsiLog(nullptr),
        m_eventHandler(nullptr),
        m_handleGenerator(1, 4294967295U),
        m_sharedSingletonsInitialized(false),
        m_forkGeneration(ForkGeneration::Current())
    {
        // If this throws, ~Driver does not run, as the object was never fully constructed.
        // Initialize therefore cleans up after itself.
        Initialize();
    }

    Driver::~Driver()
    {
        try
        {
            ODBCIniReader::UnloadODBCInstLib();
            DestroySingletons();
        }
        catch (...)
        {
            // An exception leaving a destructor would end the process, so even a failure to trace
            // the first error is swallowed.
            try
            {
                ErrorException e = ErrorException::GetCurrentExceptionAsErrorException();
                Impl::TraceError("", "~Driver", __FILE__, __LINE__, e);
            }
            catch (...)
            {
            }
        }
        // Drops the pointers only; the environments themselves are deleted in FreeEnvironment, not
        // here.
        m_environments.clear();
        m_appDescriptorHandleMap = nullptr;
        m_implDescriptorHandleMap = nullptr;
        m_environmentHandleMap = nullptr;
        m_connectionHandleMap = nullptr;
        m_statementHandleMap = nullptr;
    }

    Driver* Driver::GetDriver()
    {
        return DriverSingleton::s_instance.GetInstance();
    }

    Support::AutoPtr<Driver> Driver::TakeDriver()
    {
        // Taking the driver requires that one exists; this method does not create it on demand.
        if (!DriverSingleton::s_instance.HasInstance())
        {
            ORVEX_THROW_ASSERTION("%s", "HasInstance()");
        }
        Support::AutoPtr<Driver> result(DriverSingleton::s_instance.TakeInstance().Detach());
        if (result)
        {
            // The environments are expected to have been freed before the driver is taken this
            // way.
            ORVEX_ASSERT(result->m_environments.empty());
        }
        return result;
    }

    void Driver::Initialize()
    {
        // Stays outside the try block: if this call throws, the flag below is still false and
        // there is nothing of this object's to undo.
        SharedSingletonManager::Initialize(Platform::ODBC);
        m_sharedSingletonsInitialized = true;
        try
        {
            // Must come first in the block: it sets m_dsiLog, which the log lines below and the
            // error path rely on, and it throws when there is no DSI driver, so dsiDriver is used
            // untested afterwards.
            InitializeSingletons();

            IDriver* dsiDriver = DSIDriverSingleton::GetDSIDriver();
            m_odbcSemantics = dsiDriver->CreateODBCSemantics();
            m_eventHandler = dsiDriver->GetEventHandler();

            // The conversion switches are static, so they apply to every conversion in the
            // process, not to one connection.
            ConversionUtilities::s_keepNumstringLeadingZero =
                PropertyIsOne(dsiDriver, DSI_DRIVER_KEEP_NUMSTRING_LEADING_ZERO);
            ConversionUtilities::s_numstringTruncateZero = PropertyIsOne(dsiDriver, DSI_DRIVER_NUMSTRING_TRUNCATE_ZERO);
            ConversionUtilities::s_padIntervalLeadingField =
                PropertyIsOne(dsiDriver, DSI_DRIVER_PAD_INTERVAL_LEADING_FIELD);
            ConversionUtilities::s_keepZeroTimestampFraction =
                PropertyIsOne(dsiDriver, DSI_DRIVER_KEEP_ZERO_TIMESTAMP_FRACTION);
            ConversionUtilities::s_keepZeroTimeFraction = PropertyIsOne(dsiDriver, DSI_DRIVER_KEEP_ZERO_TIME_FRACTION);
            s_allowIncreasedStmtConc = PropertyIsOne(dsiDriver, DSI_DRIVER_ALLOW_INCREASED_STMT_CONCURRENCY);

            s_allowSqlGetDataToBeCancelledOrRunAsynchronously =
                GetBooleanOrvexSettingReaderProperty("SqlGetDataCanBeCancelledOrRunAsynchronously");
            if (s_allowSqlGetDataToBeCancelledOrRunAsynchronously)
            {
                INFO_LOG_SWALLOW_EXCEPTIONS(
                    m_dsiLog, NS, CLS, "Initialize", "%s", "SqlGetDataCanBeCancelledOrRunAsynchronously enabled by config.");
            }
            s_disableOdbcAsyncExecution = GetBooleanOrvexSettingReaderProperty("DisableOdbcAsyncExecution");
            if (s_disableOdbcAsyncExecution)
            {
                INFO_LOG_SWALLOW_EXCEPTIONS(m_dsiLog, NS, CLS, "Initialize", "%s",
                    "DisableOdbcAsyncExecution enabled by config (async execution support disabled).");
            }

            LogStartupLines();

            // Comes last, so until start-up has otherwise succeeded the maps are null and no
            // handle can be registered.
            InitializeHandleMaps(OrvexSettingReader::GetEnableODBCHandleValidation());
        }
        catch (...)
        {
            // A non-null log shows that the failure came after InitializeSingletons had fetched
            // it. Earlier failures have no log to go to and are written to standard error instead.
            if (nullptr != m_dsiLog)
            {
                try
                {
                    ErrorException::LogCurrentException(m_dsiLog, __FILE__, NS, CLS, "Initialize", __LINE__);
                }
                catch (...)
                {
                }
                // Cleared before the teardown below, so nothing from here on uses the log.
                m_dsiLog = nullptr;
            }
            else
            {
                try
                {
                    Platform::SetLogToStdErr(true);
                    std::string line = "[ODBC] Driver initialization error: ";
                    const orvex_wstring message = ErrorException::GetCurrentExceptionMessage();
                    // The value -1 marks an encoding not yet set. The message is then converted to
                    // UTF-8, with a warning that it may not display properly.
                    if (static_cast<int>(orvex_wstring::s_appCharEncoding) == -1)
                    {
                        line += "Initialization failed before the ANSI character encoding was set. ";
                        line += "Therefore the driver cannot print the error message properly: ";
                        line += message.GetAsAnsiString(ENC_UTF8);
                    }
                    else
                    {
                        line += message.GetAsAnsiString(orvex_wstring::s_appCharEncoding);
                    }
                    Platform::LogToStdErr(line);
                }
                catch (...)
                {
                }
            }
            // Does what the destructor would have done for the singletons. Its own errors are
            // swallowed so that the rethrow below passes on the original start-up error.
            try
            {
                DestroySingletons();
            }
            catch (...)
            {
            }
            throw;
        }
    }

    // Writes diagnostics only, and a line that fails must not stop the driver from starting. The
    // driver manager and locale lines have their own try blocks because they first make calls,
    // outside the logging macro, that could throw.
    void Driver::LogStartupLines()
    {
        INFO_LOG_SWALLOW_EXCEPTIONS(m_dsiLog, NS, CLS, "Initialize", "Default Database CHAR Encoding: %s",
            EncodingInfo::GetEncodingName(orvex_wstring::s_databaseCharEncoding));
        INFO_LOG_SWALLOW_EXCEPTIONS(m_dsiLog, NS, CLS, "Initialize", "Default Database WCHAR Encoding: %s",
            EncodingInfo::GetEncodingName(orvex_wstring::s_databaseWCharEncoding));
        INFO_LOG_SWALLOW_EXCEPTIONS(m_dsiLog, NS, CLS, "Initialize", "Driver ANSI CHAR Encoding: %s",
            EncodingInfo::GetEncodingName(orvex_wstring::s_appCharEncoding));
        INFO_LOG_SWALLOW_EXCEPTIONS(m_dsiLog, NS, CLS, "Initialize", "Driver Manager WCHAR Encoding: %s",
            EncodingInfo::GetEncodingName(orvex_wstring::s_driverManagerEncoding));
        try
        {
            DMCharacteristics* dm = DMCharacteristicsSingleton::GetInstance();
            // No line is written when there is no driver manager information.
            if (nullptr != dm)
            {
                INFO_LOG(m_dsiLog, NS, CLS, "Initialize", "Detected Driver Manager: %s, %s", dm->GetName().c_str(),
                    dm->GetVersion().c_str());
            }
        }
        catch (...)
        {
            Impl::LogSwallowedException(m_dsiLog, __FILE__, NS, CLS, "Initialize", __LINE__, "INFO_LOG");
        }
        try
        {
            Platform* platform = Platform::GetPlatform();
            // Without a platform object the locale is logged as an empty string.
            const std::string locale =
                (nullptr != platform) ? platform->GetLocaleName().GetAsAnsiString(ENC_UTF8) : std::string();
            INFO_LOG(m_dsiLog, NS, CLS, "Initialize", "Locale name: %s", locale.c_str());
        }
        catch (...)
        {
            Impl::LogSwallowedException(m_dsiLog, __FILE__, NS, CLS, "Initialize", __LINE__, "INFO_LOG");
        }
        // Derived from the pointer size: 8 bytes * 8 gives 64, 4 bytes * 8 gives 32.
        INFO_LOG_SWALLOW_EXCEPTIONS(
            m_dsiLog, NS, CLS, "Initialize", "Bitness: %d-bit", static_cast<int>(sizeof(void*) * 8));
    }

    void Driver::InitializeSingletons()
    {
        IDriver* dsiDriver = DSIDriverSingleton::GetDSIDriver();
        ORVEX_ASSERT_THROW(dsiDriver);
        // Fetched before the state objects are created, so that a failure in creating one of them
        // can already be logged. The log is borrowed and this class does not delete it.
        m_dsiLog = dsiDriver->GetDriverLog();
        SingletonWrapperT<ConnectionState2>::SetInstance(new ConnectionState2());
        SingletonWrapperT<ConnectionState3>::SetInstance(new ConnectionState3());
        SingletonWrapperT<ConnectionState4>::SetInstance(new ConnectionState4());
        SingletonWrapperT<ConnectionState5>::SetInstance(new ConnectionState5());
        SingletonWrapperT<ConnectionState6>::SetInstance(new ConnectionState6());
    }

    // All five maps are given the same generator, which is a member of the driver. The destructor
    // empties the maps in its body, before the generator member is destroyed.
    void Driver::InitializeHandleMaps(bool in_validate)
    {
        m_statementHandleMap = MakeHandleMap<Statement>(in_validate, &m_handleGenerator);
        m_connectionHandleMap = MakeHandleMap<Connection>(in_validate, &m_handleGenerator);
        m_environmentHandleMap = MakeHandleMap<Environment>(in_validate, &m_handleGenerator);
        m_implDescriptorHandleMap = MakeHandleMap<Descriptor>(in_validate, &m_handleGenerator);
        m_appDescriptorHandleMap = MakeHandleMap<AppDescriptor>(in_validate, &m_handleGenerator);
    }

    // Undoes the start-up in reverse: the semantics, the states from 6 down to 2, then the shared
    // singletons. It is called both from the destructor and after a failed Initialize, so it must
    // cope with a start-up that stopped halfway.
    void Driver::DestroySingletons()
    {
        m_odbcSemantics = nullptr;
        SingletonWrapperT<ConnectionState6>::DestroyInstance();
        SingletonWrapperT<ConnectionState5>::DestroyInstance();
        SingletonWrapperT<ConnectionState4>::DestroyInstance();
        SingletonWrapperT<ConnectionState3>::DestroyInstance();
        SingletonWrapperT<ConnectionState2>::DestroyInstance();
        if (m_sharedSingletonsInitialized)
        {
            // Cleared before the call, so a second pass cannot uninitialise the shared singletons
            // again, even if this call throws. One Uninitialize thus answers one Initialize.
            m_sharedSingletonsInitialized = false;
            SharedSingletonManager::Uninitialize();
        }
    }

    DSI::ODBCSemantics& Driver::GetSemantics()
    {
        // Throws when the semantics were never created or are already destroyed. The returned
        // reference is valid only until DestroySingletons.
        ORVEX_ASSERT_THROW(!m_odbcSemantics.IsNull());
        return *m_odbcSemantics;
    }

    // Exceptions stop here: they are logged and turned into SQL_ERROR, and out_handle is written
    // only once registration has succeeded.
    SQLRETURN Driver::CreateEnvironment(SQLHANDLE* out_handle)
    {
        ENTRANCE_LOG_SWALLOW_EXCEPTIONS(m_dsiLog, NS, CLS, "CreateEnvironment");
        CriticalSectionLock lock(m_driverLock);
        try
        {
            Support::AutoPtr<IEnvironment> dsiEnvironment(DSIDriverSingleton::GetDSIDriver()->CreateEnvironment());
            // The raw pointer is kept because ownership moves into the Environment on the next
            // line, while the DSI environment is still needed for the two calls after it.
            IEnvironment* dsiEnv = dsiEnvironment.Get();
            Support::AutoPtr<Environment> environment(new Environment(std::move(dsiEnvironment)));
            // Possible only now, as the listener is the diagnostics manager of the Environment
            // just built.
            dsiEnv->RegisterWarningListener(&environment->GetDiagManager());
            dsiEnv->SetProperty(static_cast<DSIEnvPropertyKey>(4), AttributeData::MakeNewInt32AttributeData(0));
            m_environments.push_back(environment.Get());
            try
            {
                SQLHANDLE handle = RegisterEnvironment(environment.Get());
                *out_handle = handle;
            }
            catch (...)
            {
                // Takes back the entry added above; the driver lock is still held, so it is the
                // last one. The AutoPtr still owns the environment and deletes it as the exception
                // leaves.
                m_environments.pop_back();
                throw;
            }
            // Ownership is given up only after every step that can throw. From here on the
            // environment lives until FreeEnvironment.
            environment.Detach();
            return SQL_SUCCESS;
        }
        catch (...)
        {
            try
            {
                ErrorException::LogCurrentException(m_dsiLog, __FILE__, NS, CLS, "CreateEnvironment", __LINE__);
            }
            catch (...)
            {
            }
            return SQL_ERROR;
        }
    }

    SQLRETURN Driver::FreeEnvironment(SQLHANDLE in_handle, Support::AutoPtr<Driver>& io_owner)
    {
        ENTRANCE_LOG_SWALLOW_EXCEPTIONS(m_dsiLog, NS, CLS, "FreeEnvironment");
        CriticalSectionLock lock(m_driverLock);
        Environment* environment = GetEnvironment(in_handle);
        if (nullptr == environment)
        {
            return SQL_INVALID_HANDLE;
        }
        std::vector<Environment*>::iterator it = std::find(m_environments.begin(), m_environments.end(), environment);
        // A handle that resolves to an environment missing from the list is treated like an
        // unknown handle, and nothing is changed.
        if (it == m_environments.end())
        {
            return SQL_INVALID_HANDLE;
        }
        m_environments.erase(it);
        // The handle is withdrawn before the object is deleted, so it cannot resolve to freed
        // memory.
        UnregisterEnvironment(in_handle);
        if (environment->IsInherited())
        {
            // Its connections may still hold the other process's threads and sessions.
            environment->Abandon();
        }
        else
        {
            delete environment;
        }
        // An inherited driver stays in its singleton even with no environments left, since its
        // teardown would wait for threads that exist only in the other process.
        if (m_environments.empty() && !ForkGeneration::IsInherited(m_forkGeneration))
        {
            // The driver cannot be destroyed in this method: it contains m_driverLock, which is
            // still held. Handing it to the caller's io_owner puts the destruction off until the
            // lock has been released.
            Support::AutoPtr<Driver> taken(DriverSingleton::s_instance.TakeInstance().Detach());
            if (taken.Get() != io_owner.Get())
            {
                io_owner = std::move(taken);
            }
            else
            {
                // io_owner already holds this same driver, so the second AutoPtr lets go;
                // otherwise both would delete it.
                taken.Detach();
            }
        }
        return SQL_SUCCESS;
    }

// Generates the Register and Unregister pair for one kind of object. Kind forms the method names
// and log text, Type is the parameter type and MapField the map used. With ImplDescriptor,
// Descriptor and m_implDescriptorHandleMap it yields RegisterImplDescriptor(Descriptor*) and
// UnregisterImplDescriptor(SQLHANDLE).
#define ORVEX_DRIVER_REGISTRY_OPS(Kind, Type, MapField)                                     \
    SQLHANDLE Driver::Register##Kind(Type* in_object)                                       \
    {                                                                                       \
        ENTRANCE_LOG_SWALLOW_EXCEPTIONS(m_dsiLog, NS, CLS, "Register" #Kind);               \
        return MapField->GenerateHandle(in_object);                                         \
    }                                                                                       \
    void Driver::Unregister##Kind(SQLHANDLE in_handle)                                      \
    {                                                                                       \
        ENTRANCE_LOG_SWALLOW_EXCEPTIONS(m_dsiLog, NS, CLS, "Unregister" #Kind);             \
        MapField->RemoveHandle(in_handle);                                                  \
    }

    ORVEX_DRIVER_REGISTRY_OPS(Environment, Environment, m_environmentHandleMap)
    ORVEX_DRIVER_REGISTRY_OPS(Connection, Connection, m_connectionHandleMap)
    ORVEX_DRIVER_REGISTRY_OPS(Statement, Statement, m_statementHandleMap)
    ORVEX_DRIVER_REGISTRY_OPS(ImplDescriptor, Descriptor, m_implDescriptorHandleMap)
    ORVEX_DRIVER_REGISTRY_OPS(AppDescriptor, AppDescriptor, m_appDescriptorHandleMap)

#undef ORVEX_DRIVER_REGISTRY_OPS

    void Driver::AbandonConnection(Connection& io_connection)
    {
        io_connection.Abandon();
        // Reading the handle after Abandon works because the object is not destroyed; only its map
        // entry goes. The same holds for the two methods below.
        m_connectionHandleMap->RemoveHandle(io_connection.GetHandle());
    }

    void Driver::AbandonStatement(Statement& io_statement)
    {
        io_statement.Abandon();
        m_statementHandleMap->RemoveHandle(io_statement.GetHandle());
    }

    void Driver::AbandonAppDescriptor(Descriptor& io_descriptor)
    {
        io_descriptor.Abandon();
        // The parameter is the base type, but the handle is removed from the application
        // descriptor map, so pass only descriptors registered there.
        m_appDescriptorHandleMap->RemoveHandle(io_descriptor.GetHandle());
    }

    Environment* Driver::GetEnvironment(SQLHANDLE in_handle)
    {
        ENTRANCE_LOG_SWALLOW_EXCEPTIONS(m_dsiLog, NS, CLS, "GetEnvironment");
        return m_environmentHandleMap->MapHandle(in_handle);
    }

    AppDescriptor* Driver::GetAppDescriptor(SQLHANDLE in_handle)
    {
        ENTRANCE_LOG_SWALLOW_EXCEPTIONS(m_dsiLog, NS, CLS, "GetAppDescriptor");
        return m_appDescriptorHandleMap->MapHandle(in_handle);
    }

    // Descriptor handles live in two maps and the caller need not know which: the implementation
    // map is tried first, then the application map. Null means that neither knows the handle.
    Descriptor* Driver::GetDescriptor(SQLHANDLE in_handle)
    {
        ENTRANCE_LOG_SWALLOW_EXCEPTIONS(m_dsiLog, NS, CLS, "GetDescriptor");
        Descriptor* result = m_implDescriptorHandleMap->MapHandle(in_handle);
        if (nullptr == result)
        {
            result = m_appDescriptorHandleMap->MapHandle(in_handle);
        }
        return result;
    }

    // Searches in the same order as GetDescriptor, but through EnterCall. The same io_hold goes to
    // the second map only when the first returned null.
    Descriptor* Driver::EnterDescriptorCall(SQLHANDLE in_handle, HandleHold& io_hold)
    {
        Descriptor* result = m_implDescriptorHandleMap->EnterCall(in_handle, io_hold);
        if (nullptr == result)
        {
            result = m_appDescriptorHandleMap->EnterCall(in_handle, io_hold);
        }
        return result;
    }
}
}
