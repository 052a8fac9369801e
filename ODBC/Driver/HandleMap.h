#ifndef ORVEX_ODBC_HANDLEMAP_H
#define ORVEX_ODBC_HANDLEMAP_H

#include "Driver/HandleMapBase.h"
#include "Include/HandleHold.h"
#include "Include/ObjectWithHandle.h"

#include <sql.h>

namespace Orvex
{
namespace ODBC
{
    // Registry of one kind of handle object.
    template <class T>
    class HandleMap : public HandleMapBase
    {
    public:
        ~HandleMap() override = default;

        // Withdraws a handle.
        virtual void RemoveHandle(SQLHANDLE in_handle) = 0;

        // The object a handle stands for, or null.
        virtual T* MapHandle(SQLHANDLE in_handle) = 0;

        // The object a handle stands for with a call counted on it (ObjectWithHandle::EnterCall)
        // that the empty hold takes over, or null when there is none or it is being released.
        virtual T* EnterCall(SQLHANDLE in_handle, HandleHold& io_hold) = 0;

        // Issues a handle for the object and stores it in the object; on failure to store it
        // the handle is withdrawn again and the exception propagates.
        SQLHANDLE GenerateHandle(T* in_object)
        {
            SQLHANDLE handle = DoGenerateHandle(in_object);
            try
            {
                in_object->SetHandle(handle);
            }
            catch (...)
            {
                RemoveHandle(handle);
                throw;
            }
            return handle;
        }

    protected:
        virtual SQLHANDLE DoGenerateHandle(T* in_object) = 0;
    };
}
}

#endif
