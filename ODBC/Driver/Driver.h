#ifndef ORVEX_ODBC_DRIVER_H
#define ORVEX_ODBC_DRIVER_H

#include "DSI/IDriver.h"
#include "Driver/DriverSingleton.h"
#include "Driver/HandleGenerator.h"
#include "Driver/HandleMap.h"
#include "Support/AutoPtr.h"
#include "Support/CriticalSection.h"
#include "Support/ForkGeneration.h"

#include <sql.h>
#include <vector>

namespace Orvex
{
namespace Support
{
    class ILogger;
}
namespace DSI
{
    class ODBCSemantics;
}
namespace ODBC
{
    class AppDescriptor;
    class Connection;
    class Descriptor;
    class Environment;
    class Statement;

    // The process's one ODBC driver object: registries, environments, start-up and shutdown.
    class Driver
    {
    public:
        Driver();
        ~Driver();

        Driver(const Driver&) = delete;
        Driver& operator=(const Driver&) = delete;

        // The driver, created on first use.
        static Driver* GetDriver();

        // The driver, which must exist; inline, since every exported call's frame asks for it.
        static Driver* GetDriverUnchecked() { return DriverSingleton::s_instance.GetInstanceUnlocked(); }

        // Takes the driver out of the singleton for the caller to destroy.
        static Support::AutoPtr<Driver> TakeDriver();

        SQLRETURN CreateEnvironment(SQLHANDLE* out_handle);

        // When the last environment goes, moves the driver into io_owner.
        SQLRETURN FreeEnvironment(SQLHANDLE in_handle, Support::AutoPtr<Driver>& io_owner);

        Support::ILogger* GetDSILog() { return m_dsiLog; }

        DSI::ODBCSemantics& GetSemantics();

        DSI::DSIEventHandler GetEventHandler() const { return m_eventHandler; }

        SQLHANDLE RegisterEnvironment(Environment* in_environment);
        SQLHANDLE RegisterConnection(Connection* in_connection);
        SQLHANDLE RegisterStatement(Statement* in_statement);
        SQLHANDLE RegisterImplDescriptor(Descriptor* in_descriptor);
        SQLHANDLE RegisterAppDescriptor(AppDescriptor* in_descriptor);

        void UnregisterEnvironment(SQLHANDLE in_handle);
        void UnregisterConnection(SQLHANDLE in_handle);
        void UnregisterStatement(SQLHANDLE in_handle);
        void UnregisterImplDescriptor(SQLHANDLE in_handle);
        void UnregisterAppDescriptor(SQLHANDLE in_handle);

        // Let go an object that this process inherited through a fork (ObjectWithHandle::Abandon):
        // its handle is withdrawn and the object is never destroyed, as its threads, locks and
        // sessions are the other process's. The memory stays taken in this process alone.
        void AbandonConnection(Connection& io_connection);
        void AbandonStatement(Statement& io_statement);
        void AbandonAppDescriptor(Descriptor& io_descriptor);

        Environment* GetEnvironment(SQLHANDLE in_handle);
        AppDescriptor* GetAppDescriptor(SQLHANDLE in_handle);
        Descriptor* GetDescriptor(SQLHANDLE in_handle);
        // The descriptor with a call counted on it (HandleMap::EnterCall), or null.
        Descriptor* EnterDescriptorCall(SQLHANDLE in_handle, HandleHold& io_hold);

        // Process-wide switches fixed by start-up.
        static bool s_allowIncreasedStmtConc;
        static bool s_allowSqlGetDataToBeCancelledOrRunAsynchronously;
        static bool s_disableOdbcAsyncExecution;

    private:
        void Initialize();
        void InitializeSingletons();
        void InitializeHandleMaps(bool in_validate);
        void DestroySingletons();
        void LogStartupLines();

        Support::CriticalSection m_driverLock;
        Support::ILogger* m_dsiLog;
        Support::AutoPtr<DSI::ODBCSemantics> m_odbcSemantics;
        DSI::DSIEventHandler m_eventHandler;
        HandleGenerator<void*> m_handleGenerator;

    public:
        // Read by the entry layer directly to resolve statement and connection handles.
        Support::AutoPtr<HandleMap<Statement>> m_statementHandleMap;
        Support::AutoPtr<HandleMap<Connection>> m_connectionHandleMap;

    private:
        Support::AutoPtr<HandleMap<Environment>> m_environmentHandleMap;
        Support::AutoPtr<HandleMap<Descriptor>> m_implDescriptorHandleMap;
        Support::AutoPtr<HandleMap<AppDescriptor>> m_appDescriptorHandleMap;

        std::vector<Environment*> m_environments;
        bool m_sharedSingletonsInitialized;
        // The fork count of the driver's creation: a forked process keeps the driver it inherited
        // when its last environment goes, as its teardown would wait for the other process's threads.
        const unsigned m_forkGeneration;
    };
}
}

#endif
