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

    protected:
        SQLHANDLE DoGenerateHandle(T* in_object) override
        {
            return static_cast<SQLHANDLE>(in_object);
        }
    };
}
}

#endif
