#ifndef ORVEX_ODBC_DRIVERSINGLETON_H
#define ORVEX_ODBC_DRIVERSINGLETON_H

#include "Support/NonDeleter.h"
#include "Support/ThreadSafeLazy.h"

namespace Orvex
{
namespace ODBC
{
    class Driver;

    // Holder of the process's one ODBC driver object; never deletes it itself.
    class DriverSingleton :
        public Support::ThreadSafeLazy<Driver, DriverSingleton, Support::NonDeleter, void>
    {
    public:
        DriverSingleton() = default;
        ~DriverSingleton() = default;

        static DriverSingleton s_instance;

    protected:
        Driver* DoCreateInstance() override;
    };
}
}

#endif
