#ifndef ORVEX_ODBC_POINTERTOHANDLEMAP_H
#define ORVEX_ODBC_POINTERTOHANDLEMAP_H

#include "Driver/HandleMap.h"

namespace Orvex
{
namespace ODBC
{
    // Registry without validation: the handle is the object's address.
    template <class T>
    class PointerToHandleMap : public HandleMap<T>
    {
    public:
        void RemoveHandle(SQLHANDLE) override {}

        T* MapHandle(SQLHANDLE in_handle) override
        {
            return static_cast<T*>(in_handle);
        }

        // Sound while the object exists: a call that starts after its destruction cannot be told.
        T* EnterCall(SQLHANDLE in_handle, HandleHold& io_hold) override
        {
            T* result = static_cast<T*>(in_handle);
            if ((nullptr == result) || !result->EnterCall())
            {
                return nullptr;
            }
            io_hold.Adopt(result);
            return result;
        }

    protected:
        SQLHANDLE DoGenerateHandle(T* in_object) override
        {
            return static_cast<SQLHANDLE>(in_object);
        }
    };
}
}

#endif
