#include "Include/ObjectWithHandle.h"

#include "Support/OrvexAbort.h"

#include <cstdint>

namespace Orvex
{
namespace ODBC
{
    SQLHANDLE ObjectWithHandle::InvalidHandleValue()
    {
        return reinterpret_cast<SQLHANDLE>(static_cast<std::intptr_t>(SQL_INVALID_HANDLE));
    }

    ObjectWithHandle::ObjectWithHandle() : m_handle(InvalidHandleValue())
    {
    }

    ObjectWithHandle::~ObjectWithHandle()
    {
    }

    void ObjectWithHandle::SetHandle(SQLHANDLE in_handle)
    {
        if (InvalidHandleValue() == in_handle)
        {
            ORVEX_THROW_ASSERTION("%s", "Can't set SQL_INVALID_HANDLE as handle value.");
        }
        m_handle = in_handle;
        OnHandleSet();
    }

    void ObjectWithHandle::OnHandleSet()
    {
    }
}
}
