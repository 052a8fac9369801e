#ifndef ORVEX_ODBC_OBJECTWITHHANDLE_H
#define ORVEX_ODBC_OBJECTWITHHANDLE_H

#include <sql.h>

namespace Orvex
{
namespace ODBC
{
    // Base of every handle object: the handle value the driver issued for it.
    class ObjectWithHandle
    {
    public:
        ObjectWithHandle();
        virtual ~ObjectWithHandle();

        ObjectWithHandle(const ObjectWithHandle&) = delete;
        ObjectWithHandle& operator=(const ObjectWithHandle&) = delete;

        // The handle; SQL_INVALID_HANDLE (as a pointer value) until registered.
        SQLHANDLE GetHandle() const { return m_handle; }

        // Stores the handle, then calls OnHandleSet(). Refuses SQL_INVALID_HANDLE.
        void SetHandle(SQLHANDLE in_handle);

        // The value of SQL_INVALID_HANDLE carried in a handle.
        static SQLHANDLE InvalidHandleValue();

    protected:
        virtual void OnHandleSet();

    private:
        SQLHANDLE m_handle;
    };
}
}

#endif
