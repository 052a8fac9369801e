#ifndef ORVEX_ODBC_HANDLEMAPBASE_H
#define ORVEX_ODBC_HANDLEMAPBASE_H

namespace Orvex
{
namespace ODBC
{
    // Root of all handle registries; the driver destroys registries through it.
    class HandleMapBase
    {
    public:
        HandleMapBase() = default;
        virtual ~HandleMapBase() = default;

        HandleMapBase(const HandleMapBase&) = delete;
        HandleMapBase& operator=(const HandleMapBase&) = delete;
    };
}
}

#endif
